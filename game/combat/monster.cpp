/*
 * Carries an enemy from its start to its loot. init_and_start applies the specials listed in
 * buffs, process counts time towards the rampage and its repeated steps, hp_to begins the split,
 * and die chooses between a revival and dying_path. The flags dying and splitting keep these paths
 * apart: while either is set, die does nothing. The split and the revival are coroutines that run
 * over several frames, so they look up the weakly held stat block again after waiting. Loot is
 * given from before_free, and only while has_reward is set.
 */
#include "game/combat/monster.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "engine/i18n/translations.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/time/timer.hpp"
#include "engine/util/random.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/bars.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/status.hpp"
#include "game/core/colors.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/pool.hpp"
#include "game/core/records.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/magic_dictionary.hpp"
#include "game/progression/relics.hpp"
#include "game/services.hpp"
#include "game/skills/attach_effect.hpp"
#include "game/skills/effects.hpp"
#include "game/skills/skill.hpp"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

engine::Color darkened(engine::Color c, float by) { return {c.r * (1.0f - by), c.g * (1.0f - by), c.b * (1.0f - by), c.a}; }

double frac(double v) { return v - std::trunc(v); }

}  // namespace

Monster::Monster(std::string name) : Character(std::move(name)) { type = "enemy"; }

Monster::~Monster() = default;

// ---- Set-up ----------------------------------------------------------------------------------

void Monster::enter_tree() {
    Character::enter_tree();
    // A pooled monster enters the tree once per life, but the rampage times and the speed cap are
    // worked out on the first entry only and kept through recycle.
    if (entered_) return;
    entered_ = true;
    type = "enemy";
    const Difficulty& d = svc().difficulty;
    const double s = d.rampage_timer_scale(is_boss());
    // Cut to whole seconds: a scaled time of 7.5 becomes 7.
    rampage_interval_scaled = static_cast<int>(std::trunc(s * RAMPAGE_INTERVAL));
    time_to_start_ramage_scaled = static_cast<int>(std::trunc(s * TIME_TO_START_RAMPAGE));
    max_speed_scale = MAX_RAMPAGE_ATTACK_SPEED_SCALE * d.rampage_speed_scale();
}

void Monster::setup_size() {
    // Changes size_scale in place ahead of the base set-up, so a second call on a split copy would
    // shrink it again.
    if (splitted) size_scale = {size_scale.x * SPLIT_SCALE, size_scale.y * SPLIT_SCALE};
    Character::setup_size();
}

void Monster::init_and_start() {
    Character::init_and_start();
    set_process(true);
    // Takes the castle's body as a locked target from the first moment. Without a castle, or
    // without its hurt area, the target stays as the base start left it.
    if (focus_on_castle > 0) {
        if (Castle* c = svc().global.castle.get(); c && c->hurt_area.get()) {
            current_enemy = c->hurt_area.get();
            target_locked = true;
        }
    }
    // Has to follow the base start: several specials scale the stat block, which is filled there.
    apply_specials();
    if (!skill_elements.empty()) modify_element(skill_elements);
    bars().show_over(is_boss());
    bars().show_boss_icon(elite_boss());
}

void Monster::apply_specials() {
    for (const auto& [key, level] : buffs) {
        const Monsters::Special* row = MonsterManager::special(key);
        if (!row) {
            log::warning("Monster " + character_key + ": no special \"" + key + "\"; skipped");
            continue;
        }
        // Rounding comes before the minimum test, so a rounded special at level 0.6 is tested as
        // 1.
        const double v = MonsterManager::need_round(key) ? std::round(level) : level;
        if (v < MonsterManager::min_special(key)) continue;
        // A row marked attach is run through its effect, on a timer where it has a cooldown; the
        // keys below change the monster directly.
        if (row->attach) start_timed_special(key, v);
        else if (key == "tough") set_tough(v);
        else if (key == "aggressive") set_aggressive(v);
        else if (key == "revive") set_revive(v);
        else if (key == "split") set_split(v);
        else if (key == "hp_regeneration") set_hp_regeneration(v);
        else log::warning("Monster " + character_key + ": special \"" + key + "\" changes nothing; skipped");
    }
    if (!splitted && split >= MonsterManager::min_special("split")) {
        // The fraction of split sets the share of HP at which the monster splits: 2.5 gives 0.5 +
        // 0.5 * 0.5 = 0.75, a whole 2 gives 0.5. Copies are left out, so a copy arms no threshold
        // of its own.
        split_ratio = std::min(0.5 + frac(split) * 0.5, 1.0);
        hp_notifications.push_back(split_ratio);
    }
}

void Monster::set_tough(double v) {
    tough = v;
    // Level 5 passes a factor of 1 + 0.2 * 5 = 2.
    if (Status* s = status.get()) s->scale_hp(1.0 + 0.2 * v);
}

void Monster::set_aggressive(double v) {
    aggressive = v;
    if (Status* s = status.get()) s->scale_damage(1.0 + 0.2 * v);
}

// Stored as a fifth of the level: level 5 gives 1.0, the point from which a revival restores full
// HP.
void Monster::set_revive(double v) { revive = v / 5.0; }

void Monster::set_hp_regeneration(double v) {
    hp_regeneration = v;
    Status* s = status.get();
    if (!s) return;
    const Difficulty& d = svc().difficulty;
    // Taken from the HP at the time of the call. With 1000 HP, level 2 and a reduction factor of
    // 1, base is 2000: a boss gets 4, another monster 20. The starting difficulty halves that, and
    // hyper_reg adds its share of base on top.
    double base = v * s->hp() * svc().all_boosts.hp_reg_reduced();
    if (d.difficulty() == Difficulty::START_DIFFICULTY) base *= 0.5;
    double amount = base * (is_boss() ? 0.002 : 0.01);
    if (d.hyper_reg()) amount += base * Difficulty::HYPER_REG_VALUE;
    s->set_hp_regeneration(amount);
}

void Monster::start_timed_special(const std::string& key, double v) {
    const Effects::Row* row = Effects::find(key);
    if (!row) {
        log::warning("Monster " + character_key + ": no effect row for special \"" + key + "\"; skipped");
        return;
    }
    // The level shortens the period: level 1 keeps the row's cd, level 6 halves it, and from level
    // 8.5 the 2.5 cap holds, so a cd of 10 never falls below 4.
    const double cycle = std::min(1.0 + (v - 1.0) / 5.0, 2.5);
    const double period = row->cd / cycle;
    if (period > 0.0) {
        // A pooled monster keeps its timers between lives: only the first life makes them.
        engine::Timer* timer = nullptr;
        if (!spare_timers_.empty()) {
            timer = spare_timers_.back();
            spare_timers_.pop_back();
        } else {
            timer = make_child<engine::Timer>("BuffTimer");
        }
        timer->set_wait_time(period);
        // The level is already in the period, so each firing uses scale 1; the branch without a
        // cooldown passes the level as the scale instead. The handler keeps the row pointer, so
        // the effect table must outlive the timer.
        timer->timeout.connect(this, [this, row] { apply_special_effect(std::string(row->key), 1.0); });
        timer->start();
        buff_timers.push_back(timer);
    } else {
        apply_special_effect(key, v);
    }
}

void Monster::apply_special_effect(const std::string& key, double scale) {
    // A buff timer can still fire while dying is set, as during the wait of a split, and must not
    // attach anything then.
    if (not_alive()) return;
    const Effects::Row* row = Effects::find(key);
    if (!row) return;
    auto* effect = Buff::take<AttachEffect>(Pool::ATTACH_EFFECT, *this);
    if (!effect) return;
    effect->init(status.get(), key, *row, *this, scale);
    if (is_boss()) pop_text(MonsterManager::buff_name(key));
}

void Monster::pop_text(std::string_view key, double size) {
    if (!svc().global.other_text.get()) return;
    show_text(engine::tr(key), Colors::POP_TEXT, static_cast<float>(size));
}

// ---- Names and small redefinitions ---------------------------------------------------------

std::string Monster::character_name() const {
    std::string out;
    bool word_start = true;
    for (char c : monster_name) {
        // The character functions are undefined for negative values, which a plain char can hold,
        // hence the cast. The loop gives each word one capital and keeps the spacing: "FIRE wolf"
        // becomes "Fire Wolf".
        const auto u = static_cast<unsigned char>(c);
        if (std::isspace(u)) {
            word_start = true;
            out += c;
            continue;
        }
        out += static_cast<char>(word_start ? std::toupper(u) : std::tolower(u));
        word_start = false;
    }
    if (souless && is_boss()) out += engine::tr("SOULESS");
    return out;
}

void Monster::remove_attach(bool cure) {
    // Taken before the effects go: a gift's chance must still count for the loot of this death.
    dying_double_chance = double_chance;
    Character::remove_attach(cure);
}

void Monster::process_enabled(bool p) {
    Character::process_enabled(p);
    // Timed specials stop and resume with the monster, so none is cast while a revival has it
    // switched off.
    for (engine::Timer* t : buff_timers) t->set_paused(!p);
}

// ---- Rampage ---------------------------------------------------------------------------------

void Monster::process(double delta) {
    Character::process(delta);
    if (svc().difficulty.difficulty() == Difficulty::START_DIFFICULTY) return;
    Status* s = status.get();
    if (!s || s->dead()) return;
    rampage_timer += delta;
    if (!start_rampage) {
        if (rampage_timer > time_to_start_ramage_scaled) {
            // Subtracting keeps the overshoot: with a limit of 10 s, a timer at 10.25 starts the
            // next count at 0.25. The first interval begins here, so the first step comes one
            // interval after the rampage starts.
            rampage_timer -= time_to_start_ramage_scaled;
            start_rampage = true;
        }
        return;
    }
    if (rampage_timer > rampage_interval_scaled) {
        rampage_timer -= rampage_interval_scaled;
        rampage_step();
    }
}

void Monster::rampage_step() {
    Status* s = status.get();
    if (!s) return;
    if (show_rampage_text && svc().global.other_text.get())
        show_text(engine::tr("POWER_UP"), Colors::LEGENDARY, 3.0f);
    ++rampage_count;
    // The count is raised first, so step number IGNORE_SHIELD is itself the first to ignore the
    // shield.
    if (rampage_count >= IGNORE_SHIELD) s->ignore_wall_shield = true;
    s->damage_rampage(RAMPAGE_SCALE);
    attach_resistance += RESISTANCE_ADD;
    additional_taunt_resistance += RESISTANCE_ADD;
    summon_mob_scale *= RAMPAGE_SCALE;
    // At the cap only the speeds and the tint stop changing; damage, resistances and summon scale
    // go on growing with each step. Move speed has no limit of its own and stops with attack
    // speed.
    if (attack_speed_scale >= max_speed_scale) return;
    attack_speed_scale = std::min(attack_speed_scale * RAMPAGE_SCALE, max_speed_scale);
    set_attack_speed(attack_speed());
    set_move_speed_scale(move_speed_scale() * RAMPAGE_SCALE);
    sprite().set_self_modulate(darkened(sprite().self_modulate(), 0.2f));
}

// ---- Split -----------------------------------------------------------------------------------

void Monster::hp_to(double ratio) {
    // The exact comparison relies on getting back the very value that apply_specials put into
    // hp_notifications.
    if (ratio != split_ratio || splitting || splitted) return;
    if (split < MonsterManager::min_special("split")) {
        // Forbidden after the threshold was armed (a kill that bans revive and split): let the
        // death of this frame run, then nothing.
        return;
    }
    // From here die() returns at once, so the monster cannot be killed a second way during the
    // split. Clearing has_reward makes before_free skip the loot for the one that splits.
    dying = true;
    remove_attach(false);
    has_reward = false;
    splitting = true;
    engine::start(this, split_sequence());
}

engine::Task Monster::split_sequence() {
    // One id for the whole group of copies. The range starts at 1 because 0 is the value from_id
    // is reset to.
    const int id = static_cast<int>(engine::global_random().randi_range(1, 2147483646));
    if (is_boss()) pop_text("SPLIT");
    co_await engine::wait(0.3);
    std::vector<std::unique_ptr<Monster>> made = svc().monster_manager.split(split, *this, id);
    const int n = static_cast<int>(made.size());
    const engine::Vec2 from = position();
    const engine::Color tint = darkened(sprite().self_modulate(), 0.2f);
    engine::Node* home = parent();
    if (!is_inside_tree() && n > 0) log::warning("monster not inside tree");
    // Held weakly, since a copy may be gone before its invincibility is lifted after the wait
    // below.
    std::vector<engine::Weak<Monster>> mine;
    for (int i = 0; i < n; ++i) {
        engine::Vec2 offset{};
        // Spreads the copies over a half circle: three of them get (0, -radius), (radius, 0) and
        // (0, radius). A single copy stays in place, which also avoids dividing by n - 1 = 0.
        if (n > 1) {
            const double a = i * std::numbers::pi / (n - 1);
            offset = {static_cast<float>(std::sin(a) * radius), static_cast<float>(-std::cos(a) * radius)};
        }
        if (!home) {
            // Nowhere to put it: the copy goes back unused and leaves the wave's count.
            Monster& lost = *made[static_cast<std::size_t>(i)];
            lost.from_id = 0;
            svc().monster_manager.remove(lost);
            svc().pool.recycle(lost.character_key, std::unique_ptr<engine::Node>(made[static_cast<std::size_t>(i)].release()));
            continue;
        }
        Monster* c = home->add(std::move(made[static_cast<std::size_t>(i)]));
        if (Status* cs = c->status.get()) cs->invincible = true;
        mine.emplace_back(c);
        // A copy goes on from the parent's rampage clock and speeds instead of starting its count
        // anew.
        c->start_rampage = start_rampage;
        c->rampage_timer = rampage_timer;
        c->attack_speed_scale = attack_speed_scale;
        c->set_move_speed_scale(move_speed_scale());
        c->set_position(from);
        // The start fills the block; a copy keeps the share of HP it was made with.
        const double hp = c->status.get() ? c->status->hp() : 0.0;
        c->init_and_start();
        if (Status* cs = c->status.get()) cs->set_hp(hp);
        c->set_attack_speed(c->attack_speed());
        c->sprite().set_self_modulate(tint);
        if (!c->is_inside_tree()) {
            c->set_position(from + offset);
            continue;
        }
        // Not awaited, so the copies glide side by side while this loop goes on. The captures are
        // by value because c and offset end with the iteration. Each frame counts as 1/60 s, so
        // the glide takes about 18 frames whatever their real length.
        engine::run(c, [c, from, offset]() -> engine::Task {
            for (double t = 0.0; t < 0.3;) {
                co_await engine::next_frame();
                t += kFrame;
                const float f = static_cast<float>(std::min(t / 0.3, 1.0));
                c->set_position(from + engine::Vec2{offset.x * f, offset.y * f});
            }
        });
    }
    co_await engine::wait(0.1);
    for (auto& w : mine)
        if (Monster* c = w.get())
            if (Status* cs = c->status.get()) cs->invincible = false;
    splitting = false;
    set_visible(false);
    // dying has to be cleared before dying_path, which counts the defeat and takes the monster off
    // the manager only when the flag is unset. It was set in hp_to just to block other deaths
    // meanwhile.
    dying = false;
    dying_path();
}

// ---- Death -----------------------------------------------------------------------------------

void Monster::die() {
    // A revival under way has dying set, so another deadly hit cannot start a second one.
    if (splitting || dying) return;
    if (revive < MonsterManager::min_special("revive")) dying_path();
    else engine::start(this, revive_sequence());
}

void Monster::dying_path() {
    if (!dying) {
        svc().ascensions.defeat(badge_key);
        svc().monster_manager.remove(*this);
    }
    Character::die();
}

// Takes the monster out of the fight, plays its death forwards and backwards, then puts it back.
// HP is restored before dying is cleared and the body shows again, so it does not return to its
// enemies with none; invincible is lifted last.
engine::Task Monster::revive_sequence() {
    dying = true;
    process_enabled(false);
    remove_attach(false);
    if (Status* s = status.get()) s->invincible = true;
    hit_range().set_hiding(true);
    if (is_boss()) pop_text("REVIVE");
    const auto& frames = sprite().sprite_frames();
    if (frames && frames->has_animation("die")) {
        lock_animation = true;
        sprite().play("die");
        // A looping animation has no end to wait for, and awaiting it would hold the monster in
        // its revival. Only one that ends is awaited, here and for the backward run.
        if (!frames->loops("die")) co_await sprite().animation_finished;
        sprite().play_backwards("die");
        if (!frames->loops("die")) co_await sprite().animation_finished;
        lock_animation = false;
    } else {
        sprite().stop();
        co_await engine::wait(0.5);
    }
    if (Status* s = status.get()) {
        // A revive of 0.6 brings back 0.8 * 0.6 + 0.2 = 0.68 of max HP. At 1.4 it brings back all
        // of it and leaves 0.4, which die() checks against the minimum next time.
        const double f = revive >= 1.0 ? 1.0 : 0.8 * revive + 0.2;
        revive -= 1.0;
        s->set_hp(s->max_hp_r() * f);
    }
    process_enabled(true);
    dying = false;
    play(standby ? "idle" : "move");
    hit_range().set_hiding(false);
    if (Status* s = status.get()) s->invincible = false;
}

void Monster::before_free() {
    if (has_reward) on_dying();
}

void Monster::loot() {
    Services& sv = svc();
    Status* s = status.get();
    // With the stat block gone, drops are rolled as for a plain monster instead of being skipped.
    const C::TYPE t = s ? s->type() : C::TYPE::MONSTER;
    const MonsterManager& mm = sv.monster_manager;
    sv.currencies.drop_currency(t, global_position(), elite, mm.config_flag(character_key, "random_currency"));
    sv.relics.drop_material(character_key, static_cast<int>(t), elite,
                            mm.config_flag(character_key, "random_material"));
}

void Monster::on_dying() {
    Services& sv = svc();
    loot();
    // Uses the chance saved by remove_attach, as the live one may have lost its effects by now. A
    // success repeats the whole loot: 0.25 doubles it about one time in four.
    if (dying_double_chance > engine::global_random().randf()) loot();
    sv.monster_manager.check_is_boss_killed(*this);
    // Paid once, outside loot(), so a doubled loot does not double it.
    if (Status* s = status.get(); s && s->gold_robbed > 0.0)
        sv.currencies.modify("gold", s->gold_robbed, false, global_position());
    sv.records.add(Records::MISCS::ENEMY_KILLED, 1.0);
    if (is_boss()) sv.records.add(Records::MISCS::BOSS_KILLED, 1.0);
    sv.magic_dictionary.unlock(MagicDictionary::ENEMIES, character_key);
    if (sv.global_tree.record_enemy()) sv.magic_dictionary.count(MagicDictionary::ENEMIES, character_key);
    sv.monster_manager.monster_die(*this);
}

// ---- Recycling -------------------------------------------------------------------------------

void Monster::recycle() {
    Character::recycle();
    split = -1.0;
    revive = -1.0;
    tough = 1.0;
    aggressive = 1.0;
    hp_regeneration = 0.0;
    split_ratio = 0.0;
    additional_taunt_resistance = 0.0;
    dying_double_chance = 0.0;
    // The timers are kept for the next life, but their handlers must go: start_timed_special
    // connects a new one, and an old one would still fire its former effect. Unpausing covers a
    // monster taken back while switched off.
    for (engine::Timer* t : buff_timers) {
        t->stop();
        t->timeout.disconnect_all();
        t->set_paused(false);
        spare_timers_.push_back(t);
    }
    buff_timers.clear();
    buffs.clear();
    set_visible(true);
    splitted = false;
    splitting = false;
    from_id = 0;
    rampage_count = 0;
    rampage_timer = 0.0;
    start_rampage = false;
    summon_mob_scale = 1.0;
    // apply_specials only appends, so an old split threshold would otherwise stay in the list for
    // the next life.
    hp_notifications.clear();
}

}  // namespace game
