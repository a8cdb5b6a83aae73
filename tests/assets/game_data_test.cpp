// The shipped progression tables read through the real services: every row parses, every key one
// table names exists in the other, every item can be reached, and the numbers stay in the ranges
// that keep a run playable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/i18n/translations.hpp"
#include "engine/io/files.hpp"
#include "engine/resources/resource_root.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/battle/monsters.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/boosts.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/tree_resource.hpp"
#include "game/core/currencies.hpp"
#include "game/core/files.hpp"
#include "game/core/saves.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/missions.hpp"
#include "game/progression/relics.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/skills/skill_factory.hpp"
#include "game/battle/castle.hpp"
#include "game/combat/elements.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/status.hpp"
#include "game/core/constants.hpp"
#include "game/core/meta.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/skills/effects.hpp"
#include "game/skills/trait_table.hpp"
#include "game/wishpool/wish_pool_incremental.hpp"

namespace {

using game::GlobalTree;
using game::svc;
using game::Json;
using game::Missions;
using game::Relics;
using game::TreeResource;

const std::set<std::string> kItemTiers = {"COMMON", "RARE", "EPIC", "LEGENDARY"};
// Holds the same four names as the set above, lowest tier first. The cost test walks this list
// because a std::set iterates alphabetically, which would put EPIC and LEGENDARY before RARE.
const std::vector<std::string> kTierOrder = {"COMMON", "RARE", "EPIC", "LEGENDARY"};

// Each accessor asks svc() again on every call, so a test keeps no service reference from one step
// to the next unless it binds one itself.
class GameDataTest : public game::fakes::ServicesTest {
protected:
    Relics& relics() { return svc().relics; }
    GlobalTree& tree() { return svc().global_tree; }
    Missions& missions() { return svc().missions; }
};

// ---- Relics, materials and recipes ----------------------------------------------------------

TEST_F(GameDataTest, RelicTablesReadCleanAndNameEachOther) {
    using game::Files::load_csv;
    // The three tables go in as relics, materials, recipes, and whatever set_tables hands back
    // must be empty. The row references below are taken after this call, so they describe the
    // tables just read.
    EXPECT_TRUE(relics().set_tables(load_csv(Relics::RELICS_TABLE), load_csv(Relics::MATERIALS_TABLE),
                                    load_csv(Relics::RECIPES_TABLE))
                    .empty());
    const auto& all_relics = relics().all_relics();
    const auto& all_materials = relics().all_materials();
    // Thirty different relics crafted is an achievement, so there must be at least that many.
    EXPECT_GE(all_relics.size(), 30u);
    ASSERT_GE(all_materials.size(), 10u);
    // Filled while walking the relics and read while walking the materials, so the relic loop has
    // to run first. Otherwise each material would count as one that no recipe needs.
    std::set<std::string> used_materials;
    std::set<double> indexes;
    for (const Relics::RelicRow& r : all_relics) {
        SCOPED_TRACE(r.key);
        EXPECT_TRUE(kItemTiers.contains(r.tier)) << r.tier;
        EXPECT_TRUE(indexes.insert(r.index).second) << "two relics share a grid place";
        EXPECT_FALSE(r.boosts.empty()) << "a relic that gives nothing";
        for (const auto& [key, v] : r.boosts) EXPECT_GT(v, 0.0) << game::Boosts::key_text(key);
        EXPECT_GE(r.max, 1);
        // The scale is the growth from one level to the next (the cost test raises it to max - 1).
        // At 1.0 a higher level would cost no more than the first, and above 2.0 the cost would
        // more than double with each level.
        EXPECT_GT(r.scale, 1.0);
        EXPECT_LE(r.scale, 2.0);
        EXPECT_TRUE(r.difficulty >= 0 && r.difficulty < game::Difficulty::DIFFICULTY_MAX) << r.difficulty;
        EXPECT_TRUE(r.timeline >= 0 && r.timeline <= 5) << r.timeline;
        EXPECT_TRUE(engine::file_exists(engine::resource_path(relics().icon(r.key)))) << relics().icon(r.key);
        // A missing recipe comes back as a null pointer. The assertion ends the test there because
        // the following lines read through the pointer; the same holds for the material row inside
        // the loop.
        const Relics::Recipe* recipe = relics().recipe(r.key);
        ASSERT_NE(recipe, nullptr) << "no recipe";
        EXPECT_FALSE(recipe->empty());
        for (const auto& [m, n] : *recipe) {
            used_materials.insert(m);
            const Relics::MaterialRow* row = relics().material_row(m);
            ASSERT_NE(row, nullptr) << m;
            // A material of a later timeline cannot be part of a relic seen before it.
            EXPECT_LE(row->timeline, r.timeline) << m;
        }
    }
    // Relics and materials are numbered separately, so a material may reuse a relic's index.
    // Without this clear, such a pair would be reported as sharing a place.
    indexes.clear();
    for (const Relics::MaterialRow& m : all_materials) {
        SCOPED_TRACE(m.key);
        EXPECT_TRUE(kItemTiers.contains(m.tier)) << m.tier;
        EXPECT_TRUE(indexes.insert(m.index).second) << "two materials share a grid place";
        EXPECT_TRUE(used_materials.contains(m.key)) << "no recipe needs it";
        EXPECT_TRUE(engine::file_exists(engine::resource_path(relics().icon(m.key)))) << relics().icon(m.key);
        // Reachable: random draws (tasks, the dice game) or a monster that drops it.
        EXPECT_TRUE(m.weight > 0.0 || !m.from.empty()) << "nothing ever gives it";
    }
    // The monster table names only real materials.
    const Json& monsters = svc().monster_manager.monster_configs;
    // Rows that are no object, have no "materials" entry or hold something other than a list there
    // are passed over: a monster need not drop anything. Within a list, string entries alone are
    // looked up.
    for (const auto& [kind, row] : monsters.items()) {
        if (!row.is_object() || !row.contains("materials")) continue;
        const Json& list = row["materials"];
        if (!list.is_array()) continue;
        for (const Json& m : list) {
            if (m.is_string()) {
                EXPECT_NE(relics().material_row(m.get<std::string>()), nullptr) << kind << " drops " << m;
            }
        }
    }
}

// Adds up the units in each recipe whatever the material, then averages per tier. The pair in the
// map holds the sum of those totals first and the number of relics second.
TEST_F(GameDataTest, RelicCostsRiseWithTierAndStayCraftable) {
    // Mean base recipe size per tier: a steady climb, each tier dearer than the one before.
    std::map<std::string, std::pair<double, int>> per_tier;
    for (const Relics::RelicRow& r : relics().all_relics()) {
        double total = 0.0;
        for (const auto& [m, n] : relics().craft_materials(r.key, true)) total += n;
        per_tier[r.tier].first += total;
        per_tier[r.tier].second += 1;
        // The dearest level (from timeline 2) still asks for a sane amount.
        const double top = total * std::pow(r.scale, r.max - 1);
        // The base total grows max - 1 times, since the first level costs the base itself: a total
        // of 10 with scale 1.5 and max 3 ends at 10 * 1.5 * 1.5 = 22.5.
        EXPECT_LT(top, 20000.0) << r.key;
    }
    // Starting from zero, the first tier needs just a mean above 0. Each later mean must be more
    // than one and a half times the one before: after 20, a mean of 31 passes and 30 does not.
    double previous = 0.0;
    for (const std::string& tier : kTierOrder) {
        // Without this check, operator[] would add an empty entry for an absent tier, and the mean
        // would be 0.0 / 0, which is not a number.
        ASSERT_TRUE(per_tier.contains(tier)) << tier;
        const double mean = per_tier[tier].first / per_tier[tier].second;
        EXPECT_GT(mean, previous * 1.5) << tier;
        previous = mean;
    }
    // A fresh player can see a first relic without any progress.
    const auto& rows = relics().all_relics();
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                            [](const auto& r) { return r.difficulty == 0 && r.wave == 0 && r.timeline == 0; }));
}

TEST_F(GameDataTest, ShippedRelicsCraftAndApply) {
    // Every relic crafted once and taken for the run: each one's boosts land on the player's side.
    svc().saves.s(GlobalTree::SAVE_KEY, Json{{"learned", {"relics"}}});
    // The line above only puts the research entry into the save; the test relies on this signal to
    // have it taken up. Both come before the crafting, which is meant to run with the "relics"
    // node learned.
    svc().saves.load_all_signal.emit();
    // Added once for the whole loop below. A recipe this stock cannot cover ends the test at
    // can_craft, with the relic's key in the message.
    relics().add_all_material(100000);
    // A copy by value, so it keeps the figures from before any relic was added while the live
    // boosts change.
    const game::AllBoosts::Values before = svc().all_boosts.boosts();
    for (const Relics::RelicRow& r : relics().all_relics()) {
        ASSERT_TRUE(relics().can_craft(r.key)) << r.key;
        ASSERT_TRUE(relics().craft(r.key)) << r.key;
        relics().add_relic(r.key);
    }
    // Runs once all relics are in, so it compares final totals with the starting ones. It shows
    // that each boosted value moved, not by how much or through which of the relics that share it.
    for (const Relics::RelicRow& r : relics().all_relics())
        for (const auto& [key, v] : r.boosts)
            EXPECT_NE(svc().all_boosts.boosts()[key], before[key]) << r.key << " " << game::Boosts::key_text(key);
    // With the shipped texts every item reads as words: no key shows through, no place is
    // left unfilled.
    ASSERT_GE(game::Files::load_translations(engine::translations()), 4);
    // The pattern looks for two or more capitals, an underscore and more capitals, the shape of an
    // untranslated key: "RELIC_NAME" is caught, while an abbreviation such as "HP" passes. A key
    // made of one word without an underscore is not recognised by it.
    auto readable = [](const std::string& text, const std::string& what) {
        EXPECT_EQ(text.find("%s"), std::string::npos) << what << ": " << text;
        EXPECT_EQ(text.find("{name}"), std::string::npos) << what << ": " << text;
        EXPECT_FALSE(std::regex_search(text, std::regex("[A-Z]{2,}_[A-Z_]+"))) << what << ": " << text;
    };
    for (const Relics::RelicRow& r : relics().all_relics()) {
        readable(relics().relic_info(r.key, true, true), r.key);
        readable(relics().craft_materials_info(r.key, "", true), r.key + " recipe");
    }
    for (const Relics::MaterialRow& m : relics().all_materials()) readable(relics().material_info(m.key, false), m.key);
    // The table filled above is the shared one behind engine::translations(), not a local object,
    // so it is emptied again for whatever runs later in this process.
    engine::translations().clear();
}

// ---- Tasks ----------------------------------------------------------------------------------

TEST_F(GameDataTest, TaskTableCoversEveryTierWithRisingRewards) {
    const std::vector<Missions::Row>& all = missions().all;
    ASSERT_GE(all.size(), 12u);
    // The lists hold pointers into the task table itself, so that table must not be changed or
    // reloaded while they are in use.
    std::map<std::string, std::vector<const Missions::Row*>> by_tier;
    double chances = 0.0;
    for (const Missions::Row& r : all) {
        SCOPED_TRACE(r.key);
        by_tier[r.tier].push_back(&r);
        EXPECT_GT(r.time, 0.0);
        EXPECT_LE(r.time, 24.0 * 3600.0) << "a task longer than a day outlives its board";
        for (double v : {r.gold, r.paper, r.hero_coin, r.ruby}) EXPECT_GE(v, 0.0);
        // No single payment is negative, as the line above checks, so a sum above zero means that
        // at least one of the four currencies is paid.
        EXPECT_GT(r.gold + r.paper + r.hero_coin + r.ruby, 0.0) << "pays nothing";
        chances += r.chance;
    }
    // Compared with a small tolerance because decimal fractions are not exact in binary: adding
    // 0.1 ten times gives slightly less than 1.
    EXPECT_NEAR(chances, 1.0, 1e-9);
    const std::vector<std::string> tiers = {"NORMAL", "RARE", "EPIC", "LEGENDARY"};
    // Together with the contains check in the loop below, a count of four means the table uses
    // exactly these names. A misspelt tier would show up here as a fifth group.
    EXPECT_EQ(by_tier.size(), tiers.size()) << "a tier name outside the four counts as normal";
    // Longer, rarer tasks pay more per task, and the slowest common task ends before the
    // quickest legendary one.
    double previous_gold = 0.0, previous_longest = 0.0;
    for (const std::string& tier : tiers) {
        ASSERT_TRUE(by_tier.contains(tier)) << tier;
        // The starting values lie outside the times allowed above (more than 0, at most a day), so
        // the first row of the tier replaces both.
        double gold = 0.0, shortest = 1e18, longest = 0.0;
        for (const Missions::Row* r : by_tier[tier]) {
            gold += r->gold;
            shortest = std::min(shortest, r->time);
            longest = std::max(longest, r->time);
        }
        gold /= static_cast<double>(by_tier[tier].size());
        EXPECT_GT(gold, previous_gold) << tier;
        // Neighbouring tiers may overlap by half: if the longest task of one tier takes 3600
        // seconds, the shortest of the next may take 1800 but not less. The gold mean above has no
        // such slack and must rise strictly.
        EXPECT_GE(shortest, previous_longest * 0.5) << tier;
        previous_gold = gold;
        previous_longest = longest;
    }
    // The first board is made of real rows.
    for (const Missions::Task& t : missions().create_missions(Missions::START_MISSION_COUNT))
        EXPECT_NE(missions().row(t.key), nullptr) << t.key;
}

// ---- Research -------------------------------------------------------------------------------

// Every node learned, infinite ones to their cap: the ceiling a player can reach.
void learn_everything(GlobalTree& tree) {
    Json learned = Json::array();
    Json infinite = Json::object();
    for (const GlobalTree::Node& n : tree.nodes()) {
        learned.push_back(n.name);
        // An infinite node is entered twice, by name in the learned list and with its count here.
        // Ordinary nodes appear in the list alone.
        if (n.infinite) infinite[n.name] = 100;
    }
    svc().saves.s(GlobalTree::SAVE_KEY, Json{{"learned", learned}, {"infinite_learned", infinite}});
    // Has to follow the write above. The tests that call this helper read their values from the
    // tree afterwards and count on it having taken up the new entry.
    svc().saves.load_all_signal.emit();
}

// Learns the whole tree once, then reads one getter after another against its range. These are
// expectations rather than assertions, so a single run reports all values that are out of range.
TEST_F(GameDataTest, ResearchValuesStayInRangeWhenEverythingIsLearned) {
    learn_everything(tree());
    struct Case {
        const char* what;
        std::function<double(const GlobalTree&)> value;
        double low, high;
    };
    // Both ends of a range are allowed, so a strict limit is written as a number just inside it:
    // 1.01 stands for "above 1" and 0.99 for "below 1". The double result type lets getters
    // returning other number types share the list.
    const std::vector<Case> cases = {
        // A third speed step only exists above 1.
        {"game_speed_scale", [](const GlobalTree& t) { return t.game_speed_scale(); }, 1.01, 3.0},
        // Tasks get shorter, never instant through this row.
        {"task_speed_scale", [](const GlobalTree& t) { return t.task_speed_scale(); }, 0.3, 0.99},
        {"start_wave", [](const GlobalTree& t) { return t.start_wave(); }, 0.0, 0.5},
        {"start_mana", [](const GlobalTree& t) { return t.start_mana(); }, 0.0, 1.0},
        {"want_faster", [](const GlobalTree& t) { return t.want_faster(); }, 0.0, 0.9},
        {"auto_choose", [](const GlobalTree& t) { return t.auto_choose(); }, 1.0, 5.0},
        {"critical_chance", [](const GlobalTree& t) { return t.critical_chance(); }, 0.0, 0.5},
        {"monster_coin_chance", [](const GlobalTree& t) { return t.value("monster_coin_chance"); }, 0.0, 0.25},
        {"rare_enemy", [](const GlobalTree& t) { return t.rare_enemy(); }, 0.0, 0.5},
        {"all_rare_enemy", [](const GlobalTree& t) { return t.all_rare_enemy(); }, 0.0, 0.5},
        {"more_material_chance", [](const GlobalTree& t) { return t.more_material_chance(); }, 0.0, 0.5},
        {"castle_restore", [](const GlobalTree& t) { return t.castle_restore(); }, 0.0, 1.0},
        {"emergency_repair", [](const GlobalTree& t) { return t.emergency_repair(); }, 0.0, 1.0},
        {"enjoy_the_ruby", [](const GlobalTree& t) { return t.enjoy_the_ruby(); }, 0.0, 1.0},
        {"start_hero_count", [](const GlobalTree& t) { return t.start_hero_count(); }, 2.0, 5.0},
        {"less_wave_for_ruby", [](const GlobalTree& t) { return t.less_wave_for_ruby(); }, 1.0, 5.0},
        {"weather_effect_scale", [](const GlobalTree& t) { return t.weather_effect_scale(); }, 1.0, 12.0},
    };
    for (const Case& c : cases) {
        const double v = c.value(tree());
        EXPECT_GE(v, c.low) << c.what;
        EXPECT_LE(v, c.high) << c.what;
    }
}

TEST_F(GameDataTest, ResearchPricesClimbAlongEveryBranch) {
    // A node never costs less than what leads to it, so the tree opens up cheapest first.
    for (const GlobalTree::Node& n : tree().nodes()) {
        // A node is a place in the tree and carries the price; its value names the row that holds
        // what it does and whether it is paid in rubies. Several steps here therefore need both.
        const GlobalTree::Row* row = tree().row(n.value);
        ASSERT_NE(row, nullptr) << n.name;
        for (const std::string& p : n.previous) {
            const GlobalTree::Node* q = tree().node(p);
            ASSERT_NE(q, nullptr) << n.name;
            // Ruby rows have their own price scale; compare like with like.
            if (tree().row(q->value)->use_ruby != row->use_ruby) continue;
            // Only direct predecessors are compared, and equal prices pass. Along a stretch paid
            // in one currency that is enough: if b costs at least a, and c at least b, then c
            // costs at least a.
            EXPECT_GE(n.price, q->price) << n.name << " after " << p;
        }
    }
}

// ---- Hero trait trees -----------------------------------------------------------------------

Json read_json(std::string_view relative) {
    std::ifstream in(engine::resource_path(relative));
    std::stringstream text;
    text << in.rdbuf();
    // Parsing is told not to throw. A missing file gives empty text, and that or broken JSON
    // yields a discarded value, which is no object, so the caller has to check is_object() before
    // using it.
    return Json::parse(text.str(), nullptr, false);
}

TEST_F(GameDataTest, HeroLayoutLeadsEveryHeroToItsSuperAttack) {
    const Json layout = read_json("trees/layouts/normal.json");
    ASSERT_TRUE(layout.is_object());
    const std::vector<std::string> names = TreeResource::layout_names("normal");
    const std::set<std::string> nodes(names.begin(), names.end());
    // For each node, the nodes that lead straight to it. It is filled from the layout here and
    // followed backwards by path_cost below.
    std::map<std::string, std::vector<std::string>> previous;
    int roots = 0;
    for (const std::string& n : names) {
        ASSERT_TRUE(layout["positions"].contains(n)) << n << " has no place";
        // Asked before indexing because operator[] on a constant JSON object must not be given an
        // absent key. A node with no entry here is one the tree starts from, and just one such
        // node is allowed.
        if (layout["previous"].contains(n)) {
            for (const Json& p : layout["previous"][n]) {
                EXPECT_TRUE(nodes.contains(p.get<std::string>())) << n;
                previous[n].push_back(p.get<std::string>());
            }
        } else {
            ++roots;
        }
    }
    EXPECT_EQ(roots, 1);
    for (const std::string& a : names)
        for (const std::string& b : names) {
            // Names are taken in rising order, so each pair is measured once and no node is
            // measured against itself, where the distance of 0 would fail.
            if (a >= b) continue;
            const Json& pa = layout["positions"][a];
            const Json& pb = layout["positions"][b];
            // Straight-line distance between the two positions: (0, 0) and (60, 80) are 100 apart
            // and pass, while (0, 0) and (60, 60) are about 85 apart and fail.
            EXPECT_GE(std::hypot(pa[0].get<double>() - pb[0].get<double>(), pa[1].get<double>() - pb[1].get<double>()), 96.0)
                << a << " and " << b << " overlap";
        }
    // The rank points a node costs with everything it needs (a loop never ends: -1).
    auto path_cost = [&](const TreeResource& t, const std::string& node) {
        std::set<std::string> need;
        std::vector<std::string> todo{node};
        while (!todo.empty()) {
            const std::string n = todo.back();
            todo.pop_back();
            // A node reached by two routes is entered once, so it is paid for once: if d needs b
            // and c, both of which need a, and each costs 1, the total is 4 and not 5. Its
            // predecessors are not queued a second time either.
            if (!need.insert(n).second) continue;
            // The set holds distinct names, so it can outgrow the layout only through names the
            // layout does not have. The -1 then fails the caller's check that the cost is above 0.
            if (need.size() > names.size()) return -1.0;
            for (const std::string& p : previous[n]) todo.push_back(p);
        }
        double cost = 0.0;
        // The layout is shared between heroes, but the prices come from this hero's own tree. A
        // node without a slot there adds nothing, though whatever it needs is still counted.
        for (const std::string& n : need)
            if (auto s = t.slot(n)) cost += s->price;
        return cost;
    };
    // Rank points: 1 at creation and 1 a rank; rank 10 before any ascension star, 20 at most.
    const double points_rank_10 = game::Heroes::MAX_RANK + 1;
    // One point at creation plus one for each of 20 ranks, built the same way as MAX_RANK + 1
    // above.
    const double points_rank_20 = 21;
    for (const game::Heroes::HeroRow& hero : svc().heroes.HEROES) {
        SCOPED_TRACE(hero.key);
        ASSERT_TRUE(hero.tree_resource);
        const TreeResource& t = *hero.tree_resource;
        bool super = false;
        for (const TreeResource::Slot& s : t.active_slots()) {
            const double cost = path_cost(t, s.node);
            EXPECT_GT(cost, 0.0) << s.node;
            EXPECT_LE(cost, points_rank_20) << s.node << " can never be learned";
            if (s.value == "unlock_super_attack") {
                // Two conditions make the super attack reachable without a star: the slot itself
                // asks for no ascension, and the whole path to it fits the points of the ranks
                // before the first star. The flag catches a tree that has no such slot.
                super = true;
                EXPECT_EQ(s.unlock_ascension, 0);
                EXPECT_LE(cost, points_rank_10) << "the super attack needs an ascension";
            }
        }
        EXPECT_TRUE(super) << "no way to the super attack";
        // An extra trait the skill offers anyway would be a slot that adds nothing.
        const game::SkillRecipe* skill = game::SkillFactory::find(hero.skill);
        ASSERT_NE(skill, nullptr) << hero.skill;
        for (const std::string& k : svc().heroes.additional_boosts(hero.key))
            EXPECT_EQ(std::count(skill->boosts.begin(), skill->boosts.end(), k), 0) << k;
    }
}

// ---- Translations ---------------------------------------------------------------------------

// Keys the game code shows by their literal name.
std::set<std::string> keys_in_code() {
    std::set<std::string> keys;
    // tr("KEY"), tr_format("KEY", ...), the screens' fill("KEY", ...) and fill_one("KEY", ...),
    // tr(test ? "A" : "B"), and keys handed to controls.
    const std::regex call(R"(\b(?:tr|tr_format|fill|fill_one)\(\s*"([A-Z][A-Z0-9_]*)\")");
    // Covers a choice between two keys, which the first pattern misses because no quote follows
    // the bracket directly. At most 80 characters without a semicolon may stand before the
    // question mark, which keeps a match from running on into a later statement.
    const std::regex choice(R"re(\btr\([^;]{0,80}?\?\s*"([A-Z][A-Z0-9_]*)"\s*:\s*"([A-Z][A-Z0-9_]*)")re");
    // Controls translate their own texts: a key given to a label, a button, a title or a tooltip.
    const std::regex control(
        R"re(\b(?:set_text|set_title|set_message|show_info|set_tooltip_text|add_item|make_child<engine::(?:Label|Button)>)\(\s*"([A-Z][A-Z0-9_]{2,})")re");
    // Sources outside these two folders are not scanned. The search works on plain text, so it
    // finds keys written out literally; a key built at run time or read from a table has to be
    // added by shown_keys.
    for (const char* folder : {"game", "app"}) {
        const std::filesystem::path root = std::filesystem::path(TOLVANE_SOURCE_DIR) / folder;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".hpp") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // Kept in a named string because the regex iterators below point into it; iterating
            // over the temporary returned by str() would leave them dangling.
            const std::string s = text.str();
            for (auto it = std::sregex_iterator(s.begin(), s.end(), call); it != std::sregex_iterator(); ++it)
                keys.insert((*it)[1].str());
            for (auto it = std::sregex_iterator(s.begin(), s.end(), control); it != std::sregex_iterator(); ++it)
                keys.insert((*it)[1].str());
            for (auto it = std::sregex_iterator(s.begin(), s.end(), choice); it != std::sregex_iterator(); ++it) {
                keys.insert((*it)[1].str());
                keys.insert((*it)[2].str());
            }
        }
    }
    return keys;
}

// Every key the game can show, from every place keys come from, with who shows it.
std::map<std::string, std::string> shown_keys(game::Services& s) {
    std::map<std::string, std::string> needed;
    // An empty key is ignored, so optional columns can be passed without a test. emplace keeps the
    // first entry, so a key shown in several places is reported under the first place that asked
    // for it.
    auto need = [&](std::string_view key, const std::string& who) {
        if (!key.empty()) needed.emplace(std::string(key), who);
    };
    for (std::string_view key : game::C::HINTS) need(key, "hints");
    for (std::string_view key : game::Castle::TALK) need(key, "castle talk");
    for (std::string_view key : game::Hero::LEVEL_UP_TEXT) need(key, "level-up line");
    // The castle's talk fills in the time of day and the season.
    for (std::string_view key : {"MORNING", "EVENING"}) need(key, "castle talk");
    for (std::string_view season : game::AllBoosts::SEASONS) {
        std::string key(season);
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF. A season called "spring" would need the key SPRING.
        for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        need(key, "season");
    }
    for (const auto& [keyword, text] : game::Meta::DICT) {
        need(keyword, "keyword");
        need(text, "keyword " + std::string(keyword));
    }
    for (const game::SkillBoostRow& row : s.skill_boosts.all().rows()) {
        for (const std::string* column : {&row.show_name, &row.description, &row.effect, &row.meta1, &row.meta2, &row.meta})
            need(*column, "trait " + row.key);
    }
    for (const game::Effects::Row& row : game::Effects::all()) need(row.show_name, "effect " + std::string(row.key));
    for (game::Elements::E e : game::Elements::ALL)
        if (e != game::Elements::E::None) need(game::Elements::name(e), "element");
    for (const game::BuildingBoosts::Building& b : game::BuildingBoosts::BUILDINGS()) {
        const std::string who = (game::BuildingBoosts::is_statue(b.key) ? "statue " : "building ") + std::string(b.key);
        need(b.show_name, who);
        need(b.description, who);
        // Both extras may be absent, so each is tested before its text is read.
        for (const auto* extra : {&b.extra, &b.extra2})
            if (*extra) need((*extra)->text, who);
    }
    for (const game::BuildingBoosts::Boost& b : s.building_boosts.boosts()) need(b.description, "building value " + std::string(b.key));
    for (const game::Difficulty::Mode& m : game::Difficulty::MODES) {
        need(m.show_name, "mode " + std::string(m.key));
        need(m.extra, "mode " + std::string(m.key));
    }
    for (const std::string& key : s.global_tree.row_keys()) {
        const GlobalTree::Row* r = s.global_tree.row(key);
        need(r->show_name, "research " + key);
        need(r->description, "research " + key);
        need(r->extra, "research " + key);
    }
    for (const auto& r : s.relics.all_relics()) {
        need(r.show_name, "relic " + r.key);
        need(r.description, "relic " + r.key);
    }
    for (const auto& m : s.relics.all_materials()) {
        need(m.show_name, "material " + m.key);
        need(m.meta, "material " + m.key);
        need(m.description, "material " + m.key);
    }
    for (const Missions::Row& r : s.missions.all) {
        need(r.show_name, "task " + r.key);
        need(r.description, "task " + r.key);
    }
    for (const auto& [key, badge] : s.ascensions.BADGES) {
        need(badge.name, "badge " + key);
        // The boss name is required just for badges that come from a boss; for the others it is
        // not looked at.
        if (badge.from_boss) need(badge.boss_name, "badge " + key);
    }
    for (const auto& u : game::WishPoolIncremental::UPGRADES()) {
        need(u.key, "dice upgrade");
        need(u.desp, "dice upgrade " + std::string(u.key));
    }
    for (const game::Boosts::Row& row : game::Boosts::BOOSTS) need(row.description, "boost " + std::string(row.key));
    for (const auto& reward : s.currencies.REWARDS) need(reward.show_name, "currency");
    for (const game::Heroes::HeroRow& hero : s.heroes.HEROES) {
        need(hero.show_name, "hero " + hero.key);
        need(hero.job, "hero " + hero.key);
        need(hero.description, "hero " + hero.key);
        need(hero.tier, "hero tier");
        for (const std::string& team : hero.team) need(team, "hero team");
        for (const std::string& line : s.heroes.special_talk(hero.key)) need(line, "special line of " + hero.key);
        if (const game::SkillRecipe* skill = game::SkillFactory::find(hero.skill)) {
            need(skill->name, "skill of " + hero.key);
            // The attribute is not the key to translate: it names a boost, whose name is then
            // looked up. The value can hold several types, so anything but a string is passed
            // over, as is a skill without the attribute.
            if (const auto* v = skill->attribute("super_name"))
                if (const auto* super = std::get_if<std::string>(v)) need(s.skill_boosts.boost_name(*super), "super attack of " + hero.key);
        }
    }
    for (const auto* catalogue : {&game::Monsters::MONSTERS(), &game::Monsters::RARE_MONSTERS(), &game::Monsters::BOSSES(),
                                  &game::Monsters::RARE_BOSSES()})
        for (const game::Monsters::Entry& e : *catalogue) {
            need(e.show_name, "monster " + std::string(e.key));
            need(e.description, "monster " + std::string(e.key));
        }
    for (const game::Monsters::Special& sp : game::Monsters::MONSTER_SPECIALS) {
        need(sp.show_name, "monster special " + std::string(sp.key));
        need(sp.description, "monster special " + std::string(sp.key));
    }
    // Added last, so a key that also comes from a table keeps the more telling name of its table
    // in the failure message.
    for (const std::string& key : keys_in_code()) need(key, "code");
    return needed;
}

// The places a text leaves for the code to fill, in any order.
std::multiset<std::string> places_of(const std::string& text) {
    // A multiset ignores order but counts repeats: "%s of %d" matches "%d, %s", while a text using
    // %s twice does not match one using it once.
    const std::vector<std::string> places = engine::text_places(text);
    return {places.begin(), places.end()};
}

TEST_F(GameDataTest, EveryShownKeyHasAnEnglishAndAChineseTextWithTheSamePlaces) {
    engine::Translations t;
    ASSERT_GE(game::Files::load_translations(t), 4);
    const std::map<std::string, std::string> needed = shown_keys(svc());
    ASSERT_GT(needed.size(), 1000u);  // every source was read, not only the code
    std::vector<std::string> missing;
    for (const auto& [key, who] : needed) {
        t.set_locale("en");
        // The counters are reset before each lookup, so what they show afterwards belongs to this
        // key and this language alone.
        t.reset_misses();
        const std::string en = t.tr(key);
        const bool no_en = t.missed_lookups() + t.absent_lookups() > 0;
        t.set_locale("zh");
        t.reset_misses();
        const std::string zh = t.tr(key);
        // The chain gives at most one finding per key, the English text first. Places are compared
        // last, once both lookups have passed, because comparing them means nothing when a text is
        // missing.
        if (no_en) missing.push_back(key + " (" + who + "): no English text");
        else if (t.missed_lookups() > 0) missing.push_back(key + " (" + who + "): no Chinese text");
        else if (places_of(en) != places_of(zh)) missing.push_back(key + " (" + who + "): the Chinese text has other places: " + zh);
    }
    EXPECT_TRUE(missing.empty()) << missing.size() << " of " << needed.size() << " shown keys lack a text, first: "
                                 << (missing.empty() ? "" : missing.front());
    // Each missing text becomes a failure of its own, so the complete list can be read from one
    // run; the cap keeps the output bounded.
    for (std::size_t i = 0; i < std::min<std::size_t>(missing.size(), 2000); ++i) ADD_FAILURE() << "MISSING " << missing[i];

    // A research text takes at most one amount, and only where the popup fills one in.
    t.set_locale("en");
    for (const std::string& key : tree().row_keys()) {
        const std::string text = t.tr(tree().row(key)->description);
        std::size_t fills = 0;
        // Adds one for each place ending in s or d, such as %s or %d. A named place such as {name}
        // ends in a bracket and is not counted.
        for (const std::string& place : engine::text_places(text)) fills += place.back() == 's' || place.back() == 'd';
        EXPECT_LE(fills, 1u) << key << ": " << text;
    }
}

// Two tables giving one key different English texts: which one shows depends on the load order.
TEST_F(GameDataTest, NoKeyHasTwoDifferentTexts) {
    const std::filesystem::path folder = engine::resource_path(game::Files::TRANSLATIONS);
    std::map<std::string, std::pair<std::string, std::string>> seen;  // key -> text, file
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".csv") continue;
        // A new object for each file, so the text found is the one this file gives. With a single
        // shared object, a later file could hide the difference the test looks for.
        engine::Translations one;
        ASSERT_TRUE(one.load_csv(entry.path())) << entry.path();
        std::ifstream in(entry.path());
        std::string line;
        std::getline(in, line);  // header
        while (std::getline(in, line)) {
            // The raw lines are read a second time only to learn the keys, taken as everything
            // before the first comma. The text itself comes from the loaded table, which has
            // already dealt with the CSV format.
            const std::string key = line.substr(0, line.find(','));
            if (key.empty()) continue;
            const std::string text = one.tr(key);
            const std::string file = entry.path().filename().string();
            auto [it, fresh] = seen.emplace(key, std::make_pair(text, file));
            // The first file to give a key sets its text, and later ones are compared with that.
            // Two files that both say "Gold" pass; if the second says "Coins", the failure names
            // both files.
            if (!fresh) {
                EXPECT_EQ(it->second.first, text) << key << " in " << it->second.second << " and " << file;
            }
        }
    }
}

}  // namespace

namespace {

// A translated text that drops or adds a place breaks the line it is shown in (the formatter then
// refuses the whole text).
TEST_F(GameDataTest, EveryLocaleKeepsTheEnglishPlaces) {
    engine::Translations t;
    ASSERT_GE(game::Files::load_translations(t), 4);
    const std::filesystem::path folder = engine::resource_path(game::Files::TRANSLATIONS);
    int compared = 0;
    // Works from the list of locales, so a language added there is checked without a change here.
    // It covers the keys in the tables whether or not the game shows them, and a missing
    // translation is no failure in this test.
    for (std::string_view locale : game::Global::LOCALES) {
        if (locale == "en") continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(entry.path());
            std::string line;
            std::getline(in, line);
            while (std::getline(in, line)) {
                const std::string key = line.substr(0, line.find(','));
                if (key.empty()) continue;
                t.set_locale("en");
                const std::string en = t.tr(key);
                t.set_locale(locale);
                const std::string other = t.tr(key);
                // A translation that happens to equal the English text is skipped too, which loses
                // nothing, because equal texts have equal places.
                if (other == en) continue;  // no text of its own: the English one shows
                ++compared;
                EXPECT_EQ(places_of(other), places_of(en)) << locale << " " << key << ": " << other;
            }
        }
    }
    // Without this, the test would pass having compared nothing, for instance if the other locales
    // had no texts of their own.
    EXPECT_GT(compared, 0);
}

}  // namespace
