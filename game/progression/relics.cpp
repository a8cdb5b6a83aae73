/*
 * Holds the relic, material and recipe tables together with the player's state: relic levels,
 * material counts and the lists of charged, pinned and banned relics. Kills bring materials
 * through drop_material, craft turns them into relic levels, and apply hands the boosts of charged
 * relics to all_boosts. The tables have to be in place before a save is read, because init checks
 * materials against them and adds a zero entry for each missing row. An ascension builds a reduced
 * save section, stores it and reads it back through the same init.
 */
#include "game/progression/relics.hpp"

#include <algorithm>
#include <cmath>

#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/io/files.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/util/random.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/core/achievements.hpp"
#include "game/core/colors.hpp"
#include "game/core/constants.hpp"
#include "game/core/currencies.hpp"
#include "game/core/data_table.hpp"
#include "game/core/files.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/saves.hpp"
#include "game/core/test.hpp"
#include "game/core/util.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/magic_dictionary.hpp"
#include "game/services.hpp"

namespace game {
namespace {

// A null cell and a blank text both count as absent, so a column left blank takes its fallback
// without being reported.
bool cell_empty(const Json& v) { return v.is_null() || (v.is_string() && v.get<std::string>().empty()); }

// A reader for one table row that adds its complaints to a shared list. It holds references, so it
// must not outlive the row, the key or the list.
struct Cells {
    const Json& row;
    std::string_view table;
    const std::string& key;
    std::vector<std::string>& problems;

    const Json* find(std::string_view column) const {
        auto it = row.find(std::string(column));
        return it == row.end() || cell_empty(*it) ? nullptr : &*it;
    }
    void problem(std::string_view column, std::string_view what) const {
        problems.push_back(std::string(table) + ": row \"" + key + "\" column \"" + std::string(column) + "\" " +
                           std::string(what));
    }
    // An absent cell gives the fallback silently; text or a number that is not finite is reported
    // and gives the fallback too, so one bad cell does not cost the row.
    double number(std::string_view column, double fallback = 0.0) const {
        const Json* v = find(column);
        if (!v) return fallback;
        if (v->is_number() && std::isfinite(v->get<double>())) return v->get<double>();
        problem(column, "is not a number");
        return fallback;
    }
    int whole(std::string_view column, int fallback = 0) const {
        // Clamped while still a double, because casting a value outside the int range is
        // undefined. The cast drops the fraction, so 2.9 reads 2.
        return static_cast<int>(std::clamp(number(column, fallback), -1e9, 1e9));
    }
    bool flag(std::string_view column) const {
        const Json* v = find(column);
        if (!v) return false;
        if (v->is_boolean()) return v->get<bool>();
        problem(column, "is not TRUE or FALSE");
        return false;
    }
    std::string text(std::string_view column) const {
        const Json* v = find(column);
        if (!v) return {};
        // A cell that is not a string, such as a tier written as a plain number, is turned into
        // text instead of being reported.
        return v->is_string() ? v->get<std::string>() : value_text(*v);
    }
};

// A saved whole number: not negative; anything that is not a number reads 0.
int saved_count(const Json& v) {
    if (!v.is_number()) return 0;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d <= 0.0) return 0;
    // 2.7 reads 2 and 5e9 reads 2000000000, which still fits an int.
    return static_cast<int>(std::min(d, 2e9));
}

// Keeps the saved order and the first of any duplicates: ["a", 3, "b", "a"] gives a, b. The order
// matters for pinned relics, where the front entry is the first to be pushed out.
std::vector<std::string> saved_keys(const Json& section, std::string_view field) {
    std::vector<std::string> out;
    auto it = section.find(std::string(field));
    if (it == section.end() || !it->is_array()) return out;
    for (const Json& k : *it)
        if (k.is_string() && std::find(out.begin(), out.end(), k.get<std::string>()) == out.end())
            out.push_back(k.get<std::string>());
    return out;
}

bool contains(const std::vector<std::string>& list, std::string_view key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

// The first "%s" (or "%d") of a translated text filled with the argument.
std::string fill(std::string_view text, std::string_view arg) {
    // A translation without a placeholder is returned as it stands, and the argument is left out.
    if (text.find('%') == std::string_view::npos) return std::string(text);
    std::string unused;
    return engine::format_text(text, {arg}, unused);
}

std::string replace_all(std::string text, std::string_view what, std::string_view with) {
    // The search goes on behind the inserted text, so a replacement that itself contains the
    // searched word is not replaced again. The searched word must not be empty.
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string bold(std::string_view text) { return "[b]" + std::string(text) + "[/b]"; }

// The monster table keeps the engine's plain JSON type.
using MonsterRow = decltype(MonsterManager::monster_configs);

// A monster row's material list: split into words by the table loader, or still one text.
std::vector<std::string> materials_of(const MonsterRow& monster) {
    std::vector<std::string> out;
    auto it = monster.find("materials");
    if (it == monster.end()) return out;
    if (it->is_array()) {
        for (const auto& m : *it)
            if (m.is_string() && !m.template get<std::string>().empty()) out.push_back(m.template get<std::string>());
    } else if (it->is_string()) {
        std::string word;
        // The added space closes the last word, which would otherwise be lost. Empty words are
        // skipped, so a double space between two names does no harm.
        for (char c : it->get<std::string>() + " ") {
            if (c == ' ') {
                if (!word.empty()) out.push_back(std::move(word));
                // A moved-from string has an unspecified value, so it is cleared before the next
                // word is collected.
                word.clear();
            } else {
                word += c;
            }
        }
    }
    return out;
}

// The pointer leads into the monster manager's own table and is good only while that table is
// unchanged. It is null when the table is not loaded, the key is unknown or the row is no object.
const MonsterRow* monster_row(std::string_view key) {
    const MonsterRow& configs = svc().monster_manager.monster_configs;
    if (!configs.is_object()) return nullptr;
    auto it = configs.find(std::string(key));
    return it == configs.end() || !it->is_object() ? nullptr : &*it;
}

bool row_flag(const MonsterRow& row, std::string_view column) {
    auto it = row.find(std::string(column));
    return it != row.end() && it->is_boolean() && it->get<bool>();
}

double row_number(const MonsterRow& row, std::string_view column) {
    auto it = row.find(std::string(column));
    return it != row.end() && it->is_number() ? it->get<double>() : 0.0;
}

// The monster's display name: its row's own translated name, else its key.
std::string monster_name(std::string_view key) {
    if (const MonsterRow* row = monster_row(key))
        if (auto it = row->find("show_name"); it != row->end() && it->is_string() && !it->get<std::string>().empty())
            return engine::tr(it->get<std::string>());
    return std::string(key);
}

}  // namespace

Relics::Relics() {
    // Both lists start with the full set of goals, and check_achievements removes a goal once it
    // is granted. A new Relics object therefore grants goals again that were already reached
    // earlier.
    for (const auto& [k, n] : CRAFT_ACHIEVEMENTS) achievements_craft_.push_back(k);
    for (const auto& [k, n] : CHARGE_ACHIEVEMENTS) achievements_charge_.push_back(k);
    // Loading the tables also reads the monster table through the services, and the next line
    // needs the ascensions, so both services must exist before this object is made.
    load_shipped();
    ascension_link_ = svc().ascensions.start_ascension.connect([this] { on_start_ascension(); });
}

Relics::~Relics() = default;

void Relics::load_shipped() {
    // Problems in the tables are logged and do not stop the load; the affected cells have their
    // fallbacks by then.
    for (const std::string& p :
         set_tables(Files::load_csv(RELICS_TABLE), Files::load_csv(MATERIALS_TABLE), Files::load_csv(RECIPES_TABLE)))
        log::error(p);
}

// Replaces the tables but keeps the player's levels and counts. Materials are read before recipes
// because recipe columns are checked against the material index. Row pointers handed out earlier
// are no longer valid after this call.
std::vector<std::string> Relics::set_tables(const Json& relic_rows, const Json& material_rows, const Json& recipe_rows) {
    std::vector<std::string> problems;
    all_relics_.clear();
    all_materials_.clear();
    relic_index_.clear();
    material_index_.clear();
    all_recipes_.clear();
    icons_.clear();
    if (relic_rows.is_object())
        for (const auto& [key, row] : relic_rows.items()) {
            if (!row.is_object()) continue;
            const Cells c{row, RELICS_TABLE, key, problems};
            RelicRow r;
            r.key = key;
            r.tier = c.text("tier");
            r.index = c.number("index");
            r.icon = c.text("icon");
            r.show_name = c.text("show_name");
            r.description = c.text("description");
            r.scale = c.number("scale", 1.0);
            // At least 1, since a maximum of 0 would make maxed true at level 0 and the relic
            // could not be crafted.
            r.max = std::max(1, c.whole("max", 1));
            r.keep = c.flag("keep");
            r.difficulty = c.whole("difficulty");
            r.wave = c.whole("wave");
            r.timeline = c.whole("timeline");
            for (const auto& [column, cell] : row.items()) {
                // Boost columns are recognised by their name alone, so a boost known to Boosts
                // needs no change here to be used in the table. Columns with other names are
                // passed over.
                const auto boost = Boosts::find(column);
                if (!boost) continue;
                if (cell_empty(cell)) continue;
                if (!cell.is_number()) {
                    c.problem(column, "is not a number");
                    continue;
                }
                r.boosts.emplace_back(*boost, cell.get<double>());
            }
            // The size before the push is the position the new row will get. Positions are stored
            // rather than pointers because the vector moves its rows as it grows, and the key has
            // to be read before the row is moved away.
            relic_index_.emplace(r.key, all_relics_.size());
            all_relics_.push_back(std::move(r));
        }
    if (material_rows.is_object())
        for (const auto& [key, row] : material_rows.items()) {
            if (!row.is_object()) continue;
            const Cells c{row, MATERIALS_TABLE, key, problems};
            MaterialRow m;
            m.key = key;
            m.tier = c.text("tier");
            m.index = c.number("index");
            m.icon = c.text("icon");
            m.show_name = c.text("show_name");
            m.meta = c.text("meta");
            m.description = c.text("description");
            m.keep = c.flag("keep");
            // A negative weight reads 0, which draw_weight treats as a special case.
            m.weight = std::max(0.0, c.number("weight"));
            m.timeline = c.whole("timeline");
            material_index_.emplace(m.key, all_materials_.size());
            all_materials_.push_back(std::move(m));
        }
    if (recipe_rows.is_object())
        for (const auto& [key, row] : recipe_rows.items()) {
            if (!row.is_object()) continue;
            // The recipe is reported but still stored; can_craft asks for the relic's row as well,
            // so it cannot be crafted.
            if (!relic_row(key)) problems.push_back(std::string(RECIPES_TABLE) + ": \"" + key + "\" is no relic");
            const Cells c{row, RECIPES_TABLE, key, problems};
            Recipe recipe;
            for (const auto& [column, cell] : row.items()) {
                if (column == "key" || column == "enabled") continue;
                if (!material_row(column)) {
                    problems.push_back(std::string(RECIPES_TABLE) + ": column \"" + column + "\" is no material");
                    continue;
                }
                const double base = c.number(column);
                // Blank, zero and negative amounts are left out, so a recipe lists just the
                // materials it uses.
                if (base > 0.0) recipe.emplace_back(column, base);
            }
            all_recipes_.emplace(key, std::move(recipe));
        }
    // The material rows are new and have empty source lists, so these are filled again from the
    // monster table.
    rebuild_from();
    // The state keeps one entry per row.
    for (const RelicRow& r : all_relics_) relics.try_emplace(r.key, 0);
    // Counts of materials that no longer have a row are dropped. Erasing makes the current
    // iterator invalid, so the loop goes on from the one erase returns.
    for (auto it = materials.begin(); it != materials.end();)
        it = material_row(it->first) ? std::next(it) : materials.erase(it);
    for (const MaterialRow& m : all_materials_) materials.try_emplace(m.key, 0);
    return problems;
}

// Turns the monsters' material lists round, so that each material knows which monsters drop it.
// Names that are no material are ignored, and without a loaded monster table the lists stay empty.
void Relics::rebuild_from() {
    for (MaterialRow& m : all_materials_) m.from.clear();
    const MonsterRow& configs = svc().monster_manager.monster_configs;
    if (!configs.is_object()) return;
    for (const auto& [monster, row] : configs.items()) {
        if (!row.is_object()) continue;
        for (const std::string& m : materials_of(row)) {
            auto it = material_index_.find(m);
            if (it != material_index_.end()) all_materials_[it->second].from.push_back(monster);
        }
    }
}

// Returns null for an unknown key, which callers use to tell relics from materials. The pointer
// leads into all_relics_ and lasts until the tables are set again.
const Relics::RelicRow* Relics::relic_row(std::string_view key) const {
    auto it = relic_index_.find(std::string(key));
    return it == relic_index_.end() ? nullptr : &all_relics_[it->second];
}

const Relics::MaterialRow* Relics::material_row(std::string_view key) const {
    auto it = material_index_.find(std::string(key));
    return it == material_index_.end() ? nullptr : &all_materials_[it->second];
}

const Relics::Recipe* Relics::recipe(std::string_view key) const {
    auto it = all_recipes_.find(key);
    return it == all_recipes_.end() ? nullptr : &it->second;
}

int Relics::timeline() const { return svc().ascensions.ascension; }

// ---- Drops --------------------------------------------------------------------------------

void Relics::drop_material(std::string_view key, int type, bool elite, bool random_material) {
    Services& s = svc();
    // This gate comes before both kinds of drop, so without it not even the random materials are
    // dealt.
    if (!s.global_tree.relic()) return;
    if (random_material) {
        // With more_material at 2 a kill deals 3 random materials, and an elite one 6. These come
        // on top of the monster's own list below.
        int n = s.global_tree.more_material() + 1;
        if (elite) n *= 2;
        add_random(n);
    }
    const MonsterRow* row = monster_row(key);
    if (!row) return;
    const std::vector<std::string> list = materials_of(*row);
    if (list.empty()) return;
    // The row's boss flag picks which kill steps count towards the chance, while the type argument
    // decides below whether the boss multiplier applies.
    double c = drop_chance(key, row_flag(*row, "boss"));
    if (elite) c += BASE_CHANCE;
    if (type == static_cast<int>(C::TYPE::BOSS)) {
        // The order matters: the elite bonus is already in and gets multiplied, the additions
        // after this are not. A chance of 0.2 with boss_drop 2 becomes 0.4, and 1.4 for an elite
        // on an elite boss wave.
        c *= s.difficulty.boss_drop;
        if (elite && s.difficulty.elite_boss_wave()) c += 1.0;
    }
    if (s.test.higher_drop) c += 0.5;
    // With separate rolls a monster with three materials can drop all three from one kill;
    // otherwise one material is picked first and only that one is rolled.
    if (s.global_tree.material_calculate_separately()) {
        for (const std::string& m : list) roll(m, c);
    } else if (auto m = Util::take_one(list)) {
        roll(*m, c);
    }
}

void Relics::roll(std::string_view material, double chance) {
    const GlobalTree& research = svc().global_tree;
    int steps = 0;
    // Here a chance above 1 pays out more than once. 2.3 gives two sure steps and a 0.3 chance of
    // a third; with more_material at 1, three steps make (1 + 1) * 3 = 6 pieces. Without this
    // research 2.3 still gives a single step.
    if (research.more_material_100()) {
        const double sure = std::floor(std::max(0.0, chance));
        steps = static_cast<int>(std::min(sure, 1e6));
        chance -= sure;
    }
    if (engine::global_random().randf() <= chance) ++steps;
    if (steps <= 0) return;
    const int n = (research.more_material() + 1) * steps;
    add_material(material, n);
    // Counts what was rolled from monsters' lists; random materials go through add_random and are
    // not added to this total.
    material_count += n;
}

double Relics::drop_chance(std::string_view key, bool boss) const {
    const Services& s = svc();
    return BASE_CHANCE + additional_chance(key, boss) + s.all_boosts.additional_material_chance() +
           s.global_tree.more_material_chance();
}

// Turns the kills recorded in the dictionary into a bonus for each step reached. If the steps were
// 10, 100 and 1000, 150 kills would reach two of them and give twice KILL_BONUS_CHANCE.
double Relics::additional_chance(std::string_view key, bool boss) const {
    const int k = svc().magic_dictionary.get_count(MagicDictionary::ENEMIES, key);
    const auto& steps = boss ? BOSS_KILL : MONSTER_KILL;
    const auto reached = std::count_if(steps.begin(), steps.end(), [k](int step) { return step <= k; });
    return static_cast<double>(reached) * KILL_BONUS_CHANCE;
}

// Finds the next step above the count, which relies on the steps being in rising order. A count
// equal to a step already moves on to the next one; past the last step the last one is returned,
// so the result may be lower than the count.
int Relics::current_upper(int count, bool boss) {
    const auto& steps = boss ? BOSS_KILL : MONSTER_KILL;
    for (int step : steps)
        if (step > count) return step;
    return steps.back();
}

void Relics::add_material(std::string_view key, int count) {
    // Only keys already in the map are accepted, which is why the loading and reset code adds an
    // entry of 0 for each material row.
    auto it = materials.find(key);
    if (it == materials.end()) {
        log::warning("relics: \"" + std::string(key) + "\" is no material");
        return;
    }
    svc().magic_dictionary.unlock(MagicDictionary::RELICS, key);
    // The sum is made as a double so that it cannot overflow an int, then held between 0 and 2e9.
    // The signal below carries the requested count, not the real change: 3 plus -5 stores 0 and
    // emits -5.
    it->second = static_cast<int>(std::clamp(static_cast<double>(it->second) + count, 0.0, 2e9));
    add_material_signal.emit(std::string(key), count);
}

// Materials of weight 0 are out of the random draw on timeline 0 and join it with weight 1 on
// later timelines.
double Relics::draw_weight(const MaterialRow& m) const {
    if (m.weight == 0.0 && timeline() > 0) return 1.0;
    return m.weight;
}

void Relics::add_random(int count) {
    Util::WeightedTable table = Util::WeightedTable::object();
    for (const MaterialRow& m : all_materials_) {
        const double w = draw_weight(m);
        // A weight of 0 keeps the material out of the draw altogether.
        if (w > 0.0) table[m.key] = {{"weight", w}};
    }
    // An empty table or a count of 0 leaves before the draw, so refresh_materials is not emitted
    // when nothing was dealt.
    if (table.empty() || count <= 0) return;
    const auto dealt = Util::batch_random(count, table);
    // The draw is summed up per material, so add_material emits once for each material dealt, and
    // the refresh follows once when the counts are complete.
    for (const auto& [key, amount] : dealt.items()) add_material(key, amount.get<int>());
    refresh_materials.emit();
}

// ---- Crafting -----------------------------------------------------------------------------

int Relics::level(std::string_view key) const {
    auto it = relics.find(key);
    return it == relics.end() ? 0 : it->second;
}

// Works out the price of the next level, or of the first one when origin is set. It is empty for a
// key without a row or a recipe, so an empty result does not by itself mean that the relic is
// free.
Relics::Recipe Relics::craft_materials(std::string_view key, bool origin) const {
    Recipe need;
    const Recipe* base = recipe(key);
    const RelicRow* r = relic_row(key);
    if (!base || !r) return need;
    // The price grows by a power of the relic's scale: an amount of 4 with scale 1.5 costs 4 at
    // level 0 and 9 at level 2.
    const double f = origin ? 1.0 : std::pow(r->scale, level(key));
    for (const auto& [material, amount] : *base) {
        const double v = amount * f;
        // Amounts below 1 are left out and the rest lose their fraction. 0.8 with scale 1.5 is not
        // asked for at level 0, and becomes 1.2, so 1 piece, at level 1.
        if (v >= 1.0) need.emplace_back(material, std::trunc(std::min(v, 2e9)));
    }
    return need;
}

// Until relics can be upgraded one level is the cap, whatever the table's maximum says. With
// upgrades on, an unknown key counts as maxed, so it is never offered for crafting.
bool Relics::maxed(std::string_view key) const {
    if (svc().ascensions.relics_can_upgrade()) {
        const RelicRow* r = relic_row(key);
        return !r || level(key) >= r->max;
    }
    return level(key) > 0;
}

bool Relics::can_craft(std::string_view key) const {
    // The recipe is asked for here because a relic without one has an empty price list, and the
    // loop below would then let it through.
    if (!relic_row(key) || !recipe(key) || maxed(key)) return false;
    for (const auto& [material, need] : craft_materials(key)) {
        auto it = materials.find(material);
        if (it == materials.end() || it->second < need) return false;
    }
    return true;
}

bool Relics::craft(std::string_view key) {
    // Refused unless every need is covered, so a stale button or a second caller can never drive a
    // count below 0.
    if (!can_craft(key)) return false;
    svc().magic_dictionary.unlock(MagicDictionary::RELICS, key);
    // The price has to be taken before the level goes up, since craft_materials reads the level.
    // The other way round the next level's price would be charged, which can_craft has not
    // checked.
    for (const auto& [material, need] : craft_materials(key)) materials[material] -= static_cast<int>(need);
    ++relics[std::string(key)];
    check_achievements();
    return true;
}

// ---- Charging -----------------------------------------------------------------------------

int Relics::max_pinned() const { return 1 + ruby_count_update + svc().global_tree.recharge_slot(); }

// Pinning again moves a relic to the newest place, and the oldest goes when the slots run out.
// With two slots, pinning c onto [a, b] leaves [b, c]; pinning b after that gives [c, b].
void Relics::pin_relic(std::string_view key) {
    std::erase(pinned_relics, std::string(key));
    pinned_relics.emplace_back(key);
    while (static_cast<int>(pinned_relics.size()) > max_pinned()) pinned_relics.erase(pinned_relics.begin());
}

bool Relics::ruby_count_update_maxed() const {
    return ruby_count_update >= CHARGE_ADD_MAX + svc().ascensions.slot_max();
}

bool Relics::buy_slot() {
    // The cap is checked here as well as by the hidden button: nothing is paid past it.
    if (ruby_count_update_maxed()) return false;
    // The price is passed as a negative amount. The slot is added only once the payment has gone
    // through, so a refused one changes nothing and sends no signal.
    if (!svc().currencies.cost("ruby", -static_cast<double>(cost_ruby()))) return false;
    ++ruby_count_update;
    relic_charge_max_changed.emit();
    return true;
}

std::vector<std::string> Relics::charged_relics() const {
    std::vector<std::string> out = current_relics;
    out.insert(out.end(), pinned_relics.begin(), pinned_relics.end());
    return out;
}

bool Relics::charged(std::string_view key) const { return contains(current_relics, key) || contains(pinned_relics, key); }

bool Relics::banned(std::string_view key) const { return contains(banned_relics, key); }

// ---- The run ------------------------------------------------------------------------------

std::vector<std::string> Relics::available_relics() const {
    std::vector<std::string> out;
    // Relics come out in table order, which gives the seeded draw in create_choices a fixed list
    // to work on.
    for (const RelicRow& r : all_relics_)
        if (level(r.key) > 0 && !charged(r.key) && !banned(r.key)) out.push_back(r.key);
    return out;
}

std::vector<Json> Relics::create_choices() {
    std::vector<std::string> keys = available_relics();
    std::vector<Json> cards;
    if (keys.empty()) return cards;
    // The draw takes its seed from the wave, so asking again with the same seed and the same
    // available relics offers the same cards instead of a new pick.
    Util::take(keys, 3, static_cast<std::int64_t>(svc().difficulty.wave_seed));
    for (const std::string& key : keys)
        cards.push_back(Json{{"key", key}, {"info", relic_info(key, false)}, {"image", icon_texture(key)}});
    return cards;
}

void Relics::add_relic(std::string_view key) {
    // A relic already in the run is ignored, otherwise its boosts would be added a second time.
    if (contains(current_relics, key)) return;
    current_relics.emplace_back(key);
    apply(key);
    check_achievements();
}

// Hands the boosts of the pinned and the current relics to all_boosts in one go. It only adds, so
// it suits a boost table that does not hold them yet.
void Relics::apply_relics() {
    Services& s = svc();
    if (s.test.test() && s.test.start_with_all_relics)
        for (const auto& [key, lv] : relics)
            if (!contains(current_relics, key)) current_relics.push_back(key);
    for (const std::string& key : pinned_relics) apply(key);
    for (const std::string& key : current_relics) apply(key);
}

void Relics::apply(std::string_view key) {
    auto lv = relics.find(key);
    const RelicRow* r = relic_row(key);
    // Keys without a level entry or a row are passed over, so a saved relic that has left the
    // table gives no boost.
    if (lv == relics.end() || !r) return;
    for (const auto& [boost, value] : r->boosts)
        if (value > 0.0) svc().all_boosts.add_relic(boost, value, lv->second);
}

// ---- Seeing items -------------------------------------------------------------------------

bool Relics::unlocked(TYPE t, std::string_view key) const {
    const Services& s = svc();
    if (s.test.test()) return true;
    const int available = s.difficulty.max_available_difficulty();
    if (t == TYPE::MATERIAL) {
        auto count = materials.find(key);
        // Holding a material shows it at once, whatever its timeline or source.
        if (count != materials.end() && count->second > 0) return true;
        const MaterialRow* m = material_row(key);
        if (!m || timeline() < m->timeline) return false;
        // One monster within the reachable difficulty is enough. A material that no monster drops
        // is therefore unlocked just by holding it.
        for (const std::string& monster : m->from)
            if (const MonsterRow* row = monster_row(monster); row && row_number(*row, "difficulty") <= available)
                return true;
        return false;
    }
    if (level(key) > 0) return true;
    const RelicRow* r = relic_row(key);
    // A relic never crafted has to meet the difficulty, wave and timeline of its row together; an
    // owned one has already returned above.
    return r && available >= r->difficulty && s.difficulty.max_reached_wave >= r->wave && timeline() >= r->timeline;
}

bool Relics::hide_in_dict(std::string_view key) const {
    if (const RelicRow* r = relic_row(key)) return timeline() < r->timeline;
    if (const MaterialRow* m = material_row(key)) return timeline() < m->timeline;
    // A key that is neither relic nor material is not hidden.
    return false;
}

// ---- Texts and images ---------------------------------------------------------------------

std::string Relics::icon(std::string_view key) const {
    if (const RelicRow* r = relic_row(key); r && !r->icon.empty()) return std::string(ICON_PATH) + r->icon + ".png";
    if (const MaterialRow* m = material_row(key); m && !m->icon.empty())
        return std::string(MATERIAL_ICON_PATH) + m->icon + ".png";
    // The bag picture stands in for an unknown key and for a row without an icon.
    return std::string(ICON_PATH) + std::string(BAG) + ".png";
}

std::string Relics::icon_texture(std::string_view key) {
    const std::string path = icon(key);
    auto it = icons_.find(path);
    // The disk is asked once per path and the answer kept, with the bag picture in place of a
    // missing file. set_tables clears these answers, so until then a file added later is not
    // noticed.
    if (it == icons_.end()) {
        const bool exists = engine::file_exists(engine::resource_path(path));
        it = icons_.emplace(path, exists ? path : std::string(ICON_PATH) + std::string(BAG) + ".png").first;
    }
    return it->second;
}

double Relics::index(std::string_view key) const {
    if (const RelicRow* r = relic_row(key)) return r->index;
    if (const MaterialRow* m = material_row(key)) return m->index;
    // Unknown keys get -1, which puts them ahead of rows with an index of 0 or more when a list is
    // sorted by it.
    return -1.0;
}

std::string Relics::tier(std::string_view key) const {
    if (const RelicRow* r = relic_row(key)) return r->tier;
    if (const MaterialRow* m = material_row(key)) return m->tier;
    return {};
}

std::string Relics::material_name(std::string_view key) const {
    const MaterialRow* m = material_row(key);
    if (!m) return std::string(key);
    // Several materials can share one name text: the "{name}" in it is replaced by the translated
    // meta, and a text without it stays unchanged.
    return replace_all(engine::tr(m->show_name), "{name}", engine::tr(m->meta));
}

std::string Relics::show_name(std::string_view key) const {
    // A relic gives the text key from its table, which relic_info passes through tr, while a
    // material gives its finished, translated name.
    if (const RelicRow* r = relic_row(key)) return r->show_name;
    if (material_row(key)) return material_name(key);
    return std::string(key);
}

std::string Relics::relic_info(std::string_view key, bool show_desp, bool show_charge_state, bool show_min) const {
    const RelicRow* r = relic_row(key);
    if (!r) return {};
    const Services& s = svc();
    std::vector<std::string> lines;
    lines.push_back(bold(Util::add_color(engine::tr(r->show_name), std::nullopt, Colors::tier_color(r->tier))));
    // A relic not owned yet is described at level 1, so a card shows what the first level brings
    // rather than boosts of nothing. show_min asks for that same view of an owned relic.
    const int shown = show_min ? 1 : std::max(1, level(key));
    if (s.ascensions.relics_can_upgrade())
        lines.push_back("Lv." + std::to_string(shown) + "/" + std::to_string(r->max));
    if (show_desp) {
        if (r->keep) lines.push_back(Util::black_bold(engine::tr("WONT_RESET")));
        lines.push_back(engine::tr(r->description));
        // An empty entry becomes a blank line when the lines are joined below.
        lines.emplace_back();
    }
    for (const auto& [boost, value] : r->boosts)
        if (value != 0.0) lines.push_back(s.all_boosts.boost_description(boost, value, shown, true));
    if (show_charge_state) {
        std::string status;
        // Being charged is tested before being banned, so a ban shows only on a relic that is not
        // in use. A relic in both charged lists is shown as being in the workshop.
        if (charged(key)) {
            const std::string where = engine::tr(contains(pinned_relics, key) ? "WORKSHOP" : "BATTLE");
            status = Util::add_color(fill(engine::tr("CHARGED"), where), std::nullopt, Colors::RELIC_CHARGED);
        } else {
            status = Util::add_color(engine::tr(banned(key) ? "BAN" : "NOT_CHARGED"), std::nullopt,
                                     Colors::RELIC_NOT_CHARGED);
        }
        lines.emplace_back();
        lines.push_back(fill(engine::tr("RELIC_STATUS"), Util::black_bold(status)));
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

std::string Relics::material_info(std::string_view key, bool full, std::string_view meta_prefix,
                                  bool show_count) const {
    const MaterialRow* m = material_row(key);
    if (!m) return {};
    std::vector<std::string> lines;
    std::string head = bold(Util::add_color(material_name(key), std::nullopt, Colors::tier_color(m->tier)));
    auto count = materials.find(key);
    // A count of 0 is left out rather than shown as (0).
    if (show_count && count != materials.end() && count->second > 0)
        head += Util::black_bold("(" + std::to_string(count->second) + ")");
    lines.push_back(std::move(head));
    if (m->keep) lines.push_back(Util::black_bold(engine::tr("WONT_RESET")));
    lines.push_back(replace_all(engine::tr(m->description), "{name}", engine::tr(m->meta)));
    if (full) {
        lines.emplace_back();
        lines.push_back(engine::tr("LOOT_FROM"));
        for (const std::string& monster : m->from) {
            std::string name = Util::black_bold(monster_name(monster));
            // Given a prefix, the name is wrapped together with the monster's key, so the text
            // carries the key as well as the display name.
            if (!meta_prefix.empty()) name = Util::meta(name, monster, meta_prefix);
            lines.push_back(std::move(name));
        }
    }
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
    return out;
}

std::string Relics::craft_materials_info(std::string_view key, std::string_view meta_prefix, bool origin) const {
    Recipe need = craft_materials(key, origin);
    // The recipe's own order comes from the table's columns, so the list is put in the order of
    // the materials' index. The sort is stable, so materials with an equal index keep their recipe
    // order.
    std::stable_sort(need.begin(), need.end(), [this](const auto& a, const auto& b) { return index(a.first) < index(b.first); });
    std::string out;
    for (const auto& [material, amount] : need) {
        const MaterialRow* m = material_row(material);
        std::string name = Util::add_color(material_name(material), std::nullopt,
                                           Colors::tier_color(m ? std::string_view(m->tier) : std::string_view()));
        if (!meta_prefix.empty()) name = Util::meta(name, material, meta_prefix);
        if (!out.empty()) out += "\n";
        out += bold(name) + " ×" + svc().global.number(amount);
    }
    return out;
}

void Relics::check_achievements() {
    Achievements& a = svc().achievements;
    // Counts relics owned, not their levels: levels 0, 2 and 1 make 2.
    const int crafted_n =
        static_cast<int>(std::count_if(relics.begin(), relics.end(), [](const auto& r) { return r.second > 0; }));
    const int charged_n = static_cast<int>(pinned_relics.size() + current_relics.size());
    // Goes through the goals still pending, looks up the number needed for each and removes those
    // reached, so a later call does not grant them again. The pending keys were copied from the
    // same table, so the lookup finds its number.
    const auto grant = [&a](std::vector<std::string_view>& pending, const auto& table, int reached) {
        for (auto it = pending.begin(); it != pending.end();) {
            int need = 0;
            for (const auto& [k, n] : table)
                if (k == *it) need = n;
            if (need <= reached) {
                a.gain_achievement(*it);
                it = pending.erase(it);
            } else {
                ++it;
            }
        }
    };
    grant(achievements_craft_, CRAFT_ACHIEVEMENTS, crafted_n);
    grant(achievements_charge_, CHARGE_ACHIEVEMENTS, charged_n);
    // The statistics are recorded on each call, even when no goal was reached.
    a.record_stats("relic_craft", crafted_n);
    a.record_stats("relic_charge", charged_n);
}

// ---- Developer console --------------------------------------------------------------------

void Relics::max_all() {
    // 100000.0 makes the sum a double, so a count close to the int limit is capped at 2e9 instead
    // of overflowing.
    for (auto& [key, count] : materials) count = static_cast<int>(std::min(count + 100000.0, 2e9));
    for (const RelicRow& r : all_relics_) relics[r.key] = r.max;
}

void Relics::reset_all() {
    relics.clear();
    materials.clear();
    current_relics.clear();
    pinned_relics.clear();
    // The maps are filled again with zeros because add_material refuses a key that is not there.
    // Banned relics and bought slots are left as they were.
    for (const RelicRow& r : all_relics_) relics.emplace(r.key, 0);
    for (const MaterialRow& m : all_materials_) materials.emplace(m.key, 0);
}

void Relics::add_all_material(int count) {
    // Goes through add_material, so unlike max_all it also unlocks the dictionary entries and
    // emits a signal for each material.
    for (const MaterialRow& m : all_materials_) add_material(m.key, count);
}

// ---- Save section -------------------------------------------------------------------------

void Relics::init(const Json& raw) {
    // Anything but an object is read as an empty section, which gives a fresh start. The value()
    // calls below rely on this, since they throw on other JSON types.
    const Json section = raw.is_object() ? raw : Json::object();
    relics.clear();
    materials.clear();
    if (auto it = section.find("relics"); it != section.end() && it->is_object())
        for (const auto& [key, lv] : it->items()) relics[key] = saved_count(lv);
    if (auto it = section.find("materials"); it != section.end() && it->is_object())
        for (const auto& [key, n] : it->items())
            if (material_row(key)) materials[key] = saved_count(n);
    // These lists are only restored here; their boosts reach all_boosts when apply_relics is
    // called.
    current_relics = saved_keys(section, "current_relics");
    pinned_relics = saved_keys(section, "pinned_relics");
    banned_relics = saved_keys(section, "banned_relics");
    ruby_count_update = saved_count(section.value("ruby_count_update", Json(0)));
    material_count = saved_count(section.value("material_count", Json(0)));
    const Json intro = section.value("intro_read", Json(false));
    intro_read = intro.is_boolean() && intro.get<bool>();
    // try_emplace adds rows missing from the save at 0 and leaves the levels just read alone.
    for (const RelicRow& r : all_relics_) relics.try_emplace(r.key, 0);
    for (const MaterialRow& m : all_materials_) materials.try_emplace(m.key, 0);
    MagicDictionary& codex = svc().magic_dictionary;
    // Owned items are unlocked again from the save itself, so the dictionary agrees with the
    // counts even if its own record lacks them.
    for (const auto& [key, n] : materials)
        if (n > 0) codex.unlock(MagicDictionary::RELICS, key);
    for (const auto& [key, lv] : relics)
        if (lv > 0) codex.unlock(MagicDictionary::RELICS, key);
    check_achievements();
}

void Relics::on_save_all() {
    Json relic_levels = Json::object(), counts = Json::object();
    for (const auto& [key, lv] : relics) relic_levels[key] = lv;
    for (const auto& [key, n] : materials) counts[key] = n;
    // The field names have to match those init reads; a name changed on one side alone would load
    // as empty or 0 without an error.
    svc().saves.s(SAVE_KEY, Json{{"relics", std::move(relic_levels)},
                                 {"materials", std::move(counts)},
                                 {"current_relics", current_relics},
                                 {"pinned_relics", pinned_relics},
                                 {"banned_relics", banned_relics},
                                 {"ruby_count_update", ruby_count_update},
                                 {"material_count", material_count},
                                 {"intro_read", intro_read}});
}

void Relics::on_load_all() { init(svc().saves.l(SAVE_KEY)); }

void Relics::on_start_ascension() {
    const bool keep_relics = svc().ascensions.keep_relics();
    Json new_relics = Json::object(), new_materials = Json::object();
    for (const auto& [key, lv] : relics) {
        if (lv <= 0) continue;
        const RelicRow* r = relic_row(key);
        // A relic marked keep retains its level; the others return to level 1 if the ascensions
        // allow it and are lost if not. Level 4 thus becomes 4, 1 or nothing.
        if (r && r->keep) new_relics[key] = lv;
        else if (keep_relics) new_relics[key] = 1;
    }
    for (const auto& [key, n] : materials) {
        const MaterialRow* m = material_row(key);
        // Materials have no middle way: those marked keep retain their full count and the rest
        // start again from 0.
        if (m && m->keep && n > 0) new_materials[key] = n;
    }
    std::vector<std::string> pinned;
    // A relic stays pinned only if it came through above. This has to happen before new_relics is
    // moved into the section, as it would be empty afterwards.
    for (const std::string& key : pinned_relics)
        if (new_relics.contains(key)) pinned.push_back(key);
    // The current and banned relics are not written here, so init reads both lists as empty for
    // the new timeline. Bought slots and the material total carry over.
    const Json section{{"ruby_count_update", ruby_count_update}, {"material_count", material_count},
                       {"intro_read", intro_read},               {"relics", std::move(new_relics)},
                       {"materials", std::move(new_materials)},  {"pinned_relics", std::move(pinned)}};
    // The section is stored and then read back through init, so the state in memory and the saved
    // one come from the same data, and the zero entries are filled in as on a normal load.
    svc().saves.s(SAVE_KEY, section);
    init(section);
}

}  // namespace game
