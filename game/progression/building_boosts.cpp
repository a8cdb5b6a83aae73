/*
 * Keeps the level of each building and statue and turns the levels into named boost values. A
 * fixed table says what a row raises per level and what unlocks it; the levels are the state, and
 * the boosts are derived from them. Methods that change levels end in recompute, which rebuilds
 * the boosts and then tells listeners through level_changed. The unlock, cost and text methods
 * read the same table and levels and change nothing. After an ascension or in a new world, the
 * unlock needs and the Castle's lead no longer apply.
 */
#include "game/progression/building_boosts.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "game/combat/elements.hpp"
#include "game/core/colors.hpp"
#include "game/core/constants.hpp"
#include "game/core/global.hpp"
#include "game/core/saves.hpp"
#include "game/core/util.hpp"
#include "game/progression/ascensions.hpp"
#include "game/services.hpp"

namespace game {
namespace {

using Elements::E;

engine::Color element(E e) { return Colors::ELEMENT_COLORS[static_cast<std::size_t>(e)]; }

// Moves each channel towards white by the amount; white stays white.
engine::Color lightened(engine::Color c, double amount) {
    const auto up = [amount](float v) { return static_cast<float>(v + (1.0 - v) * amount); };
    return {up(c.r), up(c.g), up(c.b), c.a};
}

// The five rows that are not statues. max_buildings writes levels under these names, so they have
// to match the table's keys.
constexpr std::array<std::string_view, 5> kBuildings = {"Well", "Castle", "Tavern", "Workshop", "Chapel"};

BuildingBoosts::Extra extra(std::string_view text, int unlock_at = 1, std::string_view need_research = {},
                            std::string_view unlock_by_func = {}) {
    BuildingBoosts::Extra e;
    e.text = text;
    e.unlock_at = unlock_at;
    e.need_research = need_research;
    e.unlock_by_func = unlock_by_func;
    return e;
}

BuildingBoosts::Boost named(std::string_view key, std::string_view description, bool percentage = false,
                            bool floor = false, double start = 0.0, std::optional<double> max = std::nullopt,
                            double show_start = 0.0) {
    BuildingBoosts::Boost b;
    b.key = key;
    b.description = description;
    b.percentage = percentage;
    b.floor = floor;
    b.start = start;
    b.max = max;
    b.show_start = show_start;
    return b;
}

// Rows are filled by position. The pairs after the fifth value are the boost raised and its amount
// per level, then come the buildings and levels needed first, the two extras, the colour and how
// far it is lightened.
std::vector<BuildingBoosts::Building> make_table() {
    using B = BuildingBoosts;
    // A statue needs all five buildings at level 10.
    const std::vector<std::pair<std::string_view, int>> all_ten = {
        {"Well", 10}, {"Castle", 10}, {"Tavern", 10}, {"Workshop", 10}, {"Chapel", 10}};
    std::vector<B::Building> t;
    t.push_back({"Well", "WELL", "WELL_DESP", 10, "well", {{"max_mp", 2.0}, {"mana_regeneration", 0.06}},
                 {{"Workshop", 1}}, extra(B::SHOP), extra(B::TIMELINE, 1, {}, "has_ascension"), {}, 0.2});
    t.push_back({"Castle", "TOWN_HALL", "TOWN_HALL_DESP", 10, "town_hall",
                 {{"start_point", 0.4}, {"castle_hp", 80.0}, {"team_share_exp_ratio", 0.03}}, {},
                 extra(B::MISSION, 2, "task_board"), extra(B::BADGES, 1, {}, "has_badge"), {}, 0.2});
    t.push_back({"Tavern", "TAVERN", "TAVERN_DESP", 10, "tavern", {{"hero_count", 0.5}, {"exp_gain", 0.05}},
                 {{"Workshop", 1}}, extra(B::HEROES), {}, {}, 0.2});
    t.push_back({"Workshop", "WORKSHOP", "WORKSHOP_DESP", 10, "workshop",
                 {{"damage_reduce", 0.03}, {"hero_hp", 10.0}, {"reload_speed", 0.02}, {"max_ammo", 0.4}},
                 {{"Castle", 1}}, extra(B::RELICS, 3, "relics"), {}, {}, 0.2});
    t.push_back({"Chapel", "LIBRARY", "LIBRARY_DESP", 10, "library", {{"paper_gain", 0.05}, {"gold_gain", 0.05}},
                 {{"Workshop", 1}}, extra(B::RESEARCH), extra(B::MAGIC_DICTIONARY, 2, "magic_dictionary"), {},
                 0.2});
    const int statue_max = C::INFINITE_MAX;
    t.push_back({"Power", "FIRE", "STATUE_DESP", statue_max, "statue_power",
                 {{"statue_power", 0.05}, {"statue_fire_damage", 0.01}}, all_ten, {}, {}, element(E::Fire), 0.2});
    t.push_back({"Speed", "WIND", "STATUE_DESP", statue_max, "statue",
                 {{"statue_speed", 0.02}, {"statue_wind_damage", 0.01}}, all_ten, {}, {}, element(E::Wind), 0.1});
    t.push_back({"Wall", "EARTH", "STATUE_DESP", statue_max, "statue",
                 {{"statue_wall", 100.0}, {"statue_earth_damage", 0.01}}, all_ten, {}, {}, element(E::Earth), 0.2});
    t.push_back({"WallReg", "WATER", "STATUE_DESP", statue_max, "statue",
                 {{"statue_wall_reg", 0.2}, {"statue_water_damage", 0.01}}, all_ten, {}, {}, element(E::Water),
                 0.2});
    t.push_back({"Light", "LIGHT", "STATUE_DESP", statue_max, "statue",
                 {{"paper_gain", 0.01}, {"gold_gain", 0.01}, {"statue_light_damage", 0.01}}, all_ten, {}, {},
                 element(E::Light), 0.2});
    t.push_back({"Dark", "DARK", "STATUE_DESP", statue_max, "statue",
                 {{"statue_critical_damage", 0.05}, {"statue_dark_damage", 0.01}}, all_ten, {}, {}, element(E::Dark),
                 0.3});
    return t;
}

// An effect in the building table finds its boost here by key; one without an entry adds nothing
// and gets no text. start is the value at level 0 and max caps the sum including start, while
// show_start is added to the displayed number alone.
std::vector<BuildingBoosts::Boost> make_boosts() {
    // key, description, percentage, floor, start, max, show_start
    return {
        named("mana_regeneration", "MP_REGENERATION", false, false, 0.0, 1.5),
        named("max_mp", "MAX_MP_P"),
        named("castle_hp", "WALL_HP_ADD", false, false, 200.0),
        named("team_share_exp_ratio", "SHARE_XP_RATIO", true),
        named("hero_count", "HERO_COUNT_ON_BATTLE", false, true, 2.0, 5.0),
        named("gold_gain", "GOLD_GAIN_P", true),
        named("paper_gain", "PAPER_GAIN_P", true),
        named("exp_gain", "HERO_XP_GAIN_P", true),
        named("hero_hp", "HERO_HP"),
        named("statue_power", "SKILL_POWER_X", false, false, 0.0, std::nullopt, 1.0),
        named("statue_speed", "CAST_SPEED_DESP", true),
        named("statue_wall", "WALL_HP_ADD"),
        named("statue_wall_reg", "WALL_AUTO_RESTORE"),
        named("statue_critical_damage", "TREE_CRITICAL_POWER", true),
        named("max_ammo", "HERO_AMMO_CAPACITY_P", false, true),
        named("reload_speed", "HERO_RELOAD_P", true),
        named("damage_reduce", "WALL_DAMAGE_TAKEN_REDUCE", true),
        named("start_point", "HERO_START_POINT", false, true),
        named("statue_earth_damage", "BOOST_EARTH_DAMAGE", true),
        named("statue_wind_damage", "BOOST_WIND_DAMAGE", true),
        named("statue_water_damage", "BOOST_WATER_DAMAGE", true),
        named("statue_fire_damage", "BOOST_FIRE_DAMAGE", true),
        named("statue_light_damage", "BOOST_LIGHT_DAMAGE", true),
        named("statue_dark_damage", "BOOST_DARK_DAMAGE", true),
    };
}

// Null while there are no services; callers then go by the rules of a game without ascensions, so
// levels and unlocks work without them.
Ascensions* ascensions() { return has_services() ? &svc().ascensions : nullptr; }

// A saved level: whole, not negative, at most a million (far past any building's top, and small
// enough that the levels of all buildings add up without overflow); anything that is not a
// number reads 0.
int saved_level(const Json& v) {
    if (!v.is_number()) return 0;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d <= 0.0) return 0;
    // Capped before the cast, since a double beyond the range of int may not be converted; 3.7
    // becomes 3.
    return static_cast<int>(std::min(d, 1e6));
}

}  // namespace

const std::vector<BuildingBoosts::Building>& BuildingBoosts::BUILDINGS() {
    // Built on the first call and kept for the whole run, so pointers handed out by row stay
    // valid.
    static const std::vector<Building> table = make_table();
    return table;
}

const BuildingBoosts::Building* BuildingBoosts::row(std::string_view key) {
    for (const Building& b : BUILDINGS())
        if (b.key == key) return &b;
    return nullptr;
}

BuildingBoosts::BuildingBoosts() : boosts_(make_boosts()) {
    for (const Building& b : BUILDINGS()) levels_.emplace(std::string(b.key), 0);
    recompute();
}

double BuildingBoosts::value(std::string_view key) const {
    const Boost* b = boost(key);
    return b ? b->value : 0.0;
}

// The written value lasts until the next recompute, which starts again from the table.
void BuildingBoosts::set_value(std::string_view key, double value) {
    if (Boost* b = find_boost(key)) b->value = value;
}

const BuildingBoosts::Boost* BuildingBoosts::boost(std::string_view key) const {
    for (const Boost& b : boosts_)
        if (b.key == key) return &b;
    return nullptr;
}

BuildingBoosts::Boost* BuildingBoosts::find_boost(std::string_view key) {
    return const_cast<Boost*>(static_cast<const BuildingBoosts*>(this)->boost(key));
}

int BuildingBoosts::level(std::string_view key) const {
    auto it = levels_.find(key);
    return it == levels_.end() ? 0 : it->second;
}

int BuildingBoosts::statues_level() const {
    // Summed in a wider type and then capped, so several huge levels can't overflow int.
    long long sum = 0;
    for (std::string_view s : STATUES) sum += level(s);
    return static_cast<int>(std::min<long long>(sum, std::numeric_limits<int>::max()));
}

bool BuildingBoosts::is_statue(std::string_view key) {
    return std::find(STATUES.begin(), STATUES.end(), key) != STATUES.end();
}

double BuildingBoosts::cost(std::string_view key, int level) {
    if (is_statue(key)) return 100000.0 * level;
    const double base = std::pow(2.35, std::min(level, 10)) * 1.1;
    // std::round rounds halves away from zero, as the price list expects.
    if (level <= 10) return std::round(base) * 100.0;
    return std::round(base * std::pow(1.6, level - 10)) * 100.0;
}

int BuildingBoosts::max_level(std::string_view key) const {
    const Building* b = row(key);
    if (!b) return 0;
    if (is_statue(key)) return b->max;
    const Ascensions* a = ascensions();
    return b->max + (a ? a->building_max() : 0);
}

bool BuildingBoosts::unlocked(std::string_view key) const {
    if (ascension_fit()) return true;
    const Building* b = row(key);
    if (!b) return false;
    for (const auto& [need, lv] : b->unlock_by)
        if (level(need) < lv) return false;
    return true;
}

bool BuildingBoosts::show_building(std::string_view key) const {
    if (key == "Well") return true;
    const Building* b = row(key);
    if (!b) return false;
    // A building appears before it can be built: its needs have to be unlocked themselves and at
    // most two levels short. Statues need level 10, so they show once all five buildings reach 8.
    // The Tavern needs Workshop 1, so it shows as soon as Castle 1 unlocks the Workshop.
    for (const auto& [need, lv] : b->unlock_by)
        if (!unlocked(need) || level(need) < lv - 2) return false;
    return true;
}

// Together with reach_castle_level this makes levels climb in turn: the Castle may lead the
// Workshop by one level, and other buildings may only draw level with the Castle. With Castle 2
// and Workshop 1 the Castle waits until the Workshop reaches 2. level_up_building tests neither
// rule, so callers have to ask first.
bool BuildingBoosts::castle_can_not_ungrade(std::string_view key) const {
    if (ascension_fit()) return false;
    return key == CASTLE && level(CASTLE) > level(WORKSHOP);
}

bool BuildingBoosts::reach_castle_level(std::string_view key) const {
    if (ascension_fit()) return false;
    if (key == CASTLE || is_statue(key) || !row(key)) return false;
    // With the Castle at 0 this is already true at level 0, so the Castle has to be raised first.
    return level(key) >= level(CASTLE);
}

bool BuildingBoosts::tavern_unlocked() const { return unlocked("Tavern") && level("Tavern") > 0; }

bool BuildingBoosts::ascension_fit() const {
    const Ascensions* a = ascensions();
    return a && a->ascensioned();
}

bool BuildingBoosts::has_badge() const {
    const Ascensions* a = ascensions();
    return a && a->has_badge();
}

engine::Color BuildingBoosts::statue_color(std::string_view key) const {
    const Building* b = row(key);
    if (!b || !b->color) return engine::Color{};
    return lightened(*b->color, b->lightened);
}

std::string BuildingBoosts::origin_building_name(std::string_view key) const {
    const Building* b = row(key);
    return engine::tr(b ? b->show_name : key);
}

std::string BuildingBoosts::building_name(std::string_view key, bool short_name, bool add_new_line) const {
    const std::string name = origin_building_name(key);
    const int lv = level(key);
    if (lv == 0 || short_name) return name;
    return name + (add_new_line ? "\nLv." : " Lv.") + std::to_string(lv);
}

std::string BuildingBoosts::unlock_hint(std::string_view key) const {
    const Building* b = row(key);
    if (!b || b->unlock_by.empty()) return {};
    std::string out = engine::tr("UNLOCK_BY");
    for (const auto& [need, lv] : b->unlock_by) out += "\n" + origin_building_name(need) + " Lv." + std::to_string(lv);
    return out;
}

// Describes what this building alone gives, not the total held in the boost, which another row may
// also raise.
std::string BuildingBoosts::building_boost_info(std::string_view key) const {
    const Building* b = row(key);
    if (!b) return {};
    const bool is_maxed = maxed(key);
    const int lv = level(key);
    std::string out;
    for (const auto& [name, amount] : b->effect) {
        const Boost* v = boost(name);
        if (!v) continue;
        // The part of the max that levels can fill: hero_count runs from 2 to 5, so its room is 3.
        // The Tavern adds 0.5 a level, so level 5 gives 2.5, shown as 2, and level 6 fills the
        // room and is marked (MAX).
        const std::optional<double> room = v->max ? std::optional<double>(*v->max - v->start) : std::nullopt;
        double n = lv * amount;
        if (room) n = std::min(n, *room);
        if (v->floor) {
            n = std::floor(n);
            // A whole-number boost below 1 has no line; Tavern level 1 gives 0.5 and is left out.
            if (n < 1.0) continue;
        }
        // Compared before show_start and the percent factor change n, as the room is in raw units.
        const bool at_room = room && n == *room;
        n += v->show_start;
        if (v->percentage) n *= 100.0;
        const std::string number = has_services() ? svc().global.number(n, v->floor) : Util::number(n, v->floor);
        std::string unused;
        const std::string line = engine::format_text(Util::bold_number(engine::tr(v->description)), {number}, unused);
        out += "\n";
        if (is_maxed || at_room) out += "(MAX) ";
        out += line;
    }
    return out;
}

void BuildingBoosts::level_up_building(std::string_view key, int levels) {
    auto it = levels_.find(key);
    if (it == levels_.end()) return;
    // Added in a wider type so that a huge step can't overflow, and a negative step stops at 0.
    // The building's own top is not applied here.
    it->second = static_cast<int>(std::clamp<long long>(static_cast<long long>(it->second) + levels, 0, std::numeric_limits<int>::max()));
    recompute();
}

void BuildingBoosts::boost_building(std::string_view key, int level) {
    auto it = levels_.find(key);
    if (it == levels_.end()) return;
    it->second = std::max(0, level);
    recompute();
}

void BuildingBoosts::boost_all_buildings(int level) {
    for (auto& [key, lv] : levels_) lv = std::clamp(level, 0, max_level(key));
    recompute();
}

void BuildingBoosts::reset_buildings() {
    for (auto& [key, lv] : levels_) lv = 0;
    recompute();
}

void BuildingBoosts::max_buildings() {
    const Ascensions* a = ascensions();
    const int top = MAX_BUILDING_LEVEL + (a ? a->building_max() : 0);
    for (std::string_view b : kBuildings) levels_[std::string(b)] = top;
    recompute();
}

void BuildingBoosts::to_extra(std::string_view building, int index) {
    const Building* b = row(building);
    if (!b) return;
    const std::optional<Extra>& e = index == 2 ? b->extra2 : b->extra;
    // Index 1 asks for the first extra and 2 for the second; a row without that extra emits
    // nothing.
    if (index != 1 && index != 2) return;
    if (e) show_extra.emit(std::string(e->text));
}

void BuildingBoosts::recompute() {
    // Starting over from start instead of adding the change keeps repeated calls from piling up.
    // It also lets rows share a boost: Chapel 4 gives paper_gain 0.2, Light 10 adds 0.1, and the
    // value is 0.3. The value is not rounded down here, so Tavern 1 leaves hero_count at 2.5.
    for (Boost& v : boosts_) v.value = v.start;
    for (const Building& b : BUILDINGS()) {
        const int lv = level(b.key);
        for (const auto& [name, amount] : b.effect) {
            Boost* v = find_boost(name);
            if (!v) continue;
            v->value += lv * amount;
            if (v->max) v->value = std::min(v->value, *v->max);
        }
    }
    // Before the signal, so that its listeners read the new statue sum.
    all_statues_level_ = statues_level();
    level_changed.emit();
}

void BuildingBoosts::on_save_all() {
    Json section = Json::object();
    // Written under the table keys that on_load_all looks up, so renaming a row's key loses its
    // saved level.
    for (const Building& b : BUILDINGS()) section[std::string(b.key)] = level(b.key);
    svc().saves.s(SAVE_KEY, std::move(section));
}

void BuildingBoosts::on_load_all() {
    const Json section = svc().saves.l(SAVE_KEY);
    for (auto& [key, lv] : levels_) {
        // Zeroed first, so a building missing from the save does not keep the level of the game
        // played before.
        lv = 0;
        if (section.is_object())
            if (auto it = section.find(key); it != section.end()) lv = saved_level(*it);
    }
    recompute();
}

void BuildingBoosts::on_start_ascension() {
    const Ascensions* a = ascensions();
    // keep_buildings reads the timeline number as it stands at this call, so it matters whether
    // the ascension has been raised already; from 4 on the levels stay.
    if (a && a->keep_buildings()) return;
    reset_buildings();
}

}  // namespace game
