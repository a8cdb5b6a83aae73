/*
 * Keeps the fixed hero catalogue and the player's collection, and turns both into summon odds,
 * battle heroes, choice cards and detail text. The constructor builds the HEROES rows; init() then
 * reads the save into all_heroes_ and derives the summon table, the unlearned trait lists and the
 * rank sum from it. row() finds the fixed data for a key and record() the saved data, and most
 * other methods combine the two, treating a null from either as "unknown" or "not owned". Code
 * that changes ranks or learned traits must refresh the cached sum or list afterwards.
 * on_save_all() writes the collection back and leaves the derived tables out.
 */
#include "game/combat/heroes.hpp"
#include "engine/resources/texture_table.hpp"
#include "game/combat/fighter_frames.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/util/random.hpp"
#include "game/battle/difficulty.hpp"
#include "engine/resources/scene_registry.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/status.hpp"
#include "game/core/test.hpp"
#include "game/combat/teams.hpp"
#include "game/core/colors.hpp"
#include "game/core/constants.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/notifications.hpp"
#include "game/core/saves.hpp"
#include "game/core/times.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/global_tree.hpp"
#include "game/services.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/skills/skill_factory.hpp"

namespace game {
namespace {

using E = Elements::E;

// The shuffle behind the daily hero: fixed, so the order depends only on the available heroes.
constexpr std::uint64_t kDailyHeroSeed = 0x7a11e5d0;
// Copies and points beyond this are no save a player can reach; it keeps sums far from overflow.
constexpr double kCountCap = 1.0e15;

bool contains(const std::vector<std::string>& list, std::string_view key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// A translated line with one value in its placeholder. An untranslated key has no placeholder to
// fill, so it shows alone rather than reporting a format error on every screen.
std::string fill(std::string_view key, const std::vector<engine::FormatArg>& args, bool bold = true) {
    if (!engine::translations().has(key)) return std::string(key);
    const std::string text = engine::tr(key);
    // bold_number() works on the pattern, before the values go in. Callers that pass a name or
    // text with its own markup use bold = false.
    return engine::format_text(bold ? Util::bold_number(text) : text, args);
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, because an empty one matches everywhere
// and the loop would not end.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Fills the fields that rows have in common; whatever is not set here keeps its HeroRow default
// until fill_catalogue() changes it. The name is a translation key, from which two more are
// derived: "WAX" gives "WAX_JOB" and "WAX_DESCRIPTION".
Heroes::HeroRow make_row(std::string key, std::string name, std::string_view tier, std::vector<std::string_view> teams,
                         std::string skill, engine::Vec2 offset, std::string tree, std::string scene, std::string icon) {
    Heroes::HeroRow r;
    r.key = std::move(key);
    r.show_name = std::move(name);
    r.tier = std::string(tier);
    for (std::string_view t : teams) r.team.emplace_back(t);
    r.skill = std::move(skill);
    r.skill_position = offset;
    r.tree = std::move(tree);
    r.scene = std::move(scene);
    r.icon_name = std::move(icon);
    // Built from r.show_name, since the parameter was moved from above.
    r.job = r.show_name + "_JOB";
    r.description = r.show_name + "_DESCRIPTION";
    return r;
}

}  // namespace

// Built on the first call and shared from then on, so references handed out by tier() stay valid.
// The normal tier has to stay first, because tier() falls back on index 0.
const std::array<Heroes::Tier, 4>& Heroes::TIERS() {
    static const std::array<Tier, 4> tiers = {{
        {NORMAL, C::WEIGHT_NORMAL, 1, 1.1},
        {RARE, C::WEIGHT_RARE, 2, 1.2},
        {EPIC, C::WEIGHT_EPIC, 3, 1.3},
        {LEGENDARY, C::WEIGHT_LEGENDARY, 5, 1.5},
    }};
    return tiers;
}

Heroes::Heroes() { fill_catalogue(); }

// Starts from an empty list, so a second call would rebuild the rows instead of doubling them. It
// would also invalidate the pointers row() has handed out.
void Heroes::fill_catalogue() {
    using namespace Teams;
    HEROES.clear();
    // The returned reference points into HEROES and is good only until the next row is added,
    // which is why each row is finished inside its own block.
    auto add_row = [this](HeroRow r) -> HeroRow& { return HEROES.emplace_back(std::move(r)); };
    const double reg_12 = 1.2 * MP_REG;
    {
        // A plain NORMAL is the tier here: inside a member function the class's own name is found
        // before the one the using-directive brings in. The team of the same name therefore has to
        // be written Teams::NORMAL, as in the rows further down.
        HeroRow& r = add_row(make_row("Ice Rat", "ICY", NORMAL, {WATER, ONE, FREEZE}, "ice_bolt", {-2, -6}, "ice_bolt",
                                      "HeroRat", "portrait_rat"));
        r.attack_interval = 0.2, r.mp_max = 14, r.mp_reg = reg_12, r.critical_damage = 1.2;
        r.element_boost = {{E::Water, 0.1}};
        // A default hero is granted by init() when the player has no copy of it.
        r.is_default = true, r.special = {"ICY_TALK_1"};
    }
    {
        HeroRow& r = add_row(make_row("Axe Rat", "WAX", EPIC, {WATER, AOE}, "water", {0, 0}, "water", "HeroAxeRat",
                                      "portrait_axe_rat"));
        r.attack_interval = 1.0, r.mp_max = 30, r.mp_reg = reg_12;
        r.element_boost = {{E::Water, 0.1}};
        r.special = {"WAX_TALK_1"};
    }
    {
        HeroRow& r = add_row(make_row("Wind Master", "FINN", NORMAL, {Teams::WIND, AOE}, "wind", {0, 0}, "wind",
                                      "HeroDwarf", "portrait_dwarf"));
        r.attack_interval = 1.0;
        r.element_boost = {{E::Wind, 0.1}};
        r.special = {"FINN_TALK_1"};
    }
    {
        HeroRow& r = add_row(make_row("Leaf Elf", "LYRA", RARE, {Teams::WIND, SUMMONERS}, "summon_elements", {0, 0},
                                      "summon_elements", "HeroLeafElf", "portrait_leaf_elf"));
        r.attack_interval = 1.0, r.mp_max = 32, r.damage = 6.0;
        // A row may name several elements; create_hero() gathers them into one table in which
        // unnamed elements stay at 0.
        r.element_boost = {{E::Wind, 0.2}, {E::Fire, 0.1}, {E::Water, 0.1}, {E::Earth, 0.1}};
    }
    {
        HeroRow& r = add_row(make_row("Lighting Master", "AELLA", EPIC, {Teams::LIGHT, FREEZE, Teams::CRITICAL},
                                      "lighting", {18, -9}, "lighting", "HeroFemaleAdventurer",
                                      "portrait_female_adventurer"));
        r.attack_interval = 0.2, r.mp_max = 15, r.critical_chance = 0.05, r.critical_damage = 1.3;
        r.element_boost = {{E::Light, 0.1}};
    }
    {
        HeroRow& r = add_row(make_row("Researcher", "RESEARCHER_NAME", EPIC, {SUPPORTERS, Teams::NORMAL}, "dice", {0, 0},
                                      "researcher", "HeroResearcher", "portrait_researcher"));
        // make_row() derived "RESEARCHER_NAME_JOB" and "RESEARCHER_NAME_DESCRIPTION" from the name
        // key, so both are replaced here.
        r.job = "RESEARCHER_JOB", r.description = "RESEARCHER_DESCRIPTION";
        r.attack_interval = 0.2, r.mp_max = 20, r.instant_death = 0.02, r.critical_chance = 0.1,
        r.critical_damage = 1.4;
        r.element_boost = {{E::Absolute, 0.1}};
        // Kept out of the summon table until the hero is owned; see locked().
        r.locked = true;
    }
    {
        HeroRow& r = add_row(make_row("Fire Master", "SPARKY", NORMAL, {Teams::FIRE, ONE, Teams::CRITICAL}, "fire_shot",
                                      {-2, -7}, "fire_shot", "HeroFireMage", "portrait_fire_mage"));
        r.attack_interval = 0.2, r.mp_max = 10, r.critical_chance = 0.05, r.critical_damage = 1.3;
        r.element_boost = {{E::Fire, 0.1}};
        r.is_default = true;
    }
    {
        HeroRow& r = add_row(make_row("Fire Gunner", "JAX", RARE, {Teams::FIRE, AMMO_GUYS}, "gun_shot", {6, -11},
                                      "gun_shot", "HeroSpaceCadet", "portrait_space_cadet"));
        r.attack_interval = 0.1;
        r.element_boost = {{E::Fire, 0.1}};
        // A bullet hero needs no mp_max or mp_reg: create_hero() skips init_mana() for it and
        // hero_detail() shows ammo in place of mana.
        r.use_bullet = true, r.special = {"JAX_TALK_1"};
    }
    {
        HeroRow& r = add_row(make_row("Dark Fox Master", "RENZO", NORMAL, {Teams::DARK, SUMMONERS}, "summon_fox", {0, 0},
                                      "summon_fox", "HeroArchaeologist", "portrait_archaeologist"));
        r.attack_interval = 1.0, r.mp_max = 35, r.damage = 4.0, r.instant_death = 0.01;
        r.element_boost = {{E::Dark, 0.1}};
    }
    {
        HeroRow& r = add_row(make_row("Witch", "GRIM", RARE, {Teams::DARK, ONE}, "bat", {0, -8}, "bat", "HeroWitch",
                                      "portrait_witch"));
        r.attack_interval = 0.2, r.mp_max = 12, r.instant_death = 0.01;
        r.element_boost = {{E::Dark, 0.1}};
    }
    {
        HeroRow& r = add_row(make_row("Time Mage", "KAI", LEGENDARY, {Teams::LIGHT, AOE}, "time", {0, 0}, "time",
                                      "HeroAdventurer", "portrait_adventurer"));
        r.attack_interval = 1.0;
        r.element_boost = {{E::Light, 0.1}};
    }
    {
        HeroRow& r = add_row(make_row("Black Hole Mage", "BLACK_HOLE_MAGE", LEGENDARY, {Teams::EARTH, Teams::DARK},
                                      "black_hole", {0, 0}, "black_hole", "HeroBlackhole", "portrait_blackhole"));
        r.attack_interval = 1.0;
        r.element_boost = {{E::Dark, 0.1}, {E::Earth, 0.1}};
    }
    {
        HeroRow& r = add_row(make_row("Dark Santa", "DANTA", EPIC, {Teams::DARK, AMMO_GUYS}, "throw_box", {13, -14},
                                      "throw_box", "HeroSanta", "portrait_santa"));
        r.attack_interval = 0.1, r.instant_death = 0.01;
        r.element_boost = {{E::Dark, 0.1}};
        r.use_bullet = true, r.special = {"Ho~Ho~Ho~"};
    }
    {
        HeroRow& r = add_row(make_row("Orc Hunter", "ORC_HUNTER", RARE, {AMMO_GUYS, SUPPORTERS, Teams::EARTH},
                                      "throw_spear", {15, -22}, "throw_spear", "HeroOrcHunter", "portrait_orc_hunter"));
        r.attack_interval = 0.1, r.instant_death = 0.01, r.critical_damage = 1.2;
        r.element_boost = {{E::Earth, 0.1}};
        r.use_bullet = true;
    }
    {
        HeroRow& r = add_row(make_row("Jester", "JESTER", NORMAL, {Teams::EARTH, BATTLE_FIELD}, "jester_hammer", {16, 0},
                                      "jester_hammer", "HeroJester", "portrait_jester"));
        r.attack_interval = 0.2, r.mp_max = 20;
        r.element_boost = {{E::Earth, 0.1}};
        // battle_field makes create_hero() build a hero that moves and can be hurt; hp,
        // move_speed, revive and dodge matter for such heroes.
        r.battle_field = true, r.hp = 50, r.move_speed = 120, r.revive = 30, r.dodge = 0.05, r.extra_attack_range = 100;
        r.special = {"Ta-da! Did you see that?"};
    }
    {
        HeroRow& r = add_row(make_row("Barbarian", "BARBARIAN", RARE, {Teams::WIND, BATTLE_FIELD}, "barbarian_wind",
                                      {0, -13}, "barbarian_wind", "HeroBarbarian", "portrait_barbarian"));
        r.attack_interval = 0.2, r.mp_max = 24;
        r.element_boost = {{E::Wind, 0.1}};
        // A dodge of 0 also drops the dodge line from hero_detail().
        r.battle_field = true, r.choose_closest = true, r.hp = 80, r.move_speed = 80, r.revive = 30, r.dodge = 0.0,
        r.extra_attack_range = 100;
    }
    {
        HeroRow& r = add_row(make_row("Paladin", "PALADIN", LEGENDARY, {Teams::LIGHT, BATTLE_FIELD}, "paladin_attack",
                                      {0, 0}, "paladin_attack", "HeroPaladin", "portrait_paladin"));
        r.attack_interval = 0.2, r.mp_max = 24;
        r.element_boost = {{E::Light, 0.1}};
        r.battle_field = true, r.choose_closest = true, r.hp = 100, r.move_speed = 70, r.revive = 24, r.dodge = 0.0,
        r.extra_attack_range = 100;
    }
    {
        HeroRow& r = add_row(make_row("Constructor", "BRUNO", EPIC, {SUPPORTERS, Teams::CRITICAL}, "repair", {0, 0},
                                      "repair", "HeroWorker", "portrait_worker"));
        r.attack_interval = 1.0, r.mp_max = 30, r.critical_chance = 0.05, r.critical_damage = 1.3;
        // Keeps the hero out of the random candidates in hero_choice_keys() while its count is 0.
        r.exclude_as_first = true, r.special = {"BRUNO_TALK_1"};
    }
    {
        HeroRow& r = add_row(make_row("Cheer Leader", "SIRENA", LEGENDARY, {SUPPORTERS, Teams::NORMAL}, "cheer", {0, 0},
                                      "cheer", "HeroCheeer", "portrait_cheeer"));
        r.attack_interval = 1.0, r.mp_max = 40;
        // critical = false hides the critical lines in hero_detail(), even when the global tree
        // adds critical chance.
        r.exclude_as_first = true, r.critical = false, r.special = {"SIRENA_TALK_1"};
    }
    // Every tree is read once and shared by the rows that name it.
    std::map<std::string, std::shared_ptr<TreeResource>, std::less<>> trees;
    // Runs once all rows are in place, so each row that names a tree gets its pointer in a single
    // pass.
    for (HeroRow& r : HEROES) {
        auto it = trees.find(r.tree);
        if (it == trees.end()) {
            auto loaded = TreeResource::load(r.tree);
            // A null from load() is stored as well, so that name is not tried again here. Users of
            // tree_resource test it for null.
            it = trees.emplace(r.tree, std::shared_ptr<TreeResource>(std::move(loaded))).first;
        }
        r.tree_resource = it->second;
    }
}

// ---- Catalogue lookups ------------------------------------------------------------------------

const Heroes::HeroRow* Heroes::row(std::string_view key) const {
    // The pointer leads into HEROES and stays valid while the catalogue is not rebuilt. An unknown
    // key gives null, which callers have to test, since saves can hold keys the catalogue lacks.
    auto it = std::find_if(HEROES.begin(), HEROES.end(), [&](const HeroRow& r) { return r.key == key; });
    return it == HEROES.end() ? nullptr : &*it;
}

// A key with no row, or a row with no name, is itself handed to the translation.
std::string Heroes::show_name(std::string_view key) const {
    const HeroRow* r = row(key);
    return engine::tr(r && !r->show_name.empty() ? std::string_view(r->show_name) : key);
}

std::vector<std::string> Heroes::special_talk(std::string_view key) const {
    const HeroRow* r = row(key);
    return r ? r->special : std::vector<std::string>{};
}

// Goes from the hero's key to the row's skill name and from there to the recipe. Null means that
// either step found nothing.
const SkillRecipe* Heroes::skill(std::string_view key) const {
    const HeroRow* r = row(key);
    return r ? SkillFactory::find(r->skill) : nullptr;
}

std::string Heroes::skill_name(std::string_view key) const {
    const SkillRecipe* s = skill(key);
    return s ? s->name : std::string();
}

// Returns a usable tier for any key: an unknown hero counts as normal, and a tier name missing
// from TIERS() falls back on the first entry.
const Heroes::Tier& Heroes::tier(std::string_view key) const {
    const HeroRow* r = row(key);
    const std::string_view name = r ? std::string_view(r->tier) : NORMAL;
    for (const Tier& t : TIERS())
        if (t.name == name) return t;
    return TIERS()[0];
}

engine::Color Heroes::tier_color(std::string_view key) const { return Colors::tier_color(tier(key).name); }

// An empty texture id stands for both an unknown hero and an icon without a picture file.
engine::TextureId Heroes::portrait(std::string_view key) const {
    const HeroRow* r = row(key);
    if (!r) return {};
    const std::string file = FighterFrames::picture_file(r->icon_name);
    return file.empty() ? engine::TextureId{} : engine::textures().load(file);
}

// ---- Reading and writing the collection ----------------------------------------------------------

namespace {

// Reads one saved value, logging and falling back when it has the wrong type or range.
class SavedReader {
public:
    // Only a reference to the object is kept, so the Json must outlive the reader; where names the
    // place in the log lines.
    SavedReader(const Json& object, std::string where) : object_(object), where_(std::move(where)) {}

    // A missing key gives the default silently, as an older or fresh save may lack it, while a
    // wrong type or a non-finite number is logged. The default is returned as it is, without being
    // checked against lo and hi.
    double number(std::string_view key, double def, double lo, double hi, bool whole) const {
        auto it = object_.find(key);
        if (it == object_.end()) return def;
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            log::warning(where_ + ": \"" + std::string(key) + "\" is no number; " + plain(def) + " taken");
            return def;
        }
        const double v = it->get<double>();
        // Clamped first and floored second, so a whole lo and hi keep the result in range. With
        // limits 0 and 10, 3.7 becomes 3, -2 becomes 0 and 12 becomes 10.
        double fixed = std::clamp(v, lo, hi);
        if (whole) fixed = std::floor(fixed);
        // Compares with the value as read, so a dropped fraction is logged just like a number
        // outside the limits.
        if (fixed != v) log::warning(where_ + ": \"" + std::string(key) + "\" " + plain(v) + " out of range; " + plain(fixed) + " taken");
        return fixed;
    }
    bool flag(std::string_view key, bool def) const {
        auto it = object_.find(key);
        if (it == object_.end()) return def;
        if (!it->is_boolean()) {
            log::warning(where_ + ": \"" + std::string(key) + "\" is no true or false; default taken");
            return def;
        }
        return it->get<bool>();
    }
    // A missing entry and one of the wrong type both come back as empty text; only the second is
    // logged.
    std::string text(std::string_view key) const {
        auto it = object_.find(key);
        if (it == object_.end()) return {};
        if (!it->is_string()) {
            log::warning(where_ + ": \"" + std::string(key) + "\" is no text; default taken");
            return {};
        }
        return it->get<std::string>();
    }
    // One bad element costs only itself: the strings around it are kept in their order, and
    // duplicates are not removed.
    std::vector<std::string> texts(std::string_view key) const {
        std::vector<std::string> out;
        auto it = object_.find(key);
        if (it == object_.end()) return out;
        if (!it->is_array()) {
            log::warning(where_ + ": \"" + std::string(key) + "\" is no list; default taken");
            return out;
        }
        for (const Json& v : *it) {
            if (v.is_string()) out.push_back(v.get<std::string>());
            else log::warning(where_ + ": \"" + std::string(key) + "\" holds " + v.dump() + ", no text; dropped");
        }
        return out;
    }

private:
    // Up to 14 significant digits, so counts such as 1500000 are logged without an exponent. The
    // longest result, with sign and three-digit exponent, still fits the buffer.
    static std::string plain(double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.14g", v);
        return buffer;
    }
    const Json& object_;
    std::string where_;
};

}  // namespace

// Turns one saved object into a Record in which every number is finite and within its limits, so
// the rest of the class need not check again. Field names and types must match write_record().
Heroes::Record Heroes::read_record(std::string_view key, const Json& saved) {
    Record r;
    const SavedReader in(saved, std::string(SAVE_KEY) + " \"" + std::string(key) + "\"");
    // The number comes as a double; kCountCap keeps it far inside the range of int64, so the cast
    // is defined.
    r.copy = static_cast<std::int64_t>(in.number("copy", 0, 0, kCountCap, true));
    r.rank = static_cast<int>(in.number("rank", 0, 0, RANK_LIMIT, true));
    // The default is 1 and not 0: a hero starts with one point at rank 0, the same rank + 1 that
    // reset_skill_tree() restores.
    r.rank_point = static_cast<std::int64_t>(in.number("rank_point", 1, 0, kCountCap, true));
    r.exp = in.number("exp", 0, 0, std::numeric_limits<double>::max(), false);
    r.out = in.flag("out", false);
    r.learned = in.texts("learned");
    r.banned_traits = in.texts("banned_traits");
    r.weight = static_cast<int>(in.number("weight", WEIGHT_UNBANNED, 0, WEIGHT_UNBANNED, true));
    r.banned = in.flag("banned", false);
    return r;
}

// The counterpart of read_record(): a field added to only one of the two is either lost on saving
// or reset to its default on loading.
Json Heroes::write_record(const Record& r) {
    return Json{{"copy", r.copy},         {"rank", r.rank},       {"rank_point", r.rank_point},
                {"exp", r.exp},           {"out", r.out},         {"learned", r.learned},
                {"banned_traits", r.banned_traits}, {"weight", r.weight}, {"banned", r.banned}};
}

// Records whose key has no row are written back too, so they survive a load and save. The daily
// hero, the summon table, the unlearned lists and the rank sum are left out, because they are
// worked out again.
void Heroes::on_save_all() {
    Json heroes = Json::object();
    for (const auto& [key, r] : all_heroes_) heroes[key] = write_record(r);
    svc().saves.s(SAVE_KEY, Json{{"all_heroes", std::move(heroes)},
                                 {"rank_exp", rank_exp},
                                 {"pinned_heroes", pinned_heroes_},
                                 {"all_out", all_out},
                                 {"selected_daily_hero", selected_daily_hero},
                                 {"excess_copy", excess_copy},
                                 {"excess_xp", excess_xp}});
}

// Rebuilds the whole state from the save, and serves reset_heroes() as well. The order matters:
// records come first, since locked() and add() consult them, then the summon table, the default
// heroes and the unlearned lists. The rank sum needs the finished records and comes last.
void Heroes::init() {
    Saves& saves = svc().saves;
    if (saves.has(SAVE_KEY) && !saves.data()[std::string(SAVE_KEY)].is_object())
        log::warning(std::string(SAVE_KEY) + ": the section is no dictionary; the collection starts afresh");
    const Json section = saves.l(SAVE_KEY);
    const SavedReader in(section, std::string(SAVE_KEY));
    constexpr double kMax = std::numeric_limits<double>::max();

    // Emptied first, because init() may run again and would otherwise append to the old
    // collection.
    all_heroes_.clear();
    if (auto it = section.find("all_heroes"); it != section.end()) {
        if (!it->is_object()) {
            log::warning(std::string(SAVE_KEY) + ": \"all_heroes\" is no dictionary; no hero read");
        } else {
            for (auto h = it->begin(); h != it->end(); ++h) {
                if (!h->is_object()) {
                    log::warning(std::string(SAVE_KEY) + " \"" + h.key() + "\": the record is no dictionary; dropped");
                    continue;
                }
                // The key is not checked against the catalogue here; code that needs a row skips
                // records without one.
                all_heroes_.emplace_back(h.key(), read_record(h.key(), *h));
            }
        }
    }
    rank_exp = in.number("rank_exp", 0, 0, kMax, false);
    excess_copy = in.number("excess_copy", 0, 0, kMax, false);
    excess_xp = in.number("excess_xp", 0, 0, kMax, false);
    all_out = in.flag("all_out", false);
    selected_daily_hero = in.text("selected_daily_hero");

    // Relies on the loaded records: a hero that starts out locked but is already owned passes
    // locked() and joins the table.
    available_heroes_ = Util::WeightedTable::object();
    for (const HeroRow& r : HEROES)
        if (!locked(r.key)) available_heroes_[r.key] = Json{{"weight", tier(r.key).weight}};

    for (const HeroRow& r : HEROES) {
        if (locked(r.key) || !r.is_default) continue;
        const Record* rec = record(r.key);
        // Tops up to one copy. No record or 0 copies gives 1; 3 copies give max(1 - 3, 0) = 0, and
        // add() ignores a count of 0. No message is shown for these grants.
        add(r.key, std::max<std::int64_t>(1 - (rec ? rec->copy : 0), 0), false);
    }
    all_heroes_not_learned_.clear();
    // Also done for heroes that are not owned, whose list then holds all active slots of their
    // tree.
    for (const HeroRow& r : HEROES) refresh_not_learned(r.key);
    init_heroes.emit();

    pinned_heroes_ = in.texts("pinned_heroes");
    recompute_rank_boost_sum();
}

// ---- Owning heroes ---------------------------------------------------------------------------------

Heroes::Record* Heroes::record(std::string_view key) {
    // The pointer leads into all_heroes_, so adding a hero may leave it dangling; look the record
    // up again after anything that can call add().
    auto it = std::find_if(all_heroes_.begin(), all_heroes_.end(), [&](const auto& e) { return e.first == key; });
    return it == all_heroes_.end() ? nullptr : &it->second;
}

const Heroes::Record* Heroes::record(std::string_view key) const {
    // The lookup changes nothing, so sharing it through a const_cast is sound, and the result is
    // const again.
    return const_cast<Heroes*>(this)->record(key);
}

// Counts records with a catalogue row, so leftover keys from the save do not raise the number.
int Heroes::unlocked_count() const {
    int n = 0;
    for (const auto& [key, r] : all_heroes_)
        if (row(key)) ++n;
    return n;
}

// Two flags, depending on ownership: locked holds back a hero until the player has it,
// really_locked holds it back even then. An unknown key counts as locked.
bool Heroes::locked(std::string_view key) const {
    const HeroRow* r = row(key);
    if (!r) return true;
    return unlocked(key) ? r->really_locked : r->locked;
}

// Gives copies and, on the first one, creates the record. Zero, negative counts and unknown keys
// change nothing. The summon table is updated at the end, so a hero that was locked can be
// summoned once owned.
void Heroes::add(std::string_view key, std::int64_t count, bool notify) {
    if (count <= 0) return;
    const HeroRow* r = row(key);
    if (!r) {
        log::warning("Heroes: \"" + std::string(key) + "\" is no hero; nothing added");
        return;
    }
    Record* rec = record(key);
    if (!rec) {
        Record fresh;
        // A new hero starts with the shared rank_exp on top of the record's own starting value.
        fresh.exp += rank_exp;
        all_heroes_.emplace_back(std::string(key), fresh);
        rec = &all_heroes_.back().second;
        unlock_hero.emit(std::string(key));
        if (notify) svc().notifications.emit(fill("UNLOCK_HERO_MESSAGE", {show_name(key)}, false));
        rec = record(key);  // a listener may have added more
    }
    // Added and capped as doubles before the cast back, so even a huge count cannot overflow the
    // integer: a record at the cap stays there.
    rec->copy = static_cast<std::int64_t>(std::min<double>(static_cast<double>(rec->copy) + count, kCountCap));
    if (!available_heroes_.contains(std::string(key)) && !r->really_locked)
        available_heroes_[std::string(key)] = Json{{"weight", tier(key).weight}};
}

// Asks for a copy and not just a record, since a saved record may hold 0 copies.
bool Heroes::has_researcher() const {
    const Record* r = record(RESEARCHER);
    return r && r->copy > 0;
}

bool Heroes::is_out(std::string_view key) const {
    const Record* r = record(key);
    return r && r->out;
}

// ---- Summons ------------------------------------------------------------------------------------

std::string Heroes::daily_hero() {
    // The player's own choice counts only while the global tree grants it; otherwise it is kept
    // but ignored. The computed hero is cached until new_daily_hero() runs again.
    if (!selected_daily_hero.empty() && svc().global_tree.your_daily_hero()) return selected_daily_hero;
    if (daily_hero_.empty()) new_daily_hero();
    return daily_hero_;
}

// Shuffles the available keys in a fixed way and uses the day number as index, so n heroes take
// turns over n days before one repeats. When a hero joins the table, both n and the order can
// change.
void Heroes::new_daily_hero() {
    std::vector<std::string> keys;
    for (auto it = available_heroes_.begin(); it != available_heroes_.end(); ++it) keys.push_back(it.key());
    if (keys.empty()) {
        daily_hero_.clear();
        return;
    }
    // A generator of its own: the shared one is left as it was.
    engine::Random rng(kDailyHeroSeed);
    rng.shuffle(keys);
    const auto n = static_cast<std::int64_t>(keys.size());
    const std::int64_t day = svc().times.day();
    // The second modulo lifts a negative remainder into range. With 17 heroes, day 40 gives index
    // 6 and day -1 gives 16.
    daily_hero_ = keys[static_cast<std::size_t>(((day % n) + n) % n)];
}

int Heroes::rate_up() const { return svc().global_tree.your_daily_hero_rate() * RATE_UP; }

double Heroes::weight_origin(std::string_view key) const { return tier(key).weight; }

// The tier's weight, raised for the daily hero while use_rate_up is on. It cannot be const,
// because daily_hero() may fill its cache.
double Heroes::weight(std::string_view key) {
    const double w = weight_origin(key);
    return use_rate_up && key == daily_hero() ? w * rate_up() : w;
}

// Works on a copy, so the rate-up does not pile up in available_heroes_ from one call to the next.
Util::WeightedTable Heroes::summon_weights() {
    Util::WeightedTable all = available_heroes_;
    if (use_rate_up) {
        const std::string daily = daily_hero();
        if (auto it = all.find(daily); it != all.end()) (*it)["weight"] = (*it)["weight"].get<double>() * rate_up();
    }
    Util::WeightedTable open = Util::WeightedTable::object();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (!max_rank(it.key())) open[it.key()] = it.value();
    // When all heroes are at their highest rank the filtered table is empty; the full one is
    // returned then, so a summon still has something to draw.
    return open.empty() ? all : open;
}

double Heroes::gain_chance(std::string_view key) {
    // Over what summons really draw from: a locked or maxed hero has no chance, and the others'
    // chances add up to 1.
    const Util::WeightedTable weights = summon_weights();
    double total = 0.0, own = 0.0;
    for (auto it = weights.begin(); it != weights.end(); ++it) {
        // An entry without a weight counts as 1 and a negative weight as 0.
        const double w = std::max(0.0, it.value().value("weight", 1.0));
        total += w;
        if (it.key() == key) own = w;
    }
    // Weights of 60, 30 and 10 give the second hero 30 / 100 = 0.3. A total of 0 gives 0 and
    // avoids the division.
    return total > 0.0 ? own / total : 0.0;
}

// ---- Ranks --------------------------------------------------------------------------------------

int Heroes::rank(std::string_view key) const {
    const Record* r = record(key);
    return r ? r->rank : 0;
}

// The table is indexed by the current rank, so the entry is the cost of the next step. The clamp
// keeps a hero at RANK_LIMIT on the last entry and off the end of the array.
std::int64_t Heroes::copy_required(std::string_view key) const {
    return RANK_UP_COPY[static_cast<std::size_t>(std::clamp(rank(key), 0, RANK_LIMIT - 1))];
}

double Heroes::exp_required(std::string_view key) const {
    return RANK_UP_XP[static_cast<std::size_t>(std::clamp(rank(key), 0, RANK_LIMIT - 1))];
}

// Ascension stars raise the ceiling, but not past RANK_LIMIT, which the cost tables are indexed
// by.
int Heroes::highest_rank() const { return std::min(MAX_RANK + svc().ascensions.max_stars(), RANK_LIMIT); }

// False for a hero that is not owned, so such heroes stay in summon_weights().
bool Heroes::max_rank(std::string_view key) const {
    const Record* r = record(key);
    return r && r->rank >= highest_rank();
}

// Needs both the copies and the experience for the current rank. Copies are a threshold only:
// rank_up() does not take them away.
bool Heroes::can_rank_up(std::string_view key) const {
    const Record* r = record(key);
    if (!r || max_rank(key) || r->rank >= RANK_LIMIT) return false;
    return r->copy >= copy_required(key) && r->exp >= exp_required(key);
}

// Does nothing unless can_rank_up() agrees, which also guarantees that the record exists. One call
// gives one rank, so a hero with experience for several needs several calls.
void Heroes::rank_up(std::string_view key) {
    if (!can_rank_up(key)) return;
    Record& r = *record(key);
    // Must come before the rank is raised, because exp_required() reads the price from the current
    // rank. Experience beyond the price is kept.
    r.exp -= exp_required(key);
    r.rank_point += 1;
    r.rank += 1;
    // The cached sum is renewed before the signal, so listeners that ask for the boost get the new
    // value.
    recompute_rank_boost_sum();
    refresh_boost.emit();
}

// A negative amount takes experience away, down to 0 at most. Infinite or undefined amounts are
// dropped, as one of them would spoil the stored total for good.
void Heroes::gain_exp(std::string_view key, double v) {
    Record* r = record(key);
    if (!r || !std::isfinite(v)) return;
    r->exp = std::max(0.0, r->exp + v);
}

// ---- Trait tree --------------------------------------------------------------------------------

bool Heroes::has_rank_point(std::string_view key, std::int64_t price) const {
    const Record* r = record(key);
    return r && r->rank_point >= price;
}

bool Heroes::use_rank_point(std::string_view key, const TreeResource::Slot& slot) {
    Record* r = record(key);
    // Rank points are whole: a fractional price costs the next whole point.
    const auto price = static_cast<std::int64_t>(std::ceil(slot.price));
    // The price is checked again here, so the points cannot go below 0. Only the points change:
    // the learned list and the unlearned list are left to the caller.
    if (!r || r->rank_point < price) return false;
    r->rank_point -= price;
    return true;
}

// Gives the node names in the order of the tree's active slots; empty for an unknown hero or one
// without a tree.
std::vector<std::string> Heroes::active_slot_names(std::string_view key) const {
    std::vector<std::string> names;
    const HeroRow* r = row(key);
    if (!r || !r->tree_resource) return names;
    for (const TreeResource::Slot& s : r->tree_resource->active_slots()) names.push_back(s.node);
    return names;
}

// Rebuilds one hero's list from the tree and the record. It has to run after each change to
// learned, or not_learned() and cheapest_price() go on answering from the old state.
void Heroes::refresh_not_learned(std::string_view key) {
    std::vector<std::string> list;
    const Record* rec = record(key);
    for (std::string& name : active_slot_names(key))
        if (!rec || !contains(rec->learned, name)) list.push_back(std::move(name));
    all_heroes_not_learned_.insert_or_assign(std::string(key), std::move(list));
}

// The reference stays usable after the call, also for an unknown key, because the empty list is
// static. A later refresh changes the contents behind it.
const std::vector<std::string>& Heroes::not_learned(std::string_view key) const {
    static const std::vector<std::string> kNone;
    auto it = all_heroes_not_learned_.find(key);
    return it == all_heroes_not_learned_.end() ? kNone : it->second;
}

// The lowest price among the nodes still to learn. With none left it gives 1, so can_learn_node()
// needs its own test for a finished tree.
double Heroes::cheapest_price(std::string_view key) const {
    const std::vector<std::string>& list = not_learned(key);
    if (list.empty()) return 1.0;
    const HeroRow* r = row(key);
    // The starting value is also the upper bound: it is the answer when no listed node is found in
    // the tree.
    double cheapest = 10000.0;
    for (const std::string& node : list)
        if (auto s = r && r->tree_resource ? r->tree_resource->slot(node) : std::nullopt) cheapest = std::min(cheapest, s->price);
    return cheapest;
}

// Comparing whole points with a fractional price agrees with the rounding up in use_rank_point():
// a price of 1.5 is refused at 1 point and met at 2. The second test stops a fully learned tree,
// whose cheapest price reads as 1.
bool Heroes::can_learn_node(std::string_view key) const {
    const Record* r = record(key);
    if (!r) return false;
    return static_cast<double>(r->rank_point) >= cheapest_price(key) &&
           active_slot_names(key).size() != r->learned.size();
}

// Offers a reset only in between: more than one node learned, yet fewer than node_count. With 10
// nodes that means 2 to 9.
bool Heroes::can_reset(std::string_view key, int node_count) const {
    const Record* r = record(key);
    if (!r) return false;
    const auto n = static_cast<int>(r->learned.size());
    return n > 1 && n < node_count;
}

void Heroes::reset_skill_tree(std::string_view key) {
    Record* r = record(key);
    if (!r) return;
    // One starting point plus one for each rank, whatever the nodes had cost: rank 4 gives back 5
    // points. This replaces the balance, so unspent points are not counted twice.
    r->rank_point = r->rank + 1;
    r->learned.clear();
    refresh_not_learned(key);
}

// Lists these traits of the tree whether or not they are learned; learned_boosts() gives the
// learned ones.
std::vector<std::string> Heroes::additional_boosts(std::string_view key) const {
    std::vector<std::string> out;
    const HeroRow* r = row(key);
    if (!r || !r->tree_resource) return out;
    for (const TreeResource::Slot& s : r->tree_resource->active_slots())
        if (s.type == "additional_boosts") out.push_back(s.value);
    return out;
}

// Goes through the tree and picks what is learned, so the result follows the tree's order and a
// learned name the tree no longer has is ignored.
std::vector<std::pair<std::string, int>> Heroes::learned_boosts(std::string_view key, std::string_view type) const {
    std::vector<std::pair<std::string, int>> out;
    const HeroRow* r = row(key);
    const Record* rec = record(key);
    if (!r || !rec || !r->tree_resource) return out;
    for (const TreeResource::Slot& s : r->tree_resource->active_slots()) {
        if (s.type != type || !contains(rec->learned, s.node)) continue;
        // Slots with the same value are merged: two learned slots with counts 1 and 2 become one
        // pair with 3. Callers can therefore expect each trait once.
        auto it = std::find_if(out.begin(), out.end(), [&](const auto& e) { return e.first == s.value; });
        if (it == out.end()) out.emplace_back(s.value, s.count);
        else it->second += s.count;
    }
    return out;
}

// The recipe's own boosts come first, then the learned additional ones that are not among them
// yet.
std::vector<std::string> Heroes::all_boosts(std::string_view key) const {
    std::vector<std::string> out;
    if (const SkillRecipe* s = skill(key)) out = s->boosts;
    for (const auto& [trait, _] : learned_boosts(key, "additional_boosts"))
        if (!contains(out, trait)) out.push_back(trait);
    return out;
}

// ---- Power factors ---------------------------------------------------------------------------

void Heroes::recompute_rank_boost_sum() {
    // Starts from 0 and adds up afresh, so it can be called at any time. It must run after each
    // change of a rank, as all_hero_damage_boost() reads only this sum.
    rank_boost_sum_ = 0;
    for (const auto& [key, r] : all_heroes_)
        if (row(key)) rank_boost_sum_ += r.rank * tier_boost(key);
}

// The sum counts in percent: 25 gives a factor of 1.25, and no ranks at all give 1.
double Heroes::all_hero_damage_boost() const { return rank_boost_sum_ / 100.0 + 1.0; }

// Logarithm to base 3 of the excess in thousands, and at least 1. So nothing is gained up to 3000
// copies, 9000 give 2 and 27000 give 3. An excess of 0 returns early, since its logarithm is minus
// infinity.
double Heroes::excess_copy_boost() const {
    if (excess_copy <= 0.0) return 1.0;
    return std::max(std::log(excess_copy / 1000.0) / std::log(3.0), 1.0);
}

// The same shape with base 5 and steps of 500: 2500 still gives 1, 12500 gives 2.
double Heroes::excess_xp_boost() const {
    if (excess_xp <= 0.0) return 1.0;
    return std::max(std::log(excess_xp / 500.0) / std::log(5.0), 1.0);
}

// The three factors multiply: 1.25, 2 and 1 give 2.5.
double Heroes::all_heroes_boost() const { return all_hero_damage_boost() * excess_copy_boost() * excess_xp_boost(); }

// Moves what a hero at the highest rank can no longer use into the shared excess totals. Copies up
// to MAX_COPY stay with the hero, while its experience goes over entirely. A second call right
// after it adds nothing.
void Heroes::recycle() {
    for (auto& [key, r] : all_heroes_) {
        if (!row(key) || !max_rank(key)) continue;
        if (r.copy > MAX_COPY) {
            excess_copy += static_cast<double>(r.copy - MAX_COPY);
            r.copy = MAX_COPY;
        }
        excess_xp += r.exp;
        r.exp = 0.0;
    }
    refresh_boost.emit();
}

// ---- Bans and pins ---------------------------------------------------------------------------

void Heroes::ban_hero(std::string_view key, bool b) {
    Record* r = record(key);
    if (!r) return;
    r->banned = b;
    // While the global tree does not allow bans, both values of b lead to the same weight, so a
    // stored ban makes no difference between heroes.
    r->weight = b || !svc().global_tree.ban_heroes() ? WEIGHT_BANNED : WEIGHT_UNBANNED;
}

bool Heroes::banned(std::string_view key) const {
    const Record* r = record(key);
    return r && r->banned;
}

// Returns the list itself, for changing in place. For a hero that is not owned, or while trait
// bans are not allowed, it is a spare list emptied on each such call, so writes to it do not reach
// the save.
std::vector<std::string>& Heroes::banned_traits(std::string_view key) {
    Record* r = record(key);
    if (!r || !svc().global_tree.ban_traits()) {
        no_banned_traits_.clear();
        return no_banned_traits_;
    }
    return r->banned_traits;
}

// Asking twice for the same state changes nothing: a trait is not entered twice, and lifting a ban
// that is not there does nothing.
void Heroes::ban_boost(std::string_view hero, std::string_view trait, bool b) {
    std::vector<std::string>& list = banned_traits(hero);
    auto it = std::find(list.begin(), list.end(), trait);
    if (b && it == list.end()) list.emplace_back(trait);
    if (!b && it != list.end()) list.erase(it);
}

// Removing the key first keeps it unique and moves a hero pinned again to the end. The list thus
// runs from oldest to newest pin.
void Heroes::set_default(std::string_view key, bool b) {
    std::erase(pinned_heroes_, key);
    if (b) pinned_heroes_.emplace_back(key);
    // Beyond the limit the oldest pins go first: with room for 2, pinning C on top of A and B
    // leaves B and C. A negative limit counts as 0 and clears the list.
    const auto limit = static_cast<std::size_t>(std::max(0, svc().global_tree.max_pinned_hero()));
    while (pinned_heroes_.size() > limit) pinned_heroes_.erase(pinned_heroes_.begin());
}

// Steps through sorted_keys from the current hero, and gives an empty key when that list is empty.
// A hero not in the list is treated as if it stood at the start.
std::string Heroes::find_key(std::string_view current, int diff) const {
    if (sorted_keys.empty()) return {};
    const auto n = static_cast<std::int64_t>(sorted_keys.size());
    auto it = std::find(sorted_keys.begin(), sorted_keys.end(), current);
    const std::int64_t at = it == sorted_keys.end() ? 0 : it - sorted_keys.begin();
    // Wraps at both ends. With 5 keys, a step of -1 from index 0 gives ((-1 % 5) + 5) % 5 = 4, the
    // last one.
    return sorted_keys[static_cast<std::size_t>((((at + diff) % n) + n) % n)];
}

// Sorts the higher tier weight first and, within equal weights, the later key first. A key
// compared with itself gives false, as a sort requires.
bool Heroes::compare(std::string_view a, std::string_view b) const {
    const double wa = weight_origin(a), wb = weight_origin(b);
    return wa > wb || (wa == wb && a > b);
}

// With pack set, locked heroes are passed over; otherwise they receive copies too, which unlocks
// them.
void Heroes::add_heroes(std::int64_t count, bool pack) {
    for (const HeroRow& r : HEROES) {
        if (pack && locked(r.key)) continue;
        add(r.key, count);
    }
}

// The saved section has to go first, because init() would otherwise read the old collection back
// in.
void Heroes::reset_heroes() {
    svc().saves.clear(SAVE_KEY);
    init();
}

// ---- Battle heroes ----------------------------------------------------------------------------

double Heroes::base_damage(std::string_view key) const {
    const HeroRow* r = row(key);
    // Each rank multiplies by 1.2, so rank 2 gives 1.44 times the row's damage. A hero that is not
    // owned has rank 0 and shows the plain value.
    return r ? r->damage * C::NUMBER_SCALER * std::pow(1.2, rank(key)) : 0.0;
}

int Heroes::base_hp(std::string_view key) const {
    const HeroRow* r = row(key);
    if (!r) return 0;
    // Adds 20% of the row's value for each rank, not compounded, then the building bonus: 50 hp at
    // rank 5 become 100 before the bonus. The fraction is cut off.
    return static_cast<int>(r->hp * (1.0 + 0.2 * rank(key)) + svc().building_boosts.value("hero_hp"));
}

int Heroes::max_mp(std::string_view key) const {
    const HeroRow* r = row(key);
    if (!r) return 0;
    // 5% for each rank, rounded down before the building bonus is added: 14 at rank 2 is 15.4 and
    // counts as 15.
    return static_cast<int>(std::floor(r->mp_max * (1.0 + 0.05 * rank(key))) + svc().building_boosts.value("max_mp"));
}

double Heroes::mp_reg(std::string_view key) const {
    const HeroRow* r = row(key);
    return r ? r->mp_reg + svc().building_boosts.value("mana_regeneration") : 0.0;
}

// The level a new hero gets for joining late. It grows with the logarithm of the wave, plus one
// level for twelve waves.
int Heroes::start_level(int wave) {
    // ln of 0 is minus infinity: waves up to 7 give only the wave twelfths.
    const double over = std::max(wave - 7, 0);
    const double curve = over > 0.0 ? std::max(std::log(std::sqrt(over)) / std::log(1.1) / 2.0, 0.0) : 0.0;
    // Wave 32 gives 25 waves over, a curve of ln 5 / ln 1.1 / 2 = 8.44 and 32 / 12 = 2.67,
    // together 11.11 and so 11 levels.
    return static_cast<int>(curve + wave / 12.0);
}

// Builds a hero from its row, its record and the current boosts, and hands ownership to the
// caller. Null means the key is unknown or the hero is not owned. An empty or non-object saved
// value makes a new hero; anything else restores the one from a run.
std::unique_ptr<Hero> Heroes::create_hero(std::string_view key, const Json& saved) {
    const Record* rec = record(key);
    const HeroRow* r = row(key);
    if (!rec || !r) return nullptr;
    Services& s = svc();
    // The row's scene when one is registered under its name; a bare hero otherwise.
    std::unique_ptr<Hero> hero =
        engine::scenes().has(r->scene) ? engine::scenes().make_as<Hero>(r->scene) : nullptr;
    // Covers both a scene name that is not registered and a scene that yields no hero.
    if (!hero) hero = std::make_unique<Hero>();
    // One flag settles the kind of hero: either it waits on the field, moves and can be hurt, or
    // it attacks from range and is invincible.
    const bool field = r->battle_field;
    hero->battle_field = field;
    hero->ranged = !field;
    hero->seek_radius = 1000.0;
    hero->extra_attack_range = r->extra_attack_range;
    hero->choose_closest_flag = r->choose_closest;
    hero->waiting = field;
    hero->moveable = field;
    hero->hurtable = field;
    hero->speed = r->move_speed;
    hero->type = "player";
    hero->add_to_group("player");
    hero->character_key = std::string(key);
    hero->hero_name = show_name(key);
    SkillEntry entry;
    entry.name = r->skill;
    entry.position = r->skill_position;
    hero->s_names = {entry};
    hero->dodge = r->dodge;
    hero->revive = r->revive;
    hero->set_attack_interval(r->attack_interval);
    hero->default_tint = r->modulate;
    hero->skill_tint = r->skill_tint;
    // Only traits learned in the tree go in, with the counts of equal slots already added
    // together.
    hero->init_boosts = learned_boosts(key, "init_boosts");
    hero->additional_boosts = learned_boosts(key, "additional_boosts");

    auto status = std::make_unique<Status>(base_damage(key), base_hp(key));
    status->set_type(C::TYPE::HERO);
    status->parent_type = "player";
    status->character_key = std::string(key);
    // Initialised to zero, so elements the row does not name bring no bonus.
    Elements::Dict boosts{};
    for (const auto& [e, v] : r->element_boost) boosts[Elements::index(e)] = v;
    status->element_boost = Elements::boost(boosts);
    status->invincible = !field;
    // Row value and global bonus are added, not multiplied; the two critical values below work the
    // same way.
    status->instant_death = r->instant_death + s.all_boosts.additional_fatal_chance();
    status->critical_chance = r->critical_chance + s.global_tree.critical_chance();
    status->critical_damage = r->critical_damage + s.global_tree.critical_damage();
    status->has_exp = true;
    if (field) status->hp_reg_interval = Hero::REGENERATION_INTERVAL;
    if (r->use_bullet) {
        hero->use_bullet = true;
    } else {
        // Slow motion halves the regeneration, so 2 becomes 1.
        const double reg = mp_reg(key) * (s.difficulty.slow_motion() ? 0.5 : 1.0);
        status->init_mana(max_mp(key), reg);
    }
    // The hero owns the status from here on; st only points to it and is used to set the levels
    // below.
    Status* st = hero->set_status(std::move(status));

    // Experience, level and points are set only after the status is attached, in either branch.
    if (saved.is_object() && !saved.empty()) {
        // A run record from the save: its numbers come back as reals and are not trusted.
        const SavedReader in(saved, "saved hero \"" + std::string(key) + "\"");
        if (auto it = saved.find("chose_boosts"); it != saved.end() && it->is_object()) {
            for (auto c = it->begin(); c != it->end(); ++c) {
                const SavedReader one(*it, "saved hero \"" + std::string(key) + "\" chose_boosts");
                // Entries of the wrong type, below 1 or missing a whole part come out as 0 and are
                // left out.
                const int n = static_cast<int>(one.number(c.key(), 0, 0, kCountCap, true));
                if (n > 0) hero->chose_boosts.emplace_back(c.key(), n);
            }
        } else if (it != saved.end()) {
            log::warning("saved hero \"" + std::string(key) + "\": \"chose_boosts\" is no dictionary; none taken");
        }
        // Taken only when the save has one; otherwise the hero keeps the seed it was created with.
        // The limits lie below 2^53, so a whole number within them passes through a double
        // unchanged.
        if (saved.contains("choice_seed"))
            hero->choice_seed = static_cast<std::int64_t>(in.number("choice_seed", 0, -9.0e15, 9.0e15, true));
        hero->new_hero = false;
        constexpr double kLevelCap = 1.0e6;
        st->experience = in.number("experience", 0, 0, std::numeric_limits<double>::max(), false);
        // At least 1, while the other counters may be 0. The cap keeps the cast to int within
        // range.
        st->level = static_cast<int>(in.number("level", 1, 1, kLevelCap, true));
        st->set_boosted_level(static_cast<int>(in.number("boosted_level", 0, 0, kLevelCap, true)));
        st->unused_point = static_cast<int>(in.number("unused_point", 0, 0, kLevelCap, true));
        st->all_point = static_cast<int>(in.number("all_point", 0, 0, kLevelCap, true));
    } else {
        // Late starters get extra levels only if the global tree grants them; otherwise the hero
        // starts at 1.
        st->level = 1 + (s.global_tree.wave_boost_exp() ? start_level(s.difficulty.wave()) : 0);
        // One point for each level above the first, on top of the building's starting points: 2
        // starting points at level 12 give 13.
        st->unused_point = static_cast<int>(s.building_boosts.value("start_point")) + (st->level - 1);
        if (const int extra = s.test.additional_start_level(); extra > 0) {
            st->set_boosted_level(st->boosted_level() + extra);
            st->unused_point += extra;
        }
        // Set last, so that the total includes the extra points from the test setting.
        st->all_point = st->unused_point;
    }
    return hero;
}

// Picks the heroes for a choice: pinned ones first, the remaining places drawn by weight. The
// result has at least three keys, or none when there is nobody to offer.
std::vector<std::string> Heroes::hero_choice_keys(const std::vector<std::string>& heroes, int count) {
    Services& s = svc();
    std::vector<std::string> pinned;
    {
        const auto limit = static_cast<std::size_t>(std::max(0, s.global_tree.max_pinned_hero()));
        // The limit may have shrunk since the pins were saved, so only the newest ones within it
        // count. With 4 pins and a limit of 2 the walk starts at index 2.
        const std::size_t from = pinned_heroes_.size() > limit ? pinned_heroes_.size() - limit : 0;
        for (std::size_t i = from; i < pinned_heroes_.size(); ++i)
            if (!contains(heroes, pinned_heroes_[i]) && unlocked(pinned_heroes_[i])) pinned.push_back(pinned_heroes_[i]);
        // Newest pin first, so the cut to three below drops the oldest.
        std::reverse(pinned.begin(), pinned.end());
        if (pinned.size() > 3) pinned.resize(3);
    }
    Util::WeightedTable candidates = Util::WeightedTable::object();
    for (auto& [key, r] : all_heroes_) {
        const HeroRow* hero = row(key);
        if (!hero || contains(heroes, key) || contains(pinned, key)) continue;
        if (hero->exclude_as_first && count == 0) continue;
        // Sets the weight anew from the stored ban and the present state of the global tree, as
        // the saved weight may date from before a change there.
        ban_hero(key, r.banned);
        candidates[key] = Json{{"weight", r.weight}};
    }
    // With this case gone, keys holds at least one entry by the time the last places are filled
    // with its first one.
    if (candidates.empty() && pinned.empty()) {
        log::error("No available hero");
        return {};
    }
    std::vector<std::string> keys;
    if (!candidates.empty()) {
        engine::Random& rng = engine::global_random();
        // The seed depends on the wave, the number in refresh_hero and the team size, so asking
        // again in the same situation starts from the same seed.
        rng.set_seed(s.difficulty.wave_seed + static_cast<std::uint64_t>(s.difficulty.refresh_hero) + heroes.size());
        for (std::size_t i = pinned.size(); i < 3; ++i) keys.push_back(Util::random(candidates, keys));
        // Without this, later users of the shared generator would carry on the seeded sequence.
        rng.randomize();
    }
    // Puts each pin in the middle of what is there. One pin P among drawn A and B gives A, P, B;
    // pins P and Q with drawn A give P, Q, A.
    for (const std::string& p : pinned) keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(keys.size() / 2), p);
    while (keys.size() < 3) keys.push_back(keys.front());
    return keys;
}

std::vector<Json> Heroes::create_hero_choices(const std::vector<std::string>& heroes, int count) {
    std::vector<Json> cards;
    const bool teams = svc().global_tree.team_unlocked();
    for (const std::string& key : hero_choice_keys(heroes, count)) {
        const HeroRow& r = *row(key);
        const std::string name = Util::black_bold(Util::add_color(show_name(key), std::nullopt, tier_color(key)));
        const SkillRecipe* sk = skill(key);
        const std::string skill_text = sk ? engine::tr(sk->name) : std::string();
        std::string info = engine::tr("HERO_USE_SKILL");
        replace_all(info, "{hero}", name);
        replace_all(info, "{skill}", Util::element_color(static_cast<int>(first_element(key)), skill_text));
        // The team line appears only after teams are unlocked in the global tree; each name
        // carries its own key as meta text.
        if (teams && !r.team.empty()) {
            info += "\n\n";
            for (std::size_t i = 0; i < r.team.size(); ++i)
                info += (i ? ", " : "") + Util::meta(engine::tr(r.team[i]), r.team[i]);
        }
        cards.push_back(Json{{"info", info},
                             {"image", r.icon_name},
                             {"color", Json::object()},
                             {"key", key},
                             {"modulate", r.modulate.to_argb_hex()}});
    }
    return cards;
}

// The first element of the hero's skill, used for colouring its name. A number outside the enum is
// clamped to its ends; no skill, no such attribute, another type or an empty list gives Normal.
Elements::E Heroes::first_element(std::string_view key) const {
    const SkillRecipe* s = skill(key);
    const SkillAttributeValue* v = s ? s->attribute("elements") : nullptr;
    if (const auto* list = v ? std::get_if<std::vector<int>>(v) : nullptr; list && !list->empty())
        return static_cast<E>(std::clamp(list->front(), 0, static_cast<int>(Elements::COUNT) - 1));
    return E::Normal;
}

namespace {

// Only a value stored as a double is taken; one held as another type, a whole number for instance,
// gives the default just like a missing one.
double number_attribute(const SkillRecipe* s, std::string_view key, double def) {
    const SkillAttributeValue* v = s ? s->attribute(key) : nullptr;
    if (const auto* d = v ? std::get_if<double>(v) : nullptr) return *d;
    return def;
}

bool flag_attribute(const SkillRecipe* s, std::string_view key) {
    const SkillAttributeValue* v = s ? s->attribute(key) : nullptr;
    const auto* b = v ? std::get_if<bool>(v) : nullptr;
    return b && *b;
}

}  // namespace

// Builds the text as a list of lines, where an empty entry makes a blank line, and joins them at
// the end. The figures come from the same helpers create_hero() uses, such as base_hp() and
// max_mp(), so a change there shows up here too.
std::string Heroes::hero_detail(std::string_view key) const {
    const HeroRow* r = row(key);
    if (!r) return {};
    const Services& s = svc();
    const Global& hub = s.global;
    auto num = [&](double v) { return hub.number(v); };
    // Without thousand-step suffixes, decimals kept.
    auto plain = [&](double v) { return hub.number(v, false, false); };
    const SkillRecipe* sk = skill(key);
    std::vector<std::string> lines;

    if (r->battle_field) {
        lines.push_back(fill("MAX_HP", {base_hp(key)}));
        lines.push_back(fill("REVIVE_TIME", {num(r->revive)}));
        if (r->dodge > 0.0) lines.push_back(fill("DODGE_CHANCE", {plain(r->dodge * 100.0)}));
        lines.push_back(fill("MOVE_SPEED", {num(r->move_speed)}));
        lines.emplace_back();
    }
    if (r->use_bullet) {
        // The building bonus is cut to a whole number before it is added, so ammo is not raised by
        // a fraction of a round.
        const double ammo = number_attribute(sk, "max_bullet", 0.0) +
                            static_cast<int>(s.building_boosts.value("max_ammo"));
        lines.push_back(fill("AMMO_CAPACITY_DETAIL", {num(ammo)}));
        lines.push_back(fill("RELOAD_DETAIL", {num(number_attribute(sk, "bullet_reload", 1.0))}));
    } else {
        std::string line = fill("MAX_MP_DETAIL", {num(max_mp(key))});
        // Debug builds also show how the figure comes about: row value, rank factor and building
        // bonus.
        if (hub.debug_build)
            line += engine::format_text(" = %.2f × %.2f + %.2f", {r->mp_max, 1.0 + 0.05 * rank(key),
                                                                   s.building_boosts.value("max_mp")});
        lines.push_back(std::move(line));
        lines.push_back(fill("MP_REG_DETAIL", {plain(mp_reg(key))}));
    }
    if (r->instant_death > 0.0) lines.push_back(fill("FATEL_HIT_DETAIL", {r->instant_death * 100.0}));
    // The same sum create_hero() gives the status, turned into percent below: 0.05 reads as 5.
    const double crit = r->critical_chance + s.global_tree.critical_chance();
    if (r->critical && crit > 0.0) {
        lines.push_back(fill("CRITICAL_CHANCE_DETAIL", {crit * 100.0}));
        lines.push_back(fill("CRITICAL_POWER_DETAIL", {(r->critical_damage + s.global_tree.critical_damage()) * 100.0}));
    }
    lines.emplace_back();
    if (sk) {
        const std::string skill_text = Util::element_color(static_cast<int>(first_element(key)), engine::tr(sk->name));
        lines.push_back(fill("SKILL_DETAIL", {Util::meta(skill_text, sk->name)}, false));
        std::string super_name;
        if (const SkillAttributeValue* v = sk->attribute("super_name"))
            if (const auto* t = std::get_if<std::string>(v)) super_name = *t;
        const std::string name_key = s.skill_boosts.boost_name(super_name);
        lines.push_back(
            fill("SUPER_ATTACK_DETAIL", {Util::meta(Util::black_bold(engine::tr(name_key)), name_key)}, false));
        if (!r->use_bullet)
            lines.push_back(fill("MP_COST_DETAIL", {plain(number_attribute(sk, "mana_cost", 100.0))}));
        // Support skills get no power line.
        if (!flag_attribute(sk, "support_skill")) {
            const double power = base_damage(key) * number_attribute(sk, "damage_scale", 1.0);
            int all_damage = 0;
            for (const auto& [trait, levels] : learned_boosts(key, "init_boosts"))
                if (trait == "all_damage") all_damage += levels;
            // The team-wide scale times the learned all_damage bonus.
            const double scale = s.all_boosts.damage_scale(Side::PLAYER) *
                                 (1.0 + s.skill_boosts.value("all_damage", all_damage));
            std::string line = fill("SKILL_POWER_DETAIL", {plain(power * scale)});
            // The breakdown appears only when something is added: a power of 10 and a scale of 1.5
            // read as 15, followed by 10 + 50%.
            if (scale > 1.0) line += engine::format_text(" (%s + %s%%)", {plain(power), plain((scale - 1.0) * 100.0)});
            lines.push_back(std::move(line));
        }
        // A higher attack speed shortens the cast: 1 second at a scale of 2 shows 0.5.
        lines.push_back(fill("CAST_TIME_DETAIL",
                             {plain(number_attribute(sk, "cast_time", 1.0) / s.all_boosts.attack_speed_scale(Side::PLAYER))}));
    }
    if (!r->element_boost.empty()) {
        lines.emplace_back();
        lines.push_back(engine::tr("ELEMENT_BOOST_DETAIL"));
        for (const auto& [e, bonus] : r->element_boost) {
            const std::string name =
                Util::add_color(AllBoosts::element_name(e), std::nullopt, Colors::ELEMENT_COLORS[Elements::index(e)]);
            lines.push_back(name + " " + engine::format_text(Util::bold_number("+%s%%"), {num(bonus * 100.0)}));
        }
    }
    if (hub.debug_build) {
        lines.emplace_back();
        lines.emplace_back("Extra Boosts:");
        for (const std::string& trait : additional_boosts(key)) lines.push_back(s.skill_boosts.boost_name(trait));
    }
    lines.emplace_back();
    lines.push_back(Util::black_bold(engine::tr(r->job.empty() ? std::string_view(r->show_name) : std::string_view(r->job))));
    lines.push_back(engine::tr(r->description));

    std::string out;
    // The break goes before each line but the first, so the text does not end in an extra one.
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

}  // namespace game
