/*
 * Declares the kind of Buff that acts on fighters and remembers the factors it applied, so that it
 * can reverse them.
 */
#pragma once
#include "game/skills/buff.hpp"

namespace game {

class Character;

// An ally effect on a fighter of the caster's side.
class BoostEffect : public Buff {
public:
    static constexpr std::string_view GROUP = "player_boost";
    // Lowest mana cost factor of one effect: it cuts the cost by half at most.
    static constexpr double MIN_MANA_SCALE = 0.5;

    BoostEffect() : Buff("BoostEffect") { add_to_group(std::string(GROUP)); }

    engine::Weak<Character> character;
    // What this buff has applied to the fighter; 1 and 0 are the neutral values.
    double damage_scale = 1.0;
    double mana_scale = 1.0;
    double super_chance = 0.0;

    void init(Status* s, std::string_view key, const Effects::Row& c, Hitable& t, double scale = 1.0) override;
    void setup_boost() override;
    void reuse() override;
    void recycle() override;

protected:
    void free_others() override;

private:
    // Set only when init() has really added the tint or icon.
    bool tinted_ = false;
    bool icon_shown_ = false;
};

}  // namespace game
