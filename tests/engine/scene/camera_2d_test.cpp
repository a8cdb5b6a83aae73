/*
 * Moves a Camera2D inside a SceneTree and reads back the centre of its view. Without smoothing the
 * centre follows a new position at once; with smoothing it needs tree steps to catch up.
 */
#include "engine/scene/camera_2d.hpp"

#include <gtest/gtest.h>

#include "engine/core/scene_tree.hpp"

using namespace engine;

TEST(Camera2D, LimitsKeepTheViewInsideTheWorld) {
    SceneTree tree;
    auto* cam = tree.root()->make_child<Camera2D>();
    cam->set_limits(0, 0, 2000, 1000);
    struct Case {
        Vec2 at;
        Vec2 centre;
    };
    // The view is 1080×576 at zoom 1 and its centre keeps half a view away from each limit: x from
    // 540 to 2000 - 540 = 1460, y from 288 to 1000 - 288 = 712.
    const Case cases[] = {
        {{1000, 500}, {1000, 500}},
        {{0, 0}, {540, 288}},          // pushed in from the top-left corner
        {{5000, 5000}, {1460, 712}},   // and from the bottom-right one
    };
    for (const auto& c : cases) {
        cam->set_position(c.at);
        EXPECT_EQ(cam->screen_center(), c.centre) << c.at.x;
    }
    // Zoomed out past the limits: the view centres on them.
    cam->set_zoom({0.25f, 0.25f});
    EXPECT_EQ(cam->screen_center(), Vec2(1000, 500));
    EXPECT_EQ(cam->visible_world_rect().size, Vec2(4320, 2304));
}

TEST(Camera2D, SmoothingTrailsTowardsTheTarget) {
    SceneTree tree;
    auto* cam = tree.root()->make_child<Camera2D>();
    cam->make_current();
    cam->set_smoothing(true, 5.0f);
    // Settles the view at the origin, so the trail towards 100 is measured from 0.
    cam->reset_smoothing();
    cam->set_position({100, 0});
    tree.step(0.1);  // half the remaining way per 0.1 s at speed 5
    EXPECT_NEAR(cam->screen_center().x, 50.0f, 1e-3f);
    tree.step(0.1);
    EXPECT_NEAR(cam->screen_center().x, 75.0f, 1e-3f);
    tree.run_for(3.0);
    EXPECT_NEAR(cam->screen_center().x, 100.0f, 1e-2f);
    cam->set_position({-400, 0});
    cam->reset_smoothing();
    EXPECT_EQ(cam->screen_center(), Vec2(-400, 0));
    cam->set_smoothing(false);
    cam->set_position({7, 7});
    EXPECT_EQ(cam->screen_center(), Vec2(7, 7));
}

TEST(Camera2D, ACameraEnteringAsCurrentTakesOver) {
    SceneTree tree;
    auto* first = tree.root()->make_child<Camera2D>();
    first->make_current();
    auto second = std::make_unique<Camera2D>();
    // Set while the camera is still outside the tree; it takes over from the first when add()
    // brings it in.
    second->set_current(true);
    auto* s = tree.root()->add(std::move(second));
    EXPECT_TRUE(s->is_current());
    EXPECT_FALSE(first->is_current());
}
