/*
 * Reads skill trees from JSON, ties them to a list of layout nodes and checks what readers,
 * editors and the shipped hero trees get back. from_json repairs or drops bad slots with a
 * warning, and returns null with an error when the document as a whole is no tree. init then marks
 * which stored slots are on the layout, and slot() and active_slots() go by that flag. get, set
 * and get_hint give access by name, with changed and renew_tree signalling edits.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fakes/services_fixture.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/tree_resource.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/skills/skill_factory.hpp"

namespace {

using game::Json;
using game::TreeResource;
using game::svc;

class TreeResourceTest : public game::fakes::ServicesTest {
protected:
    // Returns null when the document is refused; the check here does not stop the test, so callers
    // assert before they use the pointer.
    std::unique_ptr<TreeResource> read(const Json& doc) {
        auto tree = TreeResource::from_json(doc, "test tree");
        EXPECT_NE(tree, nullptr);
        return tree;
    }
};

TEST_F(TreeResourceTest, InitBindsTheTreeToItsLayout) {
    auto tree = read(Json::parse(R"({"type": "normal", "slots": {
        "a": {"type": "init_boosts", "value": "skill_power", "price": 3, "count": 2, "active": true},
        "gone": {"type": "additional_boosts", "value": "head_shot", "active": true},
        "blank": {}
    }})"));
    ASSERT_TRUE(tree);
    // Readers use the stored flags from the moment the tree is read.
    EXPECT_TRUE(tree->slot("gone").has_value());

    // Adds a null entry for b and turns gone inactive, since the list does not name it.
    tree->init({"a", "b", "blank"});
    EXPECT_TRUE(tree->slots()["b"].is_null());  // a layout node without data
    EXPECT_FALSE(tree->slot("b").has_value());
    EXPECT_FALSE(tree->slot("blank").has_value());
    // A slot of a node the layout lost stays stored, inactive, skipped by readers.
    EXPECT_EQ(tree->slots()["gone"]["active"], false);
    EXPECT_EQ(tree->slots()["gone"]["value"], "head_shot");
    EXPECT_FALSE(tree->slot("gone").has_value());
    // Of the four stored nodes a alone counts: b and blank hold no data and gone is off the
    // layout.
    ASSERT_EQ(tree->active_slots().size(), 1u);
    EXPECT_EQ(tree->active_slots()[0].node, "a");
    // Lists the layout's nodes, with or without data, and leaves out the stored gone.
    EXPECT_EQ(tree->keys(), (std::vector<std::string>{"a", "b", "blank"}));

    // The node comes back to the layout: active again.
    tree->init({"a", "gone"});
    // Works because the first init kept the data of gone instead of erasing it.
    EXPECT_TRUE(tree->slot("gone").has_value());
}

TEST_F(TreeResourceTest, AbsentFieldsTakeTheirDefaults) {
    // The document has no tree type either, which reads as normal.
    auto tree = read(Json::parse(R"({"slots": {"x": {"type": "init_boosts", "value": "aiming", "active": true}}})"));
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->type(), "normal");
    auto slot = tree->slot("x");
    ASSERT_TRUE(slot);
    EXPECT_DOUBLE_EQ(slot->price, 1.0);
    EXPECT_EQ(slot->count, 1);
    EXPECT_EQ(slot->unlock_ascension, 0);
    EXPECT_FALSE(slot->infinite);
    EXPECT_EQ(slot->icon, "");
}

TEST_F(TreeResourceTest, SlotFieldsReadAndWriteByName) {
    TreeResource tree;
    tree.init({"n1"});
    int changed = 0;
    tree.changed.connect([&] { ++changed; });
    EXPECT_EQ(tree.get("slots/n1/value"), Json(""));  // a null slot reads as an empty one
    // Reading is enough to turn the null slot into an object that holds the active flag.
    EXPECT_EQ(tree.slots()["n1"], Json::parse(R"({"active": true})"));
    EXPECT_TRUE(tree.set("slots/n1/type", "init_boosts"));
    EXPECT_TRUE(tree.set("slots/n1/value", "aiming"));
    EXPECT_TRUE(tree.set("slots/n1/price", 5));
    EXPECT_EQ(tree.get("slots/n1/price"), Json(5));
    // One for each of the three writes; the read that filled in the slot did not signal.
    EXPECT_EQ(changed, 3);
    // A new type clears every other field of the slot.
    EXPECT_TRUE(tree.set("slots/n1/type", "additional_boosts"));
    EXPECT_EQ(tree.slots()["n1"], Json::parse(R"({"type": "additional_boosts"})"));
    // Names outside "slots/" are not this class's.
    EXPECT_FALSE(tree.set("type", "global"));
    EXPECT_FALSE(tree.get("price").has_value());
    EXPECT_EQ(tree.type(), "normal");
}

TEST_F(TreeResourceTest, TypeDecidesTheChoiceLists) {
    TreeResource tree;
    EXPECT_EQ(tree.get_hint("type"), "init_boosts,additional_boosts,");
    const std::string boosts = tree.get_hint("boosts");
    EXPECT_EQ(boosts.substr(0, 23), "aiming,all_damage,all_f");
    // Counts the entries: one more than the commas between them.
    EXPECT_EQ(std::count(boosts.begin(), boosts.end(), ',') + 1, 175);
    EXPECT_EQ(tree.get_hint(""), "");
    int renewed = 0;
    tree.renew_tree.connect([&] { ++renewed; });
    // Swaps both choice lists and signals renew_tree once.
    tree.set_type("global");
    EXPECT_EQ(renewed, 1);
    EXPECT_EQ(tree.get_hint("type"), "boosts,");
    EXPECT_NE(tree.get_hint("boosts").find("ban_hero"), std::string::npos);
    EXPECT_EQ(tree.get_hint("boosts").find("skill_power"), std::string::npos);
}

TEST_F(TreeResourceTest, BadSlotsAreSkippedOrClampedWithALogLine) {
    struct Case {
        const char* slot;
        // Three outcomes: an unusable type or value drops the slot, a number out of range moves to
        // the nearest limit, and a wrongly typed field or refused icon path is removed while the
        // rest stays. A count of 250.7 becomes 100, a price of 0 becomes 1.
        const char* expect;  // the stored slot, or "" when skipped
    };
    const Case cases[] = {
        {R"({"type": "init_boosts", "value": "no_such_trait"})", ""},
        {R"({"type": "init_boosts", "value": "more_split"})", ""},  // a trait, but no tree may name it
        {R"({"type": "init_boosts"})", ""},
        {R"({"type": "boosts", "value": "aiming"})", ""},  // a research slot type
        {R"({"type": 3, "value": "aiming"})", ""},
        {R"("aiming")", ""},
        {R"({"type": "init_boosts", "value": "aiming", "price": 0})",
         R"({"type": "init_boosts", "value": "aiming", "price": 1.0})"},
        {R"({"type": "init_boosts", "value": "aiming", "price": 1e12})",
         R"({"type": "init_boosts", "value": "aiming", "price": 100000000.0})"},
        {R"({"type": "init_boosts", "value": "aiming", "price": "cheap"})", R"({"type": "init_boosts", "value": "aiming"})"},
        {R"({"type": "init_boosts", "value": "aiming", "count": 250.7})",
         R"({"type": "init_boosts", "value": "aiming", "count": 100})"},
        {R"({"type": "init_boosts", "value": "aiming", "count": -3})",
         R"({"type": "init_boosts", "value": "aiming", "count": 1})"},
        {R"({"type": "init_boosts", "value": "aiming", "unlock_ascension": 9})",
         R"({"type": "init_boosts", "value": "aiming", "unlock_ascension": 5})"},
        {R"({"type": "init_boosts", "value": "aiming", "icon": "/etc/passwd.png"})",
         R"({"type": "init_boosts", "value": "aiming"})"},
        {R"({"type": "init_boosts", "value": "aiming", "icon": "art/../../secret.png"})",
         R"({"type": "init_boosts", "value": "aiming"})"},
        {R"({"type": "init_boosts", "value": "aiming", "icon": "art/notes.txt"})",
         R"({"type": "init_boosts", "value": "aiming"})"},
        {R"({"type": "init_boosts", "value": "aiming", "active": "yes"})",
         R"({"type": "init_boosts", "value": "aiming"})"},
    };
    for (const Case& c : cases) {
        Json doc = {{"slots", {{"s", Json::parse(c.slot)}}}};
        auto tree = read(doc);
        ASSERT_TRUE(tree) << c.slot;
        if (std::string(c.expect).empty()) EXPECT_FALSE(tree->slots().contains("s")) << c.slot;
        else EXPECT_EQ(tree->slots()["s"], Json::parse(c.expect)) << c.slot;
        // One bad slot gives one warning, and reading the log empties it for the next case.
        EXPECT_EQ(log.warnings().size(), 1u) << c.slot;
    }
    // Sound slots pass untouched, quietly.
    const Json good = Json::parse(R"({"type": "", "icon": "art/cut_icons/ammo.png"})");
    // Both an empty type and a null slot are accepted as they are.
    auto tree = read(Json{{"slots", {{"s", good}, {"t", nullptr}}}});
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->slots()["s"], good);
    EXPECT_TRUE(tree->slots()["t"].is_null());
    EXPECT_TRUE(log.warnings().empty());
}

TEST_F(TreeResourceTest, DocumentsThatAreNoTreeAreRefused) {
    // A list, an unknown tree type, and slots given as a list. These refuse the whole document,
    // where a bad slot would cost just itself.
    for (const char* text : {R"([1, 2])", R"({"type": "hero"})", R"({"slots": []})"}) {
        EXPECT_EQ(TreeResource::from_json(Json::parse(text), "bad"), nullptr) << text;
        EXPECT_EQ(log.errors().size(), 1u) << text;
    }
    EXPECT_EQ(TreeResource::load("no_such_tree"), nullptr);
    EXPECT_EQ(log.errors().size(), 1u);
}

// The shipped trees: one per hero, read without a repair, naming real traits on real layout nodes.
TEST_F(TreeResourceTest, EveryHeroTreeShipsCleanOnTheHeroLayout) {
    const std::vector<std::string> layout = TreeResource::layout_names("normal");
    ASSERT_FALSE(layout.empty());
    const std::set<std::string> nodes(layout.begin(), layout.end());
    // Equal sizes mean that no layout name occurs twice.
    EXPECT_EQ(nodes.size(), layout.size());
    const game::SkillBoosts& traits = svc().skill_boosts;
    std::set<std::string> files;
    for (const game::Heroes::HeroRow& hero : svc().heroes.HEROES) {
        ASSERT_TRUE(hero.tree_resource) << hero.key;
        files.insert(hero.tree);
        TreeResource& tree = *hero.tree_resource;
        EXPECT_EQ(tree.type(), "normal");
        // Taken before init, which switches off slots that are not on the layout; an equal count
        // afterwards proves that there were none.
        const auto before = tree.active_slots().size();
        tree.init(layout);
        EXPECT_EQ(tree.active_slots().size(), before) << hero.key << ": a slot off the layout";
        EXPECT_GE(before, 10u) << hero.key;
        int adds = 0, inits = 0;
        for (const TreeResource::Slot& s : tree.active_slots()) {
            EXPECT_TRUE(nodes.contains(s.node)) << hero.key << " " << s.node;
            EXPECT_NE(traits.row(s.value), nullptr) << hero.key << " " << s.value;
            // A true comparison adds 1, so these count the slots of the two types.
            adds += s.type == "additional_boosts";
            inits += s.type == "init_boosts";
        }
        EXPECT_GT(adds, 0) << hero.key;
        EXPECT_GT(inits, 0) << hero.key;
    }
    // A set keeps a shared file name once, so this counts distinct tree files.
    EXPECT_EQ(files.size(), 19u);
    // A repaired slot would have left a warning.
    EXPECT_TRUE(log.warnings().empty());
}

}  // namespace
