#include "game/skills/buff_replacer.hpp"

namespace game::BuffReplacer {

bool stackable(const Effects::Row& c) { return c.stackable; }

bool replace(Status*, std::string_view, const Effects::Row&, Hitable&, double) { return false; }

}  // namespace game::BuffReplacer
