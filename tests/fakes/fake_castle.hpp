#pragma once
#include <string>
#include <utility>
#include <vector>

#include "game/battle/castle.hpp"

namespace game::fakes {

// A castle with chosen heroes on its spots.
class FakeCastle : public Castle {
public:
    explicit FakeCastle(std::vector<std::string> heroes = {}) : heroes_(std::move(heroes)) {}
    std::vector<std::string> hero_keys() const override { return heroes_; }

private:
    std::vector<std::string> heroes_;
};

}  // namespace game::fakes
