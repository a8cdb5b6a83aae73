/*
 * Holds a skill's boosts and works out the numbers and casts that follow from them. Boost levels
 * go in through add_boost(), decrease_boost() or set_boosts(); refresh_boost() then drops the
 * cached answers and rebuilds the attached effects. The cast time, mana, ammo and reload getters
 * all read through skill_boost_f(), which fills that cache on demand. shoot() is a coroutine that
 * fires waves and waits on one timer between them, and stop_shooting() cancels it by changing the
 * cast number. start() must hand over the owner before side, status or enemies give anything.
 */
#include "game/skills/skill.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene_tree.hpp"
#include "engine/time/timer.hpp"
#include "engine/util/random.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/hitable.hpp"
#include "game/combat/status.hpp"
#include "game/core/constants.hpp"
#include "game/core/global.hpp"
#include "game/core/pool.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/log.hpp"
#include "game/services.hpp"
#include "game/core/test.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/skills/boost_effect.hpp"
#include "game/skills/buff_replacer.hpp"
#include "game/skills/castle_effect.hpp"
#include "game/skills/effects.hpp"
#include "game/skills/skill_owner.hpp"

namespace game {

namespace {

// Marks a cache slot as empty. Zero would not do, since it is a valid boost value; NaN has to be
// tested with isnan because it never equals itself.
constexpr double kNotAsked = std::numeric_limits<double>::quiet_NaN();

// Every boost name a skill is asked about gets a small number the first time it is seen, so each
// skill keeps its answers in a flat list instead of a map of names. Skills live on the main thread.
engine::StringMap<std::size_t>& boost_slots() {
    static engine::StringMap<std::size_t> slots;
    return slots;
}

// Numbers follow the order of first use: the first name gets 0, the next 1. Names are never
// removed, so a slot stays valid for all skills for the whole run.
std::size_t boost_slot(std::string_view key) {
    auto& slots = boost_slots();
    if (auto it = slots.find(key); it != slots.end()) return it->second;
    const std::size_t slot = slots.size();
    slots.emplace(std::string(key), slot);
    return slot;
}

std::size_t boost_slot_count() { return boost_slots().size(); }


// These three fall back to 0 or false without services, so the getters that use them still give an
// answer then.
double building_value(std::string_view key) { return has_services() ? svc().building_boosts.value(key) : 0.0; }
bool slow_motion() { return has_services() && svc().difficulty.slow_motion(); }
bool more_super() { return has_services() && svc().test.more_super; }

void warn_divisor(const std::string& skill_name, std::string_view what, double divisor) {
    log::warning("skill \"" + skill_name + "\": " + std::string(what) + " divisor " + std::to_string(divisor) +
                 " is below " + std::to_string(Skill::MIN_SPEED_DIVISOR) + "; using " +
                 std::to_string(Skill::MIN_SPEED_DIVISOR));
}

}  // namespace

void SkillOwner::add_boost(Skill& skill, std::string_view key, int count, bool refresh) {
    skill.add_boost(key, count, refresh);
}

Skill::Skill() = default;
Skill::~Skill() = default;

void Skill::ready() {
    // The skill and the bullets it keeps as children draw above the fighter.
    set_z_index(z_index() + 1);
}

// A skill without its own table reads the shared one, and that path needs the services to exist.
const SkillBoosts& Skill::trait_table() const { return table_ ? *table_ : svc().skill_boosts; }

// Applies what it can and goes on after a failure. A wrong type is logged here, while unknown keys
// are returned so the caller can decide what to do with them.
std::vector<std::string> Skill::init(const SkillAttributes& attributes) {
    std::vector<std::string> unknown;
    for (const SkillAttribute& a : attributes) {
        const AttributeWrite w = set_attribute(a.key, a.value);
        if (w == AttributeWrite::WrongType)
            log::warning("skill \"" + skill_name + "\": attribute \"" + a.key + "\" has the wrong type; left out");
        else if (w == AttributeWrite::Unknown)
            unknown.push_back(a.key);
    }
    return unknown;
}

// The list of attributes that data may set; a field missing from it is reported as unknown.
AttributeWrite Skill::set_attribute(std::string_view key, const SkillAttributeValue& value) {
    if (key == "additional_waves") return write_attribute(additional_waves, value);
    if (key == "attack_interval") return write_attribute(attack_interval, value);
    if (key == "bullet_reload") return write_attribute(bullet_reload, value);
    if (key == "cast_time") return write_attribute(cast_time, value);
    if (key == "cost_gold_on_hit") return write_attribute(cost_gold_on_hit, value);
    if (key == "elements") return write_attribute(elements, value);
    if (key == "holding_duration") return write_attribute(holding_duration, value);
    if (key == "increase_max") return write_attribute(increase_max, value);
    if (key == "mana_cost") return write_attribute(mana_cost, value);
    if (key == "max_bullet") return write_attribute(max_bullet, value);
    if (key == "need_holding") return write_attribute(need_holding, value);
    if (key == "need_target") return write_attribute(need_target, value);
    if (key == "repeat_cast") return write_attribute(repeat_cast, value);
    if (key == "sfx") return write_attribute(sfx, value);
    if (key == "sfx_scale") return write_attribute(sfx_scale, value);
    if (key == "super_chance") return write_attribute(super_chance, value);
    if (key == "super_name") return write_attribute(super_name, value);
    return AttributeWrite::Unknown;
}

void Skill::start(SkillOwner& owner) {
    // The owner is stored before the hook runs, so do_after_start() can already use it.
    parent_ = &owner;
    do_after_start();
}

int Skill::level(std::string_view key) const {
    auto it = boosts_.find(key);
    return it == boosts_.end() ? 0 : it->second;
}

// A key without a row in the trait table is ignored. With refresh false the level changes but
// cached values and attached effects stay as they were, so a caller adding several boosts must
// refresh at the end.
void Skill::add_boost(std::string_view key, int count, bool refresh) {
    const SkillBoostRow* row = trait_table().row(key);
    if (!row) return;
    auto it = boosts_.find(key);
    if (it == boosts_.end()) it = boosts_.emplace(std::string(key), 0).first;
    it->second += count;
    if (refresh) refresh_boost();
    // The latest added boost that has a tint wins; boosts without one leave the tint alone.
    if (!row->boost_tint.empty()) boost_tint = row->boost_tint;
}

// Level 3 less 2 leaves 1; less 3 or more removes the entry, so no zero or negative level is
// stored. A key that was not there changes nothing, though the refresh still runs if asked for.
void Skill::decrease_boost(std::string_view key, int count, bool refresh) {
    auto it = boosts_.find(key);
    const int left = (it == boosts_.end() ? 0 : it->second) - count;
    if (left <= 0) {
        if (it != boosts_.end()) boosts_.erase(it);
    } else {
        it->second = left;
    }
    if (refresh) refresh_boost();
}

// Replaces all levels at once and refreshes once, without checking the keys against the table.
void Skill::set_boosts(TraitLevels levels) {
    boosts_ = std::move(levels);
    refresh_boost();
}

void Skill::refresh_boost() {
    // The order matters: the combinations and the emptied cache must be in place before the loop
    // below, which asks skill_boost_f() for each effect and would otherwise get old values.
    combination_boosts_ = trait_table().combinations(boosts_);
    std::fill(boost_value_.begin(), boost_value_.end(), kNotAsked);
    // Refilled in place: bullets in flight share the list and see the skill's current effects.
    attach_effects_->clear();
    for (const Effects::Row& row : Effects::all()) {
        const double v = skill_boost_f(row.key);
        if (v > 0.0) attach_effects_->emplace_back(std::string(row.key), v);
    }
}

// Answers from the cache when it can. Otherwise the table combines the boost's level, 0 if not
// owned, with what the current combinations add, and the result is kept until the next
// refresh_boost().
double Skill::skill_boost_f(std::string_view key) const {
    const std::size_t slot = boost_slot(key);
    if (slot < boost_value_.size() && !std::isnan(boost_value_[slot])) return boost_value_[slot];
    auto extra = combination_boosts_.find(key);
    const double v =
        trait_table().value(key, level(key), extra == combination_boosts_.end() ? 0.0 : extra->second);
    // Room for every boost named so far at once: a new skill makes its list once, not per name.
    if (slot >= boost_value_.size()) boost_value_.resize(std::max(slot + 1, boost_slot_count()), kNotAsked);
    boost_value_[slot] = v;
    return v;
}

std::string_view Skill::side() const { return parent_ ? parent_->side() : std::string_view(); }

// Keeps divisions away from zero and negative divisors, which large slowing boosts could otherwise
// reach. The lower bound is used in their place, and each of the two numbers has its own bit so
// that both can warn once.
double Skill::speed_divisor(double divisor, SpeedNumber which) const {
    if (divisor >= MIN_SPEED_DIVISOR) return divisor;
    // Once per skill and number: the fighter asks for these on every attack.
    const unsigned bit = 1u << static_cast<unsigned>(which);
    if (!(divisor_warned_ & bit)) {
        divisor_warned_ |= bit;
        warn_divisor(skill_name, which == SpeedNumber::Cast ? "cast speed" : "reload speed", divisor);
    }
    return MIN_SPEED_DIVISOR;
}

// Despite the name this is a time, so faster means smaller: a cast_time of 1.0 with a cast_speed
// boost of 0.25 and no others gives 1.0 / 1.25 = 0.8.
double Skill::cast_speed() const {
    const double divisor =
        1.0 + skill_boost_f("cast_speed") + skill_boost_f("last_choice_speed") - skill_boost_f("slower_cast");
    return cast_time / speed_divisor(divisor, SpeedNumber::Cast);
}

double Skill::mp_reduce(const Skill& skill) {
    return skill.skill_boost_f("magic_control") + skill.skill_boost_f("cost_much_less") -
           skill.skill_boost_f("cost_more") - skill.skill_boost_f("cost_much_more");
}

// A cost of 40 with a reduction of 0.25 is 30. A negative reduction raises the cost, and one above
// 1 stops at 0 instead of giving mana back.
double Skill::mana() const { return std::max(0.0, mana_cost * (1.0 - mp_reduce(*this))); }

int Skill::max_ammo() const {
    // Both bonuses are summed before the fraction is cut, so 0.6 and 0.6 together give one extra
    // bullet, where cutting each alone would give none.
    const double extra = std::trunc(building_value("max_ammo") + skill_boost_f("max_ammo"));
    // The shrinking factors apply to the magazine with its extras, and the result is rounded up: 5
    // bullets at a half_ammo of 0.5 give 2.5, so 3.
    const double ammo =
        (1.0 - skill_boost_f("less_ammo")) * (1.0 - skill_boost_f("half_ammo")) * (max_bullet + extra);
    // A shrink past the whole magazine leaves it empty, not negative.
    return std::max(0, static_cast<int>(std::ceil(ammo)));
}

double Skill::bullet_reload_speed() const {
    const RegistryQueries& registry = parent_ ? parent_->registry() : RegistryQueries::start_values();
    // The registry's start value is 1.0, not 0, so with no boosts the divisor is already 2: a
    // bullet_reload of 4 takes 2 seconds, or 4 again for a player in slow motion.
    const double divisor = 1.0 + skill_boost_f("reload_speed") - skill_boost_f("slow_reload") +
                           building_value("reload_speed") + registry.ammo_reload(side());
    double time = bullet_reload / speed_divisor(divisor, SpeedNumber::Reload);
    if (side() == "player" && slow_motion()) time *= 2.0;
    return time;
}

// The sum is not clamped: 0.05 on the skill, a boost of 0.1, the fixed 0.02 and 0 from the
// registry give 0.17.
double Skill::real_super_chance() const {
    const RegistryQueries& registry = parent_ ? parent_->registry() : RegistryQueries::start_values();
    return super_chance + skill_boost_f("super_chance") + 0.02 + registry.super_chance();
}

// The test service's switch opens the super attack without the boost.
bool Skill::super_unlocked() const { return skill_boost_b("unlock_super_attack") || more_super(); }

// Each call draws a new random number, so ask once per cast and keep the answer. A stopped cast
// returns before drawing.
bool Skill::repeat() const {
    if (stop_cast) return false;
    return repeat_cast + skill_boost_f("repeat_cast") > engine::global_random().randf();
}

// no_effect wins over every strengthening boost. The "always" variant below is for effects it must
// not silence.
double Skill::attach_effect_scale() const {
    return skill_boost_b("no_effect") ? 0.0 : attach_effect_scale_always();
}

double Skill::attach_effect_scale_always() const {
    return (1.0 + skill_boost_f("effect_power")) * skill_boost_f("double_effect");
}

engine::Color Skill::boost_tint_color() const {
    if (boost_tint.empty()) return engine::colors::kWhite;
    // The table's load check has already warned about a tint that is no colour.
    return engine::Color::from_html(boost_tint).value_or(engine::colors::kWhite);
}

// Null before start() has set the owner, so callers have to check it.
Status* Skill::status() const { return parent_ ? parent_->skill_status() : nullptr; }

// ---- Casting -------------------------------------------------------------------------------

int Skill::wave_count() const {
    // Part waves round up, so 1.5 gives 2. The tiny subtraction keeps a sum such as 2.0000000001,
    // left by floating point, from becoming 3.
    const double waves = skill_boost_f("more_wave_base") + 1.0 + additional_waves;
    return std::max(1, static_cast<int>(std::ceil(waves - 1e-9)));
}

engine::Task Skill::shoot(HitRange* target) {
    if (skill_boost_b("increase") && increased < increase_max) ++increased;
    stop_cast = false;
    current_target = target;
    // Created on the first cast and reused. Its timeout only emits wave_done_, the signal the
    // coroutine waits for, so stop_shooting() can wake the cast through the same signal.
    if (!wave_timer_) {
        wave_timer_ = make_child<engine::Timer>("RepeatTimer");
        wave_timer_->set_one_shot(true);
        wave_timer_->set_wait_time(FIRST_WAVE_WAIT);
        wave_timer_->timeout.connect([this] { wave_done_.emit(); });
    }
    // The cast remembers its number. After each wait a different number means stop_shooting() ran,
    // and the cast must leave without firing, playing its sound or repeating.
    const std::uint64_t epoch = cast_epoch_;
    const int waves = wave_count();
    for (int i = 0; i < waves; ++i) {
        // Each wave fires before its wait, so the first is out at once and the last is also
        // followed by a wait before the sound and the repeat roll.
        do_shoot();
        if (waves > 1) wave_timer_->set_wait_time(WAVE_WAIT);
        wave_timer_->start();
        co_await wave_done_;
        if (epoch != cast_epoch_) co_return;
    }
    if (!sfx.empty() && has_services()) svc().sound_player.play_sfx(sfx, sfx_scale);
    if (repeat()) {
        wave_timer_->start(REPEAT_WAIT);
        co_await wave_done_;
        if (epoch != cast_epoch_) co_return;
        // The repeat runs by itself up to its first wait, so its first wave is out before the bubble.
        engine::start(this, shoot(nullptr));
        show_message.emit(std::string(REPEAT_MESSAGE));
    }
}

void Skill::stop_shooting() {
    stop_cast = true;
    if (wave_timer_) wave_timer_->stop();
    // The number must change before the signal goes out. The emit resumes a waiting cast, which
    // would otherwise find its own number unchanged and fire the next wave.
    ++cast_epoch_;
    wave_done_.emit();
}

// ---- Targets and timers ----------------------------------------------------------------------

std::vector<HitRange*> Skill::enemies(int count, bool shuffle) const {
    if (!parent_) return {};
    HitRange* current = current_target.get();
    // A locked target is the only answer, whatever the count, and is returned even while it hides.
    if (current && target_locked) return {current};
    std::vector<HitRange*> list = parent_->enemies(false);
    std::erase_if(list, [](const HitRange* e) { return !e || e->hiding(); });
    if (list.empty()) return list;
    if (shuffle) engine::global_random().shuffle(list);
    // Sorting comes after the shuffle and is stable, so enemies at the same x keep their shuffled
    // order. The smallest x counts as closest.
    if (skill_boost_b("shoot_closest"))
        std::stable_sort(list.begin(), list.end(), [](const HitRange* a, const HitRange* b) {
            return a->global_position().x < b->global_position().x;
        });
    if (skill_boost_b("focused_shoot")) count = 1;
    // Inserted before the cut, so the current enemy survives even a count of 1. It is not removed
    // from its old place and can appear twice in a longer list.
    if (focus_on_current_enemy && current && !current->hiding()) list.insert(list.begin(), current);
    // A negative count means no limit, and a count above the list's size leaves it as it is.
    if (count >= 0 && static_cast<std::size_t>(count) < list.size()) list.resize(static_cast<std::size_t>(count));
    return list;
}

HitRange* Skill::enemy_of_index(const std::vector<HitRange*>& list, int index) {
    if (list.empty()) return nullptr;
    const auto n = static_cast<long long>(list.size());
    // Wraps in both directions. With three enemies, index 4 gives 1, and -1 gives 2, because
    // adding n lifts the negative remainder that % leaves in C++.
    const long long i = ((static_cast<long long>(index) % n) + n) % n;
    return list[static_cast<std::size_t>(i)];
}

// One timer is made on first use and then handed to every caller, so starting it again replaces a
// wait that is still running.
engine::Timer* Skill::timer() {
    if (!random_timer_) {
        random_timer_ = make_child<engine::Timer>("RandomTimer");
        random_timer_->set_one_shot(true);
        random_timer_->set_process_callback(engine::TimerProcessCallback::Physics);
    }
    return random_timer_;
}

// ---- Shared cast steps ---------------------------------------------------------------------

void Skill::apply_boost_effect() {
    if (!parent_ || !tree()) return;
    Status* caster = status();
    const std::vector<engine::Node*> allies = tree()->nodes_in_group(side());
    for (const auto& [key, value] : *attach_effects_) {
        const Effects::Row* row = Effects::find(key);
        if (!row || row->type != Effects::TYPE::ALLY) continue;
        const double strength = value * attach_effect_scale();
        for (engine::Node* node : allies) {
            engine::Weak<Hitable> ally(dynamic_cast<Hitable*>(node));
            if (!ally) continue;
            const Status* block = ally->status.get();
            // Mobs receive only the effects whose row allows it.
            if (block && block->type() == C::TYPE::MOB && !row->to_mob) continue;
            // When the replacer has dealt with the effect, no new buff is taken from the pool.
            if (BuffReplacer::replace(caster, key, *row, *ally, strength)) continue;
            auto* buff = Buff::take<BoostEffect>(Pool::BOOST_EFFECT, *ally);
            if (!buff) continue;
            // Set before init(), so the scale is in place when the buff is set up.
            buff->timer_scale = skill_boost_f("longer_buff");
            buff->init(caster, key, *row, *ally, strength);
        }
    }
}

void Skill::apply_castle_effect() {
    if (!has_services()) return;
    Status* caster = status();
    for (const auto& [key, value] : *attach_effects_) {
        const Effects::Row* row = Effects::find(key);
        if (!row || row->type != Effects::TYPE::CASTLE) continue;
        // Looked up again for each effect, and the loop ends as soon as there is no castle.
        Castle* castle = svc().global.castle.get();
        if (!castle) return;
        const double strength = value * attach_effect_scale();
        if (BuffReplacer::replace(caster, key, *row, *castle, strength)) continue;
        auto* buff = Buff::take<CastleEffect>(Pool::CASTLE_EFFECT, *castle);
        if (!buff) continue;
        buff->repair_scale = 1.0 + skill_boost_f("repair_master");
        buff->timer_scale = skill_boost_f("longer_buff");
        buff->init(caster, key, *row, *castle, strength);
    }
}

void Skill::self_heal() {
    const double share = skill_boost_f("self_heal");
    if (share > 0.0 && parent_) parent_->heal(share);
}

}  // namespace game
