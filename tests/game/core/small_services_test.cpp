/*
 * Covers the small services around the hub: test switches, notifications, the signal bus and the
 * debug label, and finally the lifetime of the service set itself. Most tests connect a listener
 * that counts or records, call the service, and compare what was heard. Many results depend on
 * flags held by the hub, such as show_debug, so those are set before the call under test. The
 * fixture provides the services, the tree and the captured log; the last test builds its own tree
 * and sets to control when they begin and end.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "fakes/services_fixture.hpp"
#include "game/core/debug_label.hpp"
#include "game/core/global.hpp"
#include "game/core/notifications.hpp"
#include "game/core/signals.hpp"
#include "game/core/test.hpp"

namespace {

using game::svc;

class TestSwitches : public game::fakes::ServicesTest {};

TEST_F(TestSwitches, TestModeNeedsTheDebugDisplayOfADebugBuild) {
    struct Case {
        bool debug_build;
        bool show_debug;
        bool stored;
    };
    // Every combination of the two flags: only a debug build with its display on lets the switch
    // turn on.
    const Case cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        game::Test& t = svc().test;
        svc().global.debug_build = c.debug_build;
        svc().global.show_debug = c.show_debug;
        // The first case leaves test mode on, and setting it again would then count as no change.
        // The reset comes before the listener so that it is not counted.
        t.set_test(false);
        int changes = 0;
        auto conn = t.test_changed.connect([&] { ++changes; });
        t.set_test(true);
        EXPECT_EQ(t.test(), c.stored) << c.debug_build << c.show_debug;
        EXPECT_EQ(changes, c.stored ? 1 : 0);
        // The service outlives this pass of the loop while the counter does not, so the listener
        // must go before the next pass.
        conn.disconnect();
    }
}

TEST_F(TestSwitches, TestChangedOnlyOnARealChangeStartWaveOnEveryAssignment) {
    game::Test& t = svc().test;
    debug_display_on();
    int test_changes = 0, wave_changes = 0;
    t.test_changed.connect([&] { ++test_changes; });
    t.start_wave_changed.connect([&] { ++wave_changes; });
    // Starting from off, the four calls give no change, on, no change, off: two signals. Setting
    // wave 4 twice below also gives two, because that setter does not compare with the old value.
    t.set_test(false);
    t.set_test(true);
    t.set_test(true);
    t.set_test(false);
    EXPECT_EQ(test_changes, 2);
    t.set_start_wave(4);
    t.set_start_wave(4);
    EXPECT_EQ(wave_changes, 2);
    EXPECT_EQ(t.start_wave(), 4);
}

TEST_F(TestSwitches, StartsWithDefaults) {
    const game::Test& t = svc().test;
    EXPECT_FALSE(t.test());
    EXPECT_EQ(t.start_wave(), -1);
    EXPECT_EQ(t.max_hero_count, 5);
    EXPECT_TRUE(t.buffs.empty());
}

TEST_F(TestSwitches, OverridesApplyOnlyInTestMode) {
    game::Test& t = svc().test;
    t.default_boss = "Dragon";
    t.start_level = 7;
    t.unlock_all_mode = true;
    // The overrides are already stored here, but with test mode off the caller's own boss comes
    // back and the extra level is 0.
    EXPECT_EQ(t.test_boss("Golem"), "Golem");
    EXPECT_EQ(t.additional_start_level(), 0);
    EXPECT_FALSE(t.show_all_mode());
    debug_display_on();
    t.set_test(true);
    EXPECT_EQ(t.test_boss("Golem"), "Dragon");
    EXPECT_EQ(t.test_monster("Slime"), "Slime");  // no default monster set
    EXPECT_EQ(t.additional_start_level(), 7);
    EXPECT_TRUE(t.show_all_mode());
}

TEST_F(TestSwitches, DebugPrintFollowsTheHubAndJoinsWithBlanks) {
    debug_display_on();
    svc().test.p("Cleaning", 3, "nodes");
    // The flag is read at each print, so switching it off silences the very next one.
    svc().global.show_debug = false;
    svc().test.p("hidden");
    EXPECT_EQ(log.prints(), std::vector<std::string>{"Cleaning 3 nodes"});
}

class NotificationFeed : public game::fakes::ServicesTest {};

TEST_F(NotificationFeed, FilterBySettingAndKind) {
    struct Case {
        bool battle_setting;
        bool other_setting;
        bool battle;
        bool emitted;
    };
    // Battle messages obey only the first setting and other messages only the second. For example,
    // with battle off and other on, BOSS_APPEARS is dropped and NEW_DAY passes.
    const Case cases[] = {
        {true, true, true, true},   {true, true, false, true},  {false, true, true, false},
        {false, true, false, true}, {true, false, true, true},  {true, false, false, false},
        {false, false, true, false}, {false, false, false, false},
    };
    for (const auto& c : cases) {
        game::Notifications& n = svc().notifications;
        svc().global.notifications = c.battle_setting;
        svc().global.other_notifications = c.other_setting;
        std::vector<std::tuple<std::string, bool>> seen;
        auto conn = n.notify.connect([&](std::string key, bool instant) { seen.emplace_back(key, instant); });
        // The count runs on across the cases, so only its growth is compared.
        const int before = n.count();
        n.emit(c.battle ? "BOSS_APPEARS" : "NEW_DAY", c.battle, c.battle);
        EXPECT_EQ(n.count() - before, c.emitted ? 1 : 0);
        // Stops the test on a wrong size, because the check below reads the first element.
        ASSERT_EQ(seen.size(), c.emitted ? 1u : 0u);
        if (c.emitted) {
            EXPECT_EQ(std::get<1>(seen[0]), c.battle);
        }
        conn.disconnect();
    }
}

TEST_F(NotificationFeed, EmptyKeyStillCountsAndClearEmits) {
    game::Notifications& n = svc().notifications;
    n.emit("");
    EXPECT_EQ(n.count(), 1);
    int clears = 0;
    n.clear_signal.connect([&] { ++clears; });
    n.clear();
    EXPECT_EQ(clears, 1);
}

class SignalBus : public game::fakes::ServicesTest {};

TEST_F(SignalBus, ShowLinesDefaultsToTrue) {
    std::vector<bool> seen;
    svc().signals.show_lines_signal.connect([&](bool b) { seen.push_back(b); });
    svc().signals.show_lines();
    svc().signals.show_lines(false);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(SignalBus, EachEmitterFiresItsOwnSignal) {
    game::Signals& s = svc().signals;
    std::vector<std::string> fired;
    // The name is captured by value because the parameter is gone once watch returns, whereas the
    // listener runs later. The shared list is captured by reference.
    auto watch = [&](engine::Signal<>& sig, std::string name) { sig.connect([&fired, name] { fired.push_back(name); }); };
    watch(s.auto_choose_changed, "auto_choose_changed");
    watch(s.window_resized_signal, "window_resized");
    watch(s.show_easter_egg_signal, "show_easter_egg");
    watch(s.more_wish_energy_changed_signal, "more_wish_energy_changed");
    watch(s.swipe_all_signal, "swipe_all");
    watch(s.mysterious_clicked_signal, "mysterious_clicked");
    watch(s.dialogues_over_signal, "dialogues_over");
    watch(s.show_ending_signal, "show_ending");
    watch(s.hide_boosts_pop_signal, "hide_boosts_pop");
    std::vector<bool> wanderers;
    s.show_wanderers_signal.connect([&](bool b) { wanderers.push_back(b); });

    s.emit_auto_choose();
    s.window_resized();
    s.show_easter_egg();
    s.more_wish_energy_changed();
    s.swipe_all();
    s.mysterious_clicked();
    s.dialogues_over();
    s.show_ending();
    s.hide_boosts_pop();
    s.show_wanderers(false);
    s.show_wanderers(true);
    // Comparing the whole list catches a swapped signal as well as one that fires twice or not at
    // all.
    EXPECT_EQ(fired, (std::vector<std::string>{"auto_choose_changed", "window_resized", "show_easter_egg",
                                               "more_wish_energy_changed", "swipe_all", "mysterious_clicked",
                                               "dialogues_over", "show_ending", "hide_boosts_pop"}));
    EXPECT_EQ(wanderers, (std::vector<bool>{false, true}));
}

// Gives the label fixed readings in place of real time. The fractions matter: 12.7 seconds must
// show as 12 and, later, 59.6 frames as 59, so both are cut off and not rounded.
struct FixedClock : game::DebugLabel::Clock {
    double fps = 60.0;
    double seconds = 12.7;
    double frames_per_second() const override { return fps; }
    double seconds_since_start() const override { return seconds; }
};

class DebugLabelTest : public game::fakes::ServicesTest {};

TEST_F(DebugLabelTest, ShowsModeFpsAndWholeSeconds) {
    FixedClock clock;
    debug_display_on();
    svc().global.debug_index = 1;
    auto* label = tree.root()->make_child<game::DebugLabel>(&clock);
    tree.step(1.0 / 60.0);
    EXPECT_EQ(label->text(), "DEBUG|FPS60|12");
    EXPECT_TRUE(label->right_aligned());
    // The label picks up a new index and frame rate on its next step, without being made again.
    svc().global.debug_index = 2;
    clock.fps = 59.6;
    tree.step(1.0 / 60.0);
    EXPECT_EQ(label->text(), "TEST|FPS59|12");
}

TEST_F(DebugLabelTest, StaysStillWhenItEntersWithTheDisplayOff) {
    FixedClock clock;
    svc().global.show_debug = false;
    auto* label = tree.root()->make_child<game::DebugLabel>(&clock);
    debug_display_on();  // too late: it decided when it entered
    tree.step(1.0 / 60.0);
    EXPECT_EQ(label->text(), "");
}

TEST(ServicesLifecycle, OneSetAtATimeAndNodeServicesLeaveTheTree) {
    engine::SceneTree tree;
    EXPECT_FALSE(game::has_services());
    {
        game::Services services(tree);
        EXPECT_TRUE(game::has_services());
        EXPECT_EQ(&svc(), &services);
        // Comparing addresses shows that the node in the tree is the set's own member and not a
        // copy.
        EXPECT_EQ(tree.root()->find_child("Global"), &services.global);
        EXPECT_EQ(services.global.process_mode(), engine::ProcessMode::Always);
    }
    EXPECT_FALSE(game::has_services());
    EXPECT_EQ(tree.root()->find_child("Global"), nullptr);
    game::Services again(tree);  // a fresh set after the first has ended
    EXPECT_FALSE(again.test.test());
}

}  // namespace
