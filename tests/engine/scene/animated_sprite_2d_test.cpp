/*
 * Plays two small animations on an AnimatedSprite2D and checks which frame shows and which signals
 * fire at exact times. The fixture builds the frames, hands them to the sprite and writes the
 * three signals into one log, so their order can be compared as well as their number. Time passes
 * only through run() or a direct advance().
 */
#include "engine/scene/animated_sprite_2d.hpp"
#include "engine/io/error_capture.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

struct AnimatedSpriteTest : ::testing::Test {
    std::shared_ptr<SpriteFrames> frames = std::make_shared<SpriteFrames>();
    AnimatedSprite2D sprite;
    std::vector<std::string> log;

    void SetUp() override {
        frames->add_animation("attack", 8.0f, false);  // 0.125 s a frame
        frames->add_sheet_frames("attack", 7, {40, 10}, 4, 1, 0, 3);  // cells 0..2 of 10×10
        frames->add_animation("idle", 4.0f, true);
        frames->add_frame("idle", 7, {0, 10, 8, 8});
        // At 4 frames a second a plain frame lasts 0.25 s, so this one takes 0.5 s and the whole
        // loop 0.75 s.
        frames->add_frame("idle", 7, {8, 10, 8, 8}, 2.0f);  // lasts twice as long
        sprite.set_sprite_frames(frames);
        sprite.frame_changed.connect([this] { log.push_back("frame " + std::to_string(sprite.frame())); });
        sprite.animation_finished.connect([this] { log.push_back("finished"); });
        sprite.animation_looped.connect([this] { log.push_back("looped"); });
    }
    // Steps of 1/32 s add up without error in a double, so a test can land exactly on a frame's
    // end. The small margin keeps rounding from adding a step with other step sizes.
    void run(double seconds, double step = 1.0 / 32) {
        for (double t = 0; t + 1e-9 < seconds; t += step) sprite.advance(step);
    }
};

}  // namespace

TEST_F(AnimatedSpriteTest, NonLoopingAnimationStopsOnItsLastFrame) {
    sprite.play("attack");
    // Three steps stop short of 0.125 s; the two after them reach 0.15625 s, inside frame 1.
    run(0.09375);
    EXPECT_EQ(sprite.frame(), 0);
    run(0.0625);
    EXPECT_EQ(sprite.frame(), 1);
    run(0.21875);  // 0.375 s in all: the last frame has run its time
    EXPECT_EQ(log, (std::vector<std::string>{"frame 1", "frame 2", "finished"}));
    EXPECT_FALSE(sprite.is_playing());
    run(1.0);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(sprite.draw_cache().items.back().src, Rect2(20, 0, 10, 10));

    sprite.play("attack");  // an ended animation starts again
    EXPECT_EQ(sprite.frame(), 0);
    EXPECT_TRUE(sprite.is_playing());
}

TEST_F(AnimatedSpriteTest, LoopingAnimationWrapsAndHonoursFrameDurations) {
    sprite.play("idle");
    run(0.25);  // frame 0 lasts 0.25 s
    EXPECT_EQ(sprite.frame(), 1);
    // 0.25 + 0.46875 = 0.71875 s, one step before the loop ends at 0.75 s.
    run(0.46875);
    EXPECT_EQ(sprite.frame(), 1);
    run(0.03125);  // frame 1 lasts 0.5 s
    EXPECT_EQ(log, (std::vector<std::string>{"frame 1", "frame 0", "looped"}));
    EXPECT_TRUE(sprite.is_playing());
}

TEST_F(AnimatedSpriteTest, SpeedScaleAndBackwardsPlay) {
    sprite.set_speed_scale(2.0f);
    sprite.play("attack");
    run(0.1875);
    EXPECT_EQ(log.back(), "finished");

    log.clear();
    sprite.set_speed_scale(1.0f);
    // The sprite already rests on frame 2, so starting there logs no frame change, and the finish
    // comes at frame 0.
    sprite.play_backwards("attack");
    EXPECT_EQ(sprite.frame(), 2);
    run(0.375);
    EXPECT_EQ(log, (std::vector<std::string>{"frame 1", "frame 0", "finished"}));
    EXPECT_EQ(sprite.frame(), 0);
}

TEST_F(AnimatedSpriteTest, OneLongStepPassesEveryFrame) {
    sprite.play("attack");
    sprite.advance(10.0);
    EXPECT_EQ(log, (std::vector<std::string>{"frame 1", "frame 2", "finished"}));
}

TEST_F(AnimatedSpriteTest, HandlerThatSwitchesAnimationWins) {
    // Called from inside advance(), after the fixture's own handler; what advance() does
    // afterwards must not undo the switch.
    sprite.animation_finished.connect([this] { sprite.play("idle"); });
    sprite.play("attack");
    run(0.375);
    EXPECT_EQ(sprite.animation(), "idle");
    EXPECT_TRUE(sprite.is_playing());
    EXPECT_EQ(sprite.frame(), 0);
}

TEST_F(AnimatedSpriteTest, UnknownAnimationChangesNothing) {
    ErrorCapture capture;
    sprite.play("idle");
    // Drops earlier output, so the text checked below belongs to the unknown name.
    capture.take();
    sprite.play("fly");
    const std::string err = capture.take();
    EXPECT_NE(err.find("'fly'"), std::string::npos);
    EXPECT_EQ(sprite.animation(), "idle");
    EXPECT_TRUE(sprite.is_playing());
}

TEST_F(AnimatedSpriteTest, StopRewindsAndPauseKeepsTheFrame) {
    sprite.play("attack");
    run(0.15625);
    sprite.pause();
    run(1.0);
    EXPECT_EQ(sprite.frame(), 1);
    // Without a name the paused animation goes on: 0.15625 + 0.125 = 0.28125 s, past the 0.25 s
    // where frame 2 begins.
    sprite.play();
    run(0.125);
    EXPECT_EQ(sprite.frame(), 2);
    sprite.stop();
    EXPECT_EQ(sprite.frame(), 0);
    EXPECT_FALSE(sprite.is_playing());
}
