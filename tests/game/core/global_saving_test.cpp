/*
 * Checks when the game is saved, how scenes are changed and how the quit sequence runs. The tests
 * drive the hub through its flags for a running game and a battle, through application requests
 * and through simulated time, and count the save signal. A scene change drops the hub's state at
 * once, but the new scene stands in the tree after the frame ends. Files are written off the
 * frame, so a test that looks at the disk first waits for the writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/resources/scene_registry.hpp"
#include "game/battle/castle.hpp"
#include "game/core/global.hpp"
#include "engine/io/files.hpp"
#include "game/core/files.hpp"
#include "game/core/pool.hpp"
#include "game/core/saves.hpp"
#include "game/services.hpp"
#include "tests/fakes/fake_castle.hpp"
#include "tests/fakes/fake_hub_peers.hpp"
#include "tests/fakes/services_fixture.hpp"
#include "tests/fakes/temp_user_dirs.hpp"

namespace {

using game::svc;

constexpr const char* kScene = "HubTestScene";

class HubSavingTest : public game::fakes::ServicesTest {
protected:
    HubSavingTest() {
        // The fakes take the place of the hub's peers and record calls by name, which is what
        // stop_bgm_calls() counts.
        peers.plug_into(hub);
        svc().saves.save_all_signal.connect([this] { ++saves; });
        // Registered scenes are bare nodes carrying the scene's name, so a test can tell by that
        // name which scene became current.
        engine::scenes().add(kScene, [] { return std::make_unique<engine::Node>(kScene); });
        engine::scenes().add(std::string(game::Global::LOADER_SCENE),
                             [] { return std::make_unique<engine::Node>(std::string(game::Global::LOADER_SCENE)); });
    }
    // The scene registry is reached through a global function and outlasts the fixture, so the
    // entries are taken out again for the next test.
    ~HubSavingTest() override {
        engine::scenes().remove(kScene);
        engine::scenes().remove(game::Global::LOADER_SCENE);
    }

    int stop_bgm_calls() const { return static_cast<int>(std::count(peers.calls.begin(), peers.calls.end(), "sound.stop_bgm")); }

    fakes::TempUserDirs dirs;
    game::Global& hub = svc().global;
    game::fakes::FakeHubPeers peers;
    int saves = 0;
};

// The argument true marks an automatic save. Neither kind goes through until real_game is set, and
// no save file appears.
TEST_F(HubSavingTest, NothingIsSavedBeforeTheMainSceneIsUp) {
    EXPECT_FALSE(hub.save_all());
    hub.in_battle = true;
    EXPECT_FALSE(hub.save_all(true));
    EXPECT_EQ(saves, 0);
    EXPECT_FALSE(std::filesystem::exists(dirs.file("s")));
}

TEST_F(HubSavingTest, AutomaticSavesAreSkippedInBattleManualOnesAreNot) {
    hub.real_game = true;
    hub.in_battle = true;
    EXPECT_FALSE(hub.save_all(true));
    EXPECT_EQ(saves, 0);
    EXPECT_TRUE(hub.save_all());
    EXPECT_EQ(saves, 1);
    svc().saves.finish_writes();  // the files are written off the frame
    EXPECT_TRUE(std::filesystem::exists(dirs.file("s")));
    hub.in_battle = false;
    EXPECT_TRUE(hub.save_all(true));
    EXPECT_EQ(saves, 2);
}

// The autosave interval is 60 s of real time. The runs add up to 59.5, 60.5, 120.5 and 180.5 s, so
// each one after the first crosses one more multiple of 60, under double speed, pause and speed 0
// in turn.
TEST_F(HubSavingTest, AutosaveCountsRealSecondsAtAnySpeedAndWhilePaused) {
    hub.real_game = true;
    hub.set_speed_scale(2.0);
    tree.run_for(59.5);
    EXPECT_EQ(saves, 0);
    tree.run_for(1.0);
    EXPECT_EQ(saves, 1);
    hub.pause(true);
    tree.run_for(60.0);
    EXPECT_EQ(saves, 2);
    hub.pause(false);
    hub.set_speed_scale(0.0);  // a stopped game still counts real time
    tree.run_for(60.0);
    EXPECT_EQ(saves, 3);
}

// The save due at 60 s falls into the battle and is lost. At 90.5 s there is still none, although
// the battle is over; the next comes with the following interval, before 120.5 s.
TEST_F(HubSavingTest, AutosaveDueInBattleIsDroppedNotMadeUp) {
    hub.real_game = true;
    hub.in_battle = true;
    tree.run_for(60.5);
    EXPECT_EQ(saves, 0);
    hub.in_battle = false;
    tree.run_for(30.0);
    EXPECT_EQ(saves, 0);
    tree.run_for(30.0);
    EXPECT_EQ(saves, 1);
}

TEST_F(HubSavingTest, SceneChangeWithoutSaveStillForgetsTheGame) {
    auto* castle = tree.root()->make_child<game::fakes::FakeCastle>();
    auto* main = tree.root()->make_child<engine::Node>("Main");
    hub.real_game = true;
    hub.castle = castle;
    hub.main = main;
    ASSERT_TRUE(hub.to(kScene, false));
    // The flags and the castle and main references are cleared inside to() itself, before the old
    // scene is replaced at the end of the frame. That keeps a save from running against a game
    // that is being taken down.
    EXPECT_FALSE(hub.real_game);
    EXPECT_FALSE(hub.castle.valid());
    EXPECT_FALSE(hub.main.valid());
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(stop_bgm_calls(), 1);
    end_frame();
    ASSERT_NE(tree.current_scene(), nullptr);
    EXPECT_EQ(tree.current_scene()->name(), kScene);
    EXPECT_FALSE(hub.save_all());  // nothing until the new scene's run controller says so
}

TEST_F(HubSavingTest, SceneChangeSavesFirstWhenAsked) {
    hub.real_game = true;
    ASSERT_TRUE(hub.back_to_main());
    // The save has happened by the time back_to_main() returns, while the old scene is still in
    // place.
    EXPECT_EQ(saves, 1);
    end_frame();
    EXPECT_EQ(tree.current_scene()->name(), game::Global::LOADER_SCENE);
}

// The name is checked before anything else: with a running game a valid change could save and
// forget the game, but here both stay untouched and one error is logged.
TEST_F(HubSavingTest, UnknownSceneChangesNothing) {
    hub.real_game = true;
    EXPECT_FALSE(hub.to("NoSuchScene"));
    EXPECT_EQ(log.errors().size(), 1u);
    EXPECT_TRUE(hub.real_game);
    EXPECT_EQ(saves, 0);
}

TEST_F(HubSavingTest, LanguageChangeSavesAndReloadsTheLoader) {
    hub.real_game = true;
    hub.change_locale("zh");
    EXPECT_EQ(hub.locale, "zh");
    EXPECT_EQ(saves, 1);
    // The new locale is already in the saved data, so the loader that follows finds it there.
    EXPECT_EQ(svc().saves.data().value("locale", ""), "zh");
    end_frame();
    EXPECT_EQ(tree.current_scene()->name(), game::Global::LOADER_SCENE);
    // The language is global state shared with other tests, so it is put back.
    engine::translations().set_locale("en");
}

// The menu over a battle pauses it; a language or a save slot chosen there reloads the game, and
// the loader must run.
TEST_F(HubSavingTest, ASceneChangeFromAPausedGameRunsTheNewScene) {
    std::vector<bool> told;
    hub.paused.connect([&](bool b) { told.push_back(b); });
    hub.real_game = true;
    hub.pause(true);
    hub.change_locale("zh");
    end_frame();
    EXPECT_EQ(tree.current_scene()->name(), game::Global::LOADER_SCENE);
    EXPECT_FALSE(tree.paused());
    // Leaving the paused game lifts the pause and announces it, so listeners get true and then
    // false.
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    // A scene change from a running game tells nobody of a pause.
    ASSERT_TRUE(hub.to(kScene, false));
    EXPECT_EQ(told.size(), 2u);
    engine::translations().set_locale("en");
}

TEST_F(HubSavingTest, SceneNodesReadAsNoneOnceFreed) {
    auto* status = tree.root()->make_child<engine::Node>("Status");
    auto* icons = tree.root()->make_child<engine::Node>("Icons");
    hub.castle_status = status;
    hub.castle_icons = icons;
    ASSERT_TRUE(hub.to(kScene, false));
    // A scene change leaves these two references alone. They empty themselves once their nodes are
    // freed at the end of the frame.
    EXPECT_TRUE(hub.castle_status.valid());  // not the scene's: still there
    status->queue_free();
    icons->queue_free();
    end_frame();
    EXPECT_EQ(hub.castle_status.get(), nullptr);
    EXPECT_EQ(hub.castle_icons.get(), nullptr);
}

// The quit announces itself, saves, cancels open requests and then lets time pass before it ends.
// The bounds checked here are that the pool is emptied between 0.08 and 0.13 s, and that exit is
// requested between 0.38 and 0.44 s.
TEST_F(HubSavingTest, QuitInTownSavesOnceWaitsCleansAndEnds) {
    hub.real_game = true;
    std::vector<std::string> order;
    hub.shut_down.connect([&] { order.push_back("shut_down"); });
    hub.quitting_signal.connect([&] { order.push_back("quitting, saves " + std::to_string(saves)); });
    int cancelled = 0;
    hub.add_request([&] { ++cancelled; });
    const int kept = hub.add_request([&] { ++cancelled; });
    // A removed request is forgotten without being cancelled, so one of the two callbacks runs.
    hub.remove_request(kept);
    svc().pool.add_extra("status", std::make_unique<engine::Node>());

    hub.quit();
    EXPECT_TRUE(hub.quitting());
    EXPECT_EQ(order, (std::vector<std::string>{"shut_down", "quitting, saves 1"}));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(hub.request_count(), 0u);
    EXPECT_EQ(stop_bgm_calls(), 1);

    hub.quit();  // a second request, and a window close, change nothing
    hub.on_app_request(engine::AppRequest::CloseRequest);
    hub.on_app_request(engine::AppRequest::GoBackRequest);
    // Still two entries: the sequence in progress ignores further requests, the back request
    // included.
    EXPECT_EQ(order.size(), 2u);

    tree.run_for(0.08);
    EXPECT_EQ(svc().pool.extra_count(), 1);
    tree.run_for(0.05);
    EXPECT_EQ(svc().pool.extra_count(), 0);
    EXPECT_FALSE(hub.exit_requested());
    tree.run_for(0.25);
    EXPECT_FALSE(hub.exit_requested());
    tree.run_for(0.06);
    EXPECT_TRUE(hub.exit_requested());
    EXPECT_EQ(saves, 1);
}

// The sequence still reaches its end without the save.
TEST_F(HubSavingTest, QuitInBattleDoesNotSave) {
    hub.real_game = true;
    hub.in_battle = true;
    hub.on_app_request(engine::AppRequest::CloseRequest);
    EXPECT_TRUE(hub.quitting());
    tree.run_for(0.5);
    EXPECT_TRUE(hub.exit_requested());
    EXPECT_EQ(saves, 0);
}

TEST_F(HubSavingTest, BackRequestOnlySaysGoBack) {
    int back = 0, shut = 0;
    hub.go_back.connect([&] { ++back; });
    hub.shut_down.connect([&] { ++shut; });
    hub.on_app_request(engine::AppRequest::GoBackRequest);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(shut, 0);
    EXPECT_FALSE(hub.quitting());
    hub.quit();
    EXPECT_EQ(shut, 1);
}

// The listener calls quit() while quit() is emitting, so the guard against a second run has to be
// up before shut_down goes out; otherwise the calls would recurse without end.
TEST_F(HubSavingTest, QuitFromAShutDownListenerRunsTheSequenceOnce) {
    hub.real_game = true;
    int shut = 0;
    hub.shut_down.connect([&] {
        ++shut;
        hub.quit();
    });
    hub.quit();
    EXPECT_EQ(shut, 1);
    EXPECT_EQ(saves, 1);
}

TEST_F(HubSavingTest, GoingToTheBackgroundSavesOutsideBattle) {
    hub.real_game = true;
    hub.on_app_request(engine::AppRequest::Background);
    EXPECT_EQ(saves, 1);
    hub.in_battle = true;
    hub.on_app_request(engine::AppRequest::Background);
    EXPECT_EQ(saves, 1);
}

TEST_F(HubSavingTest, TheQuitsSaveIsOnTheDiskBeforeTheGameEndsHoweverSlowTheDisk) {
    hub.real_game = true;
    svc().saves.s("Probe", {{"gold", 7}});
    // A disk slower than the whole quit sequence: each file takes a third of a second.
    std::atomic<int> written{0};
    engine::set_before_rename_hook([&](const std::filesystem::path&) -> engine::Result<void> {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ++written;
        return {};
    });
    hub.on_app_request(engine::AppRequest::CloseRequest);
    EXPECT_LT(written.load(), 4);  // the frame that asked did not wait for the disk
    // Bounded at 120 frames, two simulated seconds, so a quit that never ends fails the test
    // instead of hanging it.
    for (int f = 0; f < 120 && !hub.exit_requested(); ++f) tree.run_for(1.0 / 60.0);
    ASSERT_TRUE(hub.exit_requested());
    // The exit request waited for all four files, although their writes take at least 1.2 s
    // together.
    EXPECT_EQ(written.load(), 4);
    engine::set_before_rename_hook(nullptr);
    const game::Json on_disk = game::Files::load_save("s", game::Json::object(), svc().saves.settings().save_key);
    EXPECT_EQ(on_disk["Probe"]["gold"], 7.0);
    EXPECT_EQ(on_disk["save_version"], svc().saves.save_version);
}

TEST_F(HubSavingTest, ForceQuitEndsAtOnceWithoutSaving) {
    hub.real_game = true;
    hub.force_quit();
    EXPECT_TRUE(hub.exit_requested());
    EXPECT_EQ(saves, 0);
}

}  // namespace
