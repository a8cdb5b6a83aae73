/*
 * Tests the way from program start to the running game: SceneLoader and MainLoader loading a
 * scene, the Logo parade, the Start title and the hand-over to the main scene. Time advances only
 * through tree.step, so delays and tweens are counted in frames of 1/60 s. The scene registry,
 * message queue, translations and random generator are process-wide, so the fixture and the
 * free-standing tests reset what they touch. Log output is checked too: in fixture tests, an
 * unexpected line above Print level fails the test in TearDown.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/render/font_metrics.hpp"
#include "engine/resources/scene_registry.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/time/timer.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/progress_bar.hpp"
#include "engine/util/random.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/logo.hpp"
#include "game/core/main_loader.hpp"
#include "tests/fakes/main_stand_in.hpp"
#include "tests/fakes/scoped_scenes.hpp"
#include "game/core/run_start.hpp"
#include "game/core/saves.hpp"
#include "game/core/scene_loader.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/start.hpp"
#include "game/core/times.hpp"
#include "game/services.hpp"
#include "game/skills/scene_descriptions.hpp"
#include "tests/fakes/services_fixture.hpp"
#include "tests/fakes/temp_user_dirs.hpp"

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A main scene that registers itself as the run controller and records the title's start.
class RecordingMain : public engine::Control, public RunStart {
public:
    explicit RecordingMain(std::vector<std::string>* calls) : engine::Control("RecordingMain"), calls_(calls) {}
    void show_start() override { calls_->push_back("Main.show_start"); }

protected:
    // Entering the tree is what makes this scene the run controller: the chain reaches
    // show_start() through global.main. The base class runs first, so the node is in the tree
    // before svc() is used.
    void enter_tree() override {
        engine::Control::enter_tree();
        svc().global.main = this;
        svc().global.real_game = true;
    }

private:
    // Borrowed. It points at the static list in recorded(), which outlives the scenes made by the
    // factory.
    std::vector<std::string>* calls_;
};

// The shipped trait texts the card check reports when the real tables load, and the wallet's
// complaint that no HUD shows its icons: not what these tests look at.
void take_shipped_text_reports(fakes::LogCapture& log) {
    // Reading warnings() also takes them out of the capture, so the later walk over log.lines()
    // sees only what is left. rfind with position 0 can match only at the very start, which makes
    // it a prefix test.
    for (const std::string& w : log.warnings())
        if (w.rfind("trait '", 0) != 0 && w != "currency icons not inside tree") ADD_FAILURE() << "unexpected warning: " << w;
}

// A function-local static, because the scene factory and the loader's trace write to it from
// outside the fixture. It lives across tests, so the fixture constructor empties it.
std::vector<std::string>& recorded() {
    static std::vector<std::string> calls;
    return calls;
}

// Services over a data folder of their own, and the scenes of the chain.
class StartUpTest : public ::testing::Test {
protected:
    StartUpTest() {
        // Messages left in the global queue by an earlier test must not run in this tree, so they
        // go before Services is built. The fixed seed makes the random choices repeatable.
        engine::message_queue().clear();
        engine::global_random().set_seed(12345);
        services_ = std::make_unique<Services>(tree);
        log.prints();
        MainLoader::register_scenes();
        fakes::register_main_stand_in();
        if (!engine::scenes().has("RecordingMain"))
            engine::scenes().add("RecordingMain", [] { return std::make_unique<RecordingMain>(&recorded()); });
        if (!engine::scenes().has("PlainScene"))
            engine::scenes().add("PlainScene", [] { return std::make_unique<engine::Node>("PlainScene"); });
        recorded().clear();
    }
    // Services is built on the tree and must go first. The tree is a member and is destroyed after
    // this body has run.
    ~StartUpTest() override {
        services_.reset();
        engine::message_queue().clear();
        engine::translations().clear();
    }
    // Runs before the destructor, while the services and the tree are still alive. The known
    // reports are taken out first, so whatever remains above Print level is a failure.
    void TearDown() override {
        take_shipped_text_reports(log);
        for (const auto& line : log.lines())
            if (line.level != log::Level::Print) ADD_FAILURE() << "unexpected log line: " << line.text;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.step(kFrame);
    }
    // A MainLoader leading to the recording main scene, with an empty parade (quick).
    MainLoader* recording_loader() {
        // The parade and the trace are set before change_scene, because the loader starts by
        // itself once it is in the tree. The tree owns the loader afterwards and the loader frees
        // itself at the end of the chain, so callers that outlast it need a Weak.
        auto loader = std::make_unique<MainLoader>();
        loader->path = "RecordingMain";
        loader->logo().set_parade({});
        loader->trace = [](std::string_view step) { recorded().emplace_back(step); };
        MainLoader* raw = loader.get();
        tree.change_scene(std::move(loader));
        return raw;
    }

    fakes::ScopedScenes scenes_;  // the stand-ins go again, for the suites that start the real game
    ::fakes::TempUserDirs dirs;
    fakes::LogCapture log;
    engine::SceneTree tree;

private:
    std::unique_ptr<Services> services_;
};

// ---- Scene loader ----------------------------------------------------------------------------

TEST_F(StartUpTest, LoaderShowsStagesDoneAndAddsTheSceneBelowItself) {
    // With auto_start off the loader neither covers the screen nor removes itself, so each stage
    // can be stepped by hand and the raw pointer stays valid to the end.
    auto owned = std::make_unique<SceneLoader>();
    owned->path = "PlainScene";
    SceneLoader* loader = owned.get();
    engine::Weak<SceneLoader> weak(loader);
    loader->auto_start = false;  // kept, to look at it afterwards
    tree.change_scene(std::move(owned));
    tree.step(0.0);
    EXPECT_FALSE(loader->cover().is_visible());
    loader->start_loading();
    // One stage is done per step: 1 of 2 gives 0.5, then 2 of 2 gives 1.0. The bar follows later
    // through its own tween, which is why progress() and bar().value() are checked apart.
    tree.step(kFrame);  // the first of two stages
    EXPECT_DOUBLE_EQ(loader->progress(), 0.5);
    tree.step(kFrame);  // the second: done
    EXPECT_DOUBLE_EQ(loader->progress(), 1.0);
    tree.step(0.1);  // half of the bar's 0.2 s tween
    const double halfway = loader->bar().value();
    // The bounds are loose on purpose: they show that the bar is on its way, without fixing the
    // shape of the tween.
    EXPECT_GT(halfway, 0.2);
    EXPECT_LT(halfway, 0.9);
    frames(20);
    EXPECT_DOUBLE_EQ(loader->bar().value(), 1.0);
    engine::Node* scene = loader->scene.get();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(tree.current_scene(), scene);
    EXPECT_EQ(scene->parent(), tree.root());
    EXPECT_EQ(scene->index() + 1, loader->index());  // just below the loader
    EXPECT_FALSE(loader->bar().is_visible());
    EXPECT_TRUE(weak.get());
}

TEST_F(StartUpTest, AutoStartLoaderCoversLoadsAndGoes) {
    auto owned = std::make_unique<SceneLoader>();
    owned->path = "PlainScene";
    // The loader deletes itself within the five frames below, so only a Weak may be asked about it
    // afterwards.
    engine::Weak<SceneLoader> weak(owned.get());
    tree.change_scene(std::move(owned));
    tree.step(0.0);
    ASSERT_TRUE(weak.get());
    EXPECT_TRUE(weak.get()->cover().is_visible());
    frames(5);
    EXPECT_FALSE(weak.get());
    ASSERT_NE(tree.current_scene(), nullptr);
    EXPECT_EQ(tree.current_scene()->name(), "PlainScene");
}

TEST_F(StartUpTest, AMissingSceneStopsTheBarAndSaysSo) {
    auto owned = std::make_unique<SceneLoader>();
    owned->path = "NoSuchMain";
    SceneLoader* loader = owned.get();
    std::vector<std::string> failures;
    // Connected before the scene enters the tree, since loading starts by itself and the signal
    // would otherwise be missed.
    loader->load_failed.connect([&](const std::string& m) { failures.push_back(m); });
    tree.change_scene(std::move(owned));
    frames(10);
    EXPECT_TRUE(loader->failed());
    EXPECT_FALSE(loader->loading());
    EXPECT_EQ(failures, std::vector<std::string>{"Can not load scene NoSuchMain"});
    EXPECT_TRUE(loader->message().is_visible());
    EXPECT_EQ(loader->message().text(), "Can not load scene NoSuchMain");
    EXPECT_DOUBLE_EQ(loader->bar().value(), 0.0);
    // After a failure the loader stays the current scene and keeps its message on screen, so the
    // raw pointer is still good here.
    EXPECT_EQ(tree.current_scene(), loader);
    // Taking the errors out here also keeps TearDown from reporting this expected one.
    const auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Can not load scene NoSuchMain"), std::string::npos);
    // Quitting still works.
    svc().global.quit();
    frames(40);
    EXPECT_TRUE(svc().global.exit_requested());
}

// ---- The chain ---------------------------------------------------------------------------------

TEST_F(StartUpTest, MainLoaderRunsTheChainInOrder) {
    int loads = 0;
    // The save signal writes into the same list as the loader's trace, so the comparison below
    // also proves that the load happens inside the "load_all" step, before "frame".
    svc().saves.load_all_signal.connect([&] {
        ++loads;
        recorded().push_back("Saves.load_all");
    });
    MainLoader* loader = recording_loader();
    engine::Weak<MainLoader> weak(loader);
    loader->as_mobile = false;
    // A step of zero time brings the scene in and runs its first steps without using up any delay.
    tree.step(0.0);
    EXPECT_EQ(loader->version_label().text(), "1.1.3.0");
    frames(60);  // start delay, empty parade, the logo's fade
    // Two entries do not come from the trace: "Saves.load_all" is pushed by the signal above and
    // "Main.show_start" by RecordingMain. Each must directly follow the step that causes it.
    const std::vector<std::string> expected = {"as_mobile",      "setup_theme", "version",    "load_all", "Saves.load_all",
                                               "frame",          "start_loading", "load_completed", "logo_start", "hiding",
                                               "show_start",     "Main.show_start"};
    EXPECT_EQ(recorded(), expected);
    EXPECT_EQ(loads, 1);
    ASSERT_TRUE(weak.get());  // freed LOGO_HIDING after the hand-over
    // 31 frames are just over half a second, which carries the loader past its delayed release.
    frames(31);
    EXPECT_FALSE(weak.get());
    EXPECT_EQ(recorded().back(), "free");
    EXPECT_EQ(tree.current_scene()->name(), "RecordingMain");
}

// The second round starts from a running main scene, not from an empty tree. The count going from
// 1 to 2 shows that the save is read on every pass and not kept from the first.
TEST_F(StartUpTest, BackToMainRepeatsTheChainAndReadsTheSaveAgain) {
    int loads = 0;
    svc().saves.load_all_signal.connect([&] { ++loads; });
    ASSERT_TRUE(svc().global.back_to_main(false));
    frames(2);
    EXPECT_EQ(loads, 1);
    // Ten seconds of game time, enough for the loader, the logo and the hand-over to finish.
    frames(600);
    ASSERT_NE(tree.current_scene(), nullptr);
    EXPECT_EQ(tree.current_scene()->name(), "Main");
    EXPECT_TRUE(svc().global.real_game);
    ASSERT_TRUE(svc().global.back_to_main(false));
    frames(2);
    EXPECT_EQ(loads, 2);
    frames(600);
    EXPECT_EQ(tree.current_scene()->name(), "Main");
}

TEST_F(StartUpTest, TheWholeChainEndsInTheTownWithTheDailyClockRunning) {
    ASSERT_TRUE(svc().global.back_to_main(false));
    auto* stand_in = static_cast<fakes::MainStandIn*>(nullptr);
    for (int f = 0; f < 60 * 30 && !svc().times.all_load_complete; ++f) {
        tree.step(kFrame);
        if (!stand_in) stand_in = dynamic_cast<fakes::MainStandIn*>(tree.current_scene());
    }
    EXPECT_TRUE(svc().times.all_load_complete);
    ASSERT_NE(stand_in, nullptr);
    EXPECT_EQ(svc().sound_player.current_bgm_type(), "town");
    frames(120);
    EXPECT_EQ(stand_in->title(), nullptr);  // freed after it ended
    EXPECT_EQ(tree.root()->find_child("MainLoader"), nullptr);
}

// Works without the fixture, because it needs two Services one after the other over the same user
// folder.
TEST(StartUpTwice, ASecondStartFindsWhatTheFirstLeft) {
    fakes::ScopedScenes scenes;
    ::fakes::TempUserDirs dirs;
    fakes::LogCapture log;
    MainLoader::register_scenes();
    fakes::register_main_stand_in();
    double gold = 0.0;
    // The tree and the services live for one pass, while the user folder outside the loop stays.
    // What the second pass finds can therefore only come from the saved files or from process-wide
    // state.
    for (int run = 0; run < 2; ++run) {
        engine::message_queue().clear();
        engine::SceneTree tree;
        Services services(tree);
        ASSERT_TRUE(services.global.back_to_main(false));
        for (int f = 0; f < 60 * 30 && !services.times.all_load_complete; ++f) tree.step(kFrame);
        ASSERT_TRUE(services.global.real_game);
        if (run == 0) {
            services.currencies.modify_as_test("gold", 1234);
            // Read back after the change instead of assuming 1234, so the comparison holds
            // whatever the wallet contained before.
            gold = services.currencies.gold();
            services.global.quit();  // the quit writes the save
            // Quitting takes some frames. The tree has to be stepped until the exit is requested,
            // or the pass would end too early.
            for (int f = 0; f < 60 && !services.global.exit_requested(); ++f) tree.step(kFrame);
            EXPECT_TRUE(services.global.exit_requested());
        } else {
            EXPECT_DOUBLE_EQ(services.currencies.gold(), gold);
        }
    }
    engine::translations().clear();
    take_shipped_text_reports(log);
    for (const auto& line : log.lines())
        if (line.level != log::Level::Print) ADD_FAILURE() << "unexpected log line: " << line.text;
}

// ---- Parade ------------------------------------------------------------------------------------

TEST(LogoParade, CollectTakesUnlockedHeroesAndFiltersTheRest) {
    fakes::LogCapture log;
    // Entries keep only a pointer to the scene, so it is static and outlives them all. It also
    // tells a usable entry from the sceneless one below.
    static const FighterScene scene;
    const auto entry = [](std::string key, int asc, bool locked, bool hide, bool hero) {
        ParadeEntry e;
        e.key = std::move(key);
        e.scene = &scene;
        e.ascension = asc;
        e.locked = locked;
        e.hide_in_logo = hide;
        e.unlocked_hero = hero;
        return e;
    };
    ParadeTables t;
    // Each entry differs from "plain" in one respect, so a missing key names the filter that
    // dropped it. "owned" fails every filter at once (ascension 5, locked, hidden) and must still
    // appear, because an unlocked hero skips them.
    t.tables = {{entry("plain", 0, false, false, false), entry("late", 2, false, false, false),
                 entry("locked", 0, true, false, false), entry("hidden", 0, false, true, false)},
                {entry("owned", 5, true, true, true)}};
    ParadeEntry sceneless = entry("no_scene", 0, false, false, false);
    sceneless.scene = nullptr;
    t.tables[0].push_back(sceneless);
    struct Case {
        int ascension;
        bool new_world;
        std::set<std::string> expected;
    };
    // "late" needs ascension 2: it is left out at 0, taken at 2, and taken again at 0 when
    // new_world lifts the limit. "locked" and "hidden" appear in no case.
    const std::vector<Case> cases = {
        {0, false, {"plain", "owned"}},
        {2, false, {"plain", "late", "owned"}},
        {0, true, {"plain", "late", "owned"}},
    };
    engine::Random rng;
    for (const Case& c : cases) {
        t.ascension = c.ascension;
        t.new_world = c.new_world;
        std::set<std::string> got;
        const auto out = Logo::collect(t, rng);
        for (const ParadeEntry& e : out) got.insert(e.key);
        EXPECT_EQ(got, c.expected) << "ascension " << c.ascension;
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out.back().key, "owned");  // the tables keep their order
        // Exactly one warning per case, because warnings() empties the capture each time.
        const auto warnings = log.warnings();
        ASSERT_EQ(warnings.size(), 1u);  // the entry without a scene is left out, and said so
        EXPECT_NE(warnings[0].find("no_scene"), std::string::npos);
    }
    EXPECT_DOUBLE_EQ(Logo::exit_duration(40), 2.0);
    EXPECT_NEAR(Logo::fade_duration(40), 1.333, 0.001);
}

TEST_F(StartUpTest, ParadeAddsTwoPerTickAndAnOddOneEndsOnASingle) {
    static const FighterScene scene;
    // An odd count, an even count and an empty parade. The empty one must still finish and emit
    // its signal once.
    for (const std::size_t n : {std::size_t{5}, std::size_t{4}, std::size_t{0}}) {
        auto* logo = tree.root()->make_child<Logo>();
        logo->set_size({1000.0f, 576.0f});
        std::vector<ParadeEntry> entries(n);
        for (ParadeEntry& e : entries) e.scene = &scene;
        logo->set_parade(entries);
        int finished = 0;
        logo->animation_finished.connect([&] { ++finished; });
        logo->start();
        // Waits until the parade has been filled. With no entries the size never leaves 0, so the
        // full 60 frames run.
        for (int f = 0; f < 60 && logo->parade_size() == 0; ++f) tree.step(kFrame);  // the start delay
        EXPECT_EQ(logo->parade_size(), n);
        // Half a tick of offset puts each reading midway between two ticks, so every step of
        // CHARACTER_D below covers exactly one tick and rounding cannot shift one across the
        // border.
        tree.step(Logo::CHARACTER_D / 2);  // between two ticks from here on
        std::vector<std::size_t> per_tick;
        for (int tick = 0; tick < 5; ++tick) {
            const std::size_t before = logo->added();
            tree.step(Logo::CHARACTER_D);
            per_tick.push_back(logo->added() - before);
        }
        // Five entries go in as 2, 2 and a single, four as 2 and 2. The zeros after that show that
        // the timer stops once the parade is used up.
        const std::map<std::size_t, std::vector<std::size_t>> expected = {
            {5, {2, 2, 1, 0, 0}}, {4, {2, 2, 0, 0, 0}}, {0, {0, 0, 0, 0, 0}}};
        EXPECT_EQ(per_tick, expected.at(n)) << n;
        EXPECT_TRUE(logo->parade_timer().is_stopped()) << n;
        EXPECT_EQ(logo->holder().child_count(), n);
        frames(120);
        EXPECT_EQ(finished, 1) << n;
        // The node is freed in the next step, so that the logo of this round is gone before the
        // next one is made.
        logo->queue_free();
        tree.step(0.0);
    }
}

TEST_F(StartUpTest, AZeroSizeWindowKeepsTheLogoAtItsOwnSize) {
    // Set before the logo exists, so that its first layout already sees the empty window.
    svc().global.project.view_size = {0.0f, 0.0f};
    auto* logo = tree.root()->make_child<Logo>();
    logo->set_size({1000.0f, 576.0f});
    tree.step(0.0);
    const auto* picture = dynamic_cast<engine::Control*>(logo->logo_group().child(0));
    ASSERT_NE(picture, nullptr);
    const engine::Vec2 s = picture->scale();
    EXPECT_FLOAT_EQ(s.x, 1.0f);
    // A ratio computed from a zero size can become NaN, which would spread to everything drawn
    // under this node.
    EXPECT_FALSE(std::isnan(s.y));
}

// ---- Title -------------------------------------------------------------------------------------

TEST(StartTitle, PairsComeUpByTheirWeights) {
    // The weights add up to 64, so 64000 draws should give 1000 per unit: "gun" about 14000, a
    // share of 0.219. The tolerance of 0.01 equals 640 draws, and the fixed seed gives the same
    // counts on every run.
    std::map<std::string, int> counts;
    engine::global_random().set_seed(7);
    const int draws = 64000;
    for (int i = 0; i < draws; ++i) ++counts[Start::draw_pair()];
    const std::map<std::string, double> expected = {{"ice", 20}, {"fire", 20}, {"gun", 14}, {"santa", 10}};
    for (const auto& [key, w] : expected) EXPECT_NEAR(counts[key] / double(draws), w / 64.0, 0.01) << key;
}

TEST(StartTitle, SkipDurationIsTheShareOfTheSlideLeft) {
    struct Case {
        float bg_x, first_x;
        double expected;
    };
    // The full skip takes 0.3 s, scaled by (BG_END - bg_x) / (BG_END - first_x) and clamped to
    // 0..1. At 498.5 half of the way is left, which gives 0.15. When the slide starts at BG_END
    // the divisor is zero, and the answer must be 0 whatever bg_x is.
    const std::vector<Case> cases = {
        {0.0f, 0.0f, 0.3},                  // nothing slid yet
        {498.5f, 0.0f, 0.15},               // half way
        {Start::BG_END, 0.0f, 0.0},         // already at the end
        {Start::BG_END, Start::BG_END, 0.0},  // started at the end: no division by zero
        {2000.0f, Start::BG_END, 0.0},
        {-500.0f, 0.0f, 0.3},               // past the start: clamped
        {1200.0f, 0.0f, 0.0},               // past the end: clamped
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Start::skip_duration(c.bg_x, c.first_x), c.expected, 1e-9) << c.bg_x << " from " << c.first_x;
}

TEST_F(StartUpTest, TitleCentresItsNameAndEndsOnce) {
    // Loaded before the title is created, so the name it measures and centres is this known text.
    ASSERT_TRUE(engine::translations().load_csv_text("keys,en\nTITLE,Tolvane\n", "t").ok());
    auto* title = tree.root()->make_child<Start>();
    int finished = 0;
    title->animation_finished.connect([&] { ++finished; });
    // Zero time passes, so the positions below are the starting ones, before any movement.
    tree.step(0.0);
    EXPECT_FLOAT_EQ(title->title().position().y, Start::LABEL_Y_START);
    EXPECT_FLOAT_EQ(title->background().position().y, Start::BG_Y_MOVE);
    for (int f = 0; f < 100; ++f) tree.step(kFrame);  // the rise is over
    const float w = engine::font_metrics().text_width(engine::fonts().find("bold"), Start::TITLE_FONT_SIZE, "Tolvane");
    EXPECT_FLOAT_EQ(title->title_width(), w);
    // Half of what the text leaves free in a view 1000 wide. The width comes from the same font
    // and size the title uses, so the test holds for any font.
    EXPECT_FLOAT_EQ(title->title().position().x, (1000.0f - w) / 2.0f);
    EXPECT_FALSE(title->pair().empty());
    for (int f = 0; f < 60 * 10 && !title->finished(); ++f) tree.step(kFrame);
    EXPECT_TRUE(title->finished());
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(title->background().position().x, Start::BG_END);
    EXPECT_EQ(svc().sound_player.current_bgm_type(), "town");
    title->skip();  // over: nothing happens
    // Both late calls have to leave the signal count at 1. The 30 frames give anything they might
    // have started time to show.
    title->finish();
    frames(30);
    EXPECT_EQ(finished, 1);
}

TEST_F(StartUpTest, SkipRunsOnceAndFinishesOnce) {
    auto* title = tree.root()->make_child<Start>();
    int finished = 0;
    title->animation_finished.connect([&] { ++finished; });
    frames(30);
    title->skip();
    EXPECT_TRUE(title->skipping());
    EXPECT_FALSE(title->title().is_visible());
    // A second skip during the first must neither restart the slide nor add another finish.
    title->skip();
    frames(30);  // 0.3 s at most
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(title->background().position().x, Start::BG_END);
    // The skip comes while the opening is still running, so it also has to bring the background to
    // its final height, not only to BG_END.
    EXPECT_FLOAT_EQ(title->background().position().y, 0.0f);
    // Ten more seconds, in which the normal sequence would have ended if skipping had left its
    // actions alive.
    frames(600);  // the interrupted actions never finish it again
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(svc().sound_player.current_bgm_type(), "town");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// An entry point that registers the loader but not the main scene gets a failed load with its
// reason, never a stand-in game.
TEST(StartUpWithoutTheMainScene, TheLoaderFailsAndSaysSo) {
    ::fakes::TempUserDirs dirs;
    fakes::LogCapture log;
    MainLoader::register_scenes();
    // Asked before the removal, so the end of the test knows whether a main scene has to be
    // registered again.
    const bool had = engine::scenes().has(MainLoader::MAIN_SCENE);
    engine::scenes().remove(MainLoader::MAIN_SCENE);
    {
        engine::message_queue().clear();
        engine::SceneTree tree;
        Services services(tree);
        ASSERT_TRUE(services.global.back_to_main(false));
        // Looked up anew after each step, since the current scene can change and an older pointer
        // could dangle. The loop ends on failure or after 10 s, and the null test protects the
        // first round.
        const SceneLoader* loader = nullptr;
        for (int f = 0; f < 60 * 10 && !(loader && loader->failed()); ++f) {
            tree.step(kFrame);
            loader = dynamic_cast<const SceneLoader*>(tree.current_scene());
        }
        ASSERT_NE(loader, nullptr);
        EXPECT_TRUE(loader->failed());
        // A failed load must leave no half-started game: real_game stays off and no run controller
        // is set.
        EXPECT_FALSE(services.global.real_game);
        EXPECT_EQ(services.global.main.get(), nullptr);
        bool said = false;
        for (const std::string& e : log.errors()) said = said || e.find("Main") != std::string::npos;
        EXPECT_TRUE(said);
    }
    // Done after the inner scope, when the tree and the services are gone and can no longer add
    // messages.
    engine::message_queue().clear();
    engine::translations().clear();
    log.warnings();
    if (had) fakes::register_main_stand_in();
}

}  // namespace
}  // namespace game
