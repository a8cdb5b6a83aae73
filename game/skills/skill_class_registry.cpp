/*
 * Keeps one maker per class name and calls it whenever an object of that class is asked for.
 */
#include "game/skills/skill_class_registry.hpp"

#include "game/skills/skill.hpp"

namespace game {

bool SkillClassRegistry::add(std::string name, Maker make) {
    // An empty maker is refused here because make() calls the stored maker unchecked, which would
    // throw std::bad_function_call.
    if (!make) return false;
    return makers_.emplace(std::move(name), std::move(make)).second;
}

bool SkillClassRegistry::remove(std::string_view name) {
    auto it = makers_.find(name);
    if (it == makers_.end()) return false;
    makers_.erase(it);
    return true;
}

bool SkillClassRegistry::contains(std::string_view name) const { return makers_.find(name) != makers_.end(); }

std::unique_ptr<Skill> SkillClassRegistry::make(std::string_view name) const {
    auto it = makers_.find(name);
    return it == makers_.end() ? nullptr : it->second();
}

}  // namespace game
