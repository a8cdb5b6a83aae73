/*
 * Builds the developers' figure gallery in a headless scene tree and checks its layout and camera.
 * Each test starts from a gallery that has been through one frame end, then reads the figures back
 * by group and compares their number with the game's own tables and their positions with fixed row
 * coordinates. The camera test lets game time run, because zoom and reset reach their targets over
 * several frames.
 */
#include <gtest/gtest.h>

#include "engine/scene/camera_2d.hpp"
#include "engine/ui/grid_container.hpp"
#include "game/battle/monsters.hpp"
#include "game/combat/character.hpp"
#include "game/combat/status.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/mobs.hpp"
#include "game/devtools/gallery.hpp"
#include "tests/fakes/services_fixture.hpp"

namespace game {
namespace {

class GalleryTest : public fakes::ServicesTest {
protected:
    void SetUp() override {
        gallery = tree.root()->make_child<Gallery>();
        end_frame();
    }
    // Owned by the tree's root; the fixture only borrows it.
    Gallery* gallery = nullptr;
};

TEST_F(GalleryTest, EveryGroupInItsRowAndStill) {
    using G = Gallery::Group;
    // Sizes are compared with the live tables, so a new entry there must also appear in the
    // gallery.
    EXPECT_EQ(gallery->shown(G::Heroes).size(), svc().heroes.HEROES.size());
    EXPECT_EQ(gallery->shown(G::Monsters).size(), Monsters::MONSTERS().size());
    EXPECT_EQ(gallery->shown(G::RareMonsters).size(), Monsters::RARE_MONSTERS().size());
    EXPECT_EQ(gallery->shown(G::Bosses).size(), Monsters::BOSSES().size());
    EXPECT_EQ(gallery->shown(G::SinBosses).size(), Monsters::RARE_BOSSES().size());
    EXPECT_EQ(gallery->shown(G::Mobs).size(), Mobs::MOBS().size());
    const std::vector<Character*> bosses = gallery->shown(G::Bosses);
    ASSERT_GE(bosses.size(), 2u);
    // Bosses stand 160 apart in table order: index 0 at x 160, index 1 at 320, all on y 690.
    EXPECT_EQ(bosses[0]->position(), engine::Vec2(160.0f, 690.0f));
    EXPECT_EQ(bosses[1]->position(), engine::Vec2(320.0f, 690.0f));
    EXPECT_EQ(bosses[1]->character_key, Monsters::BOSSES()[1].key);
    EXPECT_FALSE(bosses[0]->moveable);
    EXPECT_FALSE(bosses[0]->is_processing());
    EXPECT_EQ(gallery->samples()->child_count(), 24u);
    tree.run_for(0.5);  // still figures stay where they stand
    EXPECT_EQ(bosses[1]->position(), engine::Vec2(320.0f, 690.0f));
    gallery->play_all("walk");
    gallery->flip();
    tree.run_for(0.5);
}

TEST_F(GalleryTest, EliteWidensOnlyTheNonHeroRows) {
    gallery->set_elite(true);
    end_frame();
    const auto monsters = gallery->shown(Gallery::Group::Monsters);
    const auto heroes = gallery->shown(Gallery::Group::Heroes);
    ASSERT_GE(monsters.size(), 2u);
    ASSERT_GE(heroes.size(), 2u);
    // Elite stretches the step between monsters by half while the first stays at 80: 80 + 80 * 1.5
    // = 200, against 160 normally. Heroes keep their step.
    EXPECT_EQ(monsters[1]->position(), engine::Vec2(80.0f + 80.0f * 1.5f, 330.0f));
    EXPECT_TRUE(monsters[1]->elite);
    EXPECT_EQ(heroes[1]->position(), engine::Vec2(160.0f, 250.0f));
    EXPECT_FALSE(heroes[1]->elite);
    gallery->set_elite(false);
    end_frame();
    EXPECT_EQ(gallery->shown(Gallery::Group::Monsters)[1]->position(), engine::Vec2(160.0f, 330.0f));
}

TEST_F(GalleryTest, CameraTweensAndANewOneReplacesTheRunningOne) {
    engine::Camera2D* cam = gallery->camera();
    gallery->drag({10.0f, -20.0f});
    // The camera moves against the drag, so the scene follows the pointer.
    EXPECT_EQ(cam->offset(), engine::Vec2(-10.0f, 20.0f));
    gallery->zoom(Gallery::ZOOM_OUT);
    tree.run_for(0.35);
    EXPECT_NEAR(cam->zoom().x, 1.25f, 1e-4f);
    // Zooming scales the offset by the same factor: -10 * 1.25 = -12.5.
    EXPECT_NEAR(cam->offset().x, -12.5f, 1e-3f);
    gallery->zoom(Gallery::ZOOM_IN);
    // Stops short of the tween's end, so the reset arrives while the zoom is still running.
    tree.run_for(0.1);
    gallery->reset_camera();
    tree.run_for(0.35);
    EXPECT_NEAR(cam->zoom().x, 1.0f, 1e-4f);
    // Scaling alone could not bring a non-zero offset to 0, so this shows that the reset won.
    EXPECT_NEAR(cam->offset().y, 0.0f, 1e-4f);
}

}  // namespace
}  // namespace game
