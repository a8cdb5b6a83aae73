/*
 * Holds one combatant's numbers and signals listeners as they change. An attack enters through
 * hit_by_elements, is split over its elements, and each share goes to hit, or to heal when
 * resistance turns it negative. Regeneration and a hero's revive run in process as fixed time
 * steps that also go through heal, so curses and the return to full health are handled there once.
 * The regeneration setters switch processing on or off to match the rates, and wait_to_recycle
 * sets released_, after which refreshing cannot turn it on again.
 */
#include "game/combat/status.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/util/random.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/core/colors.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"
#include "game/progression/global_tree.hpp"

namespace game {
namespace {

constexpr double kApprox = 1e-5;

bool approx(double a, double b) {
    // The tolerance grows with the first argument: 1e-5 up to 1.0, but 0.01 at 1000.
    const double tolerance = std::max(kApprox, kApprox * std::fabs(a));
    return std::fabs(a - b) < tolerance;
}

constexpr std::string_view kUp = "\u2191";
constexpr std::string_view kDown = "\u2193";

}  // namespace

double Status::floating_scale(E e) {
    if (e == E::Earth) return 0.8;
    if (e == E::Wind) return 1.2;
    return 1.0;
}

double Status::ground_scale(E e) {
    if (e == E::Wind) return 0.8;
    if (e == E::Earth) return 1.2;
    return 1.0;
}

engine::Color Status::default_hit_color() { return Colors::ELEMENT_COLORS[Elements::index(E::Normal)]; }

Status::Status(double d, double h) : engine::Node("Status"), max_hp(h), damage_(d), hp_(h) {
    hp_ = max_hp_r();
    changed.emit();
}

// ---- Setters ------------------------------------------------------------------------------

void Status::set_hp(double v) {
    hp_ = std::min(v, max_hp_r());
    changed.emit();
}

void Status::set_mp(double v) {
    mp_ = std::min(v, max_mp);
    changed.emit();
}

void Status::set_max_hp_scale(double v) {
    // The ratio must be read before the scale changes: 50 of 100 HP at scale 2 becomes 100 of 200.
    const double ratio = hp_ratio();
    max_hp_scale_ = v;
    set_hp(ratio * max_hp_r());
    if (dying) start_revive(revive_time);
}

void Status::set_hp_regeneration(double v) {
    hp_regeneration_ = v;
    refresh_processing();
}

void Status::set_hp_regeneration_percent(double v) {
    hp_regeneration_percent_ = v;
    refresh_processing();
}

void Status::set_mp_regeneration(double v) {
    mp_regeneration_ = v;
    refresh_processing();
}

void Status::set_type(C::TYPE t) {
    type_ = t;
    refresh_processing();
}

void Status::set_boosted_level(int v) {
    // The sum may reach the cap but not pass it: three levels below, a boost of 5 becomes 3, and
    // at or above the cap it becomes 0.
    if (svc().difficulty.max_limited() && level + v >= Difficulty::MAX_LIMIT_LEVEL_CAP)
        v = std::max(0, Difficulty::MAX_LIMIT_LEVEL_CAP - level);
    boosted_level_ = v;
}

// ---- Damage output ------------------------------------------------------------------------

double Status::damage() const {
    return damage_ * buff_damage_scale * level_bonus() * svc().all_boosts.damage_scale(parent_type);
}

void Status::scale_damage(double v) {
    damage_ *= v;
    changed.emit();
}

bool Status::critical() const { return engine::global_random().randf() < all_critical_chance(); }

double Status::all_critical_chance() const {
    const double c = critical_chance + character_critical_chance + svc().all_boosts.critical_chance(parent_type);
    // The chance is squared here and the factor in critical_scale: 0.5 becomes 0.25, while a
    // factor of 1.2 becomes 1.44.
    return critical_again ? c * c : c;
}

double Status::critical_scale() const {
    const AllBoosts& boosts = svc().all_boosts;
    const double s = (critical_damage + character_critical_damage + boosts.critical_damage(parent_type)) *
                     boosts.critical_damage_scale(parent_type);
    return critical_again ? s * s : s;
}

// ---- Damage intake -------------------------------------------------------------------------

DamageRecord Status::hit_by_elements(double damage, std::span<const E> elements, const Status* enemy_status,
                                     bool critical) {
    // NaN has to be caught first, because it would get past the damage <= 0.0 test below.
    if (!std::isfinite(damage)) {
        log::warning("Status " + character_key + ": refused a hit of " + std::to_string(damage));
        return {};
    }
    // A dying hero waits at 0.01, not 0, so it still takes hits. The empty check also protects the
    // division by count.
    if (hp_ == 0.0 || damage <= 0.0 || !enemy_status || elements.empty()) return {};
    const AllBoosts& boosts = svc().all_boosts;

    damage *= std::max(damage_taken, 0.1);
    switch (type_) {
        case C::TYPE::BOSS: damage *= boosts.boss_damage_scale(); break;
        case C::TYPE::MONSTER: damage *= boosts.non_boss_damage_scale(); break;
        case C::TYPE::MOB:
            if (Side::is_enemy(parent_type)) damage *= boosts.non_boss_damage_scale();
            break;
        default: break;
    }

    DamageRecord record;
    const double count = static_cast<double>(elements.size());
    for (E e : elements) {
        const std::size_t i = Elements::index(e);
        const double b = enemy_status->element_boost[i] + boosts.element(e, enemy_status->parent_type);
        // Resistance above 1.0 makes a share negative, which heals. Without heal_from_attack it is
        // capped at 1.0, so the share is at worst nothing.
        const double r = heal_from_attack ? element_resistance[i] : std::min(1.0, element_resistance[i]);
        // With 100 damage over two elements, a boost of 0.5 and a resistance of 0.2 give 100 * 1.5
        // * 0.8 / 2 = 60, and Earth on a flying target then does 48.
        double share = damage * (1.0 + b) * (1.0 - r) / count;
        share *= floating ? floating_scale(e) : ground_scale(e);
        const std::string_view mark = r < 0.0 ? kUp : (r > 0.2 ? kDown : std::string_view{});

        // Read before the hit lowers it, so that real counts just the HP that was there: a share
        // of 60 against 40 HP adds 60 to raw and 40 to real.
        const double hp_before = hp_;
        if (share < 0.0) {
            heal(-share, true, false, false);
            share = 0.0;
        } else {
            const auto colour = Colors::element_color(static_cast<int>(e));
            hit(share, colour.value_or(default_hit_color()), critical, mark);
        }
        record.raw += share;
        record.real += std::clamp(share, 0.0, std::max(hp_before, 0.0));
    }
    return record;
}

void Status::hit(double d, engine::Color color, bool critical, std::string_view extra) {
    if (!std::isfinite(d)) {
        log::warning("Status " + character_key + ": refused a hit of " + std::to_string(d));
        return;
    }
    d = std::max(d, 0.0);
    // Unless raw numbers are on, the number shown is limited to the HP left.
    if (!svc().global.raw_number) d = std::min(hp_, d);
    if (invincible) return;
    if (d > 0.0 && d <= 0.01) d = 0.01;
    hp_ = std::max(hp_ - d, 0.0);
    // The threshold is 1 HP, not 0: a hero brought from 5 to 0.8 is already dying. Further hits
    // while it waits emit hero_dying again.
    if (type_ == C::TYPE::HERO && hp_ <= 1.0) {
        // A hero never reaches 0: it waits at 0.01 for its revive.
        hp_ = 0.01;
        dying = true;
        hero_dying.emit();
    }
    changed.emit();
    // A zero hit on an emptied block shows no number; on a living one it still shows 0.
    if (approx(d, 0.0) && approx(hp_, 0.0)) return;
    show_number.emit(d, color, true, critical, std::string(extra));
}

void Status::heal(double d, bool show_text, bool critical, bool forced) {
    if (!std::isfinite(d)) {
        log::warning("Status " + character_key + ": refused a heal of " + std::to_string(d));
        return;
    }
    if (curse > 0 && !forced) return;
    if (show_text && d > 0.0) show_number.emit(d, engine::colors::kWhite, false, critical, std::string());
    // The text above shows the full amount, but only the missing HP is restored: healing 30 with
    // 10 missing shows 30 and adds 10.
    const double restored = std::min(max_hp_r() - hp_, d);
    if (restored > 0.0) {
        hp_ += restored;
        changed.emit();
    }
    // The flag dying is not cleared here, so that is left to whoever handles revived.
    if (type_ == C::TYPE::HERO && dying && approx(hp_, max_hp_r())) revived.emit();
}

double Status::hp_ratio() const {
    if (max_hp == 0.0) return 0.0;
    return std::max(0.0, hp_ / max_hp_r());
}

bool Status::full() const { return approx(hp_ratio(), 1.0); }

void Status::set_max_hp(double m) {
    const double ratio = hp_ratio();
    max_hp = m;
    set_hp(ratio * max_hp_r());
}

void Status::scale_hp(double v) {
    max_hp *= v;
    hp_ *= v;
    changed.emit();
}

void Status::add_resistance(const Elements::Dict& d) {
    // Sums are stored uncapped, since limits are applied per hit; removing the same set later
    // therefore undoes the addition.
    for (std::size_t i = 0; i < Elements::COUNT; ++i) element_resistance[i] += d[i];
}

void Status::remove_resistance(const Elements::Dict& d) {
    for (std::size_t i = 0; i < Elements::COUNT; ++i) element_resistance[i] -= d[i];
}

// ---- Mana ---------------------------------------------------------------------------------

void Status::init_mana(double m_max, double mp_r) {
    max_mp = m_max;
    set_mp_regeneration(mp_r);
}

void Status::reset_mana() { mp_ = svc().global_tree.start_mana() * max_mp; }

double Status::mp_ratio() const {
    if (max_mp == 0.0) return 0.0;
    return std::max(0.0, mp_ / max_mp);
}

// ---- Experience --------------------------------------------------------------------------------

double Status::next_level(int l) {
    const int b = std::min(l, EXP_LEVEL_BASE);
    // Level 1 costs 9 and level 2 costs 9 * 1.31 = 11.79. The growth base falls to its floor of
    // 1.155 at level 33; past EXP_LEVEL_BASE, b stays fixed and each level adds 4%.
    double cost = 9.0 * std::pow(std::max(1.32 - b / 200.0, 1.155), b - 1);
    if (l > EXP_LEVEL_BASE) cost *= std::pow(1.04, l - EXP_LEVEL_BASE);
    return cost;
}

double Status::exp_required_to_level_up(int count) const {
    double sum = 0.0;
    for (int i = 0; i < count; ++i) sum += next_level(level + i);
    return sum;
}

double Status::exp_ratio() const { return std::min(1.0, experience / next_level()); }

double Status::exp_value() const {
    if (type_ == C::TYPE::BOSS) return 10.0;
    if (type_ == C::TYPE::MONSTER) return 1.0;
    return 0.0;
}

double Status::all_exp_scale() const { return skill_exp_scale * svc().all_boosts.exp_scale(); }

bool Status::at_level_cap() const {
    return svc().difficulty.max_limited() && show_level() >= Difficulty::MAX_LIMIT_LEVEL_CAP;
}

void Status::level_up_by(int v) {
    // The room left counts boosted levels too, because the cap applies to the level shown.
    if (svc().difficulty.max_limited()) v = std::min(v, std::max(0, Difficulty::MAX_LIMIT_LEVEL_CAP - show_level()));
    if (v <= 0) return;
    level += v;
    unused_point += v;
    all_point += v;
}

void Status::gain_exp(double e, bool gain_rank_exp, bool pure_exp) {
    if (!has_exp || !(e > 0.0)) return;
    if (!pure_exp) e *= all_exp_scale();
    // Checked again after scaling, which can overflow a finite gain; an infinite total would never
    // drop below the next cost.
    if (!std::isfinite(e)) {
        log::warning("Status " + character_key + ": refused experience of " + std::to_string(e));
        return;
    }
    experience += e;
    if (experience < next_level()) exp_gained.emit(e);
    while (experience >= next_level()) {
        // Taken before level_up_by raises the level and with it the cost. From level 1, 25
        // experience pays 9, then 11.79, and stops at level 3 with 4.21 left.
        const double cost = next_level();
        if (at_level_cap()) {
            // The cost no longer changes at the cap, so every threshold is taken in one step: a
            // huge gain would otherwise loop (and signal) once per level it can never reach.
            const double n = std::floor(experience / cost);
            experience = std::fmod(experience, cost);
            const double most = static_cast<double>(std::numeric_limits<int>::max());
            // Converting a double beyond the int range is undefined, so the count is limited
            // first.
            level_up.emit(gain_rank_exp, static_cast<int>(std::min(n, most)));
            break;
        }
        level_up_by(1);
        experience -= cost;
        level_up.emit(gain_rank_exp, 1);
    }
    changed.emit();
}

void Status::gain_level(int lv) {
    level_up_by(lv);
    level_up.emit(true, lv);
    changed.emit();
}

void Status::use_point() { unused_point = std::max(0, unused_point - 1); }

// ---- Revive and release --------------------------------------------------------------------------

void Status::start_revive(double t) {
    revive_time = t;
    // HP per second that fills the bar in t seconds: 200 HP over 4 seconds is 50. A t of zero or
    // less gives the whole maximum per second.
    extra_hp_regeneration = t > 0.0 ? max_hp_r() / t : max_hp_r();
    if (!released_) set_process(true);
}

void Status::stop_revive() {
    extra_hp_regeneration = 0.0;
    refresh_processing();
}

void Status::wait_to_recycle() {
    set_process(false);
    // Set before detaching, so that a refresh on the way out cannot restart processing and the
    // block already reads as dead.
    released_ = true;
    if (parent()) {
        svc().pool.add_extra(RECYCLE_KEY, detach());
    } else {
        log::warning("Status " + character_key + ": released without an owner to take it from");
    }
}

// ---- Regeneration ---------------------------------------------------------------------------------

bool Status::regenerates() const {
    return hp_regeneration_ > 0.0 || hp_regeneration_percent_ > 0.0 || mp_regeneration_ > 0.0 ||
           extra_hp_regeneration > 0.0;
}

void Status::refresh_processing() { set_process(!released_ && regenerates()); }

void Status::enter_tree() { refresh_processing(); }

void Status::process(double delta) {
    if (dead()) return;

    time_mp += delta;
    for (int steps = 0; time_mp > mp_reg_interval && steps < MAX_REG_STEPS_PER_FRAME; ++steps) {
        time_mp -= mp_reg_interval;
        // At the default interval of 0.2 seconds, a rate of 5 gives 1 mana per step. While dying,
        // the time is used up without giving mana.
        if (!dying) set_mp(mp_ + 0.2 * (mp_regeneration_ + svc().all_boosts.mana_reg(parent_type)));
    }
    // Drops the backlog beyond one interval: of 3.0 seconds, eight steps use 1.6 and the remaining
    // 1.4 is cut to 0.2.
    time_mp = std::min(time_mp, std::max(mp_reg_interval, 0.0));

    // Worked out anew for each step, because heal emits signals whose listeners may change the
    // rates, for example by calling stop_revive.
    auto rate = [this] {
        return hp_regeneration_ + extra_hp_regeneration + hp_regeneration_percent_ * max_hp_r();
    };
    if (rate() == 0.0) return;
    time_hp += delta;
    for (int steps = 0; time_hp > hp_reg_interval && steps < MAX_REG_STEPS_PER_FRAME; ++steps) {
        const double r = rate();
        if (!(r > 0.0)) break;
        // Never forced: a curse stops regeneration and revives alike.
        heal(hp_reg_interval * r, type_ == C::TYPE::BOSS, false, false);
        time_hp -= hp_reg_interval;
    }
    time_hp = std::min(time_hp, std::max(hp_reg_interval, 0.0));
}

}  // namespace game
