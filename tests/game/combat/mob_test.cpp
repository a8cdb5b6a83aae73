/*
 * Creates mobs by key and compares them with a table of expected values, then steps some through
 * the tree to check how long they live, what recycling clears and how a skill's boosts are
 * replaced. The mob service hands back an owned mob outside the tree, so a test that needs time to
 * pass adds it to the root first. The life timer is set by start(), while the skill is checked
 * after init_and_start(), once frames, hit shape, status block and seek range have been given.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/time/timer.hpp"
#include "game/combat/mob.hpp"
#include "game/combat/mobs.hpp"
#include "game/core/colors.hpp"
#include "game/core/pool.hpp"
#include "tests/game/combat/character_fixture.hpp"

namespace game::character_test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

using MobTest = CharacterTest;

std::vector<std::string> skill_names(const Mob& m) {
    std::vector<std::string> out;
    for (const auto& e : m.s_names) out.push_back(e.name);
    return out;
}

TEST_F(MobTest, TheEightRowsAsTabled) {
    struct Case {
        const char* key;
        int element;
        double speed, seek;
        bool ranged, to_target, waiting, keep;
        const char* skill;
        double damage, hp;
    } cases[] = {
        {"car", 4, 50, 300, true, false, false, false, "car_shot", 1.0, 1.0},
        {"fire_element", 4, 60, 600, false, true, false, true, "normal_attack", 1.2, 1.0},
        {"earth_element", 1, 20, 600, false, true, false, true, "normal_attack", 1.5, 2.0},
        {"fox", 6, 60, 600, true, false, true, true, "fox_shot", 1.0, 1.0},
        {"ice_element", 3, 50, 600, false, true, false, true, "normal_attack", 1.0, 1.0},
        {"leaf_element", 2, 70, 600, false, true, false, true, "normal_attack", 1.0, 1.0},
        {"mini_golem", 1, 60, 300, false, false, false, false, "normal_attack", 1.0, 1.0},
        {"mob_skeleton", 6, 100, 500, false, false, false, false, "normal_attack", 1.0, 1.0},
    };
    // A kind added to the game's table fails here until it gets a row above.
    ASSERT_EQ(Mobs::MOBS().size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        std::unique_ptr<Mob> m = svc().mobs.create(c.key);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->character_key, c.key);
        EXPECT_TRUE(m->can_recycle);
        EXPECT_TRUE(m->is_in_group("mob"));
        EXPECT_EQ(m->skill_elements, std::vector<int>{c.element});
        EXPECT_DOUBLE_EQ(m->speed, c.speed);
        EXPECT_DOUBLE_EQ(m->seek_radius, c.seek);
        EXPECT_EQ(m->ranged, c.ranged);
        EXPECT_EQ(m->to_target, c.to_target);
        EXPECT_EQ(m->waiting, c.waiting);
        // Unlike the other flags, keep is read from the kind's table entry and not from the mob.
        EXPECT_EQ(Mobs::find(c.key)->keep, c.keep);
        EXPECT_EQ(skill_names(*m), std::vector<std::string>{c.skill});
        EXPECT_DOUBLE_EQ(m->mob_damage_scale, c.damage);
        EXPECT_DOUBLE_EQ(m->mob_hp_scale, c.hp);
        // A new mob carries no status block; whoever places it supplies one through set_status(),
        // as the last test does.
        EXPECT_FALSE(m->status.get());
        // The pool takes ownership as a plain node, so m is empty afterwards. The car and fox
        // created below then come after one of their kind has already been recycled.
        svc().pool.recycle(c.key, std::unique_ptr<engine::Node>(m.release()));
    }
    const auto car = svc().mobs.create("car");
    EXPECT_EQ(car->immune, std::vector<std::string>{"bleeding"});
    EXPECT_FLOAT_EQ(car->s_names[0].position.x, 4.5f);
    EXPECT_FLOAT_EQ(car->s_names[0].position.y, -11.0f);
    const auto fox = svc().mobs.create("fox");
    EXPECT_EQ(fox->skill_tint, Colors::hex(0x503232));
    EXPECT_EQ(Mobs::find("fox")->available_boosts.size(), 8u);
    EXPECT_EQ(Mobs::find("mob_skeleton")->ascension, 2);
}

TEST_F(MobTest, EvolvedKindsChangeOnlyWhatTheirEntryLists) {
    EXPECT_EQ(skill_names(*svc().mobs.create("fire_element", true)), std::vector<std::string>{"normal_aoe_attack"});
    // The fox has an evolved entry too, but what it changes is a boost, so its skill stays the
    // plain one.
    EXPECT_EQ(skill_names(*svc().mobs.create("fox", true)), std::vector<std::string>{"fox_shot"});
    EXPECT_EQ(Mobs::find("fox")->evolve->boosts, std::vector<std::string_view>{"projectile_count"});
    // No entry: made plain.
    EXPECT_EQ(skill_names(*svc().mobs.create("car", true)), std::vector<std::string>{"car_shot"});
    // An unknown key gives a null pointer, and the single warning is the total for the whole test.
    EXPECT_FALSE(svc().mobs.create("dragonfly"));
    EXPECT_EQ(log.warnings().size(), 1u);
}

TEST_F(MobTest, LifeTimer) {
    auto own = svc().mobs.create("mini_golem");
    Mob* m = tree.root()->add(std::move(own));
    // A life of 0 means no limit: the timer is never set going, and 600 frames later the mob is
    // still alive.
    m->start(0.0);
    EXPECT_TRUE(m->free_timer().is_stopped());
    for (int i = 0; i < 600; ++i) step();
    EXPECT_FALSE(m->dying);

    // One second is 60 frames. Checking at 55 and at 65 keeps the test away from the exact frame
    // on which the timer fires.
    m->start(1.0);
    for (int i = 0; i < 55; ++i) step();
    EXPECT_FALSE(m->dying);
    for (int i = 0; i < 10; ++i) step();
    EXPECT_TRUE(m->dying);
}

TEST_F(MobTest, AMinionRecycledDuringItsLifeDoesNotDieLater) {
    Mob* m = tree.root()->add(svc().mobs.create("mini_golem"));
    m->start(1.0);
    step(30);
    // Half of the one-second life is left at this point. If recycling left the timer running, the
    // reused mob, which is not started again, would die some 30 frames later, well within the 120
    // stepped below.
    m->recycle_self();
    Mob* again = tree.root()->add(svc().mobs.create("mini_golem"));
    // Getting the same object back is what gives the test its meaning; a newly made mob would have
    // no old timer to suffer from.
    ASSERT_EQ(again, m);
    step(120);
    EXPECT_FALSE(again->dying);
    (void)kFrame;
}

TEST_F(MobTest, SetBoostsReplacesTheSkillsTraits) {
    Mob* m = tree.root()->add(svc().mobs.create("mini_golem"));
    m->set_frames(frames);
    m->set_hit_shape(engine::Shape2D::circle(10.0f));
    // The mob's type, the block's parent type and the seek range all have to name the same side,
    // here the player's.
    m->type = "player";
    auto s = std::make_unique<Status>(5.0, 50.0);
    s->set_type(C::TYPE::MOB);
    s->parent_type = "player";
    m->set_status(std::move(s));
    m->seek_range = player_seek;
    m->init_and_start();
    ASSERT_TRUE(m->skill);
    m->skill->add_boost("burn", 1);
    // The new list replaces the old one and is not merged into it: burn was at level 1 and falls
    // to 0 because the list leaves it out.
    m->set_boosts({{"projectile_count", 2}});
    EXPECT_EQ(m->skill->level("burn"), 0);
    EXPECT_EQ(m->skill->level("projectile_count"), 2);
}

}  // namespace
}  // namespace game::character_test
