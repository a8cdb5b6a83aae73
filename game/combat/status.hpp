#pragma once
#include <span>
#include <string>
#include <string_view>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "engine/math/color.hpp"
#include "engine/memory/small_blocks.hpp"
#include "game/combat/damage_record.hpp"
#include "game/combat/elements.hpp"
#include "game/core/constants.hpp"

namespace game {

// The stat block of everything that deals or takes damage (heroes, monsters, bosses, mobs, the
// castle wall, the swipe line): hit points and mana with their regeneration, damage and its
// factors, critical hits, element boosts and resistances, level and experience, and a hero's
// revive. A child node of its owner; the owner turns its signals into bars, numbers and deaths.
// Its side ("player" or "enemy") picks live or start boost values. A fallen fighter's block is
// held by the pool until the wave-end clean; its memory then goes back to the recycled lists, so
// the next wave's fighters take theirs from there.
class Status : public engine::Node, public engine::SmallBlockNew {
public:
    using E = Elements::E;

    static constexpr std::string_view RECYCLE_KEY = "status";
    static constexpr int EXP_LEVEL_BASE = 50;
    // Regeneration steps run in one frame at most; time beyond them is dropped, so a slow frame
    // at high game speed catches up without the backlog growing for ever.
    static constexpr int MAX_REG_STEPS_PER_FRAME = 8;

    // Element factor on a flying target and on a ground target; 1.0 for the other elements.
    static double floating_scale(E e);
    static double ground_scale(E e);

    explicit Status(double d = 1.0, double h = 10.0);

    // ---- Fields ----------------------------------------------------------------------------
    // For a summoned mob, its summoner's block: kill credit and statistics go to it.
    engine::Weak<Status> creator;
    bool dying = false;
    bool ignore_wall_shield = false;
    std::string parent_type;
    std::string character_key;
    double percent_damage = 0.0;
    double buff_damage_scale = 1.0;
    // Factor on the damage this block takes; applied no lower than 0.1.
    double damage_taken = 1.0;
    double max_hp = 10.0;
    double extra_hp_regeneration = 0.0;
    double hp_reg_interval = 1.0;
    double max_mp = 0.0;
    double mp_reg_interval = 0.2;
    double critical_chance = 0.0;
    double character_critical_chance = 0.0;
    double critical_damage = 1.2;
    double character_critical_damage = 0.0;
    bool critical_again = false;
    double instant_death = 0.0;
    double instant_death_resistance = 0.0;
    bool invincible = false;
    int curse = 0;
    double miss_chance = 0.0;
    double reflection = 0.0;
    bool has_exp = false;
    int level = 1;
    double experience = 0.0;
    int unused_point = 0;
    int all_point = 0;
    Elements::Dict element_boost{};
    Elements::Dict element_resistance{};
    bool heal_from_attack = false;
    double wave_scale = 1.0;
    double gold_robbed = 0.0;
    bool floating = false;
    double time_mp = 0.0;
    double time_hp = 0.0;
    double skill_exp_scale = 1.0;
    double revive_time = 1.0;

    // Fields whose setters apply a change.
    double hp() const { return hp_; }
    // Capped at the effective maximum (no lower bound); emits changed.
    void set_hp(double v);
    double mp() const { return mp_; }
    void set_mp(double v);
    double max_hp_scale() const { return max_hp_scale_; }
    // Keeps the HP ratio; while dying the revive restarts so it follows the new maximum.
    void set_max_hp_scale(double v);
    double hp_regeneration() const { return hp_regeneration_; }
    void set_hp_regeneration(double v);
    double hp_regeneration_percent() const { return hp_regeneration_percent_; }
    void set_hp_regeneration_percent(double v);
    double mp_regeneration() const { return mp_regeneration_; }
    void set_mp_regeneration(double v);
    C::TYPE type() const { return type_; }
    void set_type(C::TYPE t);
    int boosted_level() const { return boosted_level_; }
    // In the "Level Limited" mode cut so that level + boosted level stays below the cap.
    void set_boosted_level(int v);

    // ---- Damage output ------------------------------------------------------------------------
    double damage() const;
    double mob_bonus() const { return damage_ * level_bonus(); }
    bool has_damage() const { return damage_ > 0.0; }
    double base_damage() const { return damage_; }
    void set_damage(double d) { damage_ = d; }
    void scale_damage(double v);
    void damage_rampage(double s) { damage_ *= s; }
    bool critical() const;
    double all_critical_chance() const;
    double critical_scale() const;

    // ---- Damage intake and hit points -----------------------------------------------------
    // The element step of one hit from the attacker's block (nullptr once it is gone).
    DamageRecord hit_by_elements(double damage, std::span<const E> elements, const Status* enemy_status,
                                 bool critical = false);
    DamageRecord hit_by_elements(double damage, std::initializer_list<E> elements, const Status* enemy_status,
                                 bool critical = false) {
        return hit_by_elements(damage, std::span<const E>(elements.begin(), elements.size()), enemy_status, critical);
    }
    void hit(double d, engine::Color color = default_hit_color(), bool critical = false, std::string_view extra = "");
    void heal(double d, bool show_text = true, bool critical = false, bool forced = false);
    bool dead() const { return hp_ <= 0.0 || released_; }
    bool released() const { return released_; }
    void revive() { hp_ = max_hp_r(); }
    double max_hp_r() const { return max_hp * max_hp_scale_; }
    double hp_ratio() const;
    bool full() const;
    // Keeps the HP ratio.
    void set_max_hp(double m);
    void scale_hp(double v);
    void add_resistance(const Elements::Dict& d);
    void remove_resistance(const Elements::Dict& d);

    // ---- Mana ---------------------------------------------------------------------------------
    void init_mana(double m_max) { init_mana(m_max, mp_regeneration_); }
    void init_mana(double m_max, double mp_r);
    void reset_mana();
    double mp_ratio() const;
    bool enough_mp(double cost) const { return mp_ >= cost; }

    // ---- Experience and points ---------------------------------------------------------------
    void gain_exp(double e, bool gain_rank_exp = true, bool pure_exp = false);
    void gain_level(int lv);
    double next_level() const { return next_level(level); }
    static double next_level(int l);
    double exp_required_to_level_up(int count) const;
    double exp_ratio() const;
    double exp_value() const;
    double all_exp_scale() const;
    int show_level() const { return level + boosted_level_; }
    bool has_point() const { return unused_point > 0; }
    void use_point();

    // ---- Revive and release -------------------------------------------------------------------
    void start_revive(double t);
    void stop_revive();
    // Leaves the owner and waits in the pool's extras until the next clean, so bullets, effects
    // and mobs that still hold it can read it. From here on it is dead and never regenerates.
    void wait_to_recycle();

    // ---- Signals ------------------------------------------------------------------------------
    engine::Signal<> changed;
    // gain_global_exp, amount: the levels reached at once (at the "Level Limited" cap, every
    // threshold a gain passes, in one emit; listeners acting per level use the amount).
    engine::Signal<bool, int> level_up;
    // number, colour, is_damage, critical, extra (the mark after the number)
    engine::Signal<double, engine::Color, bool, bool, std::string> show_number;
    // Experience was added without reaching the next level: the gain after scaling.
    engine::Signal<double> exp_gained;
    engine::Signal<> hero_dying;
    engine::Signal<> revived;

    static engine::Color default_hit_color();

protected:
    void enter_tree() override;
    void process(double delta) override;

private:
    double level_bonus() const { return 1.0 + (level + boosted_level_ - 1) / 20.0; }
    void level_up_by(int v);
    // In the "Level Limited" mode, at the highest level the mode allows.
    bool at_level_cap() const;
    void refresh_processing();
    bool regenerates() const;

    double damage_ = 1.0;
    double hp_ = 10.0;
    double mp_ = 0.0;
    double max_hp_scale_ = 1.0;
    double hp_regeneration_ = 0.0;
    double hp_regeneration_percent_ = 0.0;
    double mp_regeneration_ = 0.0;
    C::TYPE type_ = C::TYPE::CASTLE;
    int boosted_level_ = 0;
    bool released_ = false;
};

}  // namespace game
