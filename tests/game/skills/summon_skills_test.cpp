/*
 * Runs summoning and debuff skills with full characters in a stepped scene: where minions appear,
 * what health, damage and traits they get, and whom a debuff strikes. A wave may release its
 * minions over several frames, so tests fire it, step time on and then collect the living minions
 * from their group. Minions go back to a pool when recycled, and a test that needs a clean count
 * recycles the earlier ones first. The last test casts every catalogue row in a short battle.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/scene_tree.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/mob.hpp"
#include "game/combat/mobs.hpp"
#include "game/combat/status.hpp"
#include "game/core/pool.hpp"
#include "game/core/signals.hpp"
#include "game/core/util.hpp"
#include "game/skills/base_bullet_skill.hpp"
#include "game/skills/buff.hpp"
#include "game/skills/bullet.hpp"
#include "game/skills/debuff_skill.hpp"
#include "game/skills/summon_skill.hpp"
#include "tests/game/combat/character_fixture.hpp"

namespace game::character_test {
namespace {

// Opens do_shoot to the tests, so that one wave can be fired directly, without going through
// shoot.
class TestSummon : public SummonSkill {
public:
    void wave() { do_shoot(); }
};

class TestDebuff : public DebuffSkill {
public:
    void wave() { do_shoot(); }
};

class SummonTest : public CharacterTest {
protected:
    SummonTest() {
        svc().global.battle_range = {100.0f, 850.0f};
        // The minion kinds come without their art here: their pools are filled with minions
        // that have the fixture's frames.
        for (const Mobs::Row& row : Mobs::MOBS()) {
            // Four of each kind cover the largest wave of one kind that the helper below is asked
            // for, which is three.
            std::vector<std::unique_ptr<Mob>> made;
            for (int i = 0; i < 4; ++i) {
                made.push_back(svc().mobs.create(row.key));
                made.back()->set_frames(frames);
                made.back()->set_hit_shape(engine::Shape2D::circle(10.0f));
            }
            // release gives up ownership and the new pointer, of the Node type, takes it over in
            // the same expression, so each minion has one owner on its way into the pool.
            for (auto& m : made) svc().pool.recycle(row.key, std::unique_ptr<engine::Node>(m.release()));
        }
    }
    // The kinds and the count are set before start. need_target is switched off so that a wave
    // goes out with no foe on the field; a test that wants the other case turns it on again
    // afterwards.
    TestSummon* summon(Character* by, std::vector<std::string> kinds, int count) {
        auto* s = by->make_child<TestSummon>();
        s->mobs = std::move(kinds);
        s->count = count;
        s->need_target = false;
        s->start(*by);
        s->refresh_boost();
        return s;
    }
    // Returns a fresh list of the living minions of both sides, so a caller may recycle them while
    // looping over it. The pointers are for use at once: a recycled minion can be handed out
    // again.
    std::vector<Mob*> minions() {
        std::vector<Mob*> out;
        for (engine::Node* n : tree.nodes_in_group(Mob::GROUP))
            if (auto* m = dynamic_cast<Mob*>(n); m && !m->not_alive()) out.push_back(m);
        return out;
    }
    // Turns seconds into steps at 60 a second. The 0.5 rounds to the nearest step, so 0.2 s gives
    // 12 even if the product comes out a hair below.
    void run(double seconds) { step(static_cast<int>(seconds * 60.0 + 0.5)); }
};

TEST_F(SummonTest, MinionsTakeTheirLanesInShuffledOrder) {
    Character* golem = fighter("player", {200, 300});
    TestSummon* s = summon(golem, {"mini_golem"}, 3);
    s->wave();
    EXPECT_EQ(minions().size(), 1u);  // 0.03 s apart
    run(0.2);
    std::vector<Mob*> made = minions();
    ASSERT_EQ(made.size(), 3u);
    // Lanes are dealt in shuffled order, so the minions are sorted by height first. Lanes lie 134
    // px apart and the drop stays below 50 px, so neighbours cannot swap places: index 0 is lane
    // -1, index 1 lane 0 and index 2 lane 1.
    std::sort(made.begin(), made.end(), [](Mob* a, Mob* b) { return a->position().y < b->position().y; });
    const engine::Vec2 spawn = svc().global.castle->mob_spot().global_position() + made[0]->y_offset;
    for (int lane = -1; lane <= 1; ++lane) {
        const engine::Vec2 p = made[static_cast<std::size_t>(lane + 1)]->global_position();
        // The castle's spawn point for the player's minions, the lane of 536 / 4 = 134 px, a drop
        // below 50 px and a shift within 20 px.
        const float drop = p.y - spawn.y - 134.0f * static_cast<float>(lane);
        EXPECT_GE(drop, 0.0f) << lane;
        EXPECT_LT(drop, 50.0f) << lane;
        // Within 20 px of the spawn point, and what it walked since.
        EXPECT_NEAR(p.x, spawn.x, 20.0f + 0.2f * static_cast<float>(made[0]->speed));
        EXPECT_EQ(made[static_cast<std::size_t>(lane + 1)]->type, "player");
    }
}

TEST_F(SummonTest, OneMobCarriesTheWholeWavesDamage) {
    Character* a = fighter("player", {200, 300});
    TestSummon* plain = summon(a, {"mini_golem"}, 3);
    plain->wave();
    run(0.2);
    const std::vector<Mob*> three = minions();
    ASSERT_EQ(three.size(), 3u);
    // Copied into plain numbers before the three are recycled, since the next wave may draw the
    // same objects from the pool and give them new values.
    const double one_damage = three[0]->status->base_damage();
    const double one_hp = three[0]->status->max_hp;
    for (Mob* m : three) m->recycle_self();

    TestSummon* single = summon(a, {"mini_golem"}, 3);
    single->add_boost("one_mob", 1, true);
    single->wave();
    run(0.2);
    const std::vector<Mob*> one = minions();
    ASSERT_EQ(one.size(), 1u);
    // One minion stands in for three, so it deals three times the damage, but its health is not
    // raised to match.
    EXPECT_DOUBLE_EQ(one[0]->status->base_damage(), 3.0 * one_damage);
    EXPECT_DOUBLE_EQ(one[0]->status->max_hp, one_hp);
}

TEST_F(SummonTest, KindsComeInTurnAcrossCasts) {
    Character* lyra = fighter("player", {200, 300});
    // Four kinds against three minions a cast: the first cast takes leaf, fire and earth, and the
    // second goes on with ice and then wraps round to leaf and fire.
    TestSummon* s = summon(lyra, {"leaf_element", "fire_element", "earth_element", "ice_element"}, 3);
    std::vector<std::string> kinds;
    for (int cast = 0; cast < 2; ++cast) {
        s->wave();
        run(0.2);
        for (Mob* m : minions()) {
            kinds.push_back(m->character_key);
            m->recycle_self();
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"leaf_element", "fire_element", "earth_element", "ice_element",
                                               "leaf_element", "fire_element"}));
}

TEST_F(SummonTest, HitPointsAndDamageBySide) {
    // Player: mob_hp × (1 + "mob_hp") × 5; damage × the summoner's minion bonus.
    Character* hero = fighter("player", {200, 300}, 10.0);
    // With a count of 1 the only minion is out as soon as the wave is fired, so no time has to
    // pass before it is checked.
    TestSummon* mine = summon(hero, {"mini_golem"}, 1);
    mine->mob_hp = 2.0;
    mine->wave();
    ASSERT_EQ(minions().size(), 1u);
    Mob* m = minions()[0];
    EXPECT_DOUBLE_EQ(m->status->max_hp, 2.0 * (1.0 + mine->skill_boost_f("mob_hp")) * 5.0);
    EXPECT_DOUBLE_EQ(m->status->base_damage(), mine->base_damage() * hero->status->mob_bonus());
    EXPECT_EQ(m->status->creator.get(), hero->status.get());
    // Sent back so that the list below holds the enemy's minion alone.
    m->recycle_self();

    // Enemy: mob_hp × wave scale × the side's HP factor; a rampaging summoner scales the
    // damage fully and the hit points up to 100.
    Character* boss = fighter("enemy", {800, 300}, 10.0);
    boss->status->wave_scale = 4.0;
    // 150 lies above the health limit of 100, so the two rules can be told apart: damage is
    // multiplied by 150 but health by 100, which gives 2 x 4 x 100 = 800 times the side's factor.
    boss->summon_mob_scale = 150.0;
    TestSummon* theirs = summon(boss, {"mini_golem"}, 1);
    theirs->mob_hp = 2.0;
    theirs->wave();
    ASSERT_EQ(minions().size(), 1u);
    Mob* e = minions()[0];
    EXPECT_DOUBLE_EQ(e->status->max_hp, 2.0 * 4.0 * svc().all_boosts.max_hp_enemy() * 100.0);
    EXPECT_DOUBLE_EQ(e->status->base_damage(), theirs->base_damage() * svc().difficulty.damage_scale() * 150.0);
    EXPECT_EQ(e->type, "enemy");
}

TEST_F(SummonTest, TraitsAreHandedDownPerKind) {
    Character* renzo = fighter("player", {200, 300});
    TestSummon* s = summon(renzo, {"fox", "mini_golem"}, 1);
    s->add_boost("mob_pierce", 2);
    s->add_boost("freeze", 1);  // no fox may take it
    s->refresh_boost();
    EXPECT_EQ(s->mob_boosts["fox"], (TraitLevels{{"mob_pierce", 2}}));
    EXPECT_TRUE(s->mob_boosts["mini_golem"].empty());
    // mob_evolve does not reach the fox under its own name: its level arrives as one
    // projectile_count, beside the mob_pierce it already had.
    s->add_boost("mob_evolve", 1, true);
    EXPECT_EQ(s->mob_boosts["fox"], (TraitLevels{{"mob_pierce", 2}, {"projectile_count", 1}}));
}

TEST_F(SummonTest, NoTargetsAndNeedTargetMeansNoSummon) {
    Character* a = fighter("player", {200, 300});
    TestSummon* s = summon(a, {"mini_golem"}, 2);
    s->need_target = true;
    s->wave();
    // Long enough for both minions to have come out, so an empty list means none was summoned, not
    // that they are late.
    run(0.2);
    EXPECT_TRUE(minions().empty());
}

TEST_F(SummonTest, DebuffStrikesOnlyThePlayersSide) {
    Character* mine = fighter("player", {200, 300});
    Character* theirs = fighter("enemy", {800, 300});
    summon(mine, {"mini_golem"}, 1)->wave();
    summon(theirs, {"mini_golem"}, 1)->wave();
    ASSERT_EQ(minions().size(), 2u);
    auto* misc = tree.root()->make_child<engine::Node2D>();
    auto* player_bullet = misc->make_child<Bullet>();
    auto* enemy_bullet = misc->make_child<Bullet>();
    enemy_bullet->set_type("enemy");
    // Weak handles, because the struck bullet is expected to be gone by the time it is checked and
    // a plain pointer to it could not be tested.
    engine::Weak<Bullet> pw(player_bullet), ew(enemy_bullet);

    Character* beast = fighter("enemy", {700, 300});
    auto* d = beast->make_child<TestDebuff>();
    d->start(*beast);
    // Added without a refresh; the next call asks for one, which brings both traits into force
    // together.
    d->add_boost("remove_mobs");
    d->add_boost("cancel_bullets", 1, true);
    int lines = 0;
    svc().signals.show_lines_signal.connect([&](bool) { ++lines; });
    d->wave();
    step();
    const std::vector<Mob*> left = minions();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->type, "enemy");
    EXPECT_FALSE(pw.get());
    EXPECT_TRUE(ew.get());
    EXPECT_EQ(lines, 1);
}

TEST_F(SummonTest, ManaBurnFindsHeroesByClassNotByName) {
    Character* impostor = fighter("player", {200, 300});
    // The name and the group both suggest a hero, but the object is a plain Character, so its 50
    // mana must be left alone.
    impostor->set_name("HeroLookalike");
    impostor->add_to_group("player");
    start(impostor);
    impostor->status->set_mp(50.0);
    Character* beast = fighter("enemy", {700, 300});
    auto* d = beast->make_child<TestDebuff>();
    d->start(*beast);
    d->add_boost("remove_mp_and_ammo", 1, true);
    d->wave();
    EXPECT_DOUBLE_EQ(impostor->status->mp(), 50.0);
}

TEST_F(SummonTest, DebuffNetsOnlyFightersStillStanding) {
    Character* up = fighter("player", {200, 300});
    Character* down = fighter("player", {250, 300});
    up->add_to_group("player");
    down->add_to_group("player");
    start(up);
    start(down);
    // Marked only after it was started and put in the group, so this flag is all that sets it
    // apart from the one still standing.
    down->dying = true;
    Character* spider = fighter("enemy", {700, 300});
    auto* d = spider->make_child<TestDebuff>();
    d->start(*spider);
    d->add_boost("net_all");
    d->add_boost("net", 2, true);
    d->wave();
    // Counts the buffs of type "net" among what hangs on a character. Other children fail the cast
    // or the type check and are passed over. The trait is at level 2, yet the fighter still
    // standing carries one net.
    auto nets = [](Character* c) {
        int n = 0;
        for (std::size_t i = 0; i < c->attach_holder().child_count(); ++i)
            if (auto* b = dynamic_cast<Buff*>(c->attach_holder().child(i)); b && b->type == "net") ++n;
        return n;
    };
    EXPECT_EQ(nets(up), 1);
    EXPECT_EQ(nets(down), 0);
}

}  // namespace
}  // namespace game::character_test

namespace game::character_test {
namespace {

// Every catalogue row cast by a fighter of its side at a small crowd of the other, for a few
// seconds of battle: each class runs its waves, bullets and minions to the end without a fault
// or a warning. The plain attack stays the fixture's counting stand-in.
TEST_F(SummonTest, EveryRowCastsInAHeadlessBattle) {
    auto* misc = tree.root()->make_child<engine::Node2D>("Misc");
    svc().global.misc_holder = misc;
    svc().global.in_battle = true;
    for (const auto& [key, recipe] : SkillFactory::SKILLS()) {
        SCOPED_TRACE(key);
        // A row that offers traits is cast from the player's side and any other from the enemy's.
        // The caster's place and its nearest foe are mirrored to suit.
        const bool hero = !recipe.boosts.empty();
        const char* side = hero ? "player" : "enemy";
        const char* other = hero ? "enemy" : "player";
        Character* caster = fighter(side, {hero ? 150.0f : 800.0f, 288.0f});
        caster->ranged = true;  // it reaches the crowd through its side's seek area
        start(caster);
        std::vector<Character*> crowd;
        // One foe beside the caster (for the hits on the spot), the rest spread over the field.
        std::vector<engine::Vec2> spots = {{hero ? 180.0f : 770.0f, 288.0f}};
        // Four columns by three rows give 12 foes, 13 with the one beside the caster.
        for (float x : {350.0f, 450.0f, 550.0f, 650.0f})
            for (float y : {150.0f, 288.0f, 420.0f}) spots.push_back({x, y});
        for (engine::Vec2 at : spots) {
            crowd.push_back(fighter(other, at));
            crowd.back()->add_to_group(other);
            start(crowd.back());
        }
        // Foes may be struck down and freed during the battle, so later code looks at them through
        // weak handles; the plain pointers in crowd serve only up to the cast.
        const std::vector<engine::Weak<Character>> watched(crowd.begin(), crowd.end());
        caster->add_to_group(side);
        step();
        Skill* s = SkillFactory::build(key, *caster);
        ASSERT_NE(s, nullptr);
        // A free cast, so that no row is held up for want of mana.
        s->mana_cost = 0.0;
        engine::start(s, s->shoot(crowd.front()->to_hit()));
        std::size_t most_minions = 0;
        // Eight runs of half a second make 4 s. The highest count is kept because minions may have
        // come and gone before the end.
        for (int i = 0; i < 8; ++i) {
            run(0.5);
            most_minions = std::max(most_minions, minions().size());
        }
        double damage = 0.0;  // a fighter struck down and gone counts its whole health
        for (const auto& w : watched) {
            const Character* c = w.get();
            damage += c && c->status ? c->status->max_hp_r() - c->status->hp() : 100.0;
        }
        // What is asked depends on the class that was built: a bullet skill must have hurt someone
        // and a summon must have shown a minion. Rows of other classes are only required to run
        // through.
        if (dynamic_cast<BaseBulletSkill*>(s)) {
            EXPECT_GT(damage, 0.0);
        }
        if (dynamic_cast<SummonSkill*>(s)) {
            EXPECT_GT(most_minions, 0u);
        }
        // Clears the field for the next row, or leftover foes and bullets would count in its
        // results. queue_free only marks a node for removal, so the step at the end is needed to
        // carry it out.
        for (const auto& w : watched)
            if (Character* c = w.get()) c->queue_free();
        caster->queue_free();
        for (Mob* m : minions()) m->recycle_self();
        Util::clear_children(misc);
        step();
    }
}

}  // namespace
}  // namespace game::character_test
