/*
 * Drives the relics pop-up and the bag through the calls their buttons and keys make, and checks
 * both the relics service and what the tiles and buttons show. The fixture loads small tables,
 * signals a load, and builds both pop-ups in one layer under a canvas. Tests set ownership,
 * materials and game state in the services, open the pop-up, then select and press. Data written
 * directly into the service reaches an open pop-up once it is refreshed or a selection is made.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/ui/shine.hpp"
#include "engine/ui/texture_rect.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/difficulty.hpp"
#include "game/core/currencies.hpp"
#include "game/core/saves.hpp"
#include "game/progression/bag_item.hpp"
#include "game/progression/bag_items.hpp"
#include "game/progression/bag_pop.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/magic_dictionary.hpp"
#include "game/progression/relics.hpp"
#include "game/progression/relics_pop.hpp"
#include "game/ui/confirm_pop.hpp"
#include "game/ui/hint_button.hpp"
#include "game/ui/popup_layer.hpp"

namespace {

using game::Json;
using game::Relics;
using game::svc;

constexpr double FRAME = 1.0 / 60.0;

// Eleven relics r0..r10 (a full row of eight and a short row of three), each of one level before
// the first ascension and made of two "goo"; three materials, all dropped by the slime.
class RelicsPopTest : public game::fakes::ServicesTest {
protected:
    RelicsPopTest() {
        // The monster table is filled before the relic tables, because a material needs a monster
        // that drops it.
        svc().monster_manager.monster_configs = Json{{"slime", {{"materials", {"goo", "bone", "claw"}}, {"boss", false}, {"difficulty", 0.0}}}};
        Json relics = Json::object(), recipes = Json::object();
        for (int i = 0; i < 11; ++i) {
            const std::string k = "r" + std::to_string(i);
            relics[k] = {{"tier", "RARE"}, {"index", static_cast<double>(i)}, {"max", 2.0}, {"fire", 0.1}};
            recipes[k] = {{"goo", 2.0}};
        }
        const Json materials{{"goo", {{"tier", "NORMAL"}, {"index", 1.0}, {"weight", 1.0}}},
                             {"bone", {{"tier", "RARE"}, {"index", 2.0}, {"weight", 1.0}}},
                             {"claw", {{"tier", "RARE"}, {"index", 3.0}, {"weight", 1.0}}}};
        // set_tables() returns the problems it found; an empty result means that relics, materials
        // and recipes fit together.
        EXPECT_TRUE(r().set_tables(relics, materials, recipes).empty());
        svc().saves.load_all_signal.emit();
        // The layer is filled while still held here, then moved into the canvas. pop and bag are
        // plain pointers that stay valid because the layer itself does not move in memory.
        auto owned = std::make_unique<game::PopupLayer>();
        pop = owned->make_child<game::RelicsPop>("Relics");
        bag = owned->make_child<game::BagPop>("Bag");
        auto* canvas = tree.root()->make_child<engine::CanvasLayer>("Popups");
        canvas->set_layer(10);
        canvas->add(std::move(owned));
        tree.step(FRAME);
    }
    Relics& r() { return svc().relics; }
    void open() {
        // The half second lets the opening animation finish before a test reads the tiles.
        pop->pop();
        tree.run_for(0.5, FRAME);
    }
    void pick(const std::string& k) { pop->select_item(Relics::TYPE::RELIC, k); }

    game::RelicsPop* pop = nullptr;
    game::BagPop* bag = nullptr;
};

TEST_F(RelicsPopTest, ArrowKeysWrapAsTheGridIsLaidOut) {
    open();
    struct Case {
        const char* from;
        int column, row;
        const char* to;
    };
    // Each case picks its own start, so none depends on the one before. Rows wrap by their own
    // length: r10 is the third of three tiles, so one step right gives (2 + 1) % 3 = 0, which is
    // r8.
    for (const Case c : {Case{"r10", 1, 0, "r8"},   // right off the short last row: its first tile
                         Case{"r5", 0, 1, "r5"},    // down into a column the last row lacks: the top row
                         Case{"r2", 0, 1, "r10"},   // down into one it has
                         Case{"r5", 0, -1, "r5"},   // up from the top into a missing column: the row above it
                         Case{"r8", -1, 0, "r10"},  // left off the start of the short row: the last tile
                         Case{"r7", 1, 0, "r0"},    // right off a full row wraps within it
                         Case{"r0", 0, -1, "r8"}}) {
        pick(c.from);
        pop->move_selection(c.column, c.row);
        EXPECT_EQ(pop->current_key(), c.to) << c.from << " " << c.column << "," << c.row;
    }
    // A selection that the grid no longer shows: nothing moves.
    pop->select_item(Relics::TYPE::RELIC, "gone");
    pop->move_selection(1, 0);
    EXPECT_EQ(pop->current_key(), "gone");
}

TEST_F(RelicsPopTest, ChargingUnbansBanningUnchargesAndARunRefusesBoth) {
    // Banning has to be researched first; the row's base of 1.0 grants it without a level.
    svc().global_tree.set_row("ban_relics", {1.0, 0.0});
    // Levels are written directly, which makes both relics owned without materials or crafting.
    r().relics["r1"] = 1;
    r().relics["r2"] = 1;
    open();
    pick("r1");
    pop->ban_pressed();
    EXPECT_TRUE(r().banned("r1"));
    EXPECT_EQ(pop->ban_button()->text(), "UNBAN");
    // A relic is never both charged and banned: charging the banned one lifts the ban, and banning
    // it again below takes the charge away.
    pop->charge_pressed();
    EXPECT_EQ(r().pinned_relics, std::vector<std::string>{"r1"});
    EXPECT_FALSE(r().banned("r1"));
    EXPECT_EQ(pop->charge_button()->text(), "UNCHARGE");
    EXPECT_EQ(pop->charge_count()->text(), "(1/1)");
    pop->ban_pressed();
    EXPECT_TRUE(r().pinned_relics.empty());
    EXPECT_TRUE(r().banned("r1"));
    // Double-clicking charges; with the one slot used the older charge makes room.
    pop->charge_pressed();
    // The last argument marks a double click, which toggles the charge: the first one pins r2 and
    // pushes out r1, the next one releases r2.
    pop->select_item(Relics::TYPE::RELIC, "r2", true);
    EXPECT_EQ(r().pinned_relics, std::vector<std::string>{"r2"});
    // The tile's spin follows the charge, so the relic that was pushed out must stop as the new
    // one starts.
    EXPECT_FLOAT_EQ(pop->relic_grid()->tile("r1")->sparkle_spin(), 0.0f);
    EXPECT_FLOAT_EQ(pop->relic_grid()->tile("r2")->sparkle_spin(), game::BagItem::PINNED_SPIN);
    pop->select_item(Relics::TYPE::RELIC, "r2", true);
    EXPECT_TRUE(r().pinned_relics.empty());

    svc().difficulty.set_has_game(true);
    // Picked again so that the buttons are worked out anew with a game in progress.
    pick("r2");
    EXPECT_TRUE(pop->charge_button()->disabled());
    EXPECT_EQ(pop->charge_button()->tooltip_text(), "CANNOT_CHARGE_DURING_GAME");
    EXPECT_EQ(pop->charge_button()->text(), "CHARGE IN_BATTLE");
    EXPECT_EQ(pop->ban_button()->tooltip_text(), "CANNOT_BAN_DURING_GAME");
    // Called directly, past the disabled button: the handlers must refuse by themselves as well.
    pop->charge_pressed();
    pop->ban_pressed();
    EXPECT_TRUE(r().pinned_relics.empty());
    EXPECT_FALSE(r().banned("r2"));
    // Not crafted: said so, and nothing happens.
    svc().difficulty.set_has_game(false);
    pick("r3");
    EXPECT_EQ(pop->charge_button()->tooltip_text(), "NOT_CRAFTED");
    pop->charge_pressed();
    EXPECT_TRUE(r().pinned_relics.empty());
}

TEST_F(RelicsPopTest, CraftingNeedsItsMaterialsAndOutlinesThem) {
    // Exactly the price of one relic, so a single craft uses it up.
    r().add_material("goo", 2);
    open();
    pick("r4");
    EXPECT_FALSE(pop->craft_button()->disabled());
    // The outline marks what the selected relic's recipe asks for, here goo and not bone.
    EXPECT_TRUE(pop->material_grid()->tile("goo")->outline()->is_visible());
    EXPECT_FALSE(pop->material_grid()->tile("bone")->outline()->is_visible());
    pop->craft_pressed();
    EXPECT_EQ(r().level("r4"), 1);
    EXPECT_TRUE(pop->relic_grid()->tile("r4")->crafting());
    EXPECT_TRUE(pop->craft_button()->disabled());
    // The table allows two levels, but before the first ascension one is the limit, so a single
    // craft already reaches it.
    EXPECT_EQ(pop->craft_button()->text(), "MAXED");
    EXPECT_EQ(pop->craft_button()->tooltip_text(), "MAXED");
    pick("r5");  // the goo is spent
    EXPECT_TRUE(pop->craft_button()->disabled());
    EXPECT_EQ(pop->craft_button()->tooltip_text(), "INSUFFICIENT_MATERIALS");
    // Just over a second, enough for the tile's crafting effect to end.
    tree.run_for(1.1, FRAME);
    EXPECT_FALSE(pop->relic_grid()->tile("r4")->crafting());
}

TEST_F(RelicsPopTest, TilesShowWhatIsOwnedKnownAndCraftable) {
    r().relics["r1"] = 1;
    r().add_material("goo", 2);  // r0..r10 could be crafted now
    r().add_material("bone", 1);
    // The key stays in the map with a zero, which is what sets bone apart from claw, a material
    // never received.
    r().materials["bone"] = 0;  // spent down to nothing: known, in colour, no count
    svc().magic_dictionary.unlock(game::MagicDictionary::RELICS, "bone");
    r().materials["goo"] = 1200;
    open();
    auto look = [&](game::BagItems* g, const char* k) { return g->tile(k)->image()->self_modulate(); };
    EXPECT_EQ(look(pop->relic_grid(), "r1"), engine::colors::kWhite);
    // One goo is short of the two a recipe needs, so the unowned r0 turns black; with two it takes
    // the craftable tint and its shine.
    r().materials["goo"] = 1;  // nothing craftable any more
    // Writing to the map tells nobody, so the tiles keep their old look until refresh().
    pop->refresh();
    EXPECT_EQ(look(pop->relic_grid(), "r0"), engine::colors::kBlack);
    r().materials["goo"] = 2;
    pop->refresh();
    EXPECT_EQ(look(pop->relic_grid(), "r0"), game::BagItem::CRAFTABLE);
    EXPECT_TRUE(pop->relic_grid()->tile("r0")->shine()->is_visible());
    EXPECT_EQ(look(pop->material_grid(), "bone"), engine::colors::kWhite);
    EXPECT_EQ(look(pop->material_grid(), "claw"), engine::colors::kBlack);  // never dropped
    EXPECT_FALSE(pop->material_grid()->tile("bone")->count_label()->is_visible());
    r().materials["goo"] = 1200;
    pop->refresh();
    // The label is capped: 1200 is shown as "999+" while the stored amount stays as it is.
    EXPECT_EQ(pop->material_grid()->tile("goo")->count_label()->text(), "999+");

    // The bag leaves out what was never crafted and has no shine.
    bag->pop();
    tree.run_for(0.5, FRAME);
    // Two goo or more would make the other relics craftable, yet the bag lists r1 alone because it
    // goes by ownership.
    EXPECT_EQ(bag->relic_grid()->showing_keys, std::vector<std::string>{"r1"});
    EXPECT_FALSE(bag->relic_grid()->tile("r1")->shine()->is_visible());
}

TEST_F(RelicsPopTest, TheIntroductionOpensByItselfOnlyOnce) {
    open();
    EXPECT_TRUE(pop->intro()->is_visible());
    // The flag is set on opening, not on closing, so the introduction counts as read even before
    // it is dismissed.
    EXPECT_TRUE(r().intro_read);
    tree.run_for(0.5, FRAME);
    pop->intro()->press_close();
    pop->hide_pop();
    // Both the introduction and the pop-up need time to close before the second opening can be
    // judged.
    tree.run_for(0.8, FRAME);
    open();
    EXPECT_FALSE(pop->intro()->is_visible());
}

TEST_F(RelicsPopTest, ASlotBoughtWithoutTheRubyAtOpeningIsNotBought) {
    // Marked as read so that the introduction does not open over the shop question.
    r().intro_read = true;
    open();
    pop->add_slot_pressed();
    tree.run_for(0.5, FRAME);
    EXPECT_NE(pop->confirm()->message().find("INSUFFICIENT_RUBY"), std::string::npos);
    svc().currencies.modify("ruby", 500, false, {}, false);  // paid in while the question is open
    // The answer is bound to the balance at the time the question opened, so the 500 rubies that
    // came in since buy nothing and remain untouched.
    pop->confirm()->button()->pressed.emit();
    EXPECT_EQ(r().ruby_count_update, 0);
    EXPECT_DOUBLE_EQ(svc().currencies.ruby(), 500.0);
    tree.run_for(0.5, FRAME);
    // Asking again takes the new balance into account: the slot costs 50, leaving 500 - 50 = 450,
    // and the limit goes from one charge to two.
    pop->add_slot_pressed();
    tree.run_for(0.5, FRAME);
    pop->confirm()->button()->pressed.emit();
    EXPECT_EQ(r().ruby_count_update, 1);
    EXPECT_DOUBLE_EQ(svc().currencies.ruby(), 450.0);
    EXPECT_EQ(pop->charge_count()->text(), "(0/2)");
}

}  // namespace
