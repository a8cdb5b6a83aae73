#include "game/progression/ascensions.hpp"

#include "game/services.hpp"
#include "game/core/test.hpp"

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

void Ascensions::defeat(std::string_view badge_key) {
    if (badge_key.empty()) return;
    defeated_.insert(std::string(badge_key));
    auto it = badges.find(badge_key);
    if (it == badges.end()) it = badges.emplace(std::string(badge_key), 0).first;
    ++it->second;
    badge_changed.emit();
}

}  // namespace game
