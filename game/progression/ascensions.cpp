#include "game/progression/ascensions.hpp"

#include "game/services.hpp"
#include "game/core/test.hpp"

#include <array>

namespace game {

int Ascensions::max_stars() const {
    if (svc().test.test() || ascension >= 5 || new_world > 0) return 10;
    if (ascension >= 1) return 5;
    return 0;
}

int Ascensions::slot_max(int a) const {
    if (svc().test.test() || new_world > 0) return 5;
    return at(a);
}

int Ascensions::building_max(int a) const {
    if (svc().test.test()) return 10;
    return at(a) > 0 ? 10 : 0;
}

namespace {

// Difficulties each timeline adds above the base 10.
constexpr std::array<int, 6> kTimelineMaxDifficulty = {0, 1, 2, 4, 7, 8};

}  // namespace

int Ascensions::max_difficulty(int a, bool origin) const {
    if (a < 0) a = ascension;
    if (!origin && defeated("maou")) return 10;
    if (a >= static_cast<int>(kTimelineMaxDifficulty.size())) return 0;
    return kTimelineMaxDifficulty[static_cast<std::size_t>(a)];
}

int Ascensions::start_difficulty(int a) const {
    if (a < 0) a = ascension;
    if (a == 0) return 1;
    return (max_difficulty(a, true) + 10) / 2;
}

void Ascensions::defeat(std::string_view badge_key) {
    if (badge_key.empty()) return;
    defeated_.insert(std::string(badge_key));
    auto it = badges.find(badge_key);
    if (it == badges.end()) it = badges.emplace(std::string(badge_key), 0).first;
    ++it->second;
    badge_changed.emit();
}

}  // namespace game
