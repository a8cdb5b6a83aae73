/*
 * Plays the ascension cut-scene by clicking or skipping and checks that it moves the timeline on
 * exactly once before it gives way to the loader scene. A test prepares Ascensions, start() makes
 * the cut-scene current, and the helpers step the tree until a certain line shows or the scene is
 * gone. The fixture counts the save and start_ascension signals, so an ending that runs twice
 * shows up as a 2. The scene is held weakly, because it is destroyed while the test still runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/resources/scene_registry.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/ui/color_rect.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "fakes/services_fixture.hpp"
#include "fakes/temp_user_dirs.hpp"
#include "game/battle/castle.hpp"
#include "engine/i18n/translations.hpp"
#include "game/core/main_loader.hpp"
#include "game/core/saves.hpp"
#include "game/progression/ascension_animation.hpp"
#include "game/progression/ascension_transition.hpp"
#include "game/progression/ascensions.hpp"
#include "game/progression/dialogue.hpp"
#include "game/progression/mysterious.hpp"

namespace {

using game::Ascensions;
using game::AscensionTransition;
using game::svc;

constexpr double FRAME = 1.0 / 60.0;

class AscensionTransitionTest : public game::fakes::ServicesTest {
protected:
    AscensionTransitionTest() {
        // The loader the cut-scene returns to: a plain node stands for it here, also when an
        // earlier test registered the real one (which would read the whole save again).
        had_loader_ = engine::scenes().has(game::Global::LOADER_SCENE);
        // The registry outlasts a single test, so had_loader_ has to be read before the entry is
        // removed.
        engine::scenes().remove(game::Global::LOADER_SCENE);
        engine::scenes().add(std::string(game::Global::LOADER_SCENE),
                             [] { return std::make_unique<engine::Node>("MainLoader"); });
        svc().global.misc_holder = tree.root()->make_child<engine::Node>("MiscHolder");
        svc().saves.save_all_signal.connect([this] { ++saves; });
        a.start_ascension.connect([this] { ++broadcasts; });
    }
    // Takes this fixture's loader out again and registers the real one only if it was there
    // before, so later tests find the registry as it was.
    ~AscensionTransitionTest() override {
        engine::scenes().remove(game::Global::LOADER_SCENE);
        if (had_loader_) game::MainLoader::register_scenes();
    }

    // The raw pointer is taken before the tree gets ownership. It is valid only while the scene
    // lives, so a test has to ask gone(), which goes by the weak cut, once time has passed.
    AscensionTransition* start() {
        auto scene = std::make_unique<AscensionTransition>();
        AscensionTransition* t = scene.get();
        tree.change_scene(std::move(scene));
        end_frame();
        cut = t;
        return t;
    }
    bool gone() const { return !cut.get(); }
    // Plays on, clicking through every line, until the cut-scene has left or the time is up.
    void play_through(double seconds) {
        // The limit is game time: 60 seconds allow at most 240 rounds with one click each. gone()
        // is asked before each round, since cut.get() is null once the scene has left.
        for (double t = 0.0; t < seconds && !gone(); t += 0.25) {
            if (cut.get()->dialogue()->playing()) cut.get()->dialogue()->click();
            tree.run_for(0.25, FRAME);
        }
    }
    // Plays until the dialogue shows a line of the given key.
    bool play_until_line(const std::string& talk, double seconds = 20.0) {
        // Looks at the text every frame and never clicks, so the talk is still on the wanted line
        // when this returns. The key is translated first, as the label holds the shown text. False
        // means that the time ran out or the scene left.
        for (double t = 0.0; t < seconds && !gone(); t += FRAME) {
            game::Dialogue* box = cut.get()->dialogue();
            if (box->playing() && box->text_label()->text().find(engine::tr(talk)) != std::string::npos) return true;
            tree.step(FRAME);
        }
        return false;
    }
    std::string loaded_scene() const {
        engine::Node* s = tree.current_scene();
        return s ? s->name() : std::string();
    }
    // Ascension from the given timeline, its sins beaten.
    void prepare(int timeline, std::vector<std::string> sins) {
        a.ascension = timeline;
        a.setup_bosses(std::move(sins));
    }

    Ascensions& a = svc().ascensions;
    engine::Weak<AscensionTransition> cut;
    int saves = 0;
    int broadcasts = 0;
    fakes::TempUserDirs dirs;

private:
    bool had_loader_ = false;
};

TEST_F(AscensionTransitionTest, TheFirstChosenSinPlaysItsTalkAndSkipAppliesTheAscensionOnce) {
    prepare(3, {"pride", "greed", "envy"});
    AscensionTransition* t = start();
    // The first sin of the prepared list is the one that plays.
    EXPECT_EQ(t->current(), "pride");
    EXPECT_FALSE(t->new_world());
    EXPECT_TRUE(t->castle()->hide_mysterious);
    EXPECT_FALSE(t->castle()->mysterious().is_visible());
    ASSERT_TRUE(play_until_line("ASCENSION_TALK_7_1"));
    // Skip while the sin still talks: the box sends `over`, which wakes the sequence, then `skip`.
    t->dialogue()->skip_pressed();
    EXPECT_TRUE(t->applied());
    EXPECT_EQ(a.ascension, 4);
    // The chosen sins keep their order and take the difficulties 15, 16 and 17.
    EXPECT_EQ(a.bosses, (std::vector<std::pair<std::string, std::string>>{{"15", "pride"}, {"16", "greed"}, {"17", "envy"}}));
    ASSERT_NE(t->animation(), nullptr);
    // The timeline has already moved on while the closing animation still plays. In the three
    // seconds that follow, the sequence woken by the skip could apply it again; the counts of 1
    // below rule that out.
    EXPECT_FALSE(t->animation()->finished());
    tree.run_for(3.0, FRAME);
    EXPECT_TRUE(gone());
    EXPECT_EQ(loaded_scene(), "MainLoader");
    EXPECT_EQ(broadcasts, 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(a.ascension, 4);
}

TEST_F(AscensionTransitionTest, SkippingTheLastTalkAppliesOnceThoughTheSequenceWaitsOnTheTimeSkill) {
    prepare(0, {"greed"});
    AscensionTransition* t = start();
    ASSERT_TRUE(play_until_line("ASCENSION_TALK_1_1"));
    for (int i = 0; i < 6; ++i) t->dialogue()->click();
    ASSERT_TRUE(play_until_line("ASCENSION_TALK_START_1"));
    EXPECT_TRUE(t->shaking());
    t->dialogue()->skip_pressed();
    EXPECT_TRUE(t->time_sprite()->is_visible());
    // A plain ascension shows the time skill without the black hole; the new-world test below
    // expects both.
    EXPECT_FALSE(t->black_hole()->is_visible());
    tree.run_for(3.0, FRAME);
    EXPECT_TRUE(gone());
    EXPECT_EQ(broadcasts, 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(a.ascension, 1);
}

TEST_F(AscensionTransitionTest, ASkippedSequenceNeverAppliesASecondTimeEvenWhenTheSceneStays) {
    // Without a loader to return to the cut-scene stays in place, so whatever of it could still
    // resume gets its chance.
    engine::scenes().remove(game::Global::LOADER_SCENE);
    prepare(1, {"envy"});
    AscensionTransition* t = start();
    ASSERT_TRUE(play_until_line("ASCENSION_TALK_2_1"));
    t->dialogue()->skip_pressed();
    // The scene cannot leave, so this runs the full 40 seconds and clicks on through whatever
    // still talks.
    play_through(40.0);
    EXPECT_FALSE(gone());
    EXPECT_EQ(broadcasts, 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(a.ascension, 2);
    const std::vector<std::string> errors = log.errors();
    // One error means a single try to reach the loader; a second ending would have reported
    // another.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("cannot change to scene"), std::string::npos);
}

TEST_F(AscensionTransitionTest, EverySinsSceneEndsWithoutSkip) {
    // Wrath and sloth have no finish of their own; the others end on their last animation.
    for (const char* sin : {"wrath", "sloth", "greed", "maou"}) {
        SCOPED_TRACE(sin);
        // All four sins run in one fixture, so the counters start again for each; prepare()
        // likewise puts the timeline back to 2.
        broadcasts = 0;
        saves = 0;
        prepare(2, {sin});
        AscensionTransition* t = start();
        EXPECT_EQ(t->current(), sin);
        play_through(60.0);
        EXPECT_TRUE(gone());
        EXPECT_EQ(broadcasts, 1);
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(a.ascension, 3);
        // Only one sin was prepared, but timeline 3 has two places. The chosen sin keeps the first
        // and the other is filled in.
        ASSERT_EQ(a.bosses.size(), 2u);
        EXPECT_EQ(a.bosses[0].second, sin);
    }
}

TEST_F(AscensionTransitionTest, ANewWorldKeepsItsBlackHoleTimeSkillAfterASkip) {
    a.ascension = 5;
    a.defeated_bosses = {"maou"};
    a.setup_start_new_world();
    AscensionTransition* t = start();
    EXPECT_TRUE(t->new_world());
    EXPECT_FALSE(t->night()->is_visible());
    ASSERT_TRUE(play_until_line("NEW_WORLD_1"));
    t->dialogue()->skip_pressed();
    // Unlike in a plain ascension, the skip only cuts the talk short. After one second nothing has
    // been applied; within three the new world has begun and the scene is gone.
    EXPECT_FALSE(t->applied());
    EXPECT_TRUE(t->black_hole()->is_visible());
    EXPECT_TRUE(t->time_sprite()->is_visible());
    tree.run_for(1.0, FRAME);
    EXPECT_FALSE(gone());
    EXPECT_EQ(broadcasts, 0);
    tree.run_for(2.0, FRAME);
    EXPECT_TRUE(gone());
    EXPECT_EQ(broadcasts, 1);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(a.new_world, 1);
    // A new world starts again at timeline 0 with no sin beaten.
    EXPECT_EQ(a.ascension, 0);
    EXPECT_TRUE(a.defeated_bosses.empty());
}

TEST_F(AscensionTransitionTest, LeavingMidSceneKeepsTheSavedTimeline) {
    a.ascension = 1;
    // Puts timeline 1 on disk before the cut-scene starts, which is the state that has to survive.
    ASSERT_TRUE(svc().saves.save_all());
    prepare(1, {"envy"});
    AscensionTransition* t = start();
    ASSERT_TRUE(play_until_line("ASCENSION_TALK_2_1"));
    t->dialogue()->click();
    tree.run_for(2.0, FRAME);
    // The window closes: the cut-scene goes without its end, and the next start reads the disk.
    t->queue_free();
    // queue_free() only marks the scene; it is destroyed when the frame ends.
    end_frame();
    EXPECT_TRUE(gone());
    // A value that no save holds, so the 1 below can only have come from the disk.
    a.ascension = 99;
    svc().saves.load_all();
    EXPECT_EQ(a.ascension, 1);
    EXPECT_EQ(broadcasts, 0);
}

}  // namespace
