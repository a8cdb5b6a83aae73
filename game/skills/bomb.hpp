#pragma once
#include "game/skills/fake_bullet.hpp"

namespace game {

// A thrown bomb whose fuse light blinks while it flies.
class Bomb : public FakeBullet {
public:
    explicit Bomb(std::string name = "Bomb") : FakeBullet(std::move(name)) {}

protected:
    void ready() override;

private:
    std::shared_ptr<engine::Tween> blink_;
};

}  // namespace game
