#pragma once

namespace game {

class SkillClassRegistry;

// The game's skill classes under the names catalogue rows give as their class. Never instanced.
namespace SkillClasses {

// Adds every class; a name already taken keeps its first registration.
void register_all(SkillClassRegistry& registry);

}  // namespace SkillClasses
}  // namespace game
