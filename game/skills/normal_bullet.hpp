#pragma once
#include <vector>

#include "game/skills/direct_bullet.hpp"

namespace game {

// The plain attack: strikes a list of targets at once, in order, then ends. With a hit limit of
// 1 only the first valid target is struck.
class NormalBullet : public DirectBullet {
public:
    NormalBullet() : DirectBullet("NormalBullet") {}

    std::vector<engine::Weak<HitRange>> targets;

    void start() override;
    void recycle() override;
};

}  // namespace game
