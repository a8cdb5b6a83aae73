/*
 * Follows a bullet from a strike to the end of its use by calling its hit handlers directly
 * instead of waiting for real overlaps in most tests. Dummy targets record damage factors and keep
 * the attached effects, while SplitSkill records split requests. Ends, splits, rebounds and
 * explosions are put off within the frame, so many tests check once right after the hit and again
 * after step(). The later tests cover walls, area strikes, game speed and the pool, where a bullet
 * object is reset and used again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/physics/shape2d.hpp"
#include "game/battle/castle.hpp"
#include "game/combat/character.hpp"
#include "game/combat/seek_range.hpp"
#include "game/combat/seek_range.hpp"
#include "game/combat/hit_area.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/hitable.hpp"
#include "game/combat/status.hpp"
#include "game/combat/wall.hpp"
#include "game/core/global.hpp"
#include "game/core/pool.hpp"
#include "game/skills/attach_effect.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/bullets.hpp"
#include "game/skills/skill.hpp"
#include "tests/game/skills/skills_fixture.hpp"

namespace game {
namespace {

using skills_test::StubFighter;

// A struck target that notes each hit's damage factor and keeps effects.
class Dummy : public Hitable {
public:
    Dummy() {
        body = make_child<HitRange>();
        body->set_type("enemy");
        body->set_shape(engine::Shape2D::circle(10.0f));
        holder = make_child<engine::Node2D>("AttachHolder");
    }
    void on_hit(engine::Node*, std::span<const Elements::E>, double s, double) override { hits.push_back(s); }
    engine::Node* effect_holder() override { return holder; }
    // Counts the direct children of the holder that are effects of this key; nodes of other types
    // fail the cast and are passed over.
    int effects(std::string_view key) const {
        int n = 0;
        for (const auto& c : holder->children())
            if (auto* e = dynamic_cast<AttachEffect*>(c.get()); e && e->type == key) ++n;
        return n;
    }
    std::vector<double> hits;
    HitRange* body = nullptr;
    engine::Node2D* holder = nullptr;
};

// A skill that makes split children: notes each request.
class SplitSkill : public Skill {
public:
    struct Request {
        double damage;
        HitRange* ignore;
    };
    // Points to the fixture's vector, so the records outlive the skill when a test frees it with
    // its fighter. It must be set before split() is called.
    std::vector<Request>* requests = nullptr;
    bool has_split() const override { return true; }
    void split(engine::Vec2, engine::Vec2, double d, HitRange* ignore, const std::vector<HitRange*>&) override {
        requests->push_back({d, ignore});
    }
};

class BulletTest : public skills_test::ServicesTest {
protected:
    // The skill is a child of the fighter, so freeing the fighter frees the skill too. The caster
    // hangs from the root on its own, which lets bullets made with it go on striking afterwards.
    BulletTest() {
        caster = tree.root()->make_child<Status>(10.0, 100.0);
        fighter = tree.root()->make_child<StubFighter>();
        skill = fighter->make_child<SplitSkill>();
        skill->requests = &requests;
        skill->start(*fighter);
        skill->refresh_boost();
        misc = tree.root()->make_child<engine::Node2D>("Misc");
        svc().global.misc_holder = misc;
    }
    // Makes a bullet outside the pool and does not call start(), so a test sets just the fields it
    // needs and then calls the handlers itself.
    Bullet* bullet(engine::Vec2 at = {}) {
        auto* b = tree.root()->make_child<Bullet>();
        b->init(caster);
        b->skill = skill;
        b->set_position(at);
        return b;
    }
    Dummy* dummy(engine::Vec2 at) {
        auto* d = tree.root()->make_child<Dummy>();
        d->set_position(at);
        return d;
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) tree.step(1.0 / 60.0);
    }
    // A bullet holds its effects through a shared pointer to a const list, so the same list can
    // serve a skill and its bullets without being changed by them.
    static std::shared_ptr<const AttachEffects> effects(AttachEffects list) {
        return std::make_shared<const AttachEffects>(std::move(list));
    }

    Status* caster = nullptr;
    StubFighter* fighter = nullptr;
    SplitSkill* skill = nullptr;
    engine::Node2D* misc = nullptr;
    std::vector<SplitSkill::Request> requests;
};

TEST_F(BulletTest, HitLimitEndsAtTheEndOfTheFrame) {
    Dummy* d = dummy({100, 100});
    // Both 0 and -1 mean no limit: after five hits and a frame the bullet is still in the tree.
    for (int limit : {0, -1}) {
        Bullet* b = bullet();
        b->free_count = limit;
        for (int i = 0; i < 5; ++i) b->on_hit_area_hit(d->body);
        step();
        EXPECT_TRUE(b->is_inside_tree()) << limit;
    }
    d->hits.clear();
    Bullet* one = bullet();
    // The bullet is freed during step(), after which the raw pointer must not be used. The weak
    // handle can still be asked whether it is alive.
    engine::Weak<Bullet> weak(one);
    one->on_hit_area_hit(d->body);
    one->on_hit_area_hit(d->body);  // past the limit: dropped
    EXPECT_EQ(d->hits.size(), 1u);
    EXPECT_TRUE(weak.valid());
    step();
    EXPECT_FALSE(weak.valid());
}

TEST_F(BulletTest, PierceFactorsAndAPiercingBulletNeverRebounds) {
    struct Case {
        bool ignore, boost;
        double factor;
    };
    for (const Case& c : {Case{false, false, 0.9}, Case{true, false, 1.0}, Case{false, true, 1.1}}) {
        Bullet* b = bullet();
        // No hit limit here, so neither the damage factor nor the rebound count is affected by the
        // bullet ending.
        b->free_count = 0;
        b->pierce = true;
        b->pierce_nerf_ignore = c.ignore;
        b->pierce_boost_damage = c.boost;
        b->rebounce = 2;
        b->on_hit_area_hit(dummy({0, 0})->body);
        EXPECT_DOUBLE_EQ(b->damage_scale, c.factor);
        // Piercing takes precedence over rebounding: the hit uses up none of the two rebounds.
        EXPECT_EQ(b->rebounce, 2);
    }
}

// Adds a search range that rebounding bullets borrow through search_area. It belongs to the tree,
// so it stays in place while the bullets of the separate cases come and go.
class ReboundTest : public BulletTest {
protected:
    ReboundTest() {
        search = tree.root()->make_child<SeekRange>();
        search->set_type("player");
        search->set_shape(engine::Shape2D::rectangle({2000, 2000}));
    }
    SeekRange* search = nullptr;
};

TEST_F(ReboundTest, FactorsTargetAndNoCandidate) {
    Dummy* struck = dummy({100, 100});
    Dummy* near = dummy({200, 100});
    dummy({400, 100});  // beyond the 150 px reach
    step();             // the search range sees the bodies
    struct Case {
        bool master, ignore;
        double factor;
    };
    for (const Case& c : {Case{false, false, 0.85}, Case{true, false, 1.08}, Case{false, true, 1.0}}) {
        Bullet* b = bullet({100, 100});
        b->free_count = 0;
        b->rebounce = 1;
        b->rebounce_master = c.master;
        b->rebounce_nerf_ignore = c.ignore;
        b->search_area = search;
        // The hit changes the damage and notes the struck body at once, but the new target is
        // chosen in the next frame. Plain rebounds give 0.85, mastery 1.08, and ignoring the loss
        // 1.0.
        b->on_hit_area_hit(struck->body);
        EXPECT_DOUBLE_EQ(b->damage_scale, c.factor);
        EXPECT_EQ(b->ignore.get(), struck->body);
        EXPECT_EQ(b->target.get(), nullptr);
        step();
        EXPECT_EQ(b->target.get(), near->body);  // never the one just struck
        // From (100, 100) to the near dummy at (200, 100) the direction is (1, 0), so x must be
        // close to 1.
        EXPECT_GT(b->direction.x, 0.99f);
        b->recycle_self();
    }
    // Nothing else within reach: the bullet ends one frame after the hit.
    near->body->set_hiding(true);
    Bullet* alone = bullet({100, 100});
    engine::Weak<Bullet> weak(alone);
    // With no hit limit, the end seen below can come only from the rebound finding no target, not
    // from the strike itself.
    alone->free_count = 0;
    alone->rebounce = 1;
    alone->search_area = search;
    alone->on_hit_area_hit(struck->body);
    EXPECT_TRUE(weak.valid());
    step();
    EXPECT_FALSE(weak.valid());
}

TEST_F(BulletTest, HomingStrikesOnlyItsTargetAndDeadOwnersAreSkipped) {
    Dummy* aim = dummy({0, 0});
    Dummy* other = dummy({10, 0});
    Bullet* b = bullet();
    b->free_count = 0;
    b->homing = true;
    b->target = aim->body;
    // A homing bullet ignores bodies other than its target, even when they report a hit first.
    b->on_hit_area_hit(other->body);
    b->on_hit_area_hit(aim->body);
    EXPECT_TRUE(other->hits.empty());
    EXPECT_EQ(aim->hits.size(), 1u);
    // Once the target's owner is dying, a further contact deals no damage and clears the target
    // instead.
    aim->dying = true;
    b->on_hit_area_hit(aim->body);
    EXPECT_EQ(aim->hits.size(), 1u);
    EXPECT_EQ(b->target.get(), nullptr);
}

TEST_F(BulletTest, SplitIsAskedForOnceAndNotWithoutTheSkill) {
    Dummy* first = dummy({0, 0});
    Bullet* b = bullet();
    b->free_count = 0;
    b->pierce = true;
    b->split = true;
    b->damage_scale = 2.0;
    b->extra_damage_scale = 0.5;
    // Two strikes in one frame lead to a single request, which names the first body struck. Its
    // damage is 2.0 * 0.5 = 1.0, so the 0.9 factor of the piercing hits is not in it.
    b->on_hit_area_hit(first->body);
    b->on_hit_area_hit(dummy({5, 0})->body);
    EXPECT_TRUE(requests.empty());  // put off to the end of the frame
    step();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_DOUBLE_EQ(requests[0].damage, 1.0);
    EXPECT_EQ(requests[0].ignore, first->body);

    // The skill freed with its fighter: its bullet still strikes, and asks for nothing.
    Bullet* orphan = bullet();
    orphan->split = true;
    orphan->free_count = 0;
    // The skill goes with the fighter during the next step, while the bullet keeps living under
    // the root.
    fighter->queue_free();
    step();
    Dummy* d = dummy({0, 0});
    orphan->on_hit_area_hit(d->body);
    step();
    EXPECT_EQ(d->hits.size(), 1u);
    EXPECT_EQ(requests.size(), 1u);
}

// ---- Effects that ride on a hit --------------------------------------------------------------

TEST_F(BulletTest, OnTheCastleOnlyBurnAndCurse) {
    auto* castle = tree.root()->make_child<Castle>();
    Bullet* b = bullet();
    b->attach_effects = effects({{"burn", 1.0}, {"slow", 1.0}, {"curse", 1.0}, {"explode", 1.0}});
    // This handler is called alone, so the test covers the riding effects without the damage of a
    // hit. Slow is left out and explode starts no blast on a castle.
    b->do_more_on_hit(*castle);
    std::vector<std::string> kept;
    for (const auto& c : castle->attach_holder().children()) kept.push_back(dynamic_cast<AttachEffect&>(*c).type);
    EXPECT_EQ(kept, (std::vector<std::string>{"burn", "curse"}));
    EXPECT_FALSE(b->exploded);
}

TEST_F(BulletTest, ChanceResistanceAndTheAlwaysKey) {
    Dummy* d = dummy({0, 0});
    Bullet* b = bullet();
    b->attach_effects = effects({{"freeze", 1.0}, {"stun", 1.0}});
    constexpr int kHits = 2000;
    // A running control effect is refreshed, not doubled: each one ends before the next hit.
    int freezes = 0, stuns = 0;
    for (int i = 0; i < kHits; ++i) {
        b->do_more_on_hit(*d);
        freezes += d->effects("freeze");
        stuns += d->effects("stun");
        // The running effects are gathered first and recycled afterwards, because recycling can
        // take nodes out of the child list being walked.
        std::vector<Buff*> running;
        for (const auto& c : d->holder->children())
            if (auto* buff = dynamic_cast<Buff*>(c.get())) running.push_back(buff);
        for (Buff* buff : running) buff->recycle_self();
    }
    // A strength of 1.0 freezes with a chance of 0.2 and stuns with 0.5, so about 400 and 1000 are
    // expected. The margins are over four standard deviations (about 18 and 22), which makes a
    // chance failure rare.
    EXPECT_NEAR(freezes, 0.2 * kHits, 80);
    EXPECT_NEAR(stuns, 0.5 * kHits, 110);

    // Resistance of 1 blocks the control effects, not the others; 0.5 halves them.
    Dummy* tough = dummy({0, 0});
    tough->attach_resistance = 1.0;
    b->attach_effects = effects({{"slow", 1.0}, {"knock_back", 1.0}, {"burn", 1.0}, {"bleeding", 1.0}, {"mark", 1.0}});
    b->do_more_on_hit(*tough);
    EXPECT_EQ(tough->effects("slow") + tough->effects("knock_back"), 0);
    EXPECT_EQ(tough->effects("burn") + tough->effects("bleeding") + tough->effects("mark"), 3);
    Dummy* half = dummy({0, 0});
    half->attach_resistance = 0.5;
    b->attach_effects = effects({{"slow", 2.0}});
    b->do_more_on_hit(*half);
    ASSERT_EQ(half->holder->child_count(), 1u);
    // Half the resistance leaves half the strength: 2.0 * (1 - 0.5) = 1.0.
    EXPECT_DOUBLE_EQ(dynamic_cast<AttachEffect&>(*half->holder->child(0)).scale, 1.0);

    // Silenced effects: none, except the key that always applies.
    Dummy* quiet = dummy({0, 0});
    // A scale of 0 silences slow, yet time_control is still attached.
    b->attach_effect_scale = 0.0;
    b->attach_effects = effects({{"slow", 1.0}, {"time_control", 1.0}});
    b->do_more_on_hit(*quiet);
    EXPECT_EQ(quiet->effects("slow"), 0);
    EXPECT_EQ(quiet->effects("time_control"), 1);
}

TEST_F(BulletTest, ImmuneKeysAreSkipped) {
    auto* foe = tree.root()->make_child<Character>();
    foe->type = "enemy";
    foe->immune = {"burn"};
    foe->set_status(std::make_unique<Status>(1.0, 10.0));
    Bullet* b = bullet();
    b->attach_effects = effects({{"burn", 1.0}, {"bleeding", 1.0}});
    b->do_more_on_hit(*foe);
    // Burn is on the immune list and bleeding is not, so a single child must remain, and the next
    // line reads it by index.
    ASSERT_EQ(foe->attach_holder().child_count(), 1u);
    EXPECT_EQ(dynamic_cast<AttachEffect&>(*foe->attach_holder().child(0)).type, "bleeding");
}

TEST_F(BulletTest, OneExplosionPerBulletWithItsNumbers) {
    skill->add_boost("bigger_explosion", 1, true);
    Bullet* b = bullet({30, 40});
    b->free_count = 0;
    b->pierce = true;
    // Without the piercing loss the damage scale stays 2.0 over all three hits, which keeps the
    // expected blast damage simple.
    b->pierce_nerf_ignore = true;
    b->damage_scale = 2.0;
    b->explosion_scale = 1.5;
    b->attach_effects = effects({{"explode", 2.0}});
    for (int i = 0; i < 3; ++i) b->on_hit_area_hit(dummy({0, 0})->body);
    step();
    ASSERT_EQ(misc->child_count(), 1u);
    auto* blast = dynamic_cast<Bullet*>(misc->child(0));
    ASSERT_NE(blast, nullptr);
    // The base share grows with the effect's strength and is then multiplied by the bullet's
    // scale: (0.1 + 0.24) * 2.0 = 0.68.
    EXPECT_DOUBLE_EQ(blast->damage_scale, (0.1 + 0.12 * 2.0) * 2.0);
    // Three factors multiply: 1.2 from the strength of 2, the skill's growth plus one, and the
    // bullet's own 1.5.
    const double size = (1.0 + 0.1 * 2.0) * (skill->skill_boost_f("bigger_explosion") + 1.0) * 1.5;
    EXPECT_NEAR(blast->scale().x, size, 1e-6);
    EXPECT_EQ(blast->elements, std::vector<Elements::E>{Elements::E::Fire});
    EXPECT_EQ(blast->recycle_key, Bullets::EXPLOSION);

    // A skill freed since counts no growth.
    Bullet* orphan = bullet();
    orphan->attach_effects = effects({{"explode", 2.0}});
    fighter->queue_free();
    step();
    orphan->do_more_on_hit(*dummy({0, 0}));
    step();
    // The first blast is still in the holder, so the orphan's blast is the second child. Its size
    // is 1.2 alone, from the strength of 2.
    ASSERT_EQ(misc->child_count(), 2u);
    EXPECT_NEAR(dynamic_cast<Bullet&>(*misc->child(1)).scale().x, 1.2 * 1.0, 1e-6);
}

// ---- Walls -------------------------------------------------------------------------------------

TEST_F(BulletTest, FirstContactWithTheNearWallAndBounces) {
    auto* left = tree.root()->make_child<Wall>(engine::Vec2{-1, 0});
    auto* right = tree.root()->make_child<Wall>(engine::Vec2{1, 0});
    Bullet* b = bullet();
    // The bullet flies away from the left wall, so its first contact there is passed over and only
    // the second counts as reaching a wall.
    b->direction = {1, 0.5f};
    b->on_hit_area_hit_on_wall(left);  // the wall it starts beside
    EXPECT_FALSE(b->reach_wall);
    b->on_hit_area_hit_on_wall(left);
    EXPECT_TRUE(b->reach_wall);

    Bullet* bouncing = bullet();
    engine::Weak<Bullet> weak(bouncing);
    bouncing->direction = {1, 0.5f};
    bouncing->bounce = true;
    bouncing->bounce_max = 2;
    bouncing->bounce_damage_scale = 0.5;
    bouncing->auto_free = true;
    // Each bounce turns x around and halves the damage: 1.0, 0.5, 0.25. The third contact is past
    // bounce_max, so it counts as reaching the wall, and auto_free then ends the bullet within the
    // frame.
    bouncing->on_hit_area_hit_on_wall(right);
    EXPECT_LT(bouncing->direction.x, 0.0f);
    bouncing->on_hit_area_hit_on_wall(left);
    EXPECT_GT(bouncing->direction.x, 0.0f);
    EXPECT_EQ(bouncing->bounce_count, 2);
    EXPECT_DOUBLE_EQ(bouncing->damage_scale, 0.25);
    bouncing->on_hit_area_hit_on_wall(right);
    EXPECT_TRUE(bouncing->reach_wall);
    step();
    EXPECT_FALSE(weak.valid());

    Bullet* endless = bullet();
    endless->direction = {1, 0};
    endless->bounce = true;
    endless->bounce_max = -1;
    // The walls alternate starting with the right one, so every contact is with the wall the
    // bullet is flying towards. A maximum of -1 never runs out.
    for (int i = 0; i < 10; ++i) endless->on_hit_area_hit_on_wall(i % 2 ? left : right);
    EXPECT_EQ(endless->bounce_count, 10);
    EXPECT_FALSE(endless->reach_wall);
}

// ---- Striking a whole area ----------------------------------------------------------------------

TEST_F(BulletTest, HitAllStrikesTwentyAFrame) {
    std::vector<Dummy*> bodies;
    // The bodies stand 10 px apart, the last at x = 440, and the wide shape below takes in all 45
    // of them.
    for (int i = 0; i < 45; ++i) bodies.push_back(dummy({float(10 * i), 0}));
    Bullet* b = bullet();
    b->free_count = 0;
    b->set_shape(engine::Shape2D::rectangle({1000, 100}));
    b->handle_hit = false;  // the entries themselves strike nothing
    step();
    ASSERT_EQ(b->hit_area()->current_enemies().size(), 45u);
    b->handle_hit = true;
    auto total = [&] {
        std::size_t n = 0;
        for (Dummy* d : bodies) n += d->hits.size();
        return n;
    };
    // The first batch of 20 strikes at once within the call; the next 20 and the last 5 follow one
    // frame at a time.
    b->hit_all_in_area();
    EXPECT_EQ(total(), 20u);
    step();
    EXPECT_EQ(total(), 40u);
    step();
    EXPECT_EQ(total(), 45u);

    // Once the bullet has ended, the rest of the area is spared.
    for (Dummy* d : bodies) d->hits.clear();
    b->free_count = 3;
    // The 45 earlier strikes were counted too, so the counter goes back to 0 before a limit of 3
    // can be tested.
    b->attack_count = 0;
    b->hit_all_in_area();
    step(3);
    EXPECT_EQ(total(), 3u);
}

TEST_F(BulletTest, GameSpeedStretchOfFastBullets) {
    struct Case {
        double speed, game_speed, x;
    };
    // Fast bullets stretch with the game speed up to a factor of 2: 600 at speed 3.0 gives 2.0. At
    // 400 the same game speed leaves the shape alone.
    for (const Case& c : {Case{600, 1.5, 1.5}, Case{600, 3.0, 2.0}, Case{400, 3.0, 1.0}, Case{500, 1.0, 1.0}}) {
        svc().global.set_speed_scale(c.game_speed);
        Bullet* b = bullet();
        b->set_shape(engine::Shape2D::circle(10.0f));
        b->handle_game_speed = true;
        b->speed = c.speed;
        b->start();
        // Runs the work that start() puts off, so the hit area can be checked without stepping a
        // frame that would move the bullet.
        engine::message_queue().flush();
        EXPECT_DOUBLE_EQ(b->pre_x_scale, c.x) << c.speed << " " << c.game_speed;
        EXPECT_FLOAT_EQ(b->hit_area()->scale().x, float(c.x));
        // The shift keeps the front edge in place. At 1.5 the radius of 10 becomes 15 along x and
        // the centre moves to -5, so the front stays at 10 and the back reaches -20.
        EXPECT_FLOAT_EQ(b->hit_area()->position().x, float((1.0 - c.x) * 10.0));
    }
    svc().global.set_speed_scale(1.0);
}

// ---- Pooling and the use of a pooled bullet ----------------------------------------------------

TEST_F(BulletTest, PoolKeys) {
    // A set drops repeated keys, so its size also shows that the keys are distinct.
    std::set<std::string_view> keys;
    for (const auto& p : Bullets::POOLS) keys.insert(p.key);
    EXPECT_EQ(keys.size(), 44u);
    EXPECT_EQ(Bullets::spec(Bullets::FOX_BULLET)->cap, 1000);
    EXPECT_FALSE(Bullets::spec(Bullets::LASER)->keep);
    EXPECT_EQ(Bullets::spec("Nothing"), nullptr);

    // An unregistered key gives null and one warning, so callers have to check the result.
    EXPECT_EQ(svc().pool.create(Bullets::GUN), nullptr);  // nobody registered it
    EXPECT_EQ(log.warnings().size(), 1u);
}

class PooledBulletTest : public BulletTest {
protected:
    PooledBulletTest() {
        svc().pool.register_pool(Bullets::BULLET, [] { return std::make_unique<Bullet>(); }, 500, true);
    }
    // Unlike bullet(), this one carries the recycle flag and its pool key, which let it go back to
    // the pool when it ends. The tree takes over ownership, and the returned pointer is just a
    // view.
    Bullet* take(engine::Vec2 at = {}) {
        auto node = svc().pool.create_as<Bullet>(Bullets::BULLET);
        node->can_recycle = true;
        node->recycle_key = std::string(Bullets::BULLET);
        Bullet* b = tree.root()->add(std::move(node));
        b->init(caster);
        b->set_position(at);
        return b;
    }
};

TEST_F(PooledBulletTest, ComesBackResetAndLeavesTheSkillsEffectsAlone) {
    skill->add_boost("burn", 1, true);
    Bullet* b = take({5, 5});
    // The bullet shares the skill's own list, so the reset has to swap the pointer for an empty
    // list rather than empty the shared one. The last check finds the skill's entry still there.
    b->attach_effects = skill->shared_attach_effects();
    b->attack_count = 3;
    b->exploded = true;
    b->damage_scale = 4.0;
    b->end_later();
    step();
    EXPECT_EQ(svc().pool.idle_count(Bullets::BULLET), 1);
    Bullet* again = take();
    // The same address shows that the idle bullet was reused, so the checks below look at reset
    // fields and not at a new object.
    EXPECT_EQ(again, b);
    EXPECT_EQ(again->attack_count, 0);
    EXPECT_FALSE(again->exploded);
    EXPECT_DOUBLE_EQ(again->damage_scale, 1.0);
    EXPECT_TRUE(again->attach_effects->empty());
    EXPECT_EQ(skill->attach_effects().size(), 1u);
}

TEST_F(PooledBulletTest, WorkOfAnEarlierUseNeverTouchesTheNext) {
    auto* search = tree.root()->make_child<SeekRange>();
    search->set_type("player");
    search->set_shape(engine::Shape2D::rectangle({2000, 2000}));
    Dummy* struck = dummy({0, 0});
    dummy({50, 0});
    step();

    // A rebound waiting for its frame when the bullet goes back and is handed out again.
    Bullet* b = take();
    b->free_count = 0;
    b->rebounce = 1;
    b->search_area = search;
    b->on_hit_area_hit(struck->body);
    // The bullet goes back before the frame in which its rebound would run. The second dummy, 50
    // px away, would be a valid target, so an untouched target and direction show that the old
    // work was dropped.
    b->recycle_self();
    Bullet* reused = take();
    ASSERT_EQ(reused, b);
    step();
    EXPECT_EQ(reused->target.get(), nullptr);
    EXPECT_EQ(reused->direction, engine::Vec2{});

    // An end asked for by the last use does not end this one.
    reused->free_count = 1;
    // This hit reaches the limit of 1 and asks for an end, but the bullet is recycled and taken
    // again before that request runs.
    reused->on_hit_area_hit(struck->body);
    reused->recycle_self();
    Bullet* third = take();
    step();
    EXPECT_TRUE(third->is_inside_tree());
}

}  // namespace
}  // namespace game
