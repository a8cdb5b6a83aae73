#pragma once
#include <numbers>

#include "game/combat/seek_range.hpp"
#include "game/skills/base_bullet_skill.hpp"

namespace game {

class Hitable;
class SeekRange;

// A skill that fires aimed volleys: several bullets fanned SPREAD_ANGLE apart at its targets, or,
// with "aiming", one bullet per enemy with a lead on walking enemies. It sets up piercing,
// rebounds, bounces and repeated hits, and makes the split children of its bullets.
class BulletSkill : public BaseBulletSkill {
public:
    static constexpr double SPREAD_ANGLE = 2.0 * std::numbers::pi / 72.0;
    static constexpr double SPLIT_ANGLE = 2.0 * std::numbers::pi / 36.0;  // 10 degrees between children
    static constexpr float AIM_OFFSET = 10.0f;
    static constexpr float NO_LEAD_DISTANCE = 70.0f;
    static constexpr double SPLIT_SCALE = 0.7;
    static constexpr double SPLIT_FREE_COUNT = 1.8;
    static constexpr int INFINITE_PIERCE = 30;
    static constexpr int INFINITE_BOUNCE = 10;

    int free_count = -1;  // base hits before a bullet is spent; 0 or less: no limit
    bool split_scale = true;
    double split_damage_scale = 1.0;
    double attach_damage_interval = 2.0;

    Bullet* add_bullet() override;
    // Whether every split child needs a target of its own.
    virtual bool must_have_target() const { return false; }
    bool has_split() const override { return true; }
    void split(engine::Vec2 direction, engine::Vec2 position, double damage, HitRange* ignore,
               const std::vector<HitRange*>& candidates) override;
    SeekRange* search_area() const { return search_area_.get(); }

    // The direction of bullet i of a volley without aiming: turned 0, -5, +5, -10, +10 degrees...
    static double volley_angle(int i);
    // The direction of split child i of n: fanned 10 degrees apart around the parent's.
    static double split_angle(int i, int n);
    // Aims the bullet to meet a target walking horizontally toward the shooter; nothing for a
    // target standing still, closer than NO_LEAD_DISTANCE or too fast to catch.
    static void predict(Bullet& bullet, const Hitable& owner);

protected:
    AttributeWrite set_attribute(std::string_view key, const SkillAttributeValue& value) override;
    void do_shoot() override;
    // The hit limit, piercing, rebounds and repeated hits.
    void config_free_count(Bullet& bullet);

private:
    engine::Weak<SeekRange> search_area_;
};

}  // namespace game
