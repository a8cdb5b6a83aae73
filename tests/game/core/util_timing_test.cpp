/*
 * Checks how coroutines that wait on one shared engine timer are resumed, and how a sprite
 * animation gets its frame rate. In the wait tests, waiter starts a coroutine, run_for moves the
 * tree's clock, and a finished wait adds its label and game time to ended, so both the order and
 * the moment can be read. The animation tests compare the sprite's own frames with the shared set
 * it was given.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/time/task.hpp"
#include "engine/time/timer.hpp"
#include "fakes/services_fixture.hpp"
#include "game/core/util.hpp"

namespace {

namespace U = game::Util;

class WaitFor : public game::fakes::ServicesTest {
protected:
    engine::Timer* make_timer() { return tree.root()->make_child<engine::Timer>("shared"); }
    // The lambda keeps copies of the timer pointer, the duration and the label, and it adds its
    // entry only after the wait returns, so an empty ended means that nobody has been resumed yet.
    void waiter(engine::Node* owner, engine::Timer* timer, double d, std::string name) {
        engine::run(owner, [this, timer, d, name]() -> engine::Task {
            co_await U::wait_for(timer, d);
            ended.push_back({name, tree.game_time()});
        });
    }
    struct End {
        std::string who;
        double at;
    };
    std::vector<End> ended;
};

TEST_F(WaitFor, ALaterShortWaitEndsTheLongerOneWithItEarlierWaiterFirst) {
    auto* timer = make_timer();
    auto* owner = tree.root()->make_child<engine::Node>("owner");
    waiter(owner, timer, 3.0, "long");
    // This second wait restarts the shared timer with 0.5, so one timeout near 0.5 s resumes both
    // waiters, in the order in which they began to wait.
    waiter(owner, timer, 0.5, "short");
    tree.run_for(0.45);
    EXPECT_TRUE(ended.empty());
    tree.run_for(0.1);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0].who, "long");
    EXPECT_EQ(ended[1].who, "short");
    EXPECT_NEAR(ended[0].at, 0.5, 0.02);
    EXPECT_DOUBLE_EQ(timer->wait_time(), 0.5);
}

TEST_F(WaitFor, ALaterLongWaitMakesTheShorterOneLast) {
    auto* timer = make_timer();
    auto* owner = tree.root()->make_child<engine::Node>("owner");
    waiter(owner, timer, 0.5, "short");
    tree.run_for(0.25);
    // At 0.25 s the timer starts over with 1.0 and so fires at 1.25. At 0.75 the short wait's own
    // half second is past and still nothing has ended; at 1.30 both have.
    waiter(owner, timer, 1.0, "long");
    tree.run_for(0.5);
    EXPECT_TRUE(ended.empty());
    tree.run_for(0.55);
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0].who, "short");
    EXPECT_NEAR(ended[0].at, 1.25, 0.02);
}

TEST_F(WaitFor, ZeroKeepsTheWaitTime) {
    auto* timer = make_timer();
    timer->set_wait_time(0.3);
    auto* owner = tree.root()->make_child<engine::Node>("owner");
    waiter(owner, timer, 0.0, "default");
    tree.run_for(0.35);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NEAR(ended[0].at, 0.3, 0.02);
}

TEST_F(WaitFor, ATimerOutsideTheTreeIsOnlyWaitedOn) {
    auto loose = std::make_unique<engine::Timer>("loose");
    auto* owner = tree.root()->make_child<engine::Node>("owner");
    waiter(owner, loose.get(), 0.2, "loose");
    // The wait does not start a timer outside the tree, so a second of game time changes nothing,
    // and the emitted signal resumes the waiter before emit returns.
    EXPECT_TRUE(loose->is_stopped());
    tree.run_for(1.0);
    EXPECT_TRUE(ended.empty());
    loose->timeout.emit();  // whoever runs it makes it time out
    ASSERT_EQ(ended.size(), 1u);
}

TEST_F(WaitFor, NoTimerReturnsAtOnce) {
    auto* owner = tree.root()->make_child<engine::Node>("owner");
    waiter(owner, nullptr, 1.0, "none");
    EXPECT_EQ(ended.size(), 1u);
    EXPECT_EQ(log.warnings(), std::vector<std::string>{"wait_for without a timer"});
}

class FrameAnimation : public game::fakes::ServicesTest {
protected:
    engine::AnimatedSprite2D* make_sprite() {
        frames = std::make_shared<engine::SpriteFrames>();
        for (int i = 0; i < 4; ++i) frames->add_frame("attack", 1);
        frames->add_frame("idle", 1);
        auto* s = tree.root()->make_child<engine::AnimatedSprite2D>();
        s->set_sprite_frames(frames);
        return s;
    }
    std::shared_ptr<engine::SpriteFrames> frames;
};

TEST_F(FrameAnimation, PlayFramesFitsTheAnimationIntoTheTimeOnThisSpriteOnly) {
    auto* sprite = make_sprite();
    // Four frames in 2.0 s make 4 / 2.0 = 2 frames a second, with playback starting at frame 1.
    U::play_frames(sprite, "attack", 2.0, 1);
    EXPECT_EQ(sprite->animation(), "attack");
    EXPECT_EQ(sprite->frame(), 1);
    EXPECT_TRUE(sprite->is_playing());
    EXPECT_FLOAT_EQ(sprite->sprite_frames()->find("attack")->fps, 2.0f);
    EXPECT_FLOAT_EQ(frames->find("attack")->fps, 5.0f);  // the shared frames are untouched

    U::fixed_fps(sprite, "idle", 12.0);
    EXPECT_FLOAT_EQ(sprite->sprite_frames()->find("idle")->fps, 12.0f);
    EXPECT_EQ(sprite->animation(), "attack");  // what it shows goes on
    EXPECT_EQ(sprite->frame(), 1);
}

TEST_F(FrameAnimation, MissingFramesOrAnimationDoNothing) {
    auto* sprite = make_sprite();
    U::play_frames(sprite, "missing", 1.0);
    EXPECT_FALSE(sprite->is_playing());
    U::play_frames(nullptr, "attack");
    auto* bare = tree.root()->make_child<engine::AnimatedSprite2D>();
    U::play_frames(bare, "attack");
    U::fixed_fps(bare, "attack", 3.0);
    EXPECT_FALSE(bare->is_playing());
}

}  // namespace
