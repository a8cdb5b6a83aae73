/*
 * Checks the central hub object: its settings, debug display, visibility of node groups, language,
 * castle queries, daily reset and game speed. Settings can be assigned directly or by name, and
 * the tests compare both routes because they must have the same side effects. Some state lives
 * elsewhere, such as in the weather, the test mode, the tree's frame rates or the active
 * translation, so the tests also look there after an assignment. Platform, system language and the
 * hub's peers are replaced by fakes. Reading the captured log empties it, which lets one test
 * count messages in stages.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/input/action_map.hpp"
#include "engine/os/os.hpp"
#include "engine/scene/canvas_item.hpp"
#include "engine/time/timer.hpp"
#include "game/battle/cloud.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/weather.hpp"
#include "game/core/global.hpp"
#include "game/core/notifications.hpp"
#include "game/services.hpp"
#include "game/core/signals.hpp"
#include "game/core/test.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/global_tree.hpp"
#include "game/wishpool/wish_pool.hpp"
#include "tests/fakes/fake_castle.hpp"
#include "tests/fakes/fake_hub_peers.hpp"
#include "tests/fakes/fake_os.hpp"
#include "tests/fakes/services_fixture.hpp"

namespace {

using game::Global;
using game::SettingValue;
using game::svc;

class HubTest : public game::fakes::ServicesTest {
protected:
    HubTest() {
        hub.debug_build = true;
        peers.plug_into(hub);
    }
    // The active language is global, so it must not leak from a test that changed it.
    ~HubTest() override { engine::translations().set_locale("en"); }

    // A drawable node in the given groups, under the root.
    engine::CanvasItem* item_in(const std::vector<std::string>& groups) {
        auto* item = tree.root()->make_child<engine::CanvasItem>();
        for (const auto& g : groups) item->add_to_group(g);
        return item;
    }

    Global& hub = svc().global;
    game::fakes::FakeHubPeers peers;
};

// ---- Settings ------------------------------------------------------------------------------------

TEST_F(HubTest, EverySettingStartsAtItsDefault) {
    const std::vector<std::pair<std::string, SettingValue>> defaults = {
        {"auto_restart", true},
        {"auto_add_difficulty", false},
        {"faster_restart", false},
        {"auto_choose", false},
        {"auto_reward", false},
        {"auto_hero", false},
        {"auto_relics", false},
        {"auto_boost", false},
        {"auto_choose_hero", false},
        {"auto_choose_relics", false},
        {"auto_choose_coin", false},
        {"auto_choose_repair", false},
        {"auto_choose_paper", false},
        {"auto_choose_xp", false},
        {"auto_choose_gold", false},
        {"auto_show_hero_traits", false},
        {"quick_choose_hero_boost", false},
        {"auto_order", std::vector<std::string>{}},
        {"screen_shake", true},
        {"slow_down_on_wave_finished", true},
        {"touch_damage", true},
        {"day_night", true},
        {"damage_number", true},
        {"other_number", true},
        {"other_text", true},
        {"show_synergy", true},
        {"weather_panel", true},
        {"less_effect", false},
        {"lower_fps", false},
        {"screen_vignette", true},
        {"wanderers", true},
        {"show_cloud", true},
        {"screen_saver", false},
        {"show_projectiles", true},
        {"notifications", true},
        {"other_notifications", true},
        {"mute_heroes", false},
        {"scientific_notation", false},
        {"raw_number", true},
        {"exclude_gold", false},
        {"bigger_font", true},
        {"locale", std::string("en")},
        {"save_slot", 0},
    };
    // Comparing the sizes makes a setting that was added without a row in this table fail here.
    EXPECT_EQ(Global::setting_names().size(), defaults.size());
    for (const auto& [name, value] : defaults) {
        auto stored = hub.setting_value(name);
        ASSERT_TRUE(stored) << name;
        EXPECT_EQ(*stored, value) << name;
    }
}

// Glow needs HDR on and less_effect off. With HDR off, clearing less_effect by name still signals
// but does not bring the glow back.
TEST_F(HubTest, LessEffectSignalsAndGlowNeedsHdrWithoutIt) {
    int changed = 0;
    hub.less_effect_changed.connect([&] { ++changed; });
    hub.project.hdr = true;
    hub.less_effect = false;
    EXPECT_TRUE(hub.glow());
    hub.less_effect = true;
    EXPECT_FALSE(hub.glow());
    EXPECT_EQ(changed, 2);  // every assignment, a repeated value too
    hub.project.hdr = false;
    ASSERT_TRUE(hub.set_setting("less_effect", false));
    EXPECT_FALSE(hub.glow());
    EXPECT_EQ(changed, 3);
}

// A direct assignment and one by name both send their value on the signal bus, in the order they
// were made.
TEST_F(HubTest, WanderersGoOutOnTheBusDirectlyAndByName) {
    std::vector<bool> sent;
    svc().signals.show_wanderers_signal.connect([&](bool b) { sent.push_back(b); });
    hub.wanderers = false;
    ASSERT_TRUE(hub.assign_setting("wanderers", true));
    EXPECT_EQ(sent, (std::vector<bool>{false, true}));
}

// The hub keeps no copy of its own: a change on either side is read back on the other, also
// through the JSON form.
TEST_F(HubTest, DayNightLivesInTheWeatherOnly) {
    hub.day_night = false;
    EXPECT_FALSE(svc().weather.day_night());
    svc().weather.set_day_night(true);
    EXPECT_TRUE(hub.day_night);
    ASSERT_TRUE(hub.assign_setting("day_night", false));
    EXPECT_FALSE(svc().weather.day_night());
    EXPECT_EQ(hub.setting_json("day_night"), false);
}

TEST_F(HubTest, LowerFpsReappliesTheFrameRateRule) {
    // The platform is fixed because the frame rates differ on phones.
    game::fakes::ScopedOs desktop("Linux");
    hub.lower_fps = true;
    EXPECT_EQ(tree.target_fps(), 60);
    EXPECT_EQ(tree.physics_ticks_per_second(), 30);
    hub.lower_fps = false;
    EXPECT_EQ(tree.target_fps(), 120);
    EXPECT_EQ(tree.physics_ticks_per_second(), 60);
}

TEST_F(HubTest, SettingsThatSignalDoSoOncePerAssignmentByName) {
    struct Case {
        const char* name;
        engine::Signal<>* signal;
    };
    const std::vector<Case> cases = {
        {"touch_damage", &hub.touch_damage_changed_signal}, {"show_synergy", &hub.show_synergy_changed},
        {"weather_panel", &hub.weather_panel_changed},      {"screen_vignette", &hub.screen_vignette_changed},
        {"screen_saver", &hub.screen_saver_changed},        {"scientific_notation", &hub.refresh_damage_info},
        {"raw_number", &hub.refresh_damage_info},
    };
    // Some rows assign the value the setting already has, such as screen_saver, and still expect
    // one signal. Two settings share refresh_damage_info; the scoped connection ends with its row,
    // so a later row does not touch an earlier counter.
    for (const auto& c : cases) {
        int count = 0;
        engine::ScopedConnection watch = c.signal->connect([&] { ++count; });
        ASSERT_TRUE(hub.assign_setting(c.name, false)) << c.name;
        EXPECT_EQ(count, 1) << c.name;
        EXPECT_FALSE(hub.setting(c.name)) << c.name;
    }
    int quiet = 0;
    engine::ScopedConnection watch = hub.refresh_damage_info.connect([&] { ++quiet; });
    hub.exclude_gold = true;
    hub.mute_heroes = true;
    // These two settings do not ask for a refresh of the damage numbers.
    EXPECT_EQ(quiet, 0);
}

TEST_F(HubTest, ShowCloudReachesTheLayerWhileItExists) {
    hub.show_cloud = false;  // no layer yet: nothing to tell
    auto* layer = tree.root()->make_child<game::Cloud>();
    hub.set_cloud(layer);
    hub.show_cloud = false;
    EXPECT_FALSE(layer->shown());
    hub.show_cloud = true;
    EXPECT_TRUE(layer->shown());
    layer->queue_free();
    end_frame();
    EXPECT_EQ(hub.cloud(), nullptr);
    // The freed layer reads as none, so this assignment has nothing to reach, as before the layer
    // existed.
    hub.show_cloud = false;
}

TEST_F(HubTest, OnPhonesTheCloudLayerIsFreedAtOnce) {
    game::fakes::ScopedOs phone("Android");
    auto* layer = tree.root()->make_child<game::Cloud>();
    // A weak reference can be asked after the node is gone; the raw pointer could not be used
    // then.
    engine::Weak<game::Cloud> watch(layer);
    hub.set_cloud(layer);
    // The hub lets go of the layer within the call, and the node itself is gone after the frame
    // ends.
    EXPECT_EQ(hub.cloud(), nullptr);
    end_frame();
    EXPECT_FALSE(watch.valid());
}

TEST_F(HubTest, StoredValuesAreCheckedBeforeTheyAreAssigned) {
    EXPECT_EQ(hub.assign_setting("bgm", 0.5).code(), engine::ErrorCode::NotFound);
    // Types are not converted loosely: the number 1 does not pass for true. The message names the
    // setting, and the old value stays.
    auto wrong = hub.assign_setting("auto_restart", 1);
    ASSERT_FALSE(wrong);
    EXPECT_NE(wrong.error().message.find("auto_restart"), std::string::npos);
    EXPECT_TRUE(hub.auto_restart);

    ASSERT_TRUE(hub.assign_setting("save_slot", 2.0));  // integers come back from a save as reals
    EXPECT_EQ(hub.save_slot, 2);
    // A fraction, a number beyond the range of int, a text and null are refused, and the slot
    // keeps its 2.
    for (const nlohmann::json& bad : {nlohmann::json(2.5), nlohmann::json(1e300), nlohmann::json("3"), nlohmann::json()})
        EXPECT_FALSE(hub.assign_setting("save_slot", bad)) << bad.dump();
    EXPECT_EQ(hub.save_slot, 2);

    // One element of the wrong type refuses the whole list, so "gold" is not taken over alone.
    EXPECT_FALSE(hub.assign_setting("auto_order", nlohmann::json::array({"gold", 1})));
    EXPECT_TRUE(hub.auto_order.get().empty());
    ASSERT_TRUE(hub.assign_setting("auto_order", nlohmann::json::array({"gold", "xp"})));
    EXPECT_EQ(hub.auto_order.get(), (std::vector<std::string>{"gold", "xp"}));
    EXPECT_FALSE(hub.set_setting("auto_order", true));
    EXPECT_FALSE(hub.set_setting("nope", true));
}

// ---- Debug display ---------------------------------------------------------------------------------

TEST_F(HubTest, DebugIndexSwitchesDisplayAndTestModeOnce) {
    struct Case {
        int from;
        int assigned;
        int index;
        bool display;
        bool test;
    };
    const std::vector<Case> cases = {
        {2, 3, 0, false, false},       {0, 1, 1, true, false},         {1, 2, 2, true, true},
        {0, -1, 2, true, true},        {0, -5, 1, true, false},        {0, INT_MIN, 1, true, false},
        {2, INT_MAX, 1, true, false},  {1, 3 - 1, 2, true, true},      {2, 3 - 2, 1, true, false},
        {0, 3 - 0, 0, false, false},
    };
    for (const auto& c : cases) {
        // The starting index is set before the watch is connected, so its own switch is not
        // counted.
        hub.debug_index = c.from;
        int runs = 0;
        engine::ScopedConnection watch = hub.handle_nodes_signal.connect([&] { ++runs; });
        hub.debug_index = c.assigned;
        EXPECT_EQ(hub.debug_index, c.index) << c.from << " <- " << c.assigned;
        EXPECT_EQ(hub.show_debug, c.display) << c.from << " <- " << c.assigned;
        EXPECT_EQ(svc().test.test(), c.test) << c.from << " <- " << c.assigned;
        // A change of test mode runs the group switch as well, so a step that changes both display
        // and test mode must not run it twice.
        EXPECT_EQ(runs, 1) << c.from << " <- " << c.assigned;
    }
}

// The index is compared as assigned, before wrapping: 2 onto 2 is no switch, whereas the table
// above has 3 onto 0, which wraps to 0 and still runs one.
TEST_F(HubTest, AssigningTheCurrentIndexDoesNothing) {
    hub.debug_index = 2;
    hub.show_debug = false;  // would be put back on by a real switch
    int runs = 0;
    hub.handle_nodes_signal.connect([&] { ++runs; });
    hub.debug_index = 2;
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(hub.show_debug);
}

TEST_F(HubTest, DebugActionCyclesOffDebugTest) {
    if (!build_info::kDebugBuild) GTEST_SKIP() << "the debug keys exist in debug builds only";
    engine::InputEvent f1{engine::KeyEvent{engine::key::kF1, true, false, {}}};
    hub.debug_index = 0;
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        hub.unhandled_input(f1);
        seen.push_back(hub.debug_index);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0}));
}

// The return value tells whether the event is taken, and it follows the state after the key was
// handled: the press that pauses is taken, the one that resumes is not.
TEST_F(HubTest, PauseKeyTogglesInDebugModeAndPausedInputIsTaken) {
    if (!build_info::kDebugBuild) GTEST_SKIP() << "the debug keys exist in debug builds only";
    engine::InputEvent p{engine::KeyEvent{Global::PAUSE_KEY, true, false, {}}};
    std::vector<bool> emitted;
    hub.paused.connect([&](bool b) { emitted.push_back(b); });
    EXPECT_TRUE(hub.unhandled_input(p));  // now paused: taken
    EXPECT_TRUE(tree.paused());
    EXPECT_FALSE(hub.unhandled_input(p));
    EXPECT_FALSE(tree.paused());
    EXPECT_EQ(emitted, (std::vector<bool>{true, false}));
    // With the debug display off the key has no effect.
    hub.show_debug = false;
    hub.unhandled_input(p);
    EXPECT_FALSE(tree.paused());
}

// Focus is followed through application requests, so a click is swallowed after focus is lost and
// let through once it is back.
TEST_F(HubTest, InputIsTakenOnlyWhileTheWindowHasNoFocus) {
    engine::InputEvent click{engine::MouseButtonEvent{}};
    EXPECT_FALSE(hub.input(click));
    hub.on_app_request(engine::AppRequest::FocusOut);
    EXPECT_TRUE(hub.input(click));
    hub.on_app_request(engine::AppRequest::FocusIn);
    EXPECT_FALSE(hub.input(click));
}

// ---- Node groups -------------------------------------------------------------------------------------

TEST_F(HubTest, GroupVisibilityNeedsEveryGroupToAgree) {
    struct Case {
        std::vector<std::string> groups;
        bool battle;
        bool debug;
        bool test;
        bool visible;
    };
    const std::vector<Case> cases = {
        {{"battle", "castle"}, true, true, true, false},
        {{"battle", "castle"}, false, true, true, false},
        {{"debug", "battle"}, true, true, false, true},
        {{"debug", "battle"}, true, false, false, false},
        {{"debug", "battle"}, false, true, false, false},
        {{"castle", "debug"}, false, true, false, true},
        {{"test"}, false, true, true, true},
        {{"test"}, false, true, false, false},
        {{"castle"}, false, false, false, true},
        {{"battle"}, false, false, false, false},
    };
    for (const auto& c : cases) {
        auto* item = item_in(c.groups);
        // Starting from the opposite state proves that the switch wrote the visibility.
        item->set_visible(!c.visible);
        hub.show_debug = c.debug;
        svc().test.set_test(c.test);
        hub.in_battle = c.battle;
        // An explicit run after the three assignments, so the result does not depend on which of
        // them ran the switch themselves.
        hub.handle_nodes();
        EXPECT_EQ(item->is_visible(), c.visible) << c.groups[0] << " battle " << c.battle << " debug " << c.debug;
        EXPECT_EQ(hub.always_on_top(), c.debug);
        // The window itself follows.
        EXPECT_EQ(engine::os().always_on_top(), c.debug);
        item->queue_free();
        end_frame();
    }
}

// Nodes without a switched group keep their visibility whether hidden or shown, and the signal
// still goes out once.
TEST_F(HubTest, NodesOutsideTheSwitchedGroupsAreLeftAlone) {
    auto* hidden = item_in({"label"});
    hidden->set_visible(false);
    auto* shown = item_in({});
    int emitted = 0;
    hub.handle_nodes_signal.connect([&] { ++emitted; });
    hub.in_battle = true;
    hub.handle_nodes();
    EXPECT_FALSE(hidden->is_visible());
    EXPECT_TRUE(shown->is_visible());
    EXPECT_EQ(emitted, 1);
}

// No call to handle_nodes() is needed here: setting the test mode is enough.
TEST_F(HubTest, TestModeChangeRunsTheGroupSwitch) {
    auto* item = item_in({"test"});
    hub.show_debug = true;
    svc().test.set_test(true);
    EXPECT_TRUE(item->is_visible());
    svc().test.set_test(false);
    EXPECT_FALSE(item->is_visible());
}

TEST_F(HubTest, ControlsFollowThePlatform) {
    hub.show_debug = true;
    auto* phone_only = item_in({"mobile"});
    auto* desk_only = item_in({"desktop"});
    {
        game::fakes::ScopedOs phone("iOS");
        hub.toggle_controls();
        EXPECT_TRUE(phone_only->is_visible());
        EXPECT_FALSE(desk_only->is_visible());
    }
    // The phone's scope has ended, so this call sees the platform the test itself runs on.
    hub.toggle_controls();
    EXPECT_FALSE(phone_only->is_visible());
    EXPECT_TRUE(desk_only->is_visible());
    EXPECT_EQ(log.prints(), (std::vector<std::string>{"Is mobile: true", "Is mobile: false"}));
}

// ---- Language ----------------------------------------------------------------------------------------

TEST_F(HubTest, DefaultLocaleIsTheSystemsWhenShipped) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"fr_FR", "en"}, {"zh_CN", "zh"}, {"zh", "zh"}, {"ZH-tw", "zh"}, {"en_US.UTF-8", "en"}, {"", "en"}, {"zhx", "en"},
    };
    for (const auto& [system, expected] : cases) {
        game::fakes::ScopedOs os("Linux", system);
        EXPECT_EQ(Global::default_locale(), expected) << system;
    }
}

// An empty value stores the locale derived from the system but does not activate it, so the
// translations stay at "fr" through both assignments.
TEST_F(HubTest, EmptyLocaleTakesTheSystemsAndLeavesTheLanguage) {
    engine::translations().set_locale("fr");
    {
        game::fakes::ScopedOs french("Linux", "fr_FR");
        hub.locale = "";
        EXPECT_EQ(hub.locale, "en");
    }
    {
        game::fakes::ScopedOs chinese("Linux", "zh_CN");
        hub.locale = "";
        EXPECT_EQ(hub.locale, "zh");
    }
    EXPECT_EQ(engine::translations().locale(), "fr");
}

TEST_F(HubTest, LocaleSetsLanguageAndFontSpacing) {
    hub.locale = "zh";
    EXPECT_EQ(engine::translations().locale(), "zh");
    EXPECT_EQ(hub.font_spacing(), (game::FontSpacing{3, 2, 2}));
    ASSERT_TRUE(hub.assign_setting("locale", "en"));
    EXPECT_EQ(engine::translations().locale(), "en");
    EXPECT_EQ(hub.font_spacing(), (game::FontSpacing{2, 2, 1}));
}

// The fallback is English even though the system here is Chinese, so an unknown code does not take
// the route of an empty one.
TEST_F(HubTest, UnshippedLocaleFallsBackToEnglishWithOneWarning) {
    game::fakes::ScopedOs chinese("Linux", "zh_CN");
    engine::translations().set_locale("zh");
    hub.locale = "xx";
    EXPECT_EQ(hub.locale, "en");
    EXPECT_EQ(engine::translations().locale(), "en");
    EXPECT_EQ(log.warnings().size(), 1u);
    hub.locale = "zh_TW";  // a system-style code of a shipped language
    EXPECT_EQ(hub.locale, "zh");
    // The earlier read emptied the log, so this one shows that "zh_TW" was mapped without a
    // warning.
    EXPECT_TRUE(log.warnings().empty());
}

// ---- Queries -------------------------------------------------------------------------------------------

TEST_F(HubTest, CastleQueriesAnswerZeroWithoutACastle) {
    EXPECT_EQ(hub.left_most(), 0.0f);
    EXPECT_EQ(hub.right_most(), 0.0f);
    EXPECT_FALSE(hub.has_hero("Paladin"));
    auto* castle = tree.root()->make_child<game::fakes::FakeCastle>(std::vector<std::string>{"Paladin"});
    castle->set_position({100.0f, 40.0f});
    castle->left_hit_x = -30.0f;
    castle->right_hit_x = 40.0f;
    hub.castle = castle;
    // The castle's x plus the hit offset: 100 - 30 = 70. The right side takes off another 5, so
    // 100 + 40 gives 135.
    EXPECT_EQ(hub.left_most(), 70.0f);
    EXPECT_EQ(hub.right_most(), 135.0f);
    EXPECT_TRUE(hub.has_hero("Paladin"));
    EXPECT_FALSE(hub.has_hero("Ice Rat"));
    castle->queue_free();
    end_frame();
    // Freeing the castle is enough to return to the answer without one; the hub need not be told.
    EXPECT_EQ(hub.right_most(), 0.0f);
}

// The full sum is 100 + 20 from the buildings plus level 2 times 5 from research, 130. Fragile
// fixes the value at 1 ahead of all else, and a test value counts in test mode when it is not 0;
// with 0 the sum applies again.
TEST_F(HubTest, CastleHpFragileBeatsTestBeatsBuildingsAndResearch) {
    svc().building_boosts.set_value("castle_hp", 100.0);
    svc().building_boosts.set_value("statue_wall", 20.0);
    svc().global_tree.set_row("soul_of_wall", {0.0, 5.0, false});
    svc().global_tree.set_level("soul_of_wall", 2);
    hub.show_debug = true;
    struct Case {
        bool fragile;
        bool test;
        float test_hp;
        double hp;
    };
    for (const Case& c : std::vector<Case>{{true, true, 50.0f, 1.0},
                                           {false, true, 50.0f, 50.0},
                                           {false, false, 50.0f, 130.0},
                                           {false, true, 0.0f, 130.0}}) {
        svc().difficulty.set_mode("Fragile", c.fragile);
        svc().test.set_test(c.test);
        svc().test.castle_hp = c.test_hp;
        EXPECT_DOUBLE_EQ(hub.castle_hp(), c.hp) << c.fragile << c.test << c.test_hp;
    }
}

TEST_F(HubTest, DailyResetRunsInOrderAndSkipsAMissingWishPool) {
    auto* castle = tree.root()->make_child<game::fakes::FakeCastle>();
    auto* pool = castle->make_child<game::WishPool>();
    pool->clicked = 5;
    castle->wish_pool = pool;
    hub.castle = castle;
    // The click count is recorded with each call to show the order: the wallet still sees 5, and
    // the notification already sees 0, so the pool is reset between them.
    hub.peers.wallet_daily_reset = [&] {
        peers.calls.push_back("wallet.daily_reset, pool clicks " + std::to_string(pool->clicked));
    };
    svc().notifications.notify.connect([&](const std::string& text, bool) {
        peers.calls.push_back("notify " + text + ", pool clicks " + std::to_string(pool->clicked));
    });
    hub.daily_reset();
    EXPECT_EQ(peers.calls, (std::vector<std::string>{"wallet.daily_reset, pool clicks 5", "notify NEW_DAY, pool clicks 0",
                                                     "heroes.new_daily_hero"}));

    // Just the castle's reference is dropped. The pool node stays in the tree, so the notify
    // listener above can still read it.
    castle->wish_pool.reset();  // the cut-scene's castle has none
    peers.calls.clear();
    hub.peers.wallet_daily_reset = [&] { peers.calls.push_back("wallet"); };
    hub.daily_reset();
    // Wallet, notification and new hero still run; the step of the pool alone is left out.
    EXPECT_EQ(peers.calls.size(), 3u);
}

// Each call of daily_random() starts again from the seed, so equal seeds repeat the draws. Within
// draw() it is called once, as calling it before each number would give the same number three
// times.
TEST_F(HubTest, DailyRandomRestartsFromTheDaysSeed) {
    auto draw = [&] {
        engine::Random& rng = hub.daily_random();
        return std::vector<std::uint32_t>{rng.randi(), rng.randi(), rng.randi()};
    };
    const auto first = draw();
    EXPECT_EQ(draw(), first);
    peers.seed += 1;
    EXPECT_NE(draw(), first);
}

// ---- Speed -----------------------------------------------------------------------------------------------

TEST_F(HubTest, SlowDownRestoresTheSpeedAndIgnoresRepeats) {
    int changes = 0;
    hub.speed_changed.connect([&] { ++changes; });
    hub.set_speed_scale(3.0);
    hub.slow_down(true);
    EXPECT_EQ(hub.speed_scale(), 0.5);
    EXPECT_EQ(tree.time_scale(), 0.5);
    EXPECT_TRUE(hub.need_block());
    hub.slow_down(true);  // would remember 0.5 as the speed to go back to
    hub.slow_down(false);
    EXPECT_EQ(hub.speed_scale(), 3.0);
    EXPECT_FALSE(hub.need_block());
    hub.set_speed_scale(2.0);
    hub.slow_down(false);
    EXPECT_EQ(hub.speed_scale(), 2.0);
    // Counted are the change to 3, the slow-down, the return to 3 and the change to 2. The
    // repeated slow_down(true) and the last slow_down(false) change nothing and do not signal.
    EXPECT_EQ(changes, 4);
}

TEST_F(HubTest, InterfaceAnimationsLastLongerInGameTimeWhenFaster) {
    hub.set_speed_scale(2.0);
    // At double speed 0.6 s of game time pass in 0.3 s of real time, so the animation looks
    // equally long to the player.
    EXPECT_DOUBLE_EQ(hub.normal_anim_duration(), 0.6);
}

// The timer is started after the pause began and must still run out.
TEST_F(HubTest, SharedTimerRunsWhilePaused) {
    ASSERT_NE(hub.global_timer(), nullptr);
    int timeouts = 0;
    hub.global_timer()->timeout.connect([&] { ++timeouts; });
    hub.pause(true);
    hub.global_timer()->start(0.5);
    tree.run_for(0.6);
    EXPECT_EQ(timeouts, 1);
}

// Desktop starts from 120 frames and phones from 60; lower_fps or the screen saver halves that,
// and physics runs at half the frame rate.
TEST(HubFrameRate, TargetByPlatformScreenSaverAndLowerFps) {
    struct Case {
        const char* os;
        bool lower_fps;
        bool screen_saver;
        int fps;
        int physics;
    };
    const std::vector<Case> cases = {
        {"Linux", false, false, 120, 60}, {"Linux", true, false, 60, 30}, {"Linux", false, true, 60, 30},
        {"Android", false, false, 60, 30}, {"Android", false, true, 30, 15}, {"iOS", true, false, 30, 15},
    };
    for (const auto& c : cases) {
        game::fakes::LogCapture log;
        // The platform is set before the services are built, so they see it from the start. Locals
        // are destroyed in reverse, so the services go before the tree they were given.
        game::fakes::ScopedOs os(c.os);
        engine::SceneTree tree;
        game::Services services(tree);
        services.global.lower_fps = c.lower_fps;
        services.global.tweak_fps(c.screen_saver);
        EXPECT_EQ(tree.target_fps(), c.fps) << c.os << c.lower_fps << c.screen_saver;
        EXPECT_EQ(tree.physics_ticks_per_second(), c.physics) << c.os << c.lower_fps << c.screen_saver;
        EXPECT_EQ(services.global.screen_saver_on(), c.screen_saver);
        // 45 is a rate the rule does not produce in these rows, so finding it unchanged shows that
        // the repeated call returned without applying anything.
        tree.set_physics_ticks_per_second(45);
        services.global.tweak_fps(c.screen_saver);  // already applied: nothing more happens
        EXPECT_EQ(tree.physics_ticks_per_second(), 45);
    }
}

}  // namespace
