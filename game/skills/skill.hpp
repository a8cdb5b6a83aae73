#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vec2.hpp"
#include "engine/scene/node2d.hpp"
#include "engine/time/task.hpp"
#include "engine/util/string_map.hpp"
#include "game/skills/skill_attribute.hpp"
#include "game/skills/skill_boosts.hpp"

namespace engine {
class Timer;
}

namespace game {

class HitRange;
class SkillOwner;
class Status;

// The status effects a skill carries, with their strengths, in effect-table order. Shared with
// the skill's bullets, which keep it after the skill is gone.
using AttachEffects = std::vector<std::pair<std::string, double>>;

// What a fighter casts. Holds the skill's trait levels and their cached values and answers the
// attack numbers the fighter reads. Made from a catalogue row and placed under its fighter.
class Skill : public engine::Node2D {
public:
    // The lowest divisor the cast and reload times accept, so that slowing traits stacked past
    // every speed bonus give a long time instead of an infinite or negative one.
    static constexpr double MIN_SPEED_DIVISOR = 0.1;
    // Waits of the wave timer: a new skill's, between the waves of a cast of several, and before
    // a repeat. The timer keeps the last wait set on it.
    static constexpr double FIRST_WAVE_WAIT = 0.1;
    static constexpr double WAVE_WAIT = 0.2;
    static constexpr double REPEAT_WAIT = 0.5;
    static constexpr std::string_view REPEAT_MESSAGE = "Repeat Cast";

    Skill();
    ~Skill() override;

    // ---- Set by the fighter when it makes the skill -------------------------------------
    std::string skill_name;
    std::vector<std::string> exclude;
    engine::Vec2 character_size_scale{1.0f, 1.0f};
    bool focus_on_current_enemy = true;
    double attack_interval = 1.0;
    double extend_scale = 1.0;

    // ---- Attributes the catalogue may write (init) --------------------------------------
    std::string super_name;
    double super_chance = 0.0;
    bool need_target = true;
    bool need_holding = false;
    double holding_duration = -1.0;
    int additional_waves = 0;
    double cast_time = 1.0;
    double mana_cost = 100.0;
    double repeat_cast = 0.0;
    std::string sfx;
    bool sfx_scale = true;
    std::vector<int> elements{0};  // element numbers; Normal
    int max_bullet = 0;
    double bullet_reload = 1.0;
    double cost_gold_on_hit = 0.0;
    int increase_max = 10;

    // ---- Run state -----------------------------------------------------------------------
    int bullet_count = 0;
    bool target_locked = false;
    // Colour text of the last added trait whose row has a tint; tints the bullets.
    std::string boost_tint;
    bool stop_cast = false;
    int increased = 0;
    // The target given to the latest cast.
    engine::Weak<HitRange> current_target;

    // The fighter shows the text in its speech bubble.
    engine::Signal<std::string> show_message;

    // Writes each attribute onto the field of that name, in order. Keys that name no field of
    // the class are ignored and returned; a value of the wrong type is left out with a warning.
    std::vector<std::string> init(const SkillAttributes& attributes);
    // Binds the skill to its fighter.
    virtual void start(SkillOwner& owner);
    SkillOwner* parent() const { return parent_; }
    // The fighter's stat block; none before start.
    Status* status() const;

    // The trait table the skill reads; the service's unless another was given.
    void use_trait_table(const SkillBoosts& table) { table_ = &table; }
    const SkillBoosts& trait_table() const;

    // ---- Traits --------------------------------------------------------------------------
    const TraitLevels& boosts() const { return boosts_; }
    int level(std::string_view key) const;
    const TraitBonus& combination_boosts() const { return combination_boosts_; }
    // Every status effect whose trait value is above 0, with that value, in effect-table order.
    const AttachEffects& attach_effects() const { return *attach_effects_; }
    // The same list, for a bullet to share.
    std::shared_ptr<const AttachEffects> shared_attach_effects() const { return attach_effects_; }

    // A key without a row is ignored. The row's tint, when it has one, becomes boost_tint.
    void add_boost(std::string_view key, int count = 1, bool refresh = false);
    // A level of zero or less drops the key.
    void decrease_boost(std::string_view key, int count = 1, bool refresh = false);
    // Takes `levels` in place of the traits it had (a minion receiving its summoner's) and refreshes.
    void set_boosts(TraitLevels levels);
    // Recomputes the combination levels, empties the value cache and rebuilds attach_effects.
    virtual void refresh_boost();

    // The trait's value at the skill's level plus its combination level; cached until the next
    // refresh_boost, so a level changed without one shows only after it.
    double skill_boost_f(std::string_view key) const;
    bool skill_boost_b(std::string_view key) const { return skill_boost_f(key) > 0.0; }

    // ---- Attack numbers ------------------------------------------------------------------
    double cast_speed() const;
    // Never below 0: reductions past the whole cost make a cast free, not a gain.
    double mana() const;
    int max_ammo() const;
    double bullet_reload_speed() const;
    double real_super_chance() const;
    bool super_unlocked() const;
    double critical_chance() const { return skill_boost_f("critical_chance"); }
    double critical_damage() const { return skill_boost_f("critical_damage"); }
    double exp_scale() const { return 1.0 + skill_boost_f("exp_gain"); }
    double cast_exp() const { return skill_boost_f("learn_from_cast"); }
    bool shield_breaker() const { return skill_boost_b("shield_breaker"); }
    bool only_one() const { return skill_boost_b("only_one"); }
    double last_choice_damage() const { return 1.0 + skill_boost_f("last_choice_damage"); }
    // Whether a finished cast repeats: never once stop_shooting was called, else by chance.
    bool repeat() const;
    double attach_effect_scale() const;
    double attach_effect_scale_always() const;
    // The mana share taken off by traits.
    static double mp_reduce(const Skill& skill);

    // The bullets' tint; white when no trait gave one or its text is no colour.
    engine::Color boost_tint_color() const;

    // One cast at the target (none for a skill that needs none): the task ends when every wave
    // of the cast has gone out. The base skill casts nothing.
    // The cast runs its waves on the skill's one wave timer, which overlapping casts share: a new
    // cast restarting it resumes the earlier ones with it.
    virtual engine::Task shoot(HitRange* target);

    // Stops the casts of this skill where they stand: every cast waiting on the wave timer ends
    // (a fighter waiting for one resumes), and a later cast does not revive them.
    virtual void stop_shooting();

    // ---- Targets and timers for the kinds of skill -----------------------------------------
    // The enemy bodies a cast aims at: the locked target alone; else the fighter's enemies that
    // do not hide, shuffled when asked, sorted by x with "shoot_closest", one with
    // "focused_shoot", the visible current target in front when the skill focuses on it (it may
    // then stand twice), cut to count (-1: all).
    std::vector<HitRange*> enemies(int count = -1, bool shuffle = false) const;
    // None for an empty list, else the entry at index modulo the length.
    static HitRange* enemy_of_index(const std::vector<HitRange*>& list, int index);
    // The volley timer the kinds wait on between the bullets of one wave; made on first use.
    engine::Timer* timer();
    // The wave timer; none before the first cast.
    engine::Timer* wave_timer() const { return wave_timer_; }
    // The number of waves of one cast.
    int wave_count() const;

    // ---- Shared cast steps -------------------------------------------------------------------
    // The skill's ally effects on every fighter of its side (minions only where the row allows).
    void apply_boost_effect();
    // The skill's castle effects on the castle.
    void apply_castle_effect();
    // Heals the fighter by the share "self_heal".
    void self_heal();

    // ---- Split children -------------------------------------------------------------------
    // Whether the skill makes split children for its bullets (the bullet-firing kinds do).
    virtual bool has_split() const { return false; }
    // Children of a bullet that struck `ignore` at `position` flying along `direction`: each
    // ignores that body and may aim at one of the candidates.
    virtual void split(engine::Vec2 /*direction*/, engine::Vec2 /*position*/, double /*damage_scale*/,
                       HitRange* /*ignore*/, const std::vector<HitRange*>& /*candidates*/) {}
    // Called at every get-ready of the fighter.
    virtual void reset_on_wave_start() {}

protected:
    // Each class writes its own fields and hands the rest to its base.
    virtual AttributeWrite set_attribute(std::string_view key, const SkillAttributeValue& value);
    // End of start.
    virtual void do_after_start() {}
    // One wave of a cast; the kinds of skill place their bullets here. Not waited for: a wave
    // that places its bullets one by one goes on by itself while the next wave starts.
    virtual void do_shoot() {}

    void ready() override;

private:
    enum class SpeedNumber : unsigned { Cast, Reload };

    std::string_view side() const;
    // The divisor of a cast or reload time, kept at MIN_SPEED_DIVISOR or above.
    double speed_divisor(double divisor, SpeedNumber which) const;

    SkillOwner* parent_ = nullptr;
    const SkillBoosts* table_ = nullptr;
    TraitLevels boosts_;
    TraitBonus combination_boosts_;
    // The answers of skill_boost_f by the boost's slot (NaN: not asked since the last refresh).
    mutable std::vector<double> boost_value_;
    std::shared_ptr<AttachEffects> attach_effects_ = std::make_shared<AttachEffects>();
    engine::Timer* wave_timer_ = nullptr;
    engine::Timer* random_timer_ = nullptr;
    // Wakes the casts waiting between waves: the wave timer ran out, or the casts were stopped.
    engine::Signal<> wave_done_;
    // Advanced by stop_shooting; a cast that wakes to another value ends.
    std::uint64_t cast_epoch_ = 0;
    mutable unsigned divisor_warned_ = 0;  // a bit per SpeedNumber
};

}  // namespace game
