/*
 * Tests the castle through a real set of services: what a hit does to the wall and to its
 * attacker, where heroes stand, how kill experience is shared, and how portals open and close.
 * Most hit tests build an attacker with foe(), send its bullet to the castle with hit(), then read
 * the wall's loss, the recorded shakes and the count of game overs. Tests with movement or portals
 * step the tree or run it for a time, since their effects come over several frames. Boosts,
 * research and building values are set straight on the services.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/shape2d.hpp"
#include "engine/resources/sprite_frames.hpp"
#include "engine/util/random.hpp"
#include "game/battle/analyzer.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/hero_spots.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/battle/portal.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/boosts.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/monster.hpp"
#include "game/combat/status.hpp"
#include "game/core/achievements.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/core/records.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/global_tree.hpp"
#include "game/skills/bullet.hpp"
#include "tests/fakes/services_fixture.hpp"

namespace game {
namespace {

const std::vector<Elements::E> kNormal{Elements::E::Normal};

// A castle with its wall up, the first-hit hint already seen, and attackers made of a stat block
// and the bullet that carries it.
class CastleTest : public fakes::ServicesTest {
protected:
    CastleTest() {
        svc().records.record(Records::MISCS::FIRST_WALL_HIT, 1.0);
        castle = tree.root()->make_child<Castle>();
        // recreate comes before any use of wall(), because it puts the wall's status in place. The
        // round 1000 HP set next keeps the expected losses easy to work out.
        castle->recreate(1.0);
        wall()->set_max_hp(1000.0);
        castle->shake_screen.connect([this](double f) { shakes.push_back(f); });
        castle->game_over.connect([this] { ++game_overs; });
    }

    // Both pointers only borrow: the nodes belong to the tree, so a Foe can be copied and dropped
    // freely.
    struct Foe {
        Status* status;
        Bullet* bullet;
    };
    // An attacker whose damage() gives `out` exactly.
    Foe foe(double out, double max_hp = 100.0, C::TYPE type = C::TYPE::MONSTER) {
        auto* holder = tree.root()->make_child<engine::Node2D>("Foe");
        auto* s = holder->add(std::make_unique<Status>(1.0, max_hp));
        s->set_type(type);
        s->parent_type = "enemy";
        // Divides out what the block deals by itself. If damage() reads 4 and 10 is wanted, the
        // factor set is 2.5.
        s->set_damage(out / s->damage());
        auto* b = holder->make_child<Bullet>("FoeBullet");
        b->set_type("enemy");
        b->init(s);
        return {s, b};
    }
    void hit(const Foe& f, double scale = 1.0, double percent = 0.0) { castle->on_hit(f.bullet, kNormal, scale, percent); }
    // Asks the castle each time instead of keeping a pointer, which would not hold across clear()
    // or recreate().
    Status* wall() const { return castle->status.get(); }
    // Measured from the current maximum, so a test that hits more than once sees the sum unless it
    // sets the HP back.
    double lost() const { return wall()->max_hp_r() - wall()->hp(); }
    void research(std::string_view key, double v) { svc().global_tree.set_row(key, {v, 0.0, false}); }
    void reflect(double r) { svc().all_boosts.change_boost(Boosts::CASTLE_REFLECT, AllBoosts::Change::Set, r); }
    // A bare hero on the castle's spots with a stat block of its own.
    Hero* hero(std::string key) {
        auto h = std::make_unique<Hero>();
        h->set_frames(frames());
        h->character_key = std::move(key);
        // The plain pointer is taken before the hero is moved into the spots, which own it from
        // then on.
        Hero* raw = h.get();
        castle->hero_spots().add_hero(std::move(h));
        auto* s = raw->add(std::make_unique<Status>(1.0, 100.0));
        s->set_type(C::TYPE::HERO);
        s->has_exp = true;
        s->parent_type = "player";
        // The status carries the hero's key too, as damage and kills are traced to a character
        // through the status.
        s->character_key = raw->character_key;
        raw->status = s;
        return raw;
    }

    // One picture for each name is enough for code that plays these animations by name.
    static std::shared_ptr<const engine::SpriteFrames> frames() {
        auto f = std::make_shared<engine::SpriteFrames>();
        for (const char* a : {"idle", "move", "attack", "die"}) {
            f->add_animation(a, 10.0f, true);
            f->add_frame(a, 1, {0, 0, 40, 40});
        }
        return f;
    }
    // An unstarted monster ready for the field: frames, a body and a stat block. It goes back
    // to the slime's pool like a slime would.
    std::unique_ptr<Monster> monster_body() {
        auto m = std::make_unique<Monster>();
        m->character_key = "slime";
        m->set_frames(frames());
        m->set_hit_shape(engine::Shape2D::circle(15.0f));
        // Stands still, so a test can compare its place with the portal's. A test of walking turns
        // this on before handing the body over.
        m->moveable = false;
        auto s = std::make_unique<Status>(10.0, 100.0);
        s->set_type(C::TYPE::MONSTER);
        s->parent_type = "enemy";
        m->set_status(std::move(s));
        return m;
    }

    Castle* castle = nullptr;
    std::vector<double> shakes;
    int game_overs = 0;
};

TEST_F(CastleTest, ReflectionHitsTheAttackerBeforeTheWallRulesAndCreditsTheConstructor) {
    struct Case {
        const char* name;
        C::TYPE type;
        double max_hp, hp, reflected, real;
        bool invincible;
    };
    // The reflected amount follows the attacker's max HP, not its damage of 10. With a ratio of
    // 0.5 a monster of 100 gets 50; a boss of 1000 gets 0.5 * 1000 / 10 = 50. With 30 HP left the
    // raw figure stays 50 while the real one stops at 30.
    const Case cases[] = {
        {"boss of 1000 max HP gets a tenth", C::TYPE::BOSS, 1000.0, 1000.0, 50.0, 50.0, false},
        {"monster with 30 HP left", C::TYPE::MONSTER, 100.0, 30.0, 50.0, 30.0, false},
        {"an invincible wall still reflects", C::TYPE::MONSTER, 100.0, 100.0, 50.0, 50.0, true},
    };
    hero(std::string(Heroes::BRUNO));
    reflect(0.5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The analyzer adds up damage, so without this the second case would read 100 raw instead
        // of 50.
        svc().analyzer.clear();
        wall()->set_hp(wall()->max_hp_r());
        wall()->invincible = c.invincible;
        Foe f = foe(10.0, c.max_hp, c.type);
        f.status->set_hp(c.hp);
        hit(f);
        EXPECT_NEAR(f.status->hp(), std::max(c.hp - c.reflected, 0.0), 1e-9);
        const auto& rec = svc().analyzer.damage().at(std::string(Heroes::BRUNO));
        EXPECT_NEAR(rec.raw, c.reflected, 1e-9);
        EXPECT_NEAR(rec.real, c.real, 1e-9);
        EXPECT_NEAR(lost(), c.invincible ? 0.0 : 10.0, 1e-9);
    }
}

TEST_F(CastleTest, ArmourAbsorbsWholeHitsAndAShieldBreakerTakesEveryCharge) {
    castle->add_armor(3);
    Foe f = foe(10.0);
    for (int i = 0; i < 3; ++i) hit(f);
    EXPECT_EQ(castle->armor, 0);
    EXPECT_DOUBLE_EQ(lost(), 0.0);
    hit(f);
    EXPECT_DOUBLE_EQ(lost(), 10.0);

    castle->add_armor(3);
    f.status->ignore_wall_shield = true;
    // One hit uses up all three charges and is still absorbed: the loss stays at the 10 from
    // before.
    hit(f);
    EXPECT_EQ(castle->armor, 0);
    EXPECT_DOUBLE_EQ(lost(), 10.0);
    castle->start_wave();  // a new wave drops whatever armour is left
    castle->add_armor(2);
    castle->start_wave();
    EXPECT_EQ(castle->armor, 0);
}

TEST_F(CastleTest, MissChanceIsCappedAtEightyPercent) {
    engine::global_random().set_seed(7);
    // So little damage that even 4000 landed hits take 4 HP of 1000, and the wall cannot fall
    // during the count.
    Foe f = foe(0.001);
    f.status->miss_chance = 0.95;
    constexpr int kHits = 4000;
    for (int i = 0; i < kHits; ++i) hit(f);
    // Each hit that lands shakes the screen once, so the shakes count the hits and the rest are
    // misses. The tolerance of 0.025 is about four standard deviations for 4000 draws at 0.8, far
    // from the uncapped 0.95.
    const double misses = 1.0 - static_cast<double>(shakes.size()) / kHits;
    EXPECT_NEAR(misses, 0.8, 0.025);
}

TEST_F(CastleTest, ShakeForceFollowsTheWallsHealthBeforeTheHit) {
    struct Case {
        double ratio, force;
    };
    // The cases fit 2 + 10 * (1 - ratio), held at 10: a ratio of 0.9 gives 3, 0.5 gives 7, and 0.1
    // would give 11. Had the force been read after the hit, the 1 HP lost would make the first
    // case 2.01.
    for (const Case c : {Case{1.0, 2.0}, Case{0.9, 3.0}, Case{0.5, 7.0}, Case{0.1, 10.0}}) {
        wall()->set_hp(c.ratio * wall()->max_hp_r());
        shakes.clear();
        hit(foe(1.0));
        ASSERT_EQ(shakes.size(), 1u);
        EXPECT_NEAR(shakes[0], c.force, 1e-9) << c.ratio;
    }
}

TEST_F(CastleTest, PercentDamageAddsBeforeTheReduction) {
    wall()->set_max_hp(2000.0);
    // An attacker without damage of its own shows the percent part alone: 10, a tenth of 5% of
    // 2000.
    hit(foe(0.0), 1.0, 0.05);
    EXPECT_NEAR(lost(), 10.0, 1e-9);
    svc().all_boosts.change_boost(Boosts::WALL_DAMAGE_REDUCE, AllBoosts::Change::Set, 1.0);
    wall()->set_hp(2000.0);
    // If the reduction covered only the attacker's own damage, the loss would be 10 / 2 + 10 = 15.
    hit(foe(10.0), 1.0, 0.05);  // (10 + 10) / (1 + 1)
    EXPECT_NEAR(lost(), 10.0, 1e-9);
}

TEST_F(CastleTest, BribeBuysOffTenGoldAPointUpToNinetyPercent) {
    svc().difficulty.set_mode(Difficulty::BRIBE, true);
    struct Case {
        double gold, paid, taken;
    };
    // Of a hit of 100 at most 90 can be bought off, for 900 gold, and 10 gets through. With 300
    // gold only 30 is bought off and 70 lands; with none the whole hit lands.
    for (const Case c : {Case{5000.0, 900.0, 10.0}, Case{300.0, 300.0, 70.0}, Case{0.0, 0.0, 100.0}}) {
        Currencies& wallet = svc().currencies;
        // Changes the wallet by the difference, so each case starts from its own sum: after the
        // first case 4100 is left, and the second takes 3800 away.
        wallet.modify("gold", c.gold - wallet.gold(), false, {}, false);
        wall()->set_hp(wall()->max_hp_r());
        hit(foe(100.0));
        EXPECT_NEAR(wallet.gold(), c.gold - c.paid, 1e-9) << c.gold;
        EXPECT_GE(wallet.gold(), 0.0);
        EXPECT_NEAR(lost(), c.taken, 1e-9) << c.gold;
    }
}

TEST_F(CastleTest, HitsWithoutAnAttackerOrAWallDoNothing) {
    reflect(0.5);
    Foe gone = foe(10.0);
    // The bullet outlives its attacker here: its status is already given up for reuse when the hit
    // arrives.
    gone.status->wait_to_recycle();
    hit(gone);
    auto* plain = tree.root()->make_child<engine::Node2D>("NoBlock");
    castle->on_hit(plain, kNormal);
    EXPECT_DOUBLE_EQ(lost(), 0.0);
    EXPECT_TRUE(shakes.empty());

    Foe f = foe(10.0);
    castle->clear();
    hit(f);  // between runs
    // Reflection is still on and would take 50 from this attacker, so full HP shows that the hit
    // was dropped before that step too.
    EXPECT_DOUBLE_EQ(f.status->hp(), 100.0);
    svc().all_boosts.castle_hp_boost_changed.emit();  // ignored without a wall
    end_frame();
}

TEST_F(CastleTest, EmergencyRepairSavesTheWallOncePerRunEvenWhenCursed) {
    // The value is the share of max HP the wall comes back with: 0.5 of 1000 is 500. The charge
    // itself is the castle's revive count, set next.
    research("emergency_repair", 0.5);
    castle->revive = 1;
    wall()->curse = 1;
    Foe f = foe(5000.0);
    hit(f);
    EXPECT_NEAR(wall()->hp(), 500.0, 1e-9);  // forced through the curse
    EXPECT_EQ(castle->revive, 0);
    EXPECT_EQ(game_overs, 0);
    EXPECT_FALSE(castle->not_alive());
    // The same hit of 5000 with no charge left, so this time the wall falls.
    hit(f);
    EXPECT_EQ(game_overs, 1);
    EXPECT_TRUE(castle->not_alive());
    hit(f);  // a fallen wall takes nothing more and falls only once
    EXPECT_EQ(game_overs, 1);
    castle->recreate(1.0);
    EXPECT_FALSE(castle->not_alive());
}

TEST_F(CastleTest, RepairCardHealsAFifthUnlessCursedAndMaxHpFollowsTheBoostKeepingTheRatio) {
    wall()->set_hp(500.0);
    castle->restore(Global::REPAIR_AMOUNT / 100.0);
    // A fifth of the maximum, not of what is missing: 500 + 0.2 * 1000 = 700.
    EXPECT_NEAR(wall()->hp(), 700.0, 1e-9);
    wall()->curse = 1;
    castle->restore(Global::REPAIR_AMOUNT / 100.0);
    EXPECT_NEAR(wall()->hp(), 700.0, 1e-9);
    wall()->curse = 0;

    const double base = svc().global.castle_hp();
    svc().all_boosts.change_boost(Boosts::CASTLE_HP, AllBoosts::Change::Set, 2.0);
    svc().all_boosts.castle_hp_boost_changed.emit();
    // The new maximum is worked out from castle_hp(), not from the 1000 the fixture set. The HP
    // moves along with it, so 700 of 1000 stays at a ratio of 0.7.
    EXPECT_NEAR(wall()->max_hp_r(), 2.0 * base, 1e-9);
    EXPECT_NEAR(wall()->hp_ratio(), 0.7, 1e-9);
}

// ---- Formation -----------------------------------------------------------------------------

class FormationTest : public CastleTest {
protected:
    // Raises both the heroes owned and the building's hero count, then checks that the limit came
    // out as n. Heroes are taken from the front of the list, so a later call with a larger n goes
    // over the same ones again.
    void allow(int n) {
        Heroes& h = svc().heroes;
        for (int i = 0; i < n; ++i) h.add(h.HEROES.at(static_cast<std::size_t>(i)).key, 1, false);
        svc().building_boosts.set_value("hero_count", n);
        ASSERT_EQ(svc().difficulty.max_hero_count(), n);
    }
};

TEST_F(FormationTest, HeroesFillSlotsFromTheMiddleOutward) {
    // Row n - 1 holds the heights for n heroes, in the order the heroes joined. An odd count
    // starts at the middle, 315, and goes outward in pairs: 153 and 477 both lie 162 away. An even
    // count has no middle slot, so four heroes start with 252 and 378.
    const std::vector<std::vector<float>> ys = {
        {315}, {200, 430}, {315, 153, 477}, {252, 378, 127, 502}, {315, 213, 417, 111, 519}, {272, 358, 186, 444, 100, 530}};
    for (int n = 1; n <= 6; ++n) {
        allow(n);
        // The slots are read only after recreate, which runs with the new limit already in place.
        castle->recreate(1.0);
        for (int i = 0; i < n; ++i) EXPECT_FLOAT_EQ(castle->hero_y(i), ys[n - 1][i]) << "n " << n << " hero " << i;
    }
}

TEST_F(FormationTest, MoreHeroesAllowedReplacesEveryone) {
    allow(4);
    castle->recreate(1.0);
    std::vector<Hero*> hs;
    for (int i = 0; i < 4; ++i) hs.push_back(hero("H" + std::to_string(i)));
    castle->put_characters();
    EXPECT_FLOAT_EQ(hs[2]->position().y, 127.0f);
    svc().building_boosts.set_value("hero_count", 5);
    svc().heroes.add(svc().heroes.HEROES.at(4).key, 1, false);
    svc().all_boosts.more_hero_changed.emit();
    // The first four slots of the row for five, as the fifth hero is allowed but not on the field.
    // The third hero moves from 127 to 417.
    const float expected[] = {315, 213, 417, 111};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(hs[i]->position().y, expected[i]);
    EXPECT_FLOAT_EQ(hs[0]->position().x, Castle::HERO_LINE_X);
}

TEST_F(CastleTest, FieldHeroesArePushedApartSlowerTheFurtherTheyStand) {
    struct Case {
        float gap, speed;
    };
    // The speed falls in a straight line from 5 to nothing at a gap of 80: 5 * (1 - 40 / 80) =
    // 2.5. Beyond 80 it stays 0 and does not turn into a pull.
    for (const Case c : {Case{0.0f, 5.0f}, Case{40.0f, 2.5f}, Case{80.0f, 0.0f}, Case{120.0f, 0.0f}}) {
        castle->hero_spots().clear();
        // The old heroes are still nodes under the spots and leave only at the end of the frame,
        // so the frame is ended before new ones join.
        for (const auto& ch : castle->hero_spots().children()) ch->queue_free();
        end_frame();
        Hero* a = hero("A");
        Hero* b = hero("B");
        a->battle_field = b->battle_field = true;
        // Re-added as field heroes: the spots know them only when they join as such.
        auto ua = a->detach(), ub = b->detach();
        // detach gives ownership back as a pointer to the base node; release and the cast pass it
        // on as a Hero, with one owner throughout.
        castle->hero_spots().add_hero(std::unique_ptr<Hero>(static_cast<Hero*>(ua.release())));
        castle->hero_spots().add_hero(std::unique_ptr<Hero>(static_cast<Hero*>(ub.release())));
        // Positions are set after joining and right before the single step, so the distance
        // measured is the push of one frame.
        a->set_position({300.0f, 300.0f});
        b->set_position({300.0f + c.gap, 300.0f});
        tree.step(1.0 / 60.0);
        const float moved = (a->position() - engine::Vec2{300.0f, 300.0f}).length();
        EXPECT_NEAR(moved, c.speed / 60.0f, 1e-4f) << c.gap;
        // At a gap of 0 no direction leads away from the other hero, so there only the distance is
        // checked.
        if (c.gap > 0.0f && c.speed > 0.0f) {
            EXPECT_LT(a->position().x, 300.0f);  // away from the other
        }
    }
}

// ---- Experience and kills ------------------------------------------------------------------

TEST_F(CastleTest, KillExperienceIsSharedAndASwipeKillFeedsEveryHero) {
    svc().building_boosts.set_value("team_share_exp_ratio", 0.03);
    std::vector<Status*> s;
    for (int i = 0; i < 4; ++i) s.push_back(hero("H" + std::to_string(i))->status.get());
    // Runs fn and returns what each hero gained, divided by that hero's own experience scale, so
    // that all four can be compared with the same value.
    auto gained = [&](auto&& fn) {
        std::vector<double> before;
        for (Status* b : s) before.push_back(b->experience);
        fn();
        std::vector<double> d;
        for (std::size_t i = 0; i < s.size(); ++i) d.push_back((s[i]->experience - before[i]) / s[i]->all_exp_scale());
        return d;
    };
    const double value = 1.0 * svc().all_boosts.monster_exp_scale();

    auto swipe = foe(1.0);
    swipe.status->character_key = std::string(C::MOUSE_NAME);
    for (double d : gained([&] { svc().monster_manager.die.emit(swipe.status, 1.0); }))
        EXPECT_NEAR(d, (0.03 + 0.25) * value, 1e-9);

    const auto by_hero = gained([&] { svc().monster_manager.die.emit(s[1], 1.0); });
    // The killer gets the full value and not 1.03 of it: the team's share goes to the other three.
    EXPECT_NEAR(by_hero[1], value, 1e-9);
    for (int i : {0, 2, 3}) EXPECT_NEAR(by_hero[i], 0.03 * value, 1e-9);

    // A death without a killer gives nothing, not even the team's share.
    for (double d : gained([&] { svc().monster_manager.die.emit(nullptr, 1.0); })) EXPECT_EQ(d, 0.0);
}

TEST_F(CastleTest, ABossKilledByTheSwipeGrantsItsAchievement) {
    auto swipe = foe(1.0);
    swipe.status->character_key = std::string(C::MOUSE_NAME);
    auto boss = std::make_unique<Monster>();
    // The boss never enters the tree; the last hitter's key is what marks the kill as the swipe's.
    boss->set_last_hitter(swipe.status);
    svc().monster_manager.boss_killed.emit(boss.get());
    const auto& got = svc().achievements.achievements();
    EXPECT_TRUE(got.contains("KILL_BY_SWIPE") && got.at("KILL_BY_SWIPE"));
}

// ---- Portals -------------------------------------------------------------------------------

TEST_F(CastleTest, MonstersComeOutOfTheirPortalUnlessTheFieldWasClearedMeanwhile) {
    MonsterManager& mm = svc().monster_manager;
    // The manager takes the body over and hands back a plain pointer, which the castle then sends
    // through a portal.
    Monster* m = mm.hold(monster_body());
    castle->add_monster(m, 2);
    EXPECT_TRUE(castle->portal(2).opened());
    tree.run_for(0.7);  // the portal opens, then the monster steps out
    EXPECT_EQ(m->parent(), &castle->monster_spot());
    EXPECT_TRUE(castle->portal(2).opened());
    EXPECT_NEAR(m->position().x, castle->portal(2).position().x, 1e-4f);

    svc().all_boosts.change_boost(Boosts::CLOSE_PORTALS, AllBoosts::Change::Set, 1.0);
    Monster* closed = mm.hold(monster_body());
    castle->add_monster(closed, 1);
    tree.run_for(0.1);
    // With one portal closed, the monster meant for portal 1 is sent through portal 0, so only
    // that one counts it.
    EXPECT_EQ(castle->portal(0).summoned(), 1);
    EXPECT_EQ(castle->portal(1).summoned(), 0);

    castle->clear();
    Monster* late = mm.hold(monster_body());
    castle->add_monster(late, 0);
    // The castle was cleared, so the late monster is not put on the field and stays without a
    // parent.
    EXPECT_EQ(late->parent(), nullptr);
    mm.stop_game();
    end_frame();
}

// The next wave can begin while the last one's portals are still closing one after another: the
// close stops there, and every portal the new wave comes out of stays open until its own close.
TEST_F(CastleTest, ANewWaveKeepsThePortalsALateCloseWouldShut) {
    MonsterManager& mm = svc().monster_manager;
    // Sends one monster through each portal and waits 0.7 s, longer than the half second an
    // opening takes.
    auto open_all = [&] {
        for (int i = 0; i < castle->portal_count(); ++i) castle->add_monster(mm.hold(monster_body()), i);
        tree.run_for(0.7);
    };
    auto shown = [&] {
        int n = 0;
        for (int i = 0; i < castle->portal_count(); ++i) n += castle->portal(i).is_visible_in_tree() ? 1 : 0;
        return n;
    };
    // The same castle serves every delay. Each round ends with all portals shut, so the next one
    // starts from the same state.
    for (const double closing_for : {0.05, 0.3, 0.6, 1.2}) {
        castle->start_wave();
        open_all();
        ASSERT_EQ(shown(), castle->portal_count());
        castle->end_summon();
        tree.run_for(closing_for);  // somewhere in the close of the first, second or third portal
        castle->start_wave();
        open_all();
        // Long enough for a leftover close to run to its end: if it had not been stopped, a portal
        // would be missing from the count.
        tree.run_for(5.0);
        EXPECT_EQ(shown(), castle->portal_count()) << "closing for " << closing_for << " s";
        for (int i = 0; i < castle->portal_count(); ++i) EXPECT_TRUE(castle->portal(i).opened()) << i;
        // Stopping the old close must not block the next one: the new wave's own end still shuts
        // every portal.
        castle->end_summon();
        tree.run_for(5.0);
        EXPECT_EQ(shown(), 0) << "closing for " << closing_for << " s";
    }
    mm.stop_game();
    end_frame();
}

// Monsters stand under the monster spot, far from the field's origin: the field's bounds hold
// where they are on the field, so one from the upper portal walks on at its own height.
TEST_F(CastleTest, AMonsterFromTheUpperPortalWalksToTheWallAtItsHeight) {
    MonsterManager& mm = svc().monster_manager;
    std::unique_ptr<Monster> body = monster_body();
    // Set before the manager takes the body over, so the monster can walk from the moment it steps
    // out.
    body->moveable = true;
    Monster* m = mm.hold(std::move(body));
    castle->add_monster(m, 2);
    tree.run_for(0.7);
    ASSERT_EQ(m->parent(), &castle->monster_spot());
    // Heights are compared in global positions, since the monster's own position is relative to
    // the monster spot.
    const engine::Vec2 out = m->global_position();
    // Within the spread around the portal that monsters step out in.
    EXPECT_NEAR(out.y, castle->portal(2).global_position().y + m->y_offset.y, 100.0f);
    tree.run_for(2.0);
    const engine::Vec2 later = m->global_position();
    EXPECT_LT(later.x, out.x - 10.0f);  // on its way to the wall
    // Two seconds of walking may change the height by less than 1, so bounds applied to the wrong
    // coordinates would show up here as a jump.
    EXPECT_NEAR(later.y, out.y, 1.0f);
    mm.stop_game();
    end_frame();
}

}  // namespace
}  // namespace game
