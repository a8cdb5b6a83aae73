/*
 * Holds the rules and the state of the timelines: their limits, the sins waiting in the current
 * one, the badges won and the texts that offer the next step. A choice is first recorded by
 * setup_bosses() or setup_start_new_world(); when the cut-scene ends, ascend() or
 * start_new_world() turns it into new state, emits start_ascension and saves. The pairs in
 * `bosses`, difficulty as text and sin, are shared by the boss lookups, the ascension check and
 * the save section. Loading checks stored names against BADGES and is_sin(), so later code can
 * look them up.
 */
#include "game/progression/ascensions.hpp"

#include <algorithm>

#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "game/battle/difficulty.hpp"
#include "game/core/achievements.hpp"
#include "game/core/log.hpp"
#include "game/core/notifications.hpp"
#include "game/core/saves.hpp"
#include "game/core/section_reader.hpp"
#include "game/core/test.hpp"
#include "game/core/util.hpp"
#include "game/services.hpp"

namespace game {
namespace {

constexpr std::string_view kDomain = "ascensions";

// A translated text with its placeholders filled. A key without its translation comes back as
// the key, which has no placeholders: that is expected until the language is loaded, not an error.
std::string fill(std::string_view key, const std::vector<engine::FormatArg>& args) {
    // The formatter's error is dropped on purpose of the rule above: a bare key has nothing to
    // fill.
    std::string error;
    return engine::format_text(engine::tr(key), args, error);
}

bool contains(const std::vector<std::string>& list, std::string_view key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

void add_once(std::vector<std::string>& list, std::string_view key) {
    // Empty keys and repeats are ignored, and the order of first arrival is kept.
    if (!key.empty() && !contains(list, key)) list.emplace_back(key);
}

}  // namespace

const std::array<Ascensions::Timeline, 6>& Ascensions::ASCENSIONS() {
    // The index is the timeline. The first number is the difficulty added to BASE_MAX_DIFFICULTY,
    // the pairs are the sins with the difficulty each waits at, and the last number is the
    // difficulty that must be available before leaving. Timeline 3 thus adds 4, holds wrath at 13
    // and sloth at 14, and needs 14. ascend() indexes this table up to LAST_TIMELINE, so the two
    // must change together.
    static const std::array<Timeline, 6> table = {{
        {0, {}, 10},
        {1, {{11, "greed"}}, 11},
        {2, {{12, "envy"}}, 12},
        {4, {{13, "wrath"}, {14, "sloth"}}, 14},
        {7, {{15, "gluttony"}, {16, "lust"}, {17, "pride"}}, 17},
        {8, {{18, "maou"}}, 18},
    }};
    return table;
}

const std::array<std::string_view, 10>& Ascensions::BADGE_ORDER() {
    // The same ten keys the constructor puts into BADGES; a badge added in one place does not
    // appear in the other by itself.
    static const std::array<std::string_view, 10> order = {"greed", "envy", "wrath", "sloth",          "gluttony",
                                                           "lust",  "pride", "maou", "save_the_world", "dragon"};
    return order;
}

Ascensions::Ascensions() {
    // Derives all names of a badge from the upper-case one: "GREED" gives the boss name
    // "BOSS_GREED", the boss key "boss_greed" and the icon "badges/greed".
    auto sin = [](Boosts::Key boost, double growth, std::string_view upper, std::string_view achievement) {
        std::string lower(upper);
        // Taking the character as unsigned matters, since std::tolower is undefined for negative
        // values.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        Badge b{boost, growth};
        b.name = std::string(upper);
        b.boss_name = "BOSS_" + std::string(upper);
        b.boss_key = "boss_" + lower;
        b.achievement = std::string(achievement);
        b.icon = "badges/" + lower;
        return b;
    };
    // The achievement ids are passed on letter by letter to gain_achievement(), so their spelling
    // is part of the key.
    BADGES["greed"] = sin(Boosts::BADGE_GOLD_GAIN, 1.0, "GREED", "BADEGE_GREED");
    BADGES["envy"] = sin(Boosts::BADGE_PAPER_GAIN, 1.0, "ENVY", "BADEGE_ENVY");
    BADGES["wrath"] = sin(Boosts::ALL_SKILL_POWER, 1.0, "WRATH", "BADEGE_WRATH");
    BADGES["sloth"] = sin(Boosts::BADGE_RESOURCE_GAIN, 2.0, "SLOTH", "BADEGE_SLOTH");
    BADGES["gluttony"] = sin(Boosts::BADGE_EXP_SCALE, 1.0, "GLUTTONY", "BADEGE_GLUTTONY");
    BADGES["lust"] = sin(Boosts::MATERIAL_DROP_CHANCE, 0.1, "LUST", "BADEGE_LUST");
    BADGES["pride"] = sin(Boosts::BADGE_NON_BOSS_SCALE, 2.0, "PRIDE", "BADEGE_PRIDE");
    BADGES["maou"] = sin(Boosts::BADGE_BOSS_SCALE, 2.0, "MAOU", "BADEGE_MAOU");
    // Built without the helper, as no boss of its own stands behind it: defeat() grants it
    // together with the badge of maou.
    Badge world{Boosts::BADGE_SAVE_THE_WORLD, 1.0};
    world.name = "SAVE_THE_WORLD";
    world.from_boss = false;
    world.achievement = "BADEGE_STW";
    world.max = 6;
    world.icon = "badges/save_the_world";
    BADGES["save_the_world"] = world;
    Badge dragon = sin(Boosts::ALL_ELEMENT, 1.0, "DRAGON", "BADEGE_DRAGON");
    dragon.hide_before_world_saved = true;
    BADGES["dragon"] = dragon;
}

bool Ascensions::is_sin(std::string_view key) {
    // Maou is tested apart from SELECTABLE, so it counts as a sin without being in that list.
    if (key == "maou") return true;
    return std::find(SELECTABLE.begin(), SELECTABLE.end(), key) != SELECTABLE.end();
}

// ---- Rules ----------------------------------------------------------------------------------------

int Ascensions::slot_max(int a) const {
    // Otherwise the slots equal the timeline number; after a first new world all five are there
    // from the start.
    if (svc().test.test() || new_world > 0) return 5;
    return at(a);
}

int Ascensions::building_max(int a) const {
    if (svc().test.test()) return 10;
    // Unlike the slots and stars, this does not look at new_world: a new world begins at 0 again.
    return at(a) > 0 ? 10 : 0;
}

int Ascensions::max_stars(int a) const {
    a = at(a);
    // Stars come in steps: none in timeline 0, five in timelines 1 to 4, ten from timeline 5 or
    // after a new world.
    if (svc().test.test() || a >= 5 || new_world > 0) return 10;
    if (a >= 1) return 5;
    return 0;
}

int Ascensions::max_difficulty(int a, bool origin) const {
    a = at(a);
    // A beaten maou lifts the limit to 10 in whichever timeline is asked for. With `origin` set,
    // the table's own value is wanted and this is passed over.
    if (!origin && defeated("maou")) return 10;
    if (a < 0 || a >= static_cast<int>(ASCENSIONS().size())) return 0;
    return ASCENSIONS()[static_cast<std::size_t>(a)].max_difficulty;
}

int Ascensions::start_difficulty(int a) const {
    a = at(a);
    if (a == 0) return 1;
    // Halfway to the timeline's top, rounded down: timeline 4 gives (7 + 10) / 2 = 8. The table's
    // own value is used, so beating maou does not raise the start.
    return (max_difficulty(a, true) + 10) / 2;
}

bool Ascensions::defeated(std::string_view sin) const { return contains(defeated_bosses, sin); }

bool Ascensions::can_ascension() const {
    // Must come first, because the next test indexes the table with `ascension`.
    if (ascension >= LAST_TIMELINE || ascension < 0) return false;
    const Difficulty& d = svc().difficulty;
    if (d.max_available_difficulty() < ASCENSIONS()[static_cast<std::size_t>(ascension)].next_difficulty) return false;
    if (d.max_reached_wave < REACH_WAVE) return false;
    // Every sin of the current timeline has to be beaten. Timeline 0 has none in its row, so there
    // the loop blocks nothing.
    for (const auto& [difficulty, sin] : bosses)
        if (!defeated(sin)) return false;
    return true;
}

// ---- Bosses ---------------------------------------------------------------------------------------

std::string Ascensions::boss_at(std::string_view difficulty) const {
    for (const auto& [d, sin] : bosses)
        if (d == difficulty) return sin;
    return {};
}

std::optional<Ascensions::SinBoss> Ascensions::show_boss(std::string_view difficulty, int wave) const {
    // The sin stands at exactly this wave, not at later ones, and a beaten sin does not come
    // again.
    if (wave != REACH_WAVE) return std::nullopt;
    const std::string sin = boss_at(difficulty);
    if (sin.empty() || defeated(sin)) return std::nullopt;
    auto row = BADGES.find(sin);
    // A name without a badge row still yields a boss, with an empty boss key.
    return SinBoss{sin, row == BADGES.end() ? std::string() : row->second.boss_key};
}

std::string Ascensions::boss_name(std::string_view key) const {
    auto row = BADGES.find(key);
    // An unknown key is returned unchanged, so a list of proposed sins can also show an entry that
    // is no badge.
    if (row == BADGES.end()) return std::string(key);
    return engine::tr(row->second.boss_name);
}

std::string Ascensions::boss_appear(std::string_view key) const {
    // Gives an empty text when the sin does not wait in the current timeline.
    for (const auto& [difficulty, sin] : bosses)
        if (sin == key) return fill("APPEAR_AT", {difficulty, REACH_WAVE});
    return {};
}

// ---- Changes --------------------------------------------------------------------------------------

void Ascensions::defeat(std::string_view sin) {
    if (sin.empty()) return;
    auto row = BADGES.find(sin);
    if (row == BADGES.end()) {
        log::warning(std::string(kDomain) + ": \"" + std::string(sin) + "\" is no badge, nothing is recorded");
        return;
    }
    // The two lists take each name once, but add_badge() below raises the level on every call, so
    // a repeated defeat still counts for the badge.
    add_once(defeated_bosses, sin);
    // This list holds boss keys such as "boss_greed", not sins such as "greed"; loading checks it
    // accordingly.
    add_once(available_bosses, row->second.boss_key);
    add_badge(sin);
    if (sin == "maou") {
        // Works only after maou has been added to defeated_bosses above, since add_dragon() tests
        // for that.
        add_dragon();
        add_badge("save_the_world");
    }
}

void Ascensions::add_dragon() {
    if (!defeated("maou")) return;
    // Loading calls this too, so an entry that is already there must not be added twice.
    for (const auto& [difficulty, sin] : bosses)
        if (sin == BOSS_20) return;
    bosses.emplace_back(std::to_string(DRAGON_DIFFICULTY), std::string(BOSS_20));
}

void Ascensions::add_badge(std::string_view key) {
    auto row = BADGES.find(key);
    if (row == BADGES.end()) {
        log::warning(std::string(kDomain) + ": \"" + std::string(key) + "\" is no badge");
        return;
    }
    Services& s = svc();
    if (!row->second.achievement.empty()) s.achievements.gain_achievement(row->second.achievement);
    ++badges[std::string(key)];
    badge_changed.emit();
    // Copied by value, so the lambda needs neither the row nor this object when it runs. The
    // translation happens inside it, in the language of that moment.
    const std::string name = row->second.name;
    s.notifications.emit_made([name] { return fill("OBTAIN", {fill("BADGE_OF", {engine::tr(name)})}); });
}

bool Ascensions::ascend() {
    if (ascension >= LAST_TIMELINE || ascension < 0) {
        log::warning(std::string(kDomain) + ": timeline " + std::to_string(ascension) +
                     " has no next timeline, the ascension is refused");
        return false;
    }
    // Raised before the row is read, so the row is that of the timeline being entered.
    // defeated_bosses stays as it is.
    ++ascension;
    const Timeline& row = ASCENSIONS()[static_cast<std::size_t>(ascension)];
    bosses.clear();
    // Choices are matched to the row by position. In timeline 3 a list holding just "lust" puts
    // lust at 13 and leaves sloth at 14.
    for (std::size_t i = 0; i < row.bosses.size(); ++i) {
        const auto& [difficulty, own] = row.bosses[i];
        std::string sin(own);
        // A list shorter than the row (or naming no sin) leaves the row's own sin in place.
        if (i < next_bosses.size()) {
            if (is_sin(next_bosses[i])) sin = next_bosses[i];
            else
                log::warning(std::string(kDomain) + ": \"" + next_bosses[i] + "\" is no sin, " + sin + " stays");
        }
        bosses.emplace_back(std::to_string(difficulty), std::move(sin));
    }
    // Sent before saving, so what listeners change in answer can still go into the same save.
    start_ascension.emit();
    save_now();
    return true;
}

void Ascensions::start_new_world() {
    ending_watched = false;
    ++new_world;
    ascension = 0;
    // With maou gone from this list, the raised difficulty limit ends too. Badges and ball_level
    // are not touched and carry over into the new world.
    defeated_bosses.clear();
    available_bosses.clear();
    bosses.clear();
    start_ascension.emit();
    save_now();
}

void Ascensions::save_now() {
    // A failed write leaves the files as they were (the store logs why); the reload then finds the
    // state from before, whole.
    if (!svc().saves.save_all()) log::warning(std::string(kDomain) + ": the new state could not be saved");
}

void Ascensions::setup_bosses(std::vector<std::string> list) {
    next_bosses = std::move(list);
    // The first sin becomes the key of the cut-scene. The list itself waits in next_bosses until
    // ascend() reads it.
    current = next_bosses.empty() ? std::string() : next_bosses.front();
    transition_scene = Transitions::ASCENSION;
}

void Ascensions::setup_start_new_world() {
    // next_bosses keeps its old content, which does no harm because start_new_world() does not
    // read it.
    current = std::string(START_NEW_WORLD);
    transition_scene = Transitions::NEW_WORLD;
}

void Ascensions::watch_ending() {
    ending_watched = true;
    save_now();
}

std::vector<std::pair<std::string, double>> Ascensions::ball_cost() const {
    std::vector<std::pair<std::string, double>> cost;
    // The price grows in line with the level: a base of 5 costs 15 at level 3, and nothing at
    // level 0.
    for (const auto& [currency, base] : BALL_COST) cost.emplace_back(currency, base * ball_level);
    return cost;
}

void Ascensions::upgrade_ball() {
    // Only raises the level and announces it; the cost is not taken here and nothing is saved yet.
    ++ball_level;
    badge_changed.emit();
}

// ---- Texts ----------------------------------------------------------------------------------------

std::string Ascensions::create_ascension_text(int a, const std::vector<std::string>& new_bosses,
                                              bool try_ascension) const {
    using Util::add_color_and_bold;
    using Util::black_bold;
    // Numbers get one common style, so they stand out from the translated words around them.
    auto num = [](int n) { return add_color_and_bold(std::to_string(n)); };
    std::vector<std::string> lines;
    if (new_world > 0) lines.push_back(add_color_and_bold(fill("WORLD", {new_world})));
    lines.push_back(engine::tr("TIMELINE") + " " + num(a));
    lines.emplace_back();
    lines.push_back(black_bold(engine::tr("TIMELINE_KEEP")));
    lines.push_back(engine::tr("TIMELINE_KEEP_OTHERS"));
    lines.push_back(engine::tr(keep_all_research(a) ? "TIMELINE_KEEP_RESEARCH_2" : "TIMELINE_KEEP_RESEARCH_1"));
    if (keep_buildings(a)) lines.push_back(engine::tr("TIMELINE_KEEP_BUILDINGS"));
    if (keep_relics(a)) lines.push_back(engine::tr("TIMELINE_KEEP_RELICS"));
    lines.emplace_back();
    if (!new_bosses.empty()) {
        lines.push_back(black_bold(engine::tr("TIMELINE_UNLOCK_BOSS")));
        // The link carries the sin's key and shows the translated name, so a click can be matched
        // in any language.
        for (const std::string& sin : new_bosses) lines.push_back(black_bold(Util::meta(boss_name(sin), sin)));
        lines.emplace_back();
    }
    lines.push_back(fill("TIMELINE_START_DIFFICULTY", {num(start_difficulty(a))}));
    // Asked without `origin`, so after maou's defeat the text shows the raised limit, while the
    // start difficulty above stays with the table.
    lines.push_back(fill("TIMELINE_MAX_DIFFICULTY", {num(max_difficulty(a) + BASE_MAX_DIFFICULTY)}));
    lines.push_back(fill("TIMELINE_MAX_STARS", {num(BASE_STARS + max_stars(a))}));
    lines.push_back(fill("TIMELINE_MAX_BUILDING_LEVEL", {num(BASE_BUILDING_MAX + building_max(a))}));
    lines.push_back(fill("TIMELINE_MISSION_SLOT", {num(slot_max(a))}));
    lines.push_back(fill("TIMELINE_CHARGE_SLOT", {num(slot_max(a))}));
    if (a > 0) {
        lines.push_back(engine::tr("TIMELINE_NEW_RESEARCHES"));
        lines.push_back(engine::tr("TIMELINE_NEW_RELICS"));
    }
    if (relics_can_upgrade(a)) lines.push_back(engine::tr("TIMELINE_UNLOCK_RELIC_UPGRADE"));
    if (try_ascension) {
        lines.emplace_back();
        lines.push_back(black_bold(engine::tr("EXPORT_BEFORE_ASCENSION")));
    }
    std::string text;
    // Line breaks go between the lines only; the empty entries become blank lines between the
    // groups.
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

std::string Ascensions::create_new_world_text() const {
    using Util::black_bold;
    // Takes no timeline: a new world restarts at 0, so the lines are fixed apart from their
    // translation.
    const std::vector<std::string> lines = {
        black_bold(engine::tr("NEW_WORLD_HINT")),
        "",
        black_bold(engine::tr("TIMELINE_KEEP")),
        engine::tr("TIMELINE_KEEP_OTHERS"),
        engine::tr("TIMELINE_KEEP_RESEARCH_1"),
        engine::tr("TIMELINE_KEEP_BADGES"),
        engine::tr("BALL_SPACE_TIME"),
        "",
        black_bold(engine::tr("EXPORT_BEFORE_ASCENSION")),
    };
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\n" : "") + lines[i];
    return text;
}

// ---- Save section ---------------------------------------------------------------------------------

void Ascensions::on_save_all() {
    Json badge_levels = Json::object();
    for (const auto& [key, level] : badges) badge_levels[key] = level;
    Json boss_map = Json::object();
    // Written as an object keyed by difficulty, so each difficulty can hold one sin.
    for (const auto& [difficulty, sin] : bosses) boss_map[difficulty] = sin;
    // The names here must match those read in on_load_all(). The pending choice (next_bosses,
    // current, transition_scene) is not part of the section.
    svc().saves.s(SAVE_KEY, Json{
                                {"ascension", ascension},
                                {"badges", badge_levels},
                                {"new_world", new_world},
                                {"defeated_bosses", defeated_bosses},
                                {"available_bosses", available_bosses},
                                {"bosses", boss_map},
                                {"ball_level", ball_level},
                                {"ending_watched", ending_watched},
                            });
}

void Ascensions::on_load_all() {
    const Json section = svc().saves.l(SAVE_KEY);
    const SectionReader r(section, kDomain);
    ascension = r.whole("ascension", 0);
    if (ascension < 0 || ascension > LAST_TIMELINE) {
        r.warn("timeline " + std::to_string(ascension) + " is outside 0-5 and is clamped");
        // Keeps later lookups in the timeline table within its rows.
        ascension = std::clamp(ascension, 0, LAST_TIMELINE);
    }
    new_world = std::max(0, r.whole("new_world", 0));
    ball_level = std::max(0, r.whole("ball_level", 0));
    ending_watched = r.flag("ending_watched", false);

    badges.clear();
    if (const Json* stored = r.dict("badges")) {
        for (const auto& [key, level] : stored->items()) {
            if (!BADGES.contains(key)) {
                r.warn("badge \"" + key + "\" is unknown and is dropped");
                continue;
            }
            // Levels below 1 mean the badge is not owned and are left out silently; only a value
            // that is no number is reported.
            if (!level.is_number() || level.get<double>() < 1.0) {
                if (!level.is_number()) r.warn("badge \"" + key + "\" holds " + level.dump() + " and is dropped");
                continue;
            }
            // The cap comes before the cast, as converting a double too large for int is
            // undefined. Fractions are cut off, so 2.7 loads as 2.
            badges[key] = static_cast<int>(std::min(level.get<double>(), 1.0e9));
        }
    }
    // Reads a list of names, keeping those `accept` knows. A repeated name is dropped without a
    // warning, because add_once() treats it as already there.
    auto read_list = [&r](std::string_view key, auto accept) {
        std::vector<std::string> out;
        if (const Json* stored = r.list(key))
            for (const Json& v : *stored) {
                if (v.is_string() && accept(v.get<std::string>())) add_once(out, v.get<std::string>());
                else r.warn("\"" + std::string(key) + "\" entry " + v.dump() + " is unknown and is dropped");
            }
        return out;
    };
    defeated_bosses = read_list("defeated_bosses", [this](const std::string& k) { return BADGES.contains(k); });
    available_bosses = read_list("available_bosses", [this](const std::string& k) {
        for (const auto& [key, row] : BADGES)
            if (!row.boss_key.empty() && row.boss_key == k) return true;
        return false;
    });
    bosses.clear();
    if (const Json* stored = r.dict("bosses")) {
        // BOSS_20 is let through besides the sins, since add_dragon() stores it in the same list.
        for (const auto& [difficulty, sin] : stored->items()) {
            if (sin.is_string() && (is_sin(sin.get<std::string>()) || sin.get<std::string>() == BOSS_20))
                bosses.emplace_back(difficulty, sin.get<std::string>());
            else r.warn("boss of difficulty " + difficulty + " " + sin.dump() + " is no sin and is dropped");
        }
    }

    badge_changed.emit();
    // Needs both defeated_bosses and bosses loaded. It restores the entry when maou is beaten but
    // the stored map lacks it.
    add_dragon();
    Achievements& achievements = svc().achievements;
    // Grants the achievements again from the badges, in case their own record lacks one. The
    // lookup by at() cannot fail, as unknown badges were dropped above.
    for (const auto& [key, level] : badges)
        if (level > 0) achievements.gain_achievement(BADGES.at(key).achievement);
}

}  // namespace game
