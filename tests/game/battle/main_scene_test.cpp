/*
 * Builds the whole main scene for each test and works it from inside, through HUD handlers, link
 * callbacks and battle signals instead of key or mouse input. The fixture puts the scene into the
 * tree and finds the run controller and the HUD; the tests look up further screens by node name.
 * Progress lives in the shared services behind svc(), which a test writes directly to reach the
 * state it needs. Screens are checked after half a second of stepped frames, while the dialogue
 * and its flags are checked at once.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene_tree.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/time/task.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "fakes/services_fixture.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/main.hpp"
#include "game/battle/main_scene.hpp"
#include "game/progression/ascension_pop.hpp"
#include "game/progression/ascension_transition.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/badges_pop.hpp"
#include "game/progression/dialogue.hpp"
#include "game/progression/progression_screens.hpp"
#include "game/progression/timeline_pop.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/hero_boosts.hpp"
#include "game/progression/hero_popup.hpp"
#include "game/battle/game.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/status.hpp"
#include "game/ui/ui.hpp"

namespace game {
namespace {

constexpr double FRAME = 1.0 / 60.0;

// The main scene as the loader builds it: the battle scene, the HUD with its screens and the
// run controller, joined.
class MainSceneTest : public fakes::ServicesTest {
protected:
    // The scene is looked up only after end_frame() has closed the frame that asked for the
    // change. A failed cast leaves a null pointer here; the first test asserts that both were
    // found.
    MainSceneTest() {
        tree.change_scene(make_main_scene());
        end_frame();
        main = dynamic_cast<Main*>(tree.current_scene()->find_child("Main"));
        ui = dynamic_cast<UI*>(tree.current_scene()->find_child("UI", true));
    }
    // An error passes when it contains either fragment, and any other one fails the test that
    // logged it. EXPECT keeps the loop going, so one run reports every unexpected error.
    void TearDown() override {
        // The untranslated mode line of the HUD and the bare art of the town are not ours.
        for (const std::string& e : log.errors())
            EXPECT_TRUE(e.find("DIFFICULTY_D") != std::string::npos || e.find("no animation") != std::string::npos) << e;
        fakes::ServicesTest::TearDown();
    }
    // Both point into the scene built by the constructor and own nothing, so they must not be used
    // once a test has left that scene.
    Main* main = nullptr;
    UI* ui = nullptr;
};

TEST_F(MainSceneTest, TheFirstStartPlaysTheDialogueOfTheNewGameTimelineOrWorld) {
    ASSERT_NE(main, nullptr);
    ASSERT_NE(ui, nullptr);
    ASSERT_TRUE(main->links().game_start_dialogue);
    ASSERT_TRUE(main->links().confirm_ascension);
    ASSERT_TRUE(main->links().show_save_the_world);
    struct Case {
        int timeline, worlds;
        const char* first_line;
    };
    // The timeline is weighed before the world count: {0, 1} gives the new-world talk, but {2, 1}
    // gives the ascension talk although its world count is also 1.
    for (const Case c : {Case{0, 0, "START_GAME_TALK_1"}, Case{0, 1, "NEW_WORLD_START_1"}, Case{2, 1, "NEW_ASCENSION_START"}}) {
        SCOPED_TRACE(c.first_line);
        svc().ascensions.ascension = c.timeline;
        svc().ascensions.new_world = c.worlds;
        Difficulty& d = svc().difficulty;
        // Set again for each case, because skipping the previous case's dialogue cleared it.
        d.first_game = true;
        d.first_start = false;  // after an ascension no run starts by itself
        // No frame is stepped before the next checks, so start_first() has to open the dialogue
        // before it first suspends.
        engine::start(main, main->start_first());
        Dialogue* box = ui->dialogue();
        ASSERT_TRUE(box->playing());
        // The expected line goes through tr() as well, so the check holds in whichever language is
        // active; find() allows for other text around it.
        EXPECT_NE(box->text_label()->text().find(engine::tr(c.first_line)), std::string::npos) << box->text_label()->text();
        EXPECT_TRUE(d.first_game);
        // first_game stays true while the talk plays and drops as soon as it is skipped, without a
        // frame in between.
        box->skip_pressed();
        EXPECT_FALSE(d.first_game);
        EXPECT_FALSE(svc().global.in_battle);
    }
}

TEST_F(MainSceneTest, TheHudsDoorsReachTheAscensionScreensAndStartLeavesForTheCutScene) {
    engine::Node* scene = tree.current_scene();
    auto* timeline = dynamic_cast<TimelinePop*>(scene->find_child("TimelinePop", true));
    auto* badges = dynamic_cast<BadgesPop*>(scene->find_child("BadgesPop", true));
    auto* offer = dynamic_cast<AscensionPop*>(scene->find_child("AscensionPop", true));
    ASSERT_TRUE(timeline && badges && offer);
    ui->on_show_extra(BuildingBoosts::TIMELINE);
    tree.run_for(0.5, FRAME);
    EXPECT_TRUE(timeline->is_visible());
    timeline->hide_pop();
    ui->on_show_extra(BuildingBoosts::BADGES);
    tree.run_for(0.5, FRAME);
    EXPECT_TRUE(badges->is_visible());
    badges->hide_pop();
    tree.run_for(0.5, FRAME);

    Ascensions& a = svc().ascensions;
    // Both the available difficulty and the reached wave are raised before can_ascension() is
    // asserted; the offer below is tested from that state.
    svc().difficulty.set_max_available_difficulty(Ascensions::ASCENSIONS()[0].next_difficulty);
    svc().difficulty.max_reached_wave = Ascensions::REACH_WAVE;
    ASSERT_TRUE(a.can_ascension());
    // The figure's talk, then the offer.
    main->links().confirm_ascension();
    ui->dialogue()->skip_pressed();
    tree.run_for(0.5, FRAME);
    ASSERT_TRUE(offer->is_visible());
    offer->on_start();
    // Closes the frame in which on_start() asked for the new scene. At this point the scene is
    // checked by name only; the cut-scene node itself is looked for after another second.
    end_frame();
    ASSERT_NE(tree.current_scene(), nullptr);
    EXPECT_EQ(tree.current_scene()->name(), AscensionTransition::LOADER_SCENE);
    EXPECT_FALSE(svc().global.real_game);
    // Nothing is applied by leaving: only the cut-scene's end raises the timeline.
    EXPECT_EQ(a.ascension, 0);
    EXPECT_EQ(a.current, "greed");
    tree.run_for(1.0, FRAME);
    auto* cut = dynamic_cast<AscensionTransition*>(tree.current_scene());
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->current(), "greed");
    EXPECT_EQ(a.ascension, 0);
}

// In a battle, a hero with no trait point to spend lists its traits; the hero screen is the
// town's, for the heroes the roster holds.
TEST_F(MainSceneTest, ABattleHeroListsItsTraitsAndTheTownOpensOwnedHeroesScreens) {
    engine::Node* scene = tree.current_scene();
    auto* traits = dynamic_cast<HeroBoosts*>(scene->find_child("HeroBoosts", true));
    auto* screen = dynamic_cast<HeroPopup*>(scene->find_child("HeroPopup", true));
    auto* battle = dynamic_cast<Game*>(scene->find_child("Game", true));
    ASSERT_TRUE(traits && screen && battle);
    const std::string key = svc().heroes.HEROES.at(0).key;
    svc().heroes.add(key, 1, false);
    // The test owns this hero and show_boosts passes a raw pointer, so it has to stay alive while
    // the traits list is up.
    std::unique_ptr<Hero> hero = svc().heroes.create_hero(key);
    ASSERT_NE(hero, nullptr);
    // Set by hand, so no run has to be started; it is cleared again before the town half of the
    // test.
    svc().global.in_battle = true;
    battle->show_boosts.emit(hero.get());
    tree.run_for(0.5, FRAME);
    EXPECT_TRUE(traits->is_visible());
    EXPECT_FALSE(screen->is_visible());
    traits->hide_pop();
    tree.run_for(0.5, FRAME);
    svc().global.in_battle = false;

    // Owned, but on no castle: the screen opens, filled for that hero.
    svc().building_boosts.boost_building("Castle", 1);
    svc().building_boosts.boost_building("Workshop", 1);
    svc().building_boosts.boost_building("Tavern", 1);
    battle->show_hero.emit(key);
    tree.run_for(0.5, FRAME);
    EXPECT_TRUE(screen->is_visible());
    EXPECT_EQ(screen->current(), key);
    screen->hide_pop();
    // Lets the first hero's screen close, so the last check can't be confused by a screen that was
    // already open.
    tree.run_for(0.5, FRAME);
    // Not owned: "Locked", no screen.
    const std::string stranger = svc().heroes.HEROES.at(1).key;
    battle->show_hero.emit(stranger);
    tree.run_for(0.5, FRAME);
    EXPECT_FALSE(screen->is_visible());
}

}  // namespace
}  // namespace game
