/*
 * Follows the debug console from a typed line to the game values it changes. ConsoleCommand is
 * checked alone first: it turns a line into either a menu action or a command word with one
 * parameter. The fixture then builds a TestConsole in a scene tree with test mode on, and the
 * tests feed it commands, field edits, check boxes and menu choices. Results are read from the
 * services, such as currencies, building levels and saves, or from the switches in svc().test. The
 * last test checks that those switches act only while test mode is on.
 */
#include <gtest/gtest.h>

#include <build_info.hpp>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "engine/io/paths.hpp"
#include "engine/ui/check_box.hpp"
#include "engine/ui/grid_container.hpp"
#include "engine/ui/line_edit.hpp"
#include "engine/ui/option_button.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/monsters.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/notifications.hpp"
#include "game/core/saves.hpp"
#include "game/core/test.hpp"
#include "game/devtools/console_command.hpp"
#include "game/devtools/test_console.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/ui/spin.hpp"
#include "tests/fakes/services_fixture.hpp"

namespace game {
namespace {

// ---- The command line, taken apart -------------------------------------------------------------

TEST(ConsoleCommand, SplitsIntoCommandAndLastPiece) {
    // action is the number of a menu entry, or -1 when the line is read as a command. For an entry
    // the command and the parameter stay empty.
    struct Case {
        const char* typed;
        int action;
        const char* command;
        const char* parameter;
        long long number;
    };
    // Menu entries match only in lower case, while a command word is lowered after the split, so
    // GOLD still means gold. The parameter keeps its spelling.
    const Case cases[] = {
        {"daily reset", 9, "", "", 0},              // a menu entry in lower case
        {"Daily Reset", -1, "daily", "Reset", 0},   // with capitals it is a command
        {"gold 100 200", -1, "gold", "200", 200},   // only the last piece counts
        {"gold", -1, "gold", "", 0},                // no parameter reads as 0
        {"GOLD -50", -1, "gold", "-50", -50},
        {"gold abc", -1, "gold", "abc", 0},         // not a number reads as 0
        {"gold 12x", -1, "gold", "12x", 0},
        {"  gold   7  ", -1, "gold", "7", 7},       // runs of blanks are one gap
        {"gold 99999999999999999999", -1, "gold", "99999999999999999999", INT64_MAX},
        {"", -1, "", "", 0},
        {"clear notifications", 10, "", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const ConsoleCommand cmd = ConsoleCommand::parse(c.typed);
        EXPECT_EQ(cmd.action, c.action);
        EXPECT_EQ(cmd.command, c.command);
        EXPECT_EQ(cmd.parameter, c.parameter);
        // number() takes the whole parameter or nothing: 12x gives 0, not 12. A value too large
        // for 64 bits stops at INT64_MAX instead of wrapping round.
        EXPECT_EQ(cmd.number(), c.number);
    }
}

TEST(ConsoleCommand, BackupNamesStayInsideTheirFolder) {
    for (const char* ok : {"a", "save_1", "Run-2", "ABC_def-09"}) EXPECT_TRUE(ConsoleCommand::valid_name(ok)) << ok;
    // 64 characters is the longest name accepted; the list below adds one more to get a refused
    // 65.
    const std::string longest(64, 'x');
    EXPECT_TRUE(ConsoleCommand::valid_name(longest));
    // The explicit length 3 keeps the zero byte inside the string. Without it the string would end
    // after x, which is a good name.
    for (const std::string& bad : {std::string(), longest + "x", std::string("a/b"), std::string("a\\b"),
                                  std::string(".."), std::string("a.b"), std::string("a b"), std::string("/etc"),
                                  std::string("x\0y", 3), std::string("é")})
        EXPECT_FALSE(ConsoleCommand::valid_name(bad)) << bad;
}

TEST(ConsoleCommand, KeysTitleCased) {
    EXPECT_EQ(ConsoleCommand::title_case("boss_soul_slayer"), "Boss Soul Slayer");
    // Letters after the first of a word are lowered, so HP becomes Hp.
    EXPECT_EQ(ConsoleCommand::title_case("HP_REGENERATION"), "Hp Regeneration");
    EXPECT_EQ(ConsoleCommand::title_case("goblin"), "Goblin");
}

// ---- The console in a game ---------------------------------------------------------------------

class TestConsoleTest : public fakes::ServicesTest {
protected:
    void SetUp() override {
        // GTEST_SKIP leaves SetUp at once and the test body does not run, so no test meets the
        // null console.
        if (!build_info::kDebugBuild) GTEST_SKIP() << "the console exists only in debug builds";
        debug_display_on();
        svc().test.set_test(true);
        console = tree.root()->make_child<TestConsole>();
        end_frame();
        // Connected last, so notifications sent while the console was being built do not end up in
        // notes.
        svc().notifications.notify.connect([this](const std::string& text, bool) { notes.push_back(text); });
    }
    // Types one line and returns its answer, checking that the answer was also announced exactly
    // once. Lines that must do nothing call run_command directly, because they send no
    // notification and would fail here.
    std::string run(const std::string& typed) {
        notes.clear();
        const std::string answer = console->run_command(typed);
        EXPECT_EQ(notes, std::vector<std::string>{answer}) << typed;
        return answer;
    }
    void TearDown() override {
        // Test currencies fly no icons here: the HUD that would show them is not built.
        for (const std::string& w : log.warnings())
            if (w != "currency icons not inside tree") ADD_FAILURE() << "unexpected warning: " << w;
        ServicesTest::TearDown();
    }
    // Where a backup of this name belongs. The console adds the .back ending itself, so commands
    // are typed with the bare name.
    std::filesystem::path backup_file(const std::string& name) {
        return *engine::user_folder(engine::UserFolder::Data) / "backup" / (name + ".back");
    }

    // Owned by the tree, and null when SetUp has skipped the test.
    TestConsole* console = nullptr;
    std::vector<std::string> notes;
};

TEST_F(TestConsoleTest, CurrencyCommandsAndTheirAnswers) {
    Currencies& c = svc().currencies;
    EXPECT_EQ(run("Daily Reset"), "Invalid Action: daily");
    EXPECT_EQ(run("gold 100 200"), "Test: gold 200");
    EXPECT_DOUBLE_EQ(c.gold(), 200.0);
    // Without a parameter 0 is added, so gold stays at 200. The answer still carries the space
    // that stands before the empty parameter.
    EXPECT_EQ(run("gold"), "Test: gold ");
    EXPECT_DOUBLE_EQ(c.gold(), 200.0);
    c.modify_as_test("paper", 20.0);
    // 20 - 50 would be -30. The balance stops at 0, while the answer repeats the number as typed.
    EXPECT_EQ(run("paper -50"), "Test: paper -50");
    EXPECT_DOUBLE_EQ(c.paper(), 0.0);  // never below 0
    // The word typed for hero_coin is scroll.
    run("scroll 3");
    EXPECT_DOUBLE_EQ(c.hero_coin(), 3.0);
    // Adds 5 to each currency on top of what is there: gold goes from 200 to 205 and hero_coin
    // from 3 to 8.
    run("all 5");
    EXPECT_DOUBLE_EQ(c.ruby(), 5.0);
    EXPECT_DOUBLE_EQ(c.paper(), 5.0);
    EXPECT_DOUBLE_EQ(c.gold(), 205.0);
    EXPECT_DOUBLE_EQ(c.hero_coin(), 8.0);
    EXPECT_EQ(run("Clear Currency"), "Invalid Action: clear");  // capitals: not the entry
    EXPECT_EQ(run("clear currency"), "Test: clear currency ");
    EXPECT_DOUBLE_EQ(c.gold(), 0.0);
    EXPECT_EQ(run("warp 9"), "Invalid Action: warp");
}

TEST_F(TestConsoleTest, MenuEntriesAnswerWithTheirShownName) {
    notes.clear();
    // Goes round the parser with the number that parse gives for this entry. The answer uses the
    // name passed in, capitals included, followed by an empty parameter.
    EXPECT_EQ(console->run_action(10, "Clear Notifications"), "Test: Clear Notifications ");
    EXPECT_EQ(notes.size(), 1u);
}

TEST_F(TestConsoleTest, NothingRunsOutsideTestMode) {
    svc().test.set_test(false);
    notes.clear();
    // Outside test mode the answer is empty and nothing is announced, and the save command must
    // not leave a file behind either.
    EXPECT_EQ(console->run_command("gold 100"), "");
    EXPECT_EQ(console->run_command("save first"), "");
    EXPECT_DOUBLE_EQ(svc().currencies.gold(), 0.0);
    EXPECT_TRUE(notes.empty());
    EXPECT_FALSE(std::filesystem::exists(backup_file("first")));
}

TEST_F(TestConsoleTest, BuildingLevelsNeverGoBelowZero) {
    BuildingBoosts& b = svc().building_boosts;
    // The typed word wall_reg stands for the building key WallReg.
    run("wall_reg 7");
    EXPECT_EQ(b.level("WallReg"), 7);
    run("castle 4");
    EXPECT_EQ(b.level("Castle"), 4);
    // A level is set, not added to: after 4, adding -3 would leave 1, but setting it stops at 0.
    run("castle -3");
    EXPECT_EQ(b.level("Castle"), 0);
    // buildings sets all levels at once, so WallReg falls from 7 to 0 as well.
    run("buildings -2");
    EXPECT_EQ(b.level("WallReg"), 0);
}

TEST_F(TestConsoleTest, AscensionSendsItsNumberAndDifficultyRisesByOne) {
    std::vector<int> sent;
    console->show_ascension.connect([&sent](int i) { sent.push_back(i); });
    EXPECT_EQ(run("ascension 3"), "Test: ascension 3");
    // a is a short form of ascension and sends the same signal.
    run("a 1");
    EXPECT_EQ(sent, (std::vector<int>{3, 1}));

    Difficulty& d = svc().difficulty;
    const int before = d.max_available_difficulty();
    // However large the number, the limit rises by a single step from where it stood, while a
    // negative number takes it down to 0.
    run("difficulty 9");
    EXPECT_EQ(d.max_available_difficulty(), before + 1);
    run("difficulty -4");
    EXPECT_EQ(d.max_available_difficulty(), 0);
}

TEST_F(TestConsoleTest, TranslateOnlyShippedLocales) {
    // An unknown locale, a path, a missing name and a wrong case are all refused, and the current
    // locale stays.
    const std::string before = svc().global.locale.get();
    for (const char* bad : {"translate xx", "translate ../en", "translate", "translate EN"})
        EXPECT_EQ(run(bad), "Invalid Action: translate") << bad;
    EXPECT_EQ(svc().global.locale.get(), before);
}

TEST_F(TestConsoleTest, BackupsWritePlainCopiesInTheBackupFolder) {
    svc().currencies.modify_as_test("gold", 77.0);
    EXPECT_EQ(run("save run_1"), "Test: save run_1");
    const std::filesystem::path file = backup_file("run_1");
    ASSERT_TRUE(std::filesystem::exists(file));
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line.front(), '{') << "a backup is written without the save password";
    EXPECT_EQ(svc().saves.back_name(), "run_1.back");

    // Changes gold after the backup was written, so reading 77 again proves that load brought the
    // saved state back.
    svc().currencies.modify_as_test("gold", 1000.0);
    EXPECT_EQ(run("load run_1"), "Test: load run_1");
    EXPECT_DOUBLE_EQ(svc().currencies.gold(), 77.0);

    EXPECT_EQ(run("delete run_1"), "Test: delete run_1");
    EXPECT_FALSE(std::filesystem::exists(file));
    log.prints();
}

TEST_F(TestConsoleTest, RefusedBackupNamesTouchNoFile) {
    const std::filesystem::path data = *engine::user_folder(engine::UserFolder::Data);
    // This is where ../victim would lead from inside the backup folder, so a name that got through
    // would hit this file.
    const std::filesystem::path outside = data / "victim.back";
    { std::ofstream(outside) << "keep"; }
    // One character past the longest accepted name.
    const std::string too_long(65, 'a');
    for (const std::string& name : {std::string("../victim"), std::string("a/b"), std::string("a\\b"), std::string(".."),
                                    too_long}) {
        for (const char* cmd : {"save", "load", "delete"}) {
            const std::string typed = std::string(cmd) + " " + name;
            EXPECT_EQ(run(typed), "Invalid Action: " + std::string(cmd)) << typed;
        }
    }
    EXPECT_EQ(run("save"), "Invalid Action: save");  // no name at all
    EXPECT_TRUE(std::filesystem::exists(outside));
    EXPECT_FALSE(std::filesystem::exists(data / "backup")) << "nothing was written for a refused name";
    EXPECT_FALSE(std::filesystem::exists(data / "s")) << "a refused save writes no save either";
}

TEST_F(TestConsoleTest, LoadingAMissingBackupSaysItFailed) {
    // The name is well formed but has no file, so the answer is a failure and not an invalid
    // action.
    EXPECT_EQ(run("load nothing_here"), "Test failed: load nothing_here");
}

// ---- The switch controls -----------------------------------------------------------------------

TEST_F(TestConsoleTest, NumberFieldsClampIntoTheirSwitches) {
    // Inside a fixture the plain name Test means the GoogleTest base class, so the game's own type
    // needs its namespace.
    game::Test& t = svc().test;
    struct Case {
        const char* typed;
        float castle_hp;
    };
    // Health is held between 0 and 100000, and text that is not a number counts as 0.
    for (const Case& c : {Case{"250", 250.0f}, Case{"200000", 100000.0f}, Case{"-5", 0.0f}, Case{"x", 0.0f}}) {
        console->on_castle_hp_changed(c.typed);
        EXPECT_FLOAT_EQ(t.castle_hp, c.castle_hp) << c.typed;
    }

    const int last = svc().difficulty.max_wave();
    engine::LineEdit* wave = console->start_wave_edit();
    wave->set_text("12");
    console->on_start_wave_changed("12");
    // Waves are typed counting from 1 and stored counting from 0, so 12 becomes 11.
    EXPECT_EQ(t.start_wave(), 11);
    wave->set_text(std::to_string(last + 500));
    console->on_start_wave_changed(wave->text());
    EXPECT_EQ(wave->text(), std::to_string(last));  // rewritten as the mode's last wave
    EXPECT_EQ(t.start_wave(), last - 1);
    // After the field has been rewritten the caret stands behind the last digit.
    EXPECT_EQ(wave->caret(), static_cast<int>(wave->text().size()));
    // A negative wave is ignored: the switch keeps its last value and the field is not rewritten.
    wave->set_text("-1");
    console->on_start_wave_changed("-1");
    EXPECT_EQ(wave->text(), "-1");
    EXPECT_EQ(t.start_wave(), last - 1);
    wave->set_text("0");
    console->on_start_wave_changed("0");
    EXPECT_EQ(t.start_wave(), -1);  // the normal start again

    // The endless mode runs to wave 10000; leaving it re-applies the field to the normal end.
    svc().difficulty.set_mode(Difficulty::INFINITE, true);
    wave->set_text("5000");
    console->on_start_wave_changed("5000");
    EXPECT_EQ(t.start_wave(), 4999);
    // No handler is called by hand here. The mode change itself must cut 5000 down to the last
    // normal wave, in the field and in the switch.
    svc().difficulty.set_mode(Difficulty::INFINITE, false);
    EXPECT_EQ(wave->text(), std::to_string(last));
    EXPECT_EQ(t.start_wave(), last - 1);

    engine::LineEdit* level = console->add_start_level();
    level->set_text("7");
    console->on_start_level_changed("7");
    EXPECT_EQ(t.start_level, 7);
    // Unlike the wave field, 0 does not reset the level; it is ignored and 7 stays. Values above
    // 100 are cut to 100.
    level->set_text("0");
    console->on_start_level_changed("0");
    EXPECT_EQ(t.start_level, 7);
    level->set_text("150");
    console->on_start_level_changed("150");
    EXPECT_EQ(level->text(), "100");
    EXPECT_EQ(t.start_level, 100);
}

TEST_F(TestConsoleTest, BoxesAndMenusSetTheirSwitches) {
    game::Test& t = svc().test;
    // Pairs the name of a box with a pointer to the switch it drives, so one loop can test each of
    // them in both directions.
    const std::pair<const char*, bool game::Test::*> boxes[] = {
        {"AllMode", &game::Test::unlock_all_mode},       {"MoreSuper", &game::Test::more_super},
        {"EffectTest", &game::Test::effect_test},        {"FasterScreenSaver", &game::Test::faster_screen_saver},
        {"HigherDropChance", &game::Test::higher_drop},  {"AllRareEnemy", &game::Test::all_rare_enemies},
        {"UseTestBoosts", &game::Test::use_test_boosts}, {"WithAllRelics", &game::Test::start_with_all_relics},
        {"FasterProgress", &game::Test::faster_progress},
    };
    for (const auto& [name, field] : boxes) {
        engine::CheckBox* box = console->check(name);
        ASSERT_NE(box, nullptr) << name;
        box->set_pressed(true);
        EXPECT_TRUE(t.*field) << name;
        box->set_pressed(false);
        EXPECT_FALSE(t.*field) << name;
    }

    engine::OptionButton* boss = console->default_boss();
    EXPECT_EQ(boss->text(), "Random Boss");
    ASSERT_FALSE(console->boss_keys().empty());
    // The list holds the normal bosses first and the rare ones after them.
    EXPECT_EQ(console->boss_keys().size(), Monsters::BOSSES().size() + Monsters::RARE_BOSSES().size());
    EXPECT_EQ(console->boss_keys().front(), Monsters::BOSSES().front().key);
    // Item 0 is the random choice, so menu item i stands for key i - 1. The same shift applies to
    // the monster menu, where item 2 picks key 1.
    EXPECT_EQ(boss->item_count(), static_cast<int>(console->boss_keys().size()) + 1);
    boss->select(1);
    EXPECT_EQ(boss->text(), ConsoleCommand::title_case(console->boss_keys().front()));
    boss->item_selected.emit(1);
    EXPECT_EQ(t.default_boss, console->boss_keys().front());
    boss->item_selected.emit(0);
    // An empty key means that no boss is forced.
    EXPECT_EQ(t.default_boss, "");
    EXPECT_EQ(console->default_monster()->text(), "Random Monster");
    console->default_monster()->item_selected.emit(2);
    EXPECT_EQ(t.default_monster, console->monster_keys()[1]);

    // Mutations reach the switch only while the mutation row is on.
    ASSERT_GE(console->mutation_boxes().size(), 2u);
    console->check("EnemyBuff")->set_pressed(true);
    EXPECT_TRUE(console->mutation_row()->is_visible());
    EXPECT_EQ(console->mutation_boxes().size(), Monsters::MONSTER_SPECIALS.size());
    // Pressed in reverse on purpose: buffs must keep the order of pressing, not the order of the
    // boxes.
    console->mutation_boxes()[1]->set_pressed(true);
    console->mutation_boxes()[0]->set_pressed(true);
    const std::vector<std::string> picked{std::string(Monsters::MONSTER_SPECIALS[1].key),
                                          std::string(Monsters::MONSTER_SPECIALS[0].key)};
    EXPECT_EQ(t.buffs, picked);
    // Turning the row off empties the switch but leaves the boxes pressed, so turning it on again
    // restores the same picks in the same order.
    console->check("EnemyBuff")->set_pressed(false);
    EXPECT_TRUE(t.buffs.empty());
    EXPECT_FALSE(console->mutation_row()->is_visible());
    console->check("EnemyBuff")->set_pressed(true);
    EXPECT_EQ(t.buffs, picked);
    console->mutation_boxes()[1]->set_pressed(false);
    // Releasing a box removes just its own key; the other pick remains.
    EXPECT_EQ(t.buffs, std::vector<std::string>{picked[1]});

    console->hero_count()->set_value(8);
    EXPECT_EQ(t.max_hero_count, 8);
}

// Where the switches set from the console take effect, each only while test mode is on.
TEST_F(TestConsoleTest, SwitchesReachTheirReaders) {
    console->run_command("hero 1");  // every hero unlocked, so the roster does not cap the hero count
    Difficulty& d = svc().difficulty;
    Global& hub = svc().global;
    game::Test& t = svc().test;
    // Reads the game's own castle health with test mode briefly off, before a test value is set,
    // for the comparison at the end.
    const double castle_before = [&] {
        t.set_test(false);
        const double hp = hub.castle_hp();
        t.set_test(true);
        return hp;
    }();
    console->on_castle_hp_changed("250");
    console->default_boss()->item_selected.emit(1);
    console->default_monster()->item_selected.emit(1);
    console->check("AllMode")->set_pressed(true);
    console->hero_count()->set_value(7);
    console->add_start_level()->set_text("9");
    console->on_start_level_changed("9");
    console->check("EnemyBuff")->set_pressed(true);
    console->mutation_boxes()[0]->set_pressed(true);
    const std::string mutation(Monsters::MONSTER_SPECIALS[0].key);

    // One question per switch, asked once with test mode on and once with it off. The lambdas
    // capture by reference, so each call sees the state of that moment.
    struct Reader {
        const char* what;
        std::function<bool()> applied;
    };
    // The word drawn stands for the boss or monster the game would otherwise use; in test mode the
    // chosen key must come back instead.
    const Reader readers[] = {
        {"castle_hp", [&] { return hub.castle_hp() == 250.0; }},
        {"default_boss", [&] { return t.test_boss("drawn") == console->boss_keys()[0]; }},
        {"default_monster", [&] { return t.test_monster("drawn") == console->monster_keys()[0]; }},
        {"unlock_all_mode", [&] { return d.show(Difficulty::INFINITE) && d.max_difficulty() > d.max_available_difficulty() + 1; }},
        {"max_hero_count", [&] { return d.max_hero_count() == 7; }},
        {"start_level", [&] { return t.additional_start_level() == 9; }},
        {"buffs", [&] { return d.buff_buffs({}).contains(mutation); }},
    };
    for (const Reader& r : readers) EXPECT_TRUE(r.applied()) << r.what << " while testing";
    // The test changes nothing but the mode between the two loops, so a reader that ignores the
    // mode would still answer true in the second.
    t.set_test(false);
    for (const Reader& r : readers) EXPECT_FALSE(r.applied()) << r.what << " outside test mode";
    // With the mode off the castle must be back at its own health, not merely at something other
    // than 250.
    EXPECT_EQ(hub.castle_hp(), castle_before);
}

}  // namespace
}  // namespace game
