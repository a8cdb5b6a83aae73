/*
 * Answers both hero queries from one list given at construction, so they agree with each other;
 * without an argument the castle has no heroes.
 */
#pragma once
#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/battle/castle.hpp"

namespace game::fakes {

// A castle with chosen heroes on its spots.
class FakeCastle : public Castle {
public:
    explicit FakeCastle(std::vector<std::string> heroes = {}) : heroes_(std::move(heroes)) {}
    std::vector<std::string> hero_keys() const override { return heroes_; }
    bool has_hero(std::string_view key) const override {
        return std::find(heroes_.begin(), heroes_.end(), key) != heroes_.end();
    }

private:
    // Kept in the order given, duplicates included.
    std::vector<std::string> heroes_;
};

}  // namespace game::fakes
