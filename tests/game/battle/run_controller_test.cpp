/*
 * Plays whole battle runs through `Main` with a scripted scene in place of the real field. The
 * fixture hangs the HUD, the scene and `Main` on one scene tree; a test emits the HUD's signals as
 * a player's clicks would, steps frames, then reads what reached the scene's counters, the
 * services and the save counter. The usual path is `start_run`, `pick_heroes`, `until_cards`, then
 * a `wave_reward` signal that leads to the next wave. Time has two sources, the frames of the tree
 * and the hand-held `clock`, and `step` moves both together. Many checks run just before and just
 * after a delay should end, so the frame counts matter.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/input/input_event.hpp"
#include "engine/resources/sprite_frames.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/time/timer.hpp"
#include "fakes/services_fixture.hpp"
#include "fakes/temp_user_dirs.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/main.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/battle/run_scene.hpp"
#include "engine/ui/button.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/status.hpp"
#include "game/core/achievements.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/records.hpp"
#include "game/core/saves.hpp"
#include "game/core/util.hpp"
#include "game/combat/heroes.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/global_tree.hpp"
#include "game/progression/relics.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/popup.hpp"
#include "game/ui/choices.hpp"
#include "game/ui/popup_layer.hpp"
#include "game/ui/ui.hpp"

namespace game {
namespace {

// The battle scene as a script: a wave lasts `wave_frames` frames and then the wave manager
// reports it finished; a wave start waits the scene's own 0.5 s except a new run's first.
class ScriptedScene : public engine::Node2D, public RunScene {
public:
    ScriptedScene() : engine::Node2D("ScriptedScene") {}

    // Counted in frames, not in game time, so a changed speed scale leaves the number alone: 30
    // frames are half a second at the fixture's step.
    int wave_frames = 30;
    bool first_wave = true;
    std::vector<std::string> keys;
    // Owns what `heroes()` hands out as raw pointers. Each Status sits in its own allocation, so
    // adding a hero leaves earlier pointers valid; `reset` ends them all.
    std::vector<std::unique_ptr<Status>> stats;
    std::vector<bool> waves_started;  // add_wave of each start
    int resets = 0, recorded = 0, cleared = 0, to_castle_count = 0;
    double repaired = 0.0, exp_given = 0.0;
    int levels_given = 0;
    bool invincible = false;

    bool start_game() override {
        Difficulty& d = svc().difficulty;
        // Read before the flag is set on the next line; the other way round every run would look
        // like a resumed one.
        const bool fresh = !d.has_game();
        d.set_has_game(true);
        first_wave = fresh;
        return fresh;
    }
    // Keeps the difficulty's hero count in step with `keys` and `stats`; `reset` empties all three
    // together. A repeated key is appended again, not merged.
    void add_hero(std::string_view key) override {
        keys.emplace_back(key);
        ++svc().difficulty.hero_count;
        stats.push_back(std::make_unique<Status>(10.0, 100.0));
    }
    std::vector<std::string> hero_keys() const override { return keys; }
    void add_exp(double v) override { exp_given += v; }
    void gain_level(int v) override { levels_given += v; }
    void to_battle() override {}
    void to_castle() override { ++to_castle_count; }
    engine::Task start_new_wave(bool add_wave) override {
        // Noted ahead of the first wait, so a test can see that a wave was started without
        // stepping through the half second.
        waves_started.push_back(add_wave);
        if (!first_wave) co_await Util::wait_for(svc().global.global_timer(), 0.5);
        // Uses `first_wave` before it is cleared below. A new run's first start keeps its wave
        // number although `add_wave` is true, the next start adds one, and a resumed start with
        // `add_wave` false stays on the saved wave.
        const bool advance = add_wave && !first_wave;
        first_wave = false;
        if (advance) svc().difficulty.set_wave(svc().difficulty.wave() + 1);
        // A reset ends the wave: its summons stop and it never finishes.
        const int run = resets;
        for (int i = 0; i < wave_frames; ++i) co_await engine::next_frame();
        // The count taken before the frames tells whether a reset came in between. Without that
        // test, a wave left over from an abandoned run would report its end into the run that
        // followed.
        if (svc().global.in_battle && run == resets) svc().monster_manager.wave_finished.emit();
    }
    void clear_field() override { ++cleared; }
    // Raising `resets` is what silences a wave still counting its frames. Pointers got from
    // `heroes()` are dead after this.
    void reset() override {
        ++resets;
        svc().difficulty.hero_count = 0;
        keys.clear();
        stats.clear();
    }
    void record_game() override { ++recorded; }
    void castle_wave_finished() override {}
    void set_invincible(bool on) override { invincible = on; }
    // Adds the ratios up instead of healing anything, so one repair card shows as its bare ratio.
    void restore(double ratio) override { repaired += ratio; }
    std::vector<Status*> heroes() const override {
        std::vector<Status*> out;
        for (const auto& s : stats) out.push_back(s.get());
        return out;
    }
    void change_color(double, bool, bool, bool) override {}
    void stop_portals() override {}
    void stop_check_traits() override {}
    void clear_wanderers() override {}
    void refresh_character() override {}
    void move_wanderers() override {}
    void change_day_night() override {}
    void change_tile_map(std::int64_t) override {}
    void set_castle_opacity(float) override {}
};

// Puts the key into `info` as well, so a test can tell whether the controller has added text to
// it. `count` is how often the card lies in the offer: a count of 2 fills two places.
ChoiceRecord card(std::string key, int count = 1) {
    ChoiceRecord c;
    c.info = key;
    c.key = key;
    c.count = count;
    return c;
}

// The tree owns the nodes behind `ui`, `scene` and `main`; the fixture just points at them. Tests
// steer the controller by changing `offer` and `clock` between steps.
class RunControllerTest : public fakes::ServicesTest {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    void SetUp() override {
        auto* canvas = tree.root()->make_child<engine::CanvasLayer>("Hud");
        ui = canvas->make_child<UI>();
        scene = tree.root()->make_child<ScriptedScene>();
        Main::Links links;
        // Both links read the fixture's members when they are called, so a test may swap the offer
        // or jump the clock long after `Main` was built.
        links.wave_reward = [this] { return offer; };
        links.now = [this] { return clock; };
        // Made after the HUD and the scene because it takes references to both.
        main = tree.root()->make_child<Main>(*scene, *ui, links);
        svc().global.show_debug = false;
        svc().global.debug_index = 0;
        // Ten heroes owned, room for five on the castle, one picked at a run's start.
        svc().building_boosts.set_value("hero_count", 5);
        for (std::size_t i = 0; i < 10; ++i) svc().heroes.add(svc().heroes.HEROES[i].key, 1, false);
        svc().global_tree.set_row("start_hero_count", {1.0, 0.0, false});
        saves = 0;
        (void)svc().saves.save_all_signal.connect([this] { ++saves; });
        step();
        offer = {card("gold"), card("paper"), card("ruby")};
    }
    void TearDown() override {
        // An error fails the test even if its own expectations held, unless its text contains one
        // of the two words let through here.
        for (const std::string& e : log.errors())
            if (e.find("DIFFICULTY_D") == std::string::npos && e.find("translation") == std::string::npos)
                ADD_FAILURE() << "unexpected error: " << e;
        log.warnings();  // the HUD's missing art in the test tree
        fakes::ServicesTest::TearDown();
    }
    // The clock moves after the tree, so code running within a frame sees the time at which that
    // frame began.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            tree.step(FRAME);
            clock += FRAME;
        }
    }
    // Real seconds at the current game speed.
    void run(double seconds) { step(static_cast<int>(seconds / FRAME + 0.5)); }
    // 1.2 s outlasts the 1.05 s view move. Afterwards a new run is waiting for its hero picks,
    // while a resumed one has already started its wave.
    void start_run() {
        ui->start_game.emit();
        run(1.2);
    }
    // Picks heroes until the run has its start count.
    void pick_heroes() {
        // Takes the first hero on offer each time. The limit of five keeps the test from hanging
        // should the controller never finish its picks.
        for (int i = 0; i < 5 && main->start_choose_hero(); ++i) ui->choose_hero.emit(0);
    }
    // Plays until the next wave end has cleared the field and shown its cards.
    bool until_cards(int max_seconds = 10) {
        // Compared with the count on entry, so cards still open from an earlier wave end don't
        // pass for new ones. The result is false on a timeout (600 frames by default) and also
        // when the field was cleared but nothing was offered.
        const int before = scene->cleared;
        for (int i = 0; i < max_seconds * 60; ++i) {
            step();
            if (scene->cleared > before && !main->blocker().is_visible()) return !main->current_wave_reward().empty();
        }
        return false;
    }

    ::fakes::TempUserDirs dirs;  // the runs save
    UI* ui = nullptr;
    ScriptedScene* scene = nullptr;
    Main* main = nullptr;
    std::vector<ChoiceRecord> offer;
    // In seconds. A test can push it forward without stepping frames, which ages the last save
    // without playing the game.
    double clock = 1'000'000.0;
    int saves = 0;
};

// ---- Run start ---------------------------------------------------------------------------------------

TEST_F(RunControllerTest, NewRunBlocksForTheViewMoveOffersThreeHeroesThenSavesAndStartsWaveOne) {
    svc().global_tree.set_row("start_hero_count", {3.0, 0.0, false});
    // Double speed shows which time the view move uses: measured in game time, the 1.05 s would be
    // over after about 0.53 s and the check at 1.0 s would fail.
    svc().global.set_speed_scale(2.0);
    ASSERT_EQ(svc().difficulty.start_hero_count(), 3);
    ui->start_game.emit();
    EXPECT_TRUE(svc().global.need_block());
    EXPECT_TRUE(svc().global.in_battle);
    run(1.0);
    EXPECT_TRUE(svc().global.need_block());  // 1.05 s of real time at any speed
    run(0.1);
    EXPECT_FALSE(svc().global.need_block());
    ui->start_game.emit();  // a second start while in battle is ignored
    run(1.2);
    // One run is counted although the start signal came twice.
    EXPECT_EQ(svc().records.value(Records::MISCS::GAME_PLAYED), 1.0);

    ASSERT_EQ(main->current_hero_choices().size(), 3u);
    const int saves_before = saves;
    ui->choose_hero.emit(0);
    ui->choose_hero.emit(0);
    // Two of three heroes are picked here; neither the save nor the first wave may come before the
    // last one.
    EXPECT_EQ(saves, saves_before);
    EXPECT_TRUE(scene->waves_started.empty());
    ui->choose_hero.emit(0);
    EXPECT_EQ(scene->keys.size(), 3u);
    EXPECT_EQ(saves, saves_before + 1);  // the run's first save, with its heroes
    ASSERT_EQ(scene->waves_started, std::vector<bool>{true});
    EXPECT_FALSE(main->start_choose_hero());
}

TEST_F(RunControllerTest, ResumedRunReplaysTheSavedWaveWithoutHeroesOrSave) {
    svc().difficulty.set_wave(7);
    // With a game already present, the scene's `start_game` returns false, and that is what makes
    // this a resumed run.
    svc().difficulty.set_has_game(true);
    const std::uint64_t seed = svc().difficulty.wave_seed;
    const int saves_before = saves;
    start_run();
    EXPECT_TRUE(main->current_hero_choices().empty());
    EXPECT_EQ(scene->waves_started, std::vector<bool>{false});
    // Long enough, with what remained of `start_run`, for the half-second wait and all 30 frames
    // of the wave, so a late change of the wave number would show.
    run(1.1);
    EXPECT_EQ(svc().difficulty.wave(), 7);
    EXPECT_EQ(svc().difficulty.wave_seed, seed);
    EXPECT_EQ(saves, saves_before);
}

TEST_F(RunControllerTest, TheRunTimeIsBattleTimeOnTheTickClockNotTheWallClock) {
    // The wall clock stands decades past the tick count, as on any machine.
    double ticks = 5'000.0;
    clock = 1.8e9;
    // These ticks are milliseconds while `clock` holds seconds, so mixing the two up would give a
    // wildly different run time.
    svc().difficulty.set_ticks([&ticks] { return ticks; });
    ui->start_game.emit();
    // The 72 frames of `start_run` written out, because the ticks have to advance along with each
    // frame.
    for (int i = 0; i < 72; ++i) {
        step();
        ticks += 1000.0 / 60.0;
    }
    ASSERT_FALSE(svc().global.need_block());
    pick_heroes();
    // The 72 frames before this added 1,200 ms. Counting from the button press would therefore
    // give 31,200, outside the tolerance of 1,000; the count has to begin after the view move.
    ticks += 30'000.0;
    svc().difficulty.record_time();
    // From the run's start on its tick count: about 30 s, whatever the calendar says.
    EXPECT_NEAR(svc().difficulty.time, 30'000.0, 1'000.0);
}

TEST_F(RunControllerTest, BattleEndedDuringTheViewMoveClearsTheBlock) {
    ui->start_game.emit();
    run(0.5);
    // Half a second lies inside the 1.05 s view move. When that wait ends the controller must find
    // the battle gone, lift the block all the same and offer no heroes.
    svc().global.in_battle = false;
    run(0.7);
    EXPECT_FALSE(svc().global.need_block());
    EXPECT_TRUE(main->current_hero_choices().empty());
}

// ---- Wave end -----------------------------------------------------------------------------------------

TEST_F(RunControllerTest, WaveEndSlowsBlocksWaitsTwoRealSecondsThenShowsCardsPreSelectedByAutomation) {
    Global& hub = svc().global;
    hub.slow_down_on_wave_finished = true;
    hub.auto_choose = true;
    hub.auto_choose_gold = true;
    // The automation for a kind of card needs its research row as well as the player's setting, so
    // both are given.
    svc().global_tree.set_row("auto_choose_gold", {1.0, 0.0, false});
    offer = {card("paper", 2), card("gold")};
    start_run();
    pick_heroes();
    // The wave ends after its frames; then 1.0 s of game time at half speed.
    for (int i = 0; i < 120 && !main->blocker().is_visible(); ++i) step();
    ASSERT_TRUE(main->blocker().is_visible());
    EXPECT_DOUBLE_EQ(hub.speed_scale(), 0.5);
    EXPECT_TRUE(scene->invincible);
    // 1.0 s of game time at half speed is 2.0 s of real time. 1.9 s falls just short of it and the
    // further 0.2 s passes it.
    run(1.9);
    EXPECT_TRUE(main->blocker().is_visible());
    EXPECT_EQ(scene->cleared, 0);
    run(0.2);
    EXPECT_FALSE(main->blocker().is_visible());
    EXPECT_EQ(scene->cleared, 1);
    EXPECT_DOUBLE_EQ(hub.speed_scale(), 1.0);
    ASSERT_EQ(main->current_wave_reward().size(), 3u);
    EXPECT_EQ(main->pre_selected(), 2);  // paper, paper, gold: the automation's card
}

TEST_F(RunControllerTest, AWaveEndWithNothingToOfferStillStartsTheNextWave) {
    offer = {};
    start_run();
    pick_heroes();
    const int wave = svc().difficulty.wave();
    const std::size_t starts = scene->waves_started.size();
    for (int i = 0; i < 120 && !main->blocker().is_visible(); ++i) step();
    ASSERT_TRUE(main->blocker().is_visible());
    // 240 frames are four seconds, twice the longest wait expected, so a block that never lifts
    // fails the test instead of hanging it.
    for (int i = 0; i < 240 && main->blocker().is_visible(); ++i) step();
    ASSERT_FALSE(main->blocker().is_visible());
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"wave end: no reward cards on offer"});
    EXPECT_FALSE(ui->wave_choices()->is_visible());
    // Covers the scene's half-second wait, after which the wave number rises, but is too short for
    // another wave end to raise it twice.
    run(1.0);
    EXPECT_GT(scene->waves_started.size(), starts);
    EXPECT_EQ(svc().difficulty.wave(), wave + 1);
    EXPECT_TRUE(svc().global.in_battle);
}

TEST_F(RunControllerTest, SlowDownIsUndoneOnlyWhenThisWaveEndMadeIt) {
    Global& hub = svc().global;
    struct Case {
        bool on_at_end, on_during_wait;
    };
    // The setting flips during the wait in both directions. Going by its value at the end of the
    // wait would leave the first case at half speed and undo a slow-down that the second never
    // had.
    for (const Case c : {Case{true, false}, Case{false, true}}) {
        hub.slow_down_on_wave_finished = c.on_at_end;
        hub.set_speed_scale(1.0);
        // The wave end is run directly, with no run started, so nothing but this task can touch
        // the speed.
        engine::start(main, main->on_wave_finished());
        hub.slow_down_on_wave_finished = c.on_during_wait;
        run(2.2);
        EXPECT_DOUBLE_EQ(hub.speed_scale(), 1.0) << c.on_at_end;
        EXPECT_FALSE(hub.need_block()) << c.on_at_end;
    }
}

TEST_F(RunControllerTest, PreChoiceFollowsAutomationBigRewardsAndUniformDistinctKeys) {
    Global& hub = svc().global;
    GlobalTree& research = svc().global_tree;
    hub.auto_choose = true;
    for (const char* k : {"auto_choose_paper", "auto_choose_gold"}) {
        research.set_row(k, {1.0, 0.0, false});
        hub.set_setting(k, true);
    }
    hub.auto_order = std::vector<std::string>{"auto_choose_gold", "auto_choose_paper"};
    // `paper_big` belongs to the paper automation too, which is why turning the order round below
    // changes the pick.
    std::vector<ChoiceRecord> o = {card("paper_big"), card("gold"), card("exp")};
    EXPECT_EQ(main->pre_choose(o), "gold");  // the first kind of the order that yields a key
    hub.auto_order = std::vector<std::string>{"auto_choose_paper", "auto_choose_gold"};
    EXPECT_EQ(main->pre_choose(o), "paper_big");

    hub.auto_choose = false;
    research.set_row("love_big_reward", {1.0, 0.0, false});
    std::vector<ChoiceRecord> big = {card("gold"), card("exp_big"), card("lv_big")};
    std::set<std::string> picked;
    // With two big cards equally likely, the chance that 50 draws miss one of them is 2 in 2^50.
    // Gold must not turn up at all while a big card is on offer.
    for (int i = 0; i < 50; ++i) picked.insert(main->pre_choose(big));
    EXPECT_EQ(picked, (std::set<std::string>{"exp_big", "lv_big"}));

    research.set_row("love_big_reward", {0.0, 0.0, false});
    std::vector<ChoiceRecord> repeated = {card("paper", 2), card("gold")};
    int paper = 0;
    // Two distinct keys give paper half of 2,000 draws, about 1,000. Drawing by card would give it
    // two of three, about 1,333, far outside the tolerance; chance alone strays by about 22.
    for (int i = 0; i < 2000; ++i) paper += main->pre_choose(repeated) == "paper";
    EXPECT_NEAR(paper, 1000, 120);  // each distinct key equally likely, not each card
}

TEST_F(RunControllerTest, CalculatorShowsTotalsAndReplacesOnlyAnExperienceChoice) {
    GlobalTree& research = svc().global_tree;
    research.set_row("calculator", {1.0, 0.0, false});
    scene->add_hero("a");
    scene->add_hero("b");
    const double lv = main->total_experience("lv");
    const double exp = main->total_experience("exp");
    ASSERT_GT(lv, 0.0);
    Global& hub = svc().global;
    hub.auto_choose = true;
    research.set_row("auto_choose_xp", {1.0, 0.0, false});
    hub.set_setting("auto_choose_xp", true);
    hub.auto_order = std::vector<std::string>{"auto_choose_xp"};
    std::vector<ChoiceRecord> o = {card("exp"), card("lv"), card("gold")};
    const std::string chosen = main->pre_choose(o);  // automation says "lv" first
    // The calculator overrides the automation's first match with whichever experience card is
    // worth more in total; on a tie `lv` wins.
    EXPECT_EQ(chosen, lv >= exp ? "lv" : "exp");
    // `pre_choose` writes into the records it is given: a line break and more text join the info
    // of both experience cards, while gold keeps its bare key.
    EXPECT_NE(o[0].info.find('\n'), std::string::npos);
    EXPECT_NE(o[1].info.find('\n'), std::string::npos);
    EXPECT_EQ(o[2].info, "gold");

    hub.auto_choose = false;
    research.set_row("auto_choose_gold", {1.0, 0.0, false});
    hub.auto_choose = true;
    hub.set_setting("auto_choose_gold", true);
    hub.auto_order = std::vector<std::string>{"auto_choose_gold"};
    std::vector<ChoiceRecord> g = {card("exp"), card("lv"), card("gold")};
    EXPECT_EQ(main->pre_choose(g), "gold");  // a non-experience choice stays
    log.warnings();
}

// ---- Applying cards ------------------------------------------------------------------------------------

TEST_F(RunControllerTest, CardsPayByKeyAndBigScale) {
    Currencies& wallet = svc().currencies;
    svc().global_tree.set_row("bigger_big_wave_reward", {1.0, 0.0, false});
    ASSERT_EQ(main->big_scale(), 3);
    // Set before the run starts because the controller asks for the offer at the wave's end.
    offer = {card("gold_big"), card("exp_big"), card("repair")};
    start_run();
    pick_heroes();
    ASSERT_TRUE(until_cards());
    const double wave_records = svc().records.value(Records::MISCS::WAVE);
    const double gold = wallet.gold();
    const double wave_gold = wallet.wave_gold();
    ui->wave_reward.emit(0, {});
    // `gold_big` pays the wave's gold times the big scale, here 3. The wave's gold was read
    // beforehand, so the expectation doesn't depend on anything the payment changes.
    EXPECT_NEAR(wallet.gold() - gold, wave_gold * 3, 1e-6);
    EXPECT_EQ(svc().records.value(Records::MISCS::WAVE), wave_records + 1);
    ui->wave_reward.emit(1, {});
    EXPECT_NEAR(scene->exp_given, 3 * svc().difficulty.wave_exp(), 1e-9);
    ui->wave_reward.emit(2, {});
    EXPECT_DOUBLE_EQ(scene->repaired, 0.2);
    ui->wave_reward.emit(7, {});  // not on offer: ignored, logged
    EXPECT_EQ(log.warnings().size(), 1u);
    // Three accepted cards count three waves; the refused index 7 adds none.
    EXPECT_EQ(svc().records.value(Records::MISCS::WAVE), wave_records + 3);
}

TEST_F(RunControllerTest, WinsAtTheLastWaveAndInfiniteWinsAfterAHeroPickAtTenThousand) {
    Difficulty& d = svc().difficulty;
    start_run();
    pick_heroes();
    ASSERT_TRUE(until_cards());
    // The number is moved by hand once the cards are open, so the last wave needn't be reached by
    // playing. The controller sees it when the card is taken.
    d.set_wave(d.max_wave());
    ui->wave_reward.emit(0, {});
    EXPECT_FALSE(main->won());
    // The win is not declared on the click itself but within the time the next wave would need to
    // start.
    run(1.1);
    EXPECT_TRUE(main->won());
    EXPECT_TRUE(svc().achievements.unlocked("ONLY_ONE"));

    ui->go_back.emit(false, true, false);
    step();
    d.set_mode(Difficulty::INFINITE, true);
    offer = {card("hero"), card("gold"), card("ruby")};
    start_run();
    pick_heroes();
    ASSERT_TRUE(until_cards());
    d.set_wave(Difficulty::INFINITE_LAST_WAVE);
    ui->wave_reward.emit(0, {});
    // A hero card opens a pick before the wave is settled, so the win has to wait for that pick.
    ASSERT_FALSE(main->current_hero_choices().empty());
    ui->choose_hero.emit(0);
    run(1.1);
    EXPECT_TRUE(main->won());  // the win test runs after the hero pick too
}

TEST_F(RunControllerTest, WaveStartSavesAtMostOnceEveryThirtySeconds) {
    start_run();
    pick_heroes();
    // Already includes the save made when the start heroes were complete, so the differences below
    // count wave starts alone.
    const int after_picks = saves;
    ASSERT_TRUE(until_cards());
    ui->wave_reward.emit(0, {});
    run(1.1);
    EXPECT_EQ(saves, after_picks + 1);  // the first wave start after program start always saves
    ASSERT_TRUE(until_cards());
    ui->wave_reward.emit(0, {});
    run(1.1);
    // Just a few seconds of `clock` have passed since the last save, well under the thirty.
    EXPECT_EQ(saves, after_picks + 1);
    // Jumps the clock alone; the game plays no extra frames, so the next save can be due to
    // nothing but the elapsed time.
    clock += 31.0;
    ASSERT_TRUE(until_cards());
    ui->wave_reward.emit(0, {});
    run(1.1);
    EXPECT_EQ(saves, after_picks + 2);
}

// ---- Ends of a run ----------------------------------------------------------------------------------------

TEST_F(RunControllerTest, EndsOfARun) {
    Difficulty& d = svc().difficulty;
    std::vector<std::pair<std::string, bool>> summaries;
    (void)ui->summary_requested.connect([&](const std::string& t, bool r) { summaries.emplace_back(t, r); });

    // Retreat is refused during the view move and during the wave-end clearing.
    ui->start_game.emit();
    // No frame has passed since the start, so the view move still holds the block.
    ui->give_up.emit(true);
    EXPECT_TRUE(summaries.empty());
    run(1.2);
    pick_heroes();
    for (int i = 0; i < 120 && !main->blocker().is_visible(); ++i) step();
    ui->give_up.emit(true);
    EXPECT_TRUE(summaries.empty());
    ASSERT_TRUE(until_cards());
    ui->wave_reward.emit(0, {});
    run(0.2);

    // Leave: the run stays.
    ui->give_up.emit(false);
    step();
    EXPECT_TRUE(d.has_game());
    EXPECT_FALSE(svc().global.in_battle);
    EXPECT_GE(scene->resets, 1);

    // Resume, then retreat: summary without restart; closing ends the run.
    start_run();
    // A resumed run has no start heroes to pick, so retreat is open as soon as the view move is
    // over.
    ui->give_up.emit(true);
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0], (std::pair<std::string, bool>{"lose", true}));
    ui->go_back.emit(false, true, false);
    step();
    EXPECT_FALSE(d.has_game());
    // Ending the run puts the wave back to the start; after leaving, further up, the game was
    // still there to resume.
    EXPECT_EQ(d.wave(), d.start_wave());
    EXPECT_TRUE(svc().relics.current_relics.empty());

    // Castle falls, summary restart: a new run after 1.0 s.
    start_run();
    pick_heroes();
    scene->game_over.emit();
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[1].first, "lose");
    EXPECT_FALSE(summaries[1].second);
    ui->go_back.emit(true, true, false);
    // 0.9 s and then 0.2 s lie on either side of the 1.0 s before the restart. The 1.2 s after
    // that carry the new run past its own view move to the hero offer.
    run(0.9);
    EXPECT_FALSE(svc().global.in_battle);
    run(0.2);
    EXPECT_TRUE(svc().global.in_battle);
    run(1.2);
    EXPECT_FALSE(main->current_hero_choices().empty());

    // Quitting in battle keeps the run and the in-battle flag.
    pick_heroes();
    ui->go_back.emit(false, false, true);
    step();
    EXPECT_TRUE(svc().global.in_battle);
    EXPECT_TRUE(d.has_game());
}

// ---- Trait offers -------------------------------------------------------------------------------------------

TEST_F(RunControllerTest, TraitOffersAreDroppedDuringTheClearAndPicksNeedALiveHero) {
    start_run();
    pick_heroes();
    auto frames = std::make_shared<engine::SpriteFrames>();
    for (const char* a : {"default", "idle"}) {
        // One frame for each of the two animations gives the bare hero something to show; the
        // scripted scene doesn't know of this hero.
        frames->add_animation(a, 5.0f, true);
        frames->add_frame(a, 1, {0, 0, 40, 40});
    }
    auto* hero = tree.root()->make_child<Hero>();
    hero->character_key = "Paladin";
    hero->set_frames(frames);
    for (int i = 0; i < 120 && !main->blocker().is_visible(); ++i) step();
    ASSERT_TRUE(main->blocker().is_visible());
    scene->show_choices.emit(hero, {"a", "b", "c"});
    EXPECT_TRUE(main->current_boost_choices().empty());  // dropped during the clear
    log.prints();
    ASSERT_TRUE(until_cards());
    // Refused while the reward cards are open: the hero keeps its point for a later offer.
    scene->show_choices.emit(hero, {"a", "b", "c"});
    EXPECT_TRUE(main->current_boost_choices().empty());
    // Closes the cards without taking one, which clears the way for the trait offer but starts no
    // wave.
    for (engine::Popup* open : ui->popup_layer()->showing()) open->hide();
    step();
    scene->show_choices.emit(hero, {"a", "b", "c"});
    EXPECT_EQ(main->current_boost_choices().size(), 3u);
    EXPECT_TRUE(ui->boost_choices()->is_visible());
    ui->choose_boost.emit(5);  // outside the offer: ignored, logged
    EXPECT_EQ(log.warnings().size(), 1u);
    hero->queue_free();
    // `queue_free` puts the removal off, so a frame has to pass before the pick can meet a hero
    // that is gone.
    step();
    ui->choose_boost.emit(0);  // the hero is gone: nothing happens
    for (const std::string& e : log.errors())  // the bare hero's art, and the untranslated mode line
        EXPECT_TRUE(e.find("no animation") != std::string::npos || e.find("DIFFICULTY_D") != std::string::npos) << e;
}

// ---- First start ---------------------------------------------------------------------------------------------

TEST_F(RunControllerTest, FirstStartPlaysTheDialogueAndStartsARunOnlyTheVeryFirstTime) {
    struct Case {
        bool first_game, first_start, run_expected;
    };
    // `first_game` is true in both passes, so the dialogue plays in both; `first_start` alone
    // decides whether a run follows.
    for (const Case c : {Case{true, true, true}, Case{true, false, false}}) {
        Difficulty& d = svc().difficulty;
        d.first_game = c.first_game;
        d.first_start = c.first_start;
        int dialogues = 0;
        engine::Signal<> dialogue_over;
        main->links().game_start_dialogue = [&]() -> engine::Task {
            ++dialogues;
            co_await dialogue_over;
        };
        engine::Signal<> title_done;
        int skips = 0;
        main->links().make_title = [&] {
            Main::Links::Title t;
            t.node = std::make_unique<engine::Node>("Start");
            // `Main` gets just the address of this signal, so it has to live until the title is
            // done.
            t.finished = &title_done;
            t.skip = [&] { ++skips; };
            t.playing = [] { return true; };
            return t;
        };
        main->show_start();
        EXPECT_EQ(main->skip_button().is_visible(), !c.first_start);
        // The hint line and the Skip button never lie over each other.
        step();
        EXPECT_FALSE(main->hint_label().screen_rect().intersects(main->skip_button().screen_rect()));
        // Called directly, since the button is hidden on the very first start: the handler itself
        // must refuse the skip as well.
        main->on_skip_pressed();
        EXPECT_EQ(skips, c.first_start ? 0 : 1);  // the very first title cannot be skipped
        // During the title every key but the pause key is taken.
        engine::KeyEvent key;
        key.keycode = 'a';
        // `input` returns true when it takes the event, so true means that the key goes no
        // further.
        EXPECT_TRUE(main->input({key}));
        key.keycode = Global::PAUSE_KEY;
        EXPECT_FALSE(main->input({key}));
        title_done.emit();
        run(1.1);  // the HUD fades in, then the first start
        EXPECT_EQ(dialogues, 1);
        EXPECT_TRUE(d.first_game);
        dialogue_over.emit();
        EXPECT_FALSE(d.first_game);
        key.keycode = 'a';
        EXPECT_FALSE(main->input({key}));  // the town takes keys again
        EXPECT_EQ(svc().global.in_battle, c.run_expected);
        EXPECT_FALSE(d.first_start);
        // Ends the run this pass began, so the next pass starts from the town.
        if (svc().global.in_battle) {
            run(1.2);
            pick_heroes();
            ui->go_back.emit(false, true, false);
            step();
        }
        // The link refers to locals of this pass of the loop, so it is taken out before they go.
        main->links().game_start_dialogue = nullptr;
    }
}

}  // namespace
}  // namespace game
