/*
 * Opens the codex popup on a small set of monsters and materials and checks its texts, tabs, links
 * and look purchases. The fixture replaces the monster source and fills the service tables before
 * it builds the popup, then puts the old source back at the end. Tests unlock entries in the magic
 * dictionary first and open the popup afterwards, because opening picks and reads entries from
 * what is unlocked by then. Looks and ruby go through the same services that the popup uses, so
 * purchases are checked there too.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/texture_rect.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/core/currencies.hpp"
#include "game/core/saves.hpp"
#include "game/progression/dictionary_pop.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/magic_dictionary.hpp"
#include "game/progression/relics.hpp"
#include "game/progression/skins.hpp"
#include "game/skills/skill_boosts.hpp"
#include "game/ui/confirm_pop.hpp"
#include "game/ui/info_pop.hpp"
#include "game/ui/list_button.hpp"
#include "game/ui/popup_layer.hpp"

namespace {

using game::DictionaryPop;
using game::Json;
using game::MagicDictionary;
using E = game::Elements::E;
using game::svc;

// Time step of one frame at 60 frames per second, used wherever the tests advance the tree.
constexpr double FRAME = 1.0 / 60.0;

// Builds a bare monster entry whose scene equals its key. Name and description may be left out, as
// when only the key is needed to ask for a text.
DictionaryPop::EnemyEntry entry(const char* key, const char* name = "", const char* description = "") {
    DictionaryPop::EnemyEntry e;
    e.key = key;
    e.show_name = name;
    e.description = description;
    e.scene = key;
    return e;
}

// Three monsters (the slime with one bought-or-not look), one relic and one material, and the
// shipped trait table.
class DictionaryPopTest : public game::fakes::ServicesTest {
protected:
    // The order matters: monsters, configs and relic tables are in place before the load signal
    // and before the popup exists, so the popup finds complete data when it enters the tree.
    DictionaryPopTest() {
        DictionaryPop::enemy_source() = [] {
            DictionaryPop::EnemyEntry slime = entry("slime", "SLIME", "SLIME_DESP");
            slime.elements = {E::Water};
            // One value for each side of the split and one on its border: 0.5 is a resistance,
            // -0.2 a vulnerability, and 0.0 the edge case.
            slime.element_resistance = {{E::Fire, 0.5}, {E::Water, 0.0}, {E::Wind, -0.2}};
            slime.buffs = {"revive"};
            slime.skins = {{"gold", "slime_gold", 50.0}};
            DictionaryPop::EnemyEntry king = entry("king", "KING");
            DictionaryPop::EnemyEntry ghost = entry("ghost", "GHOST");
            return std::vector<DictionaryPop::EnemyEntry>{slime, king, ghost};
        };
        svc().monster_manager.monster_configs =
            Json{{"slime", {{"materials", {"goo"}}, {"boss", false}, {"difficulty", 0.0}, {"random_currency", true}}},
                 {"king", {{"materials", Json::array()}, {"boss", true}, {"difficulty", 2.0}}},
                 {"ghost", {{"materials", Json::array()}, {"boss", false}, {"timeline", 0.0}}}};
        // set_tables returns a list of problems, so an empty result means that the three tables
        // were accepted.
        EXPECT_TRUE(svc()
                        .relics
                        .set_tables(Json{{"ring", {{"tier", "RARE"}, {"index", 1.0}, {"max", 1.0}, {"fire", 0.1}}}},
                                    Json{{"goo", {{"tier", "NORMAL"}, {"index", 2.0}, {"weight", 1.0}}}},
                                    Json{{"ring", {{"goo", 2.0}}}})
                        .empty());
        svc().saves.load_all_signal.emit();
        // The popup layer is put together while detached and handed to the canvas only once the
        // codex is its child. The pointer kept in codex stays valid because the move passes on
        // ownership and does not relocate the object.
        auto owned = std::make_unique<game::PopupLayer>();
        codex = owned->make_child<DictionaryPop>("Codex");
        auto* canvas = tree.root()->make_child<engine::CanvasLayer>("Popups");
        canvas->set_layer(10);
        canvas->add(std::move(owned));
        tree.step(FRAME);
    }
    // The monster source is shared beyond this fixture, so leaving the replacement in place would
    // carry these three monsters into later tests.
    ~DictionaryPopTest() override { DictionaryPop::enemy_source() = previous; }
    // Member initialisers run before the constructor body, so this holds the source as it was
    // before the replacement.
    std::function<std::vector<DictionaryPop::EnemyEntry>()> previous = DictionaryPop::enemy_source();
    MagicDictionary& book() { return svc().magic_dictionary; }
    // Pops the codex up and lets half a second of frames pass, so that tests look at it after the
    // opening has had time to run.
    void open() {
        codex->pop();
        tree.run_for(0.5, FRAME);
    }
    std::string text() { return codex->text()->plain_text(); }
    // Returns the text from the first match of start up to the end of that line, or an empty
    // string without a match. On the last line find gives npos, and substr then cuts the oversized
    // length at the end of the text.
    std::string line_with(const std::string& start) {
        const std::string t = text();
        const std::size_t at = t.find(start);
        if (at == std::string::npos) return {};
        return t.substr(at, t.find('\n', at) - at);
    }

    DictionaryPop* codex = nullptr;
};

TEST_F(DictionaryPopTest, AMonsterTextSplitsResistancesAndCountsKillsUpToTheNextStep) {
    // A row with start 1 and growth 0 is worth 1 at count 0, so the research is on without a
    // purchase.
    svc().global_tree.set_row("relics", {1.0, 0.0});
    svc().global_tree.set_row("magic_record", {1.0, 0.0});
    book().unlock(MagicDictionary::ENEMIES, "slime");
    // With 60 kills the progress line has to name the next step, 250, as its target.
    for (int i = 0; i < 60; ++i) book().count(MagicDictionary::ENEMIES, "slime");
    open();
    ASSERT_EQ(codex->current_key(), "slime");
    const std::string resists = line_with("RESISTANT_TO_DETAIL"), weak = line_with("VULNERABLE_TO_DETAIL");
    using game::AllBoosts;
    EXPECT_NE(resists.find(AllBoosts::element_name(E::Fire)), std::string::npos) << resists;
    EXPECT_EQ(resists.find(AllBoosts::element_name(E::Water)), std::string::npos) << resists;
    // Resistance 0 counts as vulnerable.
    EXPECT_NE(weak.find(AllBoosts::element_name(E::Water)), std::string::npos) << weak;
    EXPECT_NE(weak.find(AllBoosts::element_name(E::Wind)), std::string::npos) << weak;
    EXPECT_EQ(line_with("RECORD_PROGRESS"), "RECORD_PROGRESS (60/250)");
    EXPECT_NE(line_with("LOOT_CHANCE").find("%"), std::string::npos);
    EXPECT_NE(text().find("LOOT_RANDOM_CURRENCY"), std::string::npos);

    // The loop goes on from 60 to 20000 kills, past the last step. The shown count is then capped
    // at that step, 10000 of 10000. The text is asked for directly, so the popup need not be
    // opened again.
    for (int i = 60; i < 20000; ++i) book().count(MagicDictionary::ENEMIES, "slime");
    EXPECT_NE(codex->monster_text(entry("slime")).find("RECORD_PROGRESS (10000/10000)"), std::string::npos);
    // Without the relic research: no record and no loot, the currency line stays.
    svc().global_tree.set_row("relics", {0.0, 0.0});
    const std::string plain = codex->monster_text(entry("slime"));
    EXPECT_EQ(plain.find("RECORD_PROGRESS"), std::string::npos);
    EXPECT_NE(plain.find("LOOT_RANDOM_CURRENCY"), std::string::npos);
}

TEST_F(DictionaryPopTest, OpeningReadsTheFirstUnlockedEntryOfEveryTab) {
    svc().global_tree.set_row("relics", {1.0, 0.0});
    book().unlock(MagicDictionary::ENEMIES, "king");
    book().unlock(MagicDictionary::ENEMIES, "ghost");
    book().unlock(MagicDictionary::RELICS, "goo");
    std::string trait;
    // Takes the first trait of the shipped table that the codex does not hide, so the test depends
    // on no particular trait key.
    for (const auto& row : svc().skill_boosts.all().rows())
        if (trait.empty() && !svc().skill_boosts.hide_in_dict(row.key)) trait = row.key;
    book().unlock(MagicDictionary::TRAITS, trait);
    open();
    EXPECT_EQ(codex->current_type(), "Enemies");
    EXPECT_EQ(codex->current_key(), "king");  // the slime is "????"
    EXPECT_TRUE(codex->button("Enemies", "slime")->disabled());
    // Only the entry picked in a tab is read. The ghost is unlocked as well but keeps its unread
    // mark and its dot until it is visited.
    EXPECT_TRUE(book().entry(MagicDictionary::ENEMIES, "king")->read);
    EXPECT_FALSE(codex->button("Enemies", "king")->dot_shown());
    EXPECT_FALSE(book().entry(MagicDictionary::ENEMIES, "ghost")->read);
    EXPECT_TRUE(codex->button("Enemies", "ghost")->dot_shown());
    // The relic and trait tabs were never shown here, yet opening has already read their first
    // unlocked entries.
    EXPECT_TRUE(book().entry(MagicDictionary::RELICS, "goo")->read);
    EXPECT_TRUE(book().entry(MagicDictionary::TRAITS, trait)->read);
    // The keyboard steps over "????" entries and stops at the ends.
    codex->move(1);
    EXPECT_EQ(codex->current_key(), "ghost");
    codex->move(1);
    EXPECT_EQ(codex->current_key(), "ghost");
    codex->move(-1);
    EXPECT_EQ(codex->current_key(), "king");
    codex->move(-1);
    EXPECT_EQ(codex->current_key(), "king");
}

TEST_F(DictionaryPopTest, LinksOpenTheirEntryOrSayItIsLocked) {
    svc().global_tree.set_row("relics", {1.0, 0.0});
    book().unlock(MagicDictionary::ENEMIES, "king");
    book().unlock(MagicDictionary::RELICS, "goo");
    open();
    // The adjacent literals join into "MagicDictionaryRelics___goo": a fixed prefix, the type,
    // three underscores and the key.
    EXPECT_EQ(DictionaryPop::link("Relics", "goo"), "MagicDictionary" "Relics" "___" "goo");
    codex->follow_link(DictionaryPop::link("Enemies", "slime"));  // never met
    EXPECT_TRUE(svc().info_pop.is_visible());
    // A locked target opens the info popup under the monster's name and leaves the codex on the
    // entry it was showing.
    EXPECT_EQ(svc().info_pop.text_label()->plain_text(), "LOCKED");
    EXPECT_EQ(svc().info_pop.title_label()->text(), "SLIME");
    EXPECT_EQ(codex->current_type(), "Enemies");
    EXPECT_EQ(codex->current_key(), "king");

    codex->follow_link(DictionaryPop::link("Relics", "goo"));
    EXPECT_EQ(codex->current_type(), "Relics");
    EXPECT_EQ(codex->current_key(), "goo");
    EXPECT_TRUE(codex->button("Relics", "goo")->is_visible());
    EXPECT_FALSE(codex->button("Enemies", "king")->is_visible());
    // A link to an entry the codex does not hold, or a malformed one: nothing.
    codex->follow_link(DictionaryPop::link("Relics", "nothing"));
    // The prefix and type are there but the separator and key are missing, so the selection must
    // stay on goo.
    codex->follow_link("MagicDictionaryRelics");
    EXPECT_EQ(codex->current_key(), "goo");
}

TEST_F(DictionaryPopTest, BrowsingLooksChoosesOnlyBoughtOnesAndAPurchaseNeedsTheRubyAtAsking) {
    book().unlock(MagicDictionary::ENEMIES, "slime");
    open();
    ASSERT_EQ(codex->current_key(), "slime");
    EXPECT_FALSE(codex->skin_bar()->is_visible());  // an opening starts without the bar
    codex->show_tab("Enemies");
    EXPECT_TRUE(codex->skin_bar()->is_visible());
    EXPECT_FALSE(codex->buy_button()->is_visible());
    codex->step_skin(1);
    EXPECT_EQ(codex->current_skin(), "gold");
    EXPECT_TRUE(codex->buy_button()->is_visible());
    EXPECT_EQ(codex->buy_button()->text(), "50");
    EXPECT_EQ(svc().skins.current("slime"), "");  // not bought: the look in battle stays
    // A look that is not bought can be browsed, but its figure is blacked out.
    EXPECT_EQ(codex->figure()->self_modulate(), engine::colors::kBlack);

    // First attempt, made without enough ruby: the question itself already carries the shortage
    // message.
    codex->buy_skin_pressed();
    tree.run_for(0.5, FRAME);
    EXPECT_NE(codex->confirm()->message().find("INSUFFICIENT_RUBY"), std::string::npos);
    // The ruby arrives while the question is open. Confirming must still buy nothing, because what
    // counts is the balance when the question was asked, so all 80 remain.
    svc().currencies.modify("ruby", 80, false, {}, false);
    codex->confirm()->button()->pressed.emit();
    tree.run_for(0.5, FRAME);
    EXPECT_FALSE(svc().skins.purchased("slime", "gold"));
    EXPECT_DOUBLE_EQ(svc().currencies.ruby(), 80.0);

    // Asking again with 80 ruby makes the purchase possible. It costs 50, leaves 30 and selects
    // the new look for battle.
    codex->buy_skin_pressed();
    tree.run_for(0.5, FRAME);
    codex->confirm()->button()->pressed.emit();
    EXPECT_TRUE(svc().skins.purchased("slime", "gold"));
    EXPECT_EQ(svc().skins.current("slime"), "gold");
    EXPECT_DOUBLE_EQ(svc().currencies.ruby(), 30.0);
    EXPECT_FALSE(codex->buy_button()->is_visible());
    codex->step_skin(1);  // two looks: back to its own, which is always bought
    EXPECT_EQ(codex->current_skin(), "");
    // Stepping onto a bought look selects it at once, so the choice in battle follows the browsing
    // here.
    EXPECT_EQ(svc().skins.current("slime"), "");
}

}  // namespace
