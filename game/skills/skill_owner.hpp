#pragma once
#include <string_view>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/math/vec2.hpp"
#include "game/skills/registry_queries.hpp"

namespace game {

class HitRange;
class Skill;
class Status;

// What a fighter offers the skills it owns and the catalogue that builds them.
class SkillOwner {
public:
    virtual ~SkillOwner() = default;

    // The node the skills become children of.
    virtual engine::Node& skill_parent() = 0;
    // "player" or "enemy".
    virtual std::string_view side() const = 0;
    // The fighter's own pause between casts; a row's "attack_interval" replaces it.
    virtual double attack_interval() const = 0;
    virtual bool focus_on_current_enemy() const { return true; }
    virtual engine::Vec2 character_size_scale() const { return {1.0f, 1.0f}; }
    // The fighter's way of adding a trait (it may also note it in the codex or re-read stats).
    virtual void add_boost(Skill& skill, std::string_view key, int count, bool refresh);
    // A skill's message for the speech bubble.
    virtual void bubble_show_text(std::string_view /*text*/) {}
    virtual const RegistryQueries& registry() const { return RegistryQueries::start_values(); }

    // ---- What a cast needs of its fighter (nothing for an owner that is no fighter) -------
    // The alive enemy bodies: those of the seek area when asked or ranged, else those touching
    // the fighter's body.
    virtual std::vector<HitRange*> enemies(bool /*seek*/ = false) const { return {}; }
    // The fighter's own body.
    virtual HitRange* to_hit() const { return nullptr; }
    // The fighter's stat block, which the skill's bullets and effects carry.
    virtual Status* skill_status() const { return nullptr; }
    // Heals a share of the fighter's maximum hit points.
    virtual void heal(double /*share*/) {}
};

}  // namespace game
