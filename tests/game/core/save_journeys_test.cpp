// The save store as the player meets it, through the game's own start-up: a save whose every
// number is hostile loads and plays; the newest of the copies wins and the player is told; a
// save that fails says why on the HUD, once per cause.
//
// Numbers from a save are outside input: a save (or an import) whose every number is huge, tiny,
// not a number or infinite must load and play under the sanitizers, with values capped where
// the game reads them. The save is a real one, made by playing the game from its start.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/resources/scene_registry.hpp"
#include "engine/util/random.hpp"
#include "fakes/scoped_scenes.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/auto_player.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/main.hpp"
#include "game/battle/main_scene.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/core/currencies.hpp"
#include "game/core/files.hpp"
#include "game/core/global.hpp"
#include "game/core/main_loader.hpp"
#include "game/core/saves.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/services.hpp"
#include "game/ui/notification.hpp"
#include "game/ui/notification_pop.hpp"
#include "game/ui/save_indicator.hpp"
#include "game/ui/ui.hpp"
#include "engine/io/files.hpp"
#include "engine/ui/label.hpp"
#include "tests/fakes/temp_user_dirs.hpp"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// The game as the program starts it (the loader chain, the real main scene, the automatic
// player at the HUD), over whatever the data folder holds.
class PlayedGame {
public:
    PlayedGame() {
        engine::message_queue().clear();
        engine::global_random().set_seed(4242);
        engine::set_entropy_seed(4242);
        services_ = std::make_unique<Services>(tree);
        player = tree.root()->make_child<AutoPlayer>();
        (void)svc().global.back_to_main(false);
    }
    ~PlayedGame() {
        tree.change_scene(nullptr);
        tree.step(0.0);
        services_.reset();
        engine::message_queue().clear();
        engine::clear_entropy_seed();
    }
    bool until(const std::function<bool()>& done, double seconds) {
        for (int i = 0, n = static_cast<int>(seconds / kFrame); i < n; ++i) {
            if (done()) return true;
            tree.step(kFrame);
        }
        return done();
    }
    bool in_battle() const { return svc().global.in_battle && svc().global.main.valid(); }

    engine::SceneTree tree;
    AutoPlayer* player = nullptr;

private:
    std::unique_ptr<Services> services_;
};

// Every number of `v`, at any depth, replaced by `to`.
void set_every_number(Json& v, const Json& to, int& count) {
    if (v.is_number()) {
        v = to;
        ++count;
    } else if (v.is_object() || v.is_array()) {
        for (auto& item : v) set_every_number(item, to, count);
    }
}

class HostileNumbersTest : public ::testing::Test {
protected:
    HostileNumbersTest() {
        register_main_scene();
        MainLoader::register_scenes();
    }

    ::fakes::TempUserDirs dirs;
    fakes::LogCapture log;

private:
    fakes::ScopedScenes scenes_;
};

TEST_F(HostileNumbersTest, EveryNumberOfARealSaveAndImportAtItsExtremesLoadsAndPlaysAWave) {
    // A real save: the game played from a new save through its first waves, then saved.
    Json real;
    {
        PlayedGame game;
        ASSERT_TRUE(game.until([&] { return game.in_battle() && svc().difficulty.wave() >= 3; }, 240.0));
        svc().building_boosts.boost_all_buildings(3);
        ASSERT_TRUE(svc().saves.save_all());
        real = svc().saves.data();
    }
    ASSERT_TRUE(real.contains("Buildings"));
    const double values[] = {1e9, 2147483648.0, 1e18, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};
    const std::string key = SaveSettings{}.save_key;
    for (const double value : values) {
        for (const bool import : {false, true}) {
            SCOPED_TRACE(std::to_string(value) + (import ? " through an import" : " in the save file"));
            for (const auto& e : std::filesystem::directory_iterator(dirs.data())) std::filesystem::remove_all(e.path());
            Json hostile = real;
            int numbers = 0;
            // NaN goes into the text as the bare word the reader takes, through a stand-in.
            constexpr double kStandIn = 1.25e-300;
            set_every_number(hostile, Json(std::isnan(value) ? kStandIn : value), numbers);
            ASSERT_GT(numbers, 100);
            std::string line = dump_save_line(hostile);
            if (std::isnan(value)) {
                const std::string stand_in = Json(kStandIn).dump();
                for (std::size_t at = line.find(stand_in); at != std::string::npos; at = line.find(stand_in, at))
                    line.replace(at, stand_in.size(), "nan");
            }
            if (!import) {
                ASSERT_TRUE(Files::save_line_to(dirs.file("s"), line + "\n"));
            } else {
                // The export text of a slot holding it, imported by a game on an empty folder.
                ASSERT_TRUE(Files::save_line_to(dirs.file("s_3"), line + "\n", key));
                Saves store;
                const std::string text = store.exporter.export_save(3, false);
                std::filesystem::remove(dirs.file("s_3"));
                ASSERT_EQ(store.import_into_slot(text, 1), SaveExporter::ImportResult::Ok);
            }
            PlayedGame game;
            // Loaded, then a wave played: the player starts (or resumes) the run from the town,
            // and the battle goes on.
            ASSERT_TRUE(game.until([&] { return svc().global.main.valid(); }, 30.0));
            game.until([] { return false; }, 8.0);  // the title
            if (!game.in_battle()) dynamic_cast<Main*>(svc().global.main.get())->ui().start_game.emit();
            EXPECT_TRUE(game.until([&] { return game.in_battle(); }, 30.0));
            game.until([] { return false; }, 15.0);
            // Capped where read: levels stay within their building's reach, counts finite.
            BuildingBoosts& b = svc().building_boosts;
            for (const auto& [building, level] : b.levels()) {
                EXPECT_GE(level, 0) << building;
                EXPECT_LE(level, std::max(b.max_level(building), 1000000)) << building;
            }
            EXPECT_GE(b.all_statues_level(), 0);
            EXPECT_GE(svc().difficulty.wave(), 0);
            // And what the game writes of it next is a save it reads again.
            svc().global.in_battle = false;
            ASSERT_TRUE(svc().saves.save_all());
            const Json written = Files::load_save("s", Json::object(), key);
            ASSERT_TRUE(written.contains("save_version"));
            EXPECT_GE(written["save_version"].get<double>(), 0.0);
            log.prints();
            log.warnings();
            log.errors();
        }
    }
}

// The notices on the HUD: the toasts' texts and the saving indicator's.
std::vector<std::string> toasts(UI& ui) {
    std::vector<std::string> out;
    for (const auto& child : ui.notification_pop()->children())
        if (const auto* t = dynamic_cast<const Notification*>(child.get()); t && t->label()) out.push_back(t->label()->text());
    return out;
}

TEST_F(HostileNumbersTest, AnOlderWorkingSaveLosesToTheNewerCopiesAndThePlayerIsTold) {
    Json real;
    {
        PlayedGame game;
        ASSERT_TRUE(game.until([&] { return game.in_battle() && svc().difficulty.wave() >= 2; }, 240.0));
        svc().currencies.modify("gold", 1234.0);
        ASSERT_TRUE(svc().saves.save_all());
        real = svc().saves.data();
    }
    // The working save put back to an older one; backup and slot hold the newer progress.
    const std::string key = SaveSettings{}.save_key;
    Json older = real;
    older["save_version"] = 4;
    older["Currencies"]["gold"] = 1.0;
    real["save_version"] = 17;
    ASSERT_TRUE(Files::save("s", older, key));
    ASSERT_TRUE(Files::save("save.back", real, key));
    ASSERT_TRUE(Files::save("s_0", real, key));
    PlayedGame game;
    ASSERT_TRUE(game.until([&] { return svc().global.main.valid(); }, 30.0));
    auto* main = dynamic_cast<Main*>(svc().global.main.get());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(svc().currencies.gold(), real["Currencies"]["gold"].get<double>());
    const std::vector<std::string> shown = toasts(main->ui());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("save 17"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("the working save (save 4)"), std::string::npos) << shown[0];
    // The older working save is kept beside, and the next save carries the newer progress on.
    int older_kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(dirs.data()))
        older_kept += e.path().filename().string().starts_with("s.older-");
    EXPECT_EQ(older_kept, 1);
    game.until([] { return false; }, 61.0);  // the autosave, in town
    svc().saves.finish_writes();  // its files are written off the frame
    for (const char* f : {"s", "save.back", "s_0"}) {
        const Json back = Files::load_save(f, Json::object(), key);
        EXPECT_EQ(back["save_version"], 18) << f;
        EXPECT_EQ(back["Currencies"]["gold"], real["Currencies"]["gold"]) << f;
    }
    log.prints();
    log.warnings();
    log.errors();
}

TEST_F(HostileNumbersTest, AFailedSaveTurnsTheSavingWordIntoItsReasonOncePerCause) {
    {
        PlayedGame game;
        ASSERT_TRUE(game.until([&] { return game.in_battle(); }, 240.0));
        ASSERT_TRUE(svc().saves.save_all());
    }
    PlayedGame game;
    // The autosave is made only in the town: the automatic player shops there instead of pressing
    // the battle button after its look around.
    game.player->set_town_errands([] { return true; });
    ASSERT_TRUE(game.until([&] { return svc().global.main.valid(); }, 30.0));
    game.until([] { return false; }, 8.0);
    ASSERT_FALSE(game.in_battle());
    auto* main = dynamic_cast<Main*>(svc().global.main.get());
    SaveIndicator* word = main->ui().save_indicator();
    const std::string saving = word->text();
    std::atomic<int> err{EROFS};  // read by the writer's thread
    engine::set_before_rename_hook([&](const std::filesystem::path& tmp) -> engine::Result<void> {
        engine::Error e = engine::make_error(engine::ErrorCode::Io, "cannot replace '" + tmp.string() + "'");
        e.system_error = err.load();
        return e;
    });
    log.errors();
    // The next autosave, to its end: its files are written off the frame, and these frames take
    // far less time than the disk does.
    auto next_autosave = [&game] {
        const bool made = game.until([] { return svc().saves.writing(); }, 61.0);
        svc().saves.finish_writes();
        return made;
    };
    // The autosave fails: the word gives the reason, and stays up over the blink of a save.
    ASSERT_TRUE(next_autosave());
    EXPECT_EQ(svc().saves.save_problem(), Files::WriteProblem::ReadOnly);
    game.until([] { return false; }, 1.0);
    EXPECT_TRUE(word->showing_notice());
    EXPECT_TRUE(word->is_visible());
    EXPECT_EQ(word->text(), engine::tr("SAVE_FAILED_READ_ONLY"));
    EXPECT_NE(word->text(), "SAVE_FAILED_READ_ONLY");  // a text for the player, not a key
    // The next failure of the same cause tells nothing new; the log is not flooded.
    ASSERT_TRUE(next_autosave());
    EXPECT_FALSE(word->showing_notice());
    const std::vector<std::string> logged = log.errors();
    std::string lines;
    for (const std::string& l : logged) lines += l + "\n";
    EXPECT_LE(logged.size(), 6u) << lines;
    // Another cause is told at once.
    err = ENOSPC;
    ASSERT_TRUE(next_autosave());
    EXPECT_EQ(svc().saves.save_problem(), Files::WriteProblem::DiskFull);
    EXPECT_TRUE(word->showing_notice());
    EXPECT_EQ(word->text(), engine::tr("SAVE_FAILED_DISK_FULL"));
    engine::set_before_rename_hook(nullptr);
    // Saving works again: the word is the word again.
    ASSERT_TRUE(next_autosave());
    game.until([] { return false; }, 1.0);
    EXPECT_EQ(word->text(), saving);
    EXPECT_EQ(svc().saves.save_problem(), Files::WriteProblem::None);
    log.prints();
    log.warnings();
    log.errors();
}

TEST_F(HostileNumbersTest, TheRunsFirstSaveLeavesTheFrameAndIsOnTheDiskWhenTheWindowClosesRightAfter) {
    // A slow disk: every file of a save takes a fifth of a second to land.
    std::atomic<int> landed{0};
    engine::set_before_rename_hook([&](const std::filesystem::path&) -> engine::Result<void> {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ++landed;
        return {};
    });
    PlayedGame game;
    // The automatic player clicks its start heroes on their cards; the last one starts the run,
    // and the run's first save.
    ASSERT_TRUE(game.until([&] { return game.in_battle() && svc().saves.writing(); }, 240.0));
    const int queued_version = svc().saves.save_version;
    const int before = landed.load();
    // The game plays on while the files are written.
    for (int f = 0; f < 10; ++f) game.tree.step(kFrame);
    EXPECT_TRUE(svc().saves.writing());
    EXPECT_LT(landed.load(), before + 4);
    // The window is closed at once: the game ends only once the save is on the disk.
    svc().global.on_app_request(engine::AppRequest::CloseRequest);
    ASSERT_TRUE(game.until([] { return svc().global.exit_requested(); }, 5.0));
    EXPECT_FALSE(svc().saves.writing());
    EXPECT_GE(svc().saves.save_version, queued_version);
    engine::set_before_rename_hook(nullptr);
    const std::string key = SaveSettings{}.save_key;
    for (const char* f : {"s", "save.back", "s_0"}) {
        const Json on_disk = Files::load_save(f, Json::object(), key);
        EXPECT_EQ(on_disk["save_version"], svc().saves.save_version) << f;  // the newest save
        EXPECT_TRUE(on_disk["Difficulty"].is_object()) << f;
    }
    log.prints();
    log.warnings();
    log.errors();
}

}  // namespace
}  // namespace game
