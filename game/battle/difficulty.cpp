/*
 * Holds the state of a run and the player's progress through the difficulty levels, and derives
 * from them the battle's numbers: wave length, monster strength, rewards and mutations. Much of
 * the arithmetic sits in difficulty_formula, which the methods here feed with wave_, difficulty_,
 * the active modes and boosts from other services. difficulty_ counts from 0. init() loads the
 * saved section and on_save_all() writes it back. new_game() resets the run, and start_game()
 * turns the active modes into reward factors, so the modes have to be set before it.
 */
#include "game/battle/difficulty.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/util/random.hpp"
#include "game/battle/difficulty_formulas.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/battle/monsters.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/achievements.hpp"
#include "game/core/global.hpp"
#include "game/core/leaderboards.hpp"
#include "game/core/log.hpp"
#include "game/core/notifications.hpp"
#include "game/core/saves.hpp"
#include "game/core/test.hpp"
#include "game/core/util.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/global_tree.hpp"
#include "game/services.hpp"

namespace game {

namespace f = difficulty_formula;

using M = Difficulty::Mod;

// mod_count has to match the filled entries of mods, since the loops over a row stop there. The
// row order is also the order of the lines in modes_string(). A new mod key needs a branch in
// scale_calculate(), which passes over unknown keys, and in mod_text_key(), which gives them the
// material text.
const std::array<Difficulty::Mode, 16> Difficulty::MODES = {{
    {RAMPAGE, 1, 0, "MODE_RAMPAGE", "ENEMY_SPEED_2", {{M{"gold", 1.3}, M{"score", 1.1}}}, 2, 1},
    {TOUGH, 2, 0, "MODE_TOUGH", "", {{M{"monster_hp", 2}, M{"xp", 1.5}, M{"score", 1.1}}}, 3, 1},
    {CROWDED, 3, 0, "MODE_CROWDED", "MORE_ENEMIES", {{M{"scroll_chance", 0.7}, M{"score", 1.1}}}, 2, 1},
    {BOSS_RUSH, 4, 0, "MODE_BOSS_RUSH", "MODE_BOSS_RUSH_DESP",
     {{M{"xp", 3}, M{"gold", 5}, M{"boss_drop", 0.4}, M{"score", 1.2}}}, 4, 1},
    {FRAGILE, 5, 0, "MODE_FRAGILE", "WALL_HP_1", {{M{"xp", 2}, M{"score", 1.1}}}, 2, 1},
    {LOW_XP, 6, 0, "MODE_LOW_XP", "", {{M{"xp", LOW_XP_SCALE}, M{"paper", 1.3}, M{"score", 1.1}}}, 3, 1},
    {SINGLE_HERO, 7, 0, "MODE_SINGLE_HERO", "", {{M{"xp", 2}, M{"scroll_chance", 1.5}, M{"score", 1.1}}}, 3, 1},
    {SLOW_MOTION, 8, 0, "MODE_SLOW_MOTION", "ALLY_SPEED_HALF", {{M{"paper", 1.3}, M{"score", 1.1}}}, 2, 1},
    {NO_RELICS, 9, 0, "MODE_NO_RELICS", "MODE_NO_RELICS_DESP", {{M{"material_chance", 0.2}, M{"score", 1.1}}}, 2, 1},
    {NO_CHOICE, 10, 0, "MODE_NO_CHOICE", "MODE_NO_CHOICE_DESP", {{M{"scroll_chance", 1.5}, M{"score", 1.1}}}, 2, 1},
    {HYPER_REG, 10, 1, "MODE_HYPER_REG", "MODE_HYPER_REG_DESP", {{M{"paper", 1.5}, M{"score", 1.1}}}, 2, 1},
    {FAST_PROGRESS, 10, 2, "MODE_FAST_PROGRESS", "MODE_FAST_PROGRESS_DESP", {}, 0, 1},
    {MAX_LIMITED, 10, 3, "MODE_MAX_LIMITED", "MODE_MAX_LIMITED_DESP", {{M{"scroll_chance", 1.5}, M{"score", 1.1}}}, 2,
     1},
    {ABSENT_MINDED, 10, 4, "MODE_ABSENT_MINDED", "MODE_ABSENT_MINDED_DESP",
     {{M{"material_chance", 0.2}, M{"score", 1.1}}}, 2, 1},
    {BRIBE, 10, 5, "MODE_BRIBE", "MODE_BRIBE_DESP", {{M{"gold", 0.1}, M{"score", 0.8}}}, 2, 1},
    {INFINITE, 10, 0, "MODE_INFINITE", "MODE_MODE_INFINITE_DESP", {}, 0, 10},
}};

namespace {

constexpr std::string_view kDomain = "Difficulty: ";

// Readers of the stored section. A missing key gives the default quietly; a key of the wrong kind
// gives the default with a warning, and the other keys are read as usual.
void wrong_kind(std::string_view key, const Json& value) {
    log::warning(std::string(kDomain) + "\"" + std::string(key) + "\" holds " + value.dump() +
                 ", the default is used");
}

// An empty result stands for a missing or a bad value, so a stored 0 stays distinct from both.
// Infinities and NaN count as a wrong kind, which keeps them out of later arithmetic.
std::optional<double> number(const Json& section, std::string_view key) {
    auto it = section.find(key);
    if (it == section.end()) return std::nullopt;
    if (it->is_number()) {
        const double v = it->get<double>();
        if (std::isfinite(v)) return v;
    }
    wrong_kind(key, *it);
    return std::nullopt;
}

// Whole numbers come back as reals; the whole part is used, kept within the range of an int.
int whole(const Json& section, std::string_view key, int def) {
    const auto v = number(section, key);
    if (!v) return def;
    // Far above any real count, and with room for the sums and steps made with it: a damaged or
    // imported save may hold any number.
    constexpr double lo = -(1 << 30), hi = 1 << 30;
    // The clamp has to come before the cast, because converting a double outside the int range is
    // undefined: 1e12 gives 1073741824, and 3.9 gives 3.
    return static_cast<int>(std::clamp(std::trunc(*v), lo, hi));
}

double real(const Json& section, std::string_view key, double def) { return number(section, key).value_or(def); }

bool flag(const Json& section, std::string_view key, bool def) {
    auto it = section.find(key);
    if (it == section.end()) return def;
    if (it->is_boolean()) return it->get<bool>();
    wrong_kind(key, *it);
    return def;
}

// The pointer leads into the given section, so the caller must keep that object alive while
// reading; init() holds it in a local.
const Json* dict(const Json& section, std::string_view key) {
    auto it = section.find(key);
    if (it == section.end()) return nullptr;
    if (it->is_object()) return &*it;
    wrong_kind(key, *it);
    return nullptr;
}

// With 32 random bits the seed is read back exactly as a double, which holds whole numbers up to
// 2^53.
std::uint64_t new_seed() { return engine::global_random().next_u32(); }

// A whole number as a whole number, a fraction in its shortest exact form ("2.2").
std::string plain_number(double v) {
    if (v == std::trunc(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[32];
    // to_chars writes no terminating zero, so the end pointer gives the length. The shortest form
    // of a double takes at most 24 characters and fits.
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string fill(std::string_view key, const std::vector<engine::FormatArg>& args) {
    return engine::format_text(engine::tr(key), args);
}

std::string_view mod_text_key(std::string_view mod) {
    if (mod == "xp") return "XP_M";
    if (mod == "gold") return "GOLD_M";
    if (mod == "paper") return "PAPER_M";
    if (mod == "scroll_chance") return "SCROLL_CHANCE_M";
    if (mod == "score") return "SCORE_M";
    if (mod == "monster_hp") return "ENEMY_HP_M";
    if (mod == "boss_drop") return "LOOT_FROM_BOSS_M";
    return "MATERIAL_DROP_CHANCE";
}

}  // namespace

const Difficulty::Mode* Difficulty::find_mode(std::string_view key) {
    for (const auto& m : MODES)
        if (m.key == key) return &m;
    return nullptr;
}

// init() already uses the saves, ascensions, test, global tree and global services, so they have
// to exist before a Difficulty is built. reseed_ is seeded once here and later gives buff_buffs()
// its fresh seeds.
Difficulty::Difficulty() {
    connections_.emplace_back(svc().ascensions.start_ascension.connect([this] { on_start_ascension(); }));
    reseed_.randomize();
    init();
}

Difficulty::~Difficulty() = default;

// ---- Difficulty levels ---------------------------------------------------------------------------

void Difficulty::set_difficulty(int d) {
    if (d == difficulty_) return;
    difficulty_ = std::clamp(d, 0, max_difficulty() - 1);
    game_mode_changed.emit();
}

int Difficulty::difficulty_to_scale() const { return f::difficulty_to_scale(difficulty_); }

void Difficulty::set_max_available_difficulty(int value) {
    max_available_difficulty_ = value;
    max_available_difficulty_changed.emit();
}

int Difficulty::difficulty_cap() const { return DIFFICULTY_MAX + svc().ascensions.max_difficulty(); }

// A count of levels, not an index: with max_available_difficulty_ 3 and a cap of 10 it gives 4,
// and the highest selectable difficulty_ is 3.
int Difficulty::max_difficulty() const {
    if (svc().test.show_all_mode()) return difficulty_cap();
    // At least one level is always selectable, whatever a damaged save says.
    return std::max(1, std::min(max_available_difficulty_ + 1, difficulty_cap()));
}

// Opens the next level when the player is on the highest open one: with difficulty_ and
// max_available_difficulty_ both 3 and a higher cap, next is 4. On the last level the value can
// rise to the cap itself, one past the last index. No new level is announced then, but a mode
// whose unlock_at equals that number still can be.
void Difficulty::unlock_new() {
    if (difficulty_ < max_available_difficulty_) return;
    const int next = std::min(max_difficulty(), difficulty_ + 1);
    // Only a real rise is announced, so a state outside the usual bounds cannot repeat the toasts
    // at every wave.
    if (next <= max_available_difficulty_) return;
    set_max_available_difficulty(next);
    if (difficulty_ < max_difficulty() - 1) {
        svc().notifications.emit(engine::tr("UNLOCK_DIFFICULTY"));
        check_difficulty_achievement();
    }
    const Ascensions& asc = svc().ascensions;
    if (asc.keep_all_modes()) return;
    for (const auto& m : MODES)
        if (m.ascension <= asc.ascension && m.unlock_at == max_available_difficulty_)
            svc().notifications.emit(fill("UNLOCK_MODE", {mode_string(m.key)}));
}

// Reports levels opened by a raised cap to a player who had already reached the old one. With
// previous_max 10, max_available_difficulty_ 10 and a cap now at 11, the toast appears and
// previous_max becomes 11, so the next call is silent.
void Difficulty::check_max_difficulty() {
    const int top = max_difficulty();
    if (previous_max < top && max_available_difficulty_ >= previous_max) {
        svc().notifications.emit(engine::tr("UNLOCK_DIFFICULTY"));
        previous_max = top;
    }
}

void Difficulty::check_difficulty_achievement() {
    Achievements& achievements = svc().achievements;
    // The loop starts from 1 each time, so levels skipped by a jump are covered too:
    // max_available_difficulty_ 3 asks for UNLOCK_D_01 to UNLOCK_D_04. Levels beyond the tenth
    // have no achievement here.
    const int top = std::min(max_available_difficulty_ + 1, 10);
    for (int i = 1; i <= top; ++i) {
        char key[24];
        std::snprintf(key, sizeof key, "UNLOCK_D_%02d", i);
        achievements.gain_achievement(key);
    }
    achievements.record_stats("difficulty", max_available_difficulty_);
}

// ---- Modes ---------------------------------------------------------------------------------------

void Difficulty::set_mode(std::string_view mode, bool on) {
    auto it = modes_.find(mode);
    if (it == modes_.end()) it = modes_.emplace(std::string(mode), on).first;
    // The reward factors are not touched here; they follow when scale_calculate() runs. The signal
    // goes out even if the value did not change.
    it->second = on;
    game_mode_changed.emit();
}

bool Difficulty::get_mode(std::string_view mode) const {
    auto it = modes_.find(mode);
    return it != modes_.end() && it->second;
}

// Tests the player's progress, whereas enabled() tests the level now chosen. When modes are kept,
// the answer comes before the lookup, so even an unknown key passes; otherwise it is locked.
bool Difficulty::unlocked(std::string_view mode) const {
    const Ascensions& asc = svc().ascensions;
    if (asc.keep_all_modes()) return true;
    const Mode* m = find_mode(mode);
    if (!m) return false;
    return max_available_difficulty_ >= m->unlock_at && asc.ascension >= m->ascension;
}

bool Difficulty::show(std::string_view mode) const { return svc().test.show_all_mode() || unlocked(mode); }

bool Difficulty::enabled(std::string_view mode) const {
    if (svc().test.show_all_mode() || svc().ascensions.ascensioned()) return true;
    const Mode* m = find_mode(mode);
    // difficulty_ counts from 0 and require from 1, so a mode with require 10 needs difficulty_ 9.
    // An unknown key is held to 1, which the first level already meets.
    return difficulty_ + 1 >= (m ? m->require : 1);
}

void Difficulty::remove_unavailable_mode() {
    if (svc().test.test()) return;
    // The keys are gathered first because set_mode() emits a signal, and a listener could change
    // modes_ while it is being walked. Keys that MODES does not list are left as they are.
    std::vector<std::string> off;
    for (const auto& [key, on] : modes_)
        if (on && find_mode(key) && !unlocked(key)) off.push_back(key);
    for (const auto& key : off) set_mode(key, false);
    if (difficulty_ > max_available_difficulty_) set_difficulty(max_available_difficulty_);
}

// Starts again from neutral values, so repeated calls do not pile up. Multipliers combine by
// product and material_chance by sum: RAMPAGE with TOUGH gives gold 1.3, xp 1.5, monster_hp 2 and
// score 1.21, while NO_RELICS with ABSENT_MINDED gives a material chance of 0.4.
void Difficulty::scale_calculate() {
    gold_scale_ = paper_scale_ = exp_scale_ = score_scale_ = coin_chance_scale_ = monster_hp_scale_ = 1.0;
    boss_drop = 1.0;
    materical_chance = 0.0;
    for (const auto& m : MODES) {
        if (!get_mode(m.key)) continue;
        for (int i = 0; i < m.mod_count; ++i) {
            const Mod& mod = m.mods[static_cast<std::size_t>(i)];
            if (mod.key == "xp") exp_scale_ *= mod.value;
            else if (mod.key == "gold") gold_scale_ *= mod.value;
            else if (mod.key == "paper") paper_scale_ *= mod.value;
            else if (mod.key == "scroll_chance") coin_chance_scale_ *= mod.value;
            else if (mod.key == "monster_hp") monster_hp_scale_ *= mod.value;
            else if (mod.key == "score") score_scale_ *= mod.value;
            else if (mod.key == "boss_drop") boss_drop *= mod.value;
            else if (mod.key == "material_chance") materical_chance += mod.value;
        }
    }
}

std::string Difficulty::mode_string(std::string_view mode, bool full) const {
    const Mode* m = find_mode(mode);
    if (!m) return std::string(mode);
    std::string out = engine::tr(m->show_name);
    if (!full) return out;
    if (!m->extra.empty()) out += ", " + engine::tr(m->extra);
    const Global& global = svc().global;
    for (int i = 0; i < m->mod_count; ++i) {
        const Mod& mod = m->mods[static_cast<std::size_t>(i)];
        // material_chance is a fraction shown in percent, 0.2 as 20; the other mods are shown as
        // plain factors.
        const double shown = mod.key == "material_chance" ? mod.value * 100.0 : mod.value;
        out += ", " + fill(mod_text_key(mod.key), {global.number(shown, false)});
    }
    return out;
}

std::string Difficulty::modes_string(bool full, std::string_view start_text) const {
    std::string out = start_text.empty() ? fill("DIFFICULTY_D", {difficulty_ + 1}) : std::string(start_text);
    for (const auto& m : MODES)
        if (get_mode(m.key)) out += "\n" + mode_string(m.key, full);
    return out;
}

// ---- Run state -----------------------------------------------------------------------------------

void Difficulty::store_wave(int v) {
    if (v < 1) {
        // Nothing the game does gives a wave below the first; a damaged save or a caller's fault.
        log::warning(std::string(kDomain) + "wave " + std::to_string(v) + " is taken as wave 1");
        v = 1;
    }
    // The upper bound depends on the modes and, through max_wave(), on difficulty_, so both must
    // be current before a wave is stored. Nothing is emitted here, which lets callers set the seed
    // before they announce the wave.
    wave_ = std::min(v, infinite() ? INFINITE_LAST_WAVE : max_wave());
    max_reached_wave = std::max(max_reached_wave, wave_);
}

// Even the same wave number gets a new seed, and the cached mutations are dropped so that
// buff_buffs() draws again. Both come before the signals, since a listener may ask for the
// mutations at once.
void Difficulty::set_wave(int v) {
    store_wave(v);
    wave_seed = new_seed();
    wave_boost_.clear();
    wave_changed.emit();
    game_mode_changed.emit();
}

void Difficulty::set_has_game(bool value) {
    has_game_ = value;
    battle_state_changed.emit();
}

void Difficulty::set_touch_damage(double v) {
    const GlobalTree& tree = svc().global_tree;
    // A strength chosen in the global tree beats the given one; v counts only while
    // swipe_choosen() is not above 0.
    touch_damage_ = tree.swipe_choosen() > 0 ? tree.swipe_choosen() : v;
    svc().global.touch_damage_changed();
    swipe_power = f::swipe_power(tree.swipe_power(), touch_damage_);
}

// Modes that are no longer unlocked have to go before scale_calculate() reads the active ones.
// Setting the touch damage to its own value again takes in the present state of the global tree.
void Difficulty::start_game() {
    remove_unavailable_mode();
    scale_calculate();
    record_time();
    set_touch_damage(touch_damage_);
}

void Difficulty::new_game() {
    time = 0.0;
    damages.clear();
    currency_record.clear();
    set_touch_damage(0.0);
    set_wave(start_wave());
    refresh_hero = svc().global_tree.refresh_hero() + (svc().test.test() ? 1 : 0);
    ++game_id;
}

void Difficulty::set_ticks(Ticks ticks) { ticks_ = std::move(ticks); }

// A clock given through set_ticks() wins, and an empty one brings back the steady clock. That
// clock starts at an arbitrary point and ignores changes of the system time, so only differences
// between readings mean anything.
double Difficulty::ticks_msec() const {
    if (ticks_) return ticks_();
    using namespace std::chrono;
    return double(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Difficulty::record_time() {
    const double now = ticks_msec();
    // The first call only sets the mark, as 0 stands for no earlier reading. Later, marks at 1000
    // and 4500 add 3500 milliseconds.
    if (last_record_time > 0.0) time += now - last_record_time;
    last_record_time = now;
}

void Difficulty::record_currency(std::string_view type, double value) {
    auto it = currency_record.find(type);
    if (it == currency_record.end()) it = currency_record.emplace(std::string(type), 0.0).first;
    it->second += value;
}

int Difficulty::calculate_high_score() {
    // Wave 30 on difficulty_ 4 with a score factor of 1.21 gives 30 * 5 * 1.21 = 181.5, cut to
    // 181. This score is returned even when it stays below the record.
    const int score = static_cast<int>(wave_ * (difficulty_ + 1.0) * score_scale_);
    if (score > high_score) high_score = score;
    return score;
}

int Difficulty::score_to_upload() const {
    // A debug build sends a token score but keeps the player's own: the high score is saved.
    return svc().global.debug_build ? 10 : high_score;
}

void Difficulty::upload_score() {
    const int score = score_to_upload();
    if (score > 0) svc().leaderboards.upload_score(score);
}

void Difficulty::reload_extra() { refresh_hero = whole(svc().saves.l(SAVE_KEY), "refresh_hero", 0); }

int Difficulty::start_wave() const {
    const Test& test = svc().test;
    if (test.start_wave() >= 0) return 1 + test.start_wave();
    double s = 1.0;
    // The tree's value acts as a share of the run: 0.25 with 40 waves gives 1 + 10 = 11.
    if (add_start_wave) s += svc().global_tree.start_wave() * max_wave();
    // Rounds down to a multiple of the step, but not below one step: if the step were 5, 11 would
    // become 10 and 1 would become 5.
    if (fast_progress()) s = std::max(double(FAST_PROGRESS_WAVE), std::trunc(s / FAST_PROGRESS_WAVE) * FAST_PROGRESS_WAVE);
    return static_cast<int>(s);
}

int Difficulty::current_start_wave() const { return has_game_ ? wave_ : start_wave(); }

int Difficulty::max_hero_count() const {
    const Services& s = svc();
    if (single_hero()) return 1 + s.all_boosts.more_hero_fight_alone();
    const double base = s.test.test() ? s.test.max_hero_count : s.building_boosts.value("hero_count");
    // The base is cut to a whole number before the boost is added, and the unlocked heroes set the
    // final limit: 3.5 with one more hero gives 4, or 2 if just two are unlocked.
    return std::min(static_cast<int>(base) + s.all_boosts.more_hero(), s.heroes.unlocked_count());
}

bool Difficulty::hero_maxed() const { return hero_count >= max_hero_count(); }

int Difficulty::start_hero_count() const {
    if (!add_start_hero) return 1;
    return std::min(svc().global_tree.start_hero_count(), max_hero_count());
}

// ---- Save section --------------------------------------------------------------------------------

void Difficulty::init() {
    // Runs at construction and again after on_start_ascension() has stored a short section, so the
    // defaults below also describe a fresh timeline. The order matters: the open levels bound
    // difficulty_, and the modes and difficulty_ bound the wave, so each has to be read before
    // what depends on it.
    const Json section = svc().saves.l(SAVE_KEY);
    modes_.clear();
    foreign_modes_ = Json::object();
    if (const Json* stored = dict(section, "modes")) {
        // Booleans are kept even under keys that MODES does not list. Another kind of value under
        // a listed key is dropped with a warning, which leaves that mode off; under an unlisted
        // key it is set aside in foreign_modes_, and on_save_all() writes it back unchanged.
        for (const auto& [key, value] : stored->items()) {
            if (value.is_boolean()) modes_[key] = value.get<bool>();
            else if (find_mode(key)) wrong_kind("modes/" + key, value);
            else foreign_modes_[key] = value;
        }
    }
    set_max_available_difficulty(std::max(0, whole(section, "max_available_difficulty", 0)));
    // Read quietly: the end of the load announces the whole state once. Lowered to the selectable
    // levels of the timeline now in effect.
    difficulty_ = std::clamp(whole(section, "difficulty", 0), 0, max_difficulty() - 1);
    previous_max = whole(section, "previous_max", DIFFICULTY_MAX);
    max_reached_wave = std::max(0, whole(section, "max_reached_wave", 0));
    high_score = whole(section, "high_score", 0);
    // The wave and its seed go in together before anything is announced, so whoever draws the
    // wave's mutations on the announcement draws the stored wave's own.
    store_wave(whole(section, "wave", 1));
    const auto seed = number(section, "wave_seed");
    // The clamp keeps the value inside the signed 64-bit range, outside which the cast would be
    // undefined; a negative number then wraps to a large unsigned seed. Without a usable seed the
    // stored wave draws new mutations.
    wave_seed = seed ? static_cast<std::uint64_t>(static_cast<std::int64_t>(std::clamp(*seed, -9.0e18, 9.0e18)))
                     : new_seed();
    wave_boost_.clear();
    set_touch_damage(real(section, "touch_damage", 0.0));
    currency_record.clear();
    if (const Json* stored = dict(section, "currency_record"))
        for (const auto& [key, value] : stored->items())
            if (value.is_number() && std::isfinite(value.get<double>())) currency_record[key] = value.get<double>();
    game_id = whole(section, "game_id", 0);
    time = real(section, "time", 0.0);
    damages.clear();
    if (const Json* stored = dict(section, "damages")) {
        for (const auto& [key, value] : stored->items()) {
            if (!value.is_object()) continue;
            damages[key] = {real(value, "raw", 0.0), real(value, "real", 0.0)};
        }
    }
    set_has_game(flag(section, "in_game", false));
    first_game = flag(section, "first_game", true);
    first_start = flag(section, "first_start", first_game);
    add_start_wave = flag(section, "add_start_wave", false);
    add_start_hero = flag(section, "add_start_hero", true);
    reload_extra();
    wave_changed.emit();
    game_mode_changed.emit();
}

void Difficulty::on_save_all() {
    Json modes = Json::object();
    for (const auto& [key, on] : modes_) modes[key] = on;
    for (const auto& [key, value] : foreign_modes_.items()) modes[key] = value;
    Json currencies = Json::object();
    for (const auto& [key, value] : currency_record) currencies[key] = value;
    Json damage = Json::object();
    for (const auto& [key, d] : damages) damage[key] = {{"raw", d.raw}, {"real", d.real}};
    // The reward factors and wave_boost_ are not stored: start_game() works out the first from the
    // modes, and buff_buffs() draws the second again from wave_seed.
    Json section = {
        {"max_available_difficulty", max_available_difficulty_},
        {"max_reached_wave", max_reached_wave},
        {"previous_max", previous_max},
        {"difficulty", difficulty_},
        {"modes", modes},
        {"wave", wave_},
        {"wave_seed", wave_seed},
        {"refresh_hero", refresh_hero},
        {"touch_damage", touch_damage_},
        {"in_game", has_game_},
        {"currency_record", currencies},
        {"time", time},
        {"damages", damage},
        {"first_game", first_game},
        {"first_start", first_start},
        {"add_start_wave", add_start_wave},
        {"add_start_hero", add_start_hero},
        {"game_id", game_id},
        {"high_score", high_score},
    };
    svc().saves.s(SAVE_KEY, std::move(section));
}

void Difficulty::on_start_ascension() {
    // start_difficulty() is turned into an index from 0, so 3 opens and selects level 2. Keys left
    // out below take init()'s defaults: no modes, wave 1, empty records and no game in progress.
    // What has to outlive the ascension must therefore be listed. The section is stored before
    // init() because init() reads it back.
    const int m = std::max(svc().ascensions.start_difficulty() - 1, 0);
    svc().saves.s(SAVE_KEY, Json{
                                {"max_available_difficulty", m},
                                {"difficulty", m},
                                {"first_start", first_start},
                                {"high_score", high_score},
                                {"game_id", game_id},
                            });
    init();
}

// ---- Run length and special waves -----------------------------------------------------------------

int Difficulty::origin_max_wave() const { return f::origin_max_wave(difficulty_); }
int Difficulty::max_wave() const { return origin_max_wave() + svc().global_tree.max_wave(); }
bool Difficulty::last_wave() const { return infinite() ? wave_ >= INFINITE_LAST_WAVE : wave_ == max_wave(); }
int Difficulty::middle_wave() const { return max_wave() / 2; }
bool Difficulty::elite_boss_wave() const { return wave_ == middle_wave() || last_wave(); }
int Difficulty::boss_wave() const { return get_mode(BOSS_RUSH) ? 1 : WAVE_FOR_BOSS; }

bool Difficulty::is_boss_wave(bool origin) const {
    // With origin set, BOSS_RUSH is ignored. Otherwise that mode makes boss_wave() 1, and as any
    // whole number modulo 1 is 0, each wave is then a boss wave.
    return origin ? wave_ % WAVE_FOR_BOSS == 0 : wave_ % boss_wave() == 0;
}

int Difficulty::boss_count() const {
    if (!is_boss_wave()) return 0;
    return get_mode(CROWDED) && get_mode(BOSS_RUSH) ? 2 : 1;
}

bool Difficulty::relic_wave() const { return wave_ % 10 == 0 || svc().test.test(); }

// ---- Wave size and pacing -------------------------------------------------------------------------

int Difficulty::monster_count() const {
    return f::monster_count(wave_, difficulty_, get_mode(BOSS_RUSH), get_mode(CROWDED), monster_amount_factor,
                            count_hp_factor);
}

double Difficulty::wave_time() const {
    const int n = monster_count();
    // This method and summon_interval() call each other but do not loop: with no ordinary monsters
    // summon_interval() answers without asking back, and otherwise this method does. Both tests on
    // monster_count() have to stay alike.
    if (n == 0) return summon_interval();
    return f::wave_time(n, wave_, difficulty_, get_mode(CROWDED), get_mode(RAMPAGE),
                        svc().all_boosts.shorter_wave_time());
}

double Difficulty::summon_interval(int index) const {
    const int n = monster_count();
    // Two bosses give 2 * BOSS_INTERVAL + 1; index plays no part here.
    if (n == 0) return boss_count() * MonsterManager::BOSS_INTERVAL + 1.0;
    return f::summon_interval(n, wave_time(), boss_count(), index);
}

// ---- Monster strength -----------------------------------------------------------------------------

double Difficulty::boss_hp_scale() const { return f::boss_hp_scale(wave_, get_mode(BOSS_RUSH)); }
double Difficulty::hp_scale_after_ascension() const { return f::hp_scale_after_ascension(difficulty_); }
double Difficulty::damage_scale() const { return f::damage_scale(wave_, difficulty_); }
double Difficulty::resistance(bool is_boss, double base) const { return f::resistance(is_boss, base, difficulty_); }

// The order of the checks matters: a boss on the last wave is strengthened even on difficulty_ 0,
// where other monsters stay at 1.0. With a scale of 5 that boss gets 3.75 and the middle one 2.5.
// Ordinary monsters are rolled from the shared generator, so asking twice for one monster can give
// two answers.
double Difficulty::elite_scale(bool boss) const {
    const int s = difficulty_to_scale();
    if (boss && wave_ >= max_wave()) return 2.5 + s / 4.0;
    if (difficulty_ == 0) return 1.0;
    if (boss) return wave_ == middle_wave() ? 1.5 + s / 5.0 : 1.0;
    return engine::global_random().randf() * 100.0 < elite_chance() ? 2.5 + s / 10.0 : 1.0;
}

double Difficulty::elite_chance() const {
    // The result is in percent, as elite_scale() compares it with a roll from 0 to 100; the boost
    // is a fraction and is multiplied by 100 to match.
    return f::elite_chance(wave_, difficulty_, svc().all_boosts.elite_chance() * 100.0);
}

double Difficulty::range_scale() const { return f::range_scale(difficulty_); }
double Difficulty::move_speed_scale() const { return f::move_speed_scale(wave_, difficulty_); }
double Difficulty::difficulty_scale(double base) const { return f::difficulty_scale(base, difficulty_); }
double Difficulty::rampage_speed_scale() const { return f::rampage_speed_scale(difficulty_); }

double Difficulty::rampage_timer_scale(bool boss) const {
    return f::rampage_timer_scale(boss, difficulty_, get_mode(BOSS_RUSH));
}

int Difficulty::extra_skill_weight(bool elite) const { return f::extra_skill_weight(elite, difficulty_, wave_); }

// ---- Rewards ----------------------------------------------------------------------------------------

double Difficulty::drop_scale() const { return f::drop_scale(wave_, max_wave(), difficulty_); }

double Difficulty::hero_coin_chance(bool from_boss, double additional_chance) const {
    return f::hero_coin_chance(difficulty_, from_boss, additional_chance, boss_drop, coin_chance_scale_);
}

double Difficulty::exp_scale() const { return f::exp_scale(wave_, exp_scale_); }
double Difficulty::wave_exp() const { return f::wave_exp(wave_, exp_scale_); }
double Difficulty::wave_repair_scale() const { return f::wave_repair_scale(wave_, difficulty_); }
double Difficulty::additional_touch_damage() const { return f::additional_touch_damage(touch_damage_); }

// ---- Wave mutations ---------------------------------------------------------------------------------

Difficulty::Buffs Difficulty::buff_buffs(const Buffs& buffs, bool keep, double growth, int additional_difficulty) {
    // Grows the given buffs for the level, adds the mutations shared by the wave and limits the
    // result. The shared generator is set to wave_seed for the draws, so a reloaded wave can
    // repeat them. The drawn set stays in wave_boost_, so later monsters of the wave get the same
    // one without a new draw.
    engine::Random& rng = engine::global_random();
    rng.set_seed(wave_seed);
    Buffs res = buffs;
    const Test& test = svc().test;
    if (test.test())
        for (const auto& key : test.buffs) res[key] = 10.0;

    const int s = difficulty_to_scale();
    // A scale of 4 and an addition of 1 with growth 1 give 2.5, rounded to 3 steps, so a buff with
    // grow 0.5 gains 1.5. This runs before the wave's mutations are added, which therefore do not
    // grow with it.
    const double step = std::round((additional_difficulty + s) / 2.0 * growth);
    for (auto& [key, level] : res)
        if (const auto* row = Monsters::find_special(key)) level += row->grow * step;

    const int count = f::mutation_count(wave_, difficulty_, svc().all_boosts.mutation_scale());
    if (wave_boost_.empty() && count > 0) {
        // The order of the draws (r, the shuffle, the picks) is what makes a wave repeat from its seed.
        const double r = rng.randf();
        std::vector<std::string_view> kinds = Monsters::normal_buffs();
        rng.shuffle(kinds);
        // count is the number of picks, type_count the number of kinds they are spread over. A
        // scale of 4 and r 0.5 put the limit at 3.5, so 6 picks share 3 kinds. A kind picked more
        // than once adds up its level.
        const auto type_count = static_cast<std::size_t>(std::clamp<double>(count, 1.0, 3.0 + s / 4.0 * r));
        kinds.resize(std::min(type_count, kinds.size()));
        for (int i = 0; i < count; ++i) {
            const auto pick = static_cast<std::size_t>(rng.randi_range(0, static_cast<std::int64_t>(kinds.size()) - 1));
            const auto* row = Monsters::find_special(kinds[pick]);
            wave_boost_[std::string(kinds[pick])] += row ? row->grow : 1.0;
        }
    }
    for (const auto& [key, level] : wave_boost_) res[key] += level;

    for (auto& [key, level] : res) {
        const auto* row = Monsters::find_special(key);
        // A level is held to the row's max, or to 1 for a key without a row. keep overrides rows
        // that would lose their buff; without it such a buff stays in the result at 0.
        if (keep || (row ? row->keep : true)) level = std::min(level, row ? row->max : 1.0);
        else level = 0.0;
    }
    // Later draws of the shared generator (monster kinds, elite rolls) must not follow the wave
    // seed. The system's random source costs tens of microseconds a call and this runs once per
    // monster, so the fresh seed comes from a generator that source seeded once.
    rng.set_seed((std::uint64_t(reseed_.next_u32()) << 32) | reseed_.next_u32());
    return res;
}

std::string Difficulty::buff_info() {
    const Buffs m = buff_buffs({});
    std::vector<std::string> lines;
    // Walking the table instead of the result gives the lines the table's order. A level is
    // compared with min before rounding, and need_round then lifts 1.2 to 2.
    for (const auto& row : Monsters::MONSTER_SPECIALS) {
        auto it = m.find(row.key);
        if (it == m.end() || it->second < row.min) continue;
        const double level = row.need_round ? std::ceil(it->second) : it->second;
        lines.push_back(Util::meta(engine::tr(row.show_name), row.show_name) + "(" + plain_number(level) + ")");
    }
    // The headings go in front afterwards, the elite line last and so on top. A wave with an elite
    // chance but no mutations thus gets no mutation heading.
    if (!lines.empty()) lines.insert(lines.begin(), Util::meta(engine::tr("MUTATION"), "MUTATION") + ":");
    const double chance = elite_chance();
    if (chance > 0.0)
        lines.insert(lines.begin(),
                     Util::meta(engine::tr("ELITE"), "ELITE") + "(" + svc().global.number(chance, false) + "%)");
    if (lines.empty()) return {};
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
    return Util::center(joined);
}

// ---- Developer tools --------------------------------------------------------------------------------

Json Difficulty::drop_info(int d, int max_w, bool e) {
    // Both fields are set directly, so the estimate can cover levels and waves that
    // set_difficulty() and store_wave() would clamp, and max_reached_wave stays as it was.
    const int kept_difficulty = difficulty_, kept_wave = wave_;
    difficulty_ = std::max(0, d);
    const double chance = e ? elite_chance() : 0.0;
    double elite = 0, monsters = 0, elite_paper = 0, coin = 0, paper = 0, hero_coin = 0;
    for (int w = 1; w <= max_w; ++w) {
        wave_ = w;
        const double n = monster_count(), c = chance / 100.0;
        elite += c * n;
        monsters += n;
        elite_paper += c * n;
        // An elite counts as 1.5 ordinary monsters: 20 monsters at a 10 percent chance give 20 *
        // (0.15 + 0.9) = 21, times drop_scale().
        coin += n * drop_scale() * (1.5 * c + (1.0 - c));
        const double bosses = boss_count() * boss_drop;
        hero_coin += 1.0 * hero_coin_chance() * bosses;
        coin += 10.0 * drop_scale() * bosses;
        paper += 5.0 * drop_scale() * bosses;
    }
    coin *= gold_scale_;
    // Elite paper is added after the factor, so the modes do not scale it, and the reported paper
    // already contains it.
    paper = paper * paper_scale_ + elite_paper;
    // The estimate plays through waves without signals; the run's own state comes back so a save
    // written afterwards holds the player's difficulty and wave.
    difficulty_ = kept_difficulty;
    wave_ = kept_wave;
    return Json{
        {"difficulty", d},     {"max_wave", max_w},        {"coin", coin},
        {"paper", paper},      {"elite_paper", elite_paper}, {"hero_coin", hero_coin},
        {"elite", chance},     {"all_elite_count", elite},  {"all_monster_count", monsters},
    };
}

void Difficulty::print_wave_info() const {
    const Services& s = svc();
    if (!s.global.debug()) return;
    const int n = monster_count();
    char line[512];
    // The interval is sampled at the middle monster of the wave, and snprintf cuts a line that
    // outgrows the buffer.
    std::snprintf(line, sizeof line,
                  "Time %lld, start wave %d, wave duration %.2f, monster count %d, boss count %d, summon interval %f, "
                  "scroll chance %s%%, hp scale %s, damage scale %s",
                  static_cast<long long>(ticks_msec()), wave_, wave_time(), n, boss_count(), summon_interval(n / 2),
                  s.global.number(hero_coin_chance() * 100.0, false).c_str(),
                  s.global.number(MonsterManager::wave_hp_scale(), false).c_str(),
                  s.global.number(damage_scale(), false).c_str());
    s.test.p(line);
}

}  // namespace game
