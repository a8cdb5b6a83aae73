#pragma once
#include <map>

#include "engine/math/color.hpp"
#include "game/skills/skill.hpp"

namespace game {

class Mob;

// Calls minions onto the field, with hit points and damage drawn from the summoner and its
// traits, and hands some of its traits down to them.
class SummonSkill : public Skill {
public:
    static constexpr double SUMMON_WAIT = 0.03;
    static constexpr float FIELD_HEIGHT = 536.0f;  // the field less its top and bottom margins
    static constexpr double PLAYER_HP = 5.0;
    static constexpr double HP_CAP_SCALE = 100.0;
    static constexpr double UNLIMITED_RANGE = 10.0;
    static constexpr float DROP = 50.0f;
    static constexpr float SHIFT = 20.0f;

    std::vector<std::string> mobs;
    int count = 1;
    engine::Color tint = engine::colors::kWhite;
    double duration = 10.0;  // 0: until killed
    double mob_hp = 1.0;
    double mob_damage = 2.0;
    double mob_damage_scale = 1.0;
    double counter_scale = 1.0;
    double mob_reflection = 0.0;
    bool random_order = false;
    bool to_target = false;
    int mob_index = -1;
    std::map<std::string, TraitLevels, std::less<>> mob_boosts;

    void refresh_boost() override;

    // The minions one wave brings: count, the cast's growth, the trait and the side's boost.
    int total() const;
    // Their damage before the side's factor and the kind's.
    double base_damage() const;
    // The next kind: at random, or the one after the last.
    std::string next_kind();

protected:
    AttributeWrite set_attribute(std::string_view key, const SkillAttributeValue& value) override;
    void do_shoot() override;

private:
    engine::Task summon_wave();
    // The summoned minion's stat block and settings; its side and field come from the castle.
    void configure(Mob& m, double damage, double hp, double hp_cap);
};

}  // namespace game
