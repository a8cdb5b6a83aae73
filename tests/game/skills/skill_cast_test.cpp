/*
 * Runs casts frame by frame on a small test skill and checks when its waves fire, what a stop
 * ends, whom it targets and which effects it hands out. A cast is a coroutine: cast() starts it,
 * the first wave fires at once, and run() steps the tree so that the skill's wave timer can resume
 * it. Boost values are cached, so a trait added in a test counts after a refresh, which the third
 * argument of add_boost asks for. The clock, the sounds counted and the messages are kept by the
 * fixture and grow over a whole test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/time/task.hpp"
#include "engine/time/timer.hpp"
#include "game/battle/castle.hpp"
#include "game/combat/hit_range.hpp"
#include "game/combat/hitable.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/core/sound_player.hpp"
#include "game/skills/boost_effect.hpp"
#include "game/skills/castle_effect.hpp"
#include "game/skills/skill.hpp"
#include "tests/game/skills/skills_fixture.hpp"

namespace game {
namespace {

using skills_test::StubFighter;

constexpr double kFrame = 1.0 / 60.0;

// Notes the time of each wave it fires.
class WaveSkill : public Skill {
public:
    // Points at the fixture's clock and has to be set before the first cast, since each wave reads
    // through it.
    const double* clock = nullptr;
    std::vector<double> waves;

protected:
    void do_shoot() override { waves.push_back(*clock); }
};

class SkillCastTest : public skills_test::ServicesTest {
protected:
    // The order matters: the skill is bound to its fighter by start() before its boosts are
    // refreshed.
    SkillCastTest() {
        fighter = tree.root()->make_child<StubFighter>();
        skill = fighter->make_child<WaveSkill>();
        skill->clock = &now;
        skill->start(*fighter);
        skill->refresh_boost();
        skill->show_message.connect([this](const std::string& m) { messages.push_back(m); });
        svc().sound_player.set_process(false);  // the test plays what waits, after counting it
    }
    // Frames of 1/60 s; counts the sounds queued in each before they play.
    void run(double seconds) {
        // Rounded to the nearest frame, as a plain cast could lose one when the division lands
        // just below a whole number.
        const int frames = static_cast<int>(std::lround(seconds / kFrame));
        for (int i = 0; i < frames; ++i) {
            tree.step(kFrame);
            // Moved on after the step, so a wave fired during a frame notes the time at which that
            // frame began.
            now += kFrame;
            // Read before the flush, which empties the queue. Without the flush a waiting sound
            // would be counted again in the next frame.
            sounds += static_cast<int>(svc().sound_player.waiting_sfx());
            svc().sound_player.flush();
        }
    }
    engine::TaskHandle cast(HitRange* target = nullptr) { return engine::start(skill, skill->shoot(target)); }

    double now = 0.0;
    int sounds = 0;
    std::vector<std::string> messages;
    StubFighter* fighter = nullptr;
    WaveSkill* skill = nullptr;
};

// The values are kept between refreshes; a refresh forgets them all, and a second skill or a
// name first asked after the first skill's answers were stored keeps its own.
TEST_F(SkillCastTest, BoostValuesAreKeptUntilTheNextRefresh) {
    // This first read matters: it stores the 0 that the check after add_boost expects to find
    // still in place.
    EXPECT_DOUBLE_EQ(skill->skill_boost_f("critical_chance"), 0.0);
    skill->add_boost("critical_chance", 2);
    EXPECT_DOUBLE_EQ(skill->skill_boost_f("critical_chance"), 0.0) << "kept until the refresh";
    skill->refresh_boost();
    // Two levels at 0.04 each.
    EXPECT_NEAR(skill->skill_boost_f("critical_chance"), 0.08, 1e-9);
    EXPECT_NEAR(skill->skill_boost_f("cast_speed"), 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(skill->skill_boost_f("a_name_no_trait_has"), 0.0);

    // A second skill on the same fighter, with a different trait, shows that levels and kept
    // values belong to the skill and not to the fighter.
    auto* other = fighter->make_child<WaveSkill>();
    other->add_boost("cast_speed", 3, true);
    EXPECT_NEAR(other->skill_boost_f("cast_speed"), 0.3, 1e-9);
    EXPECT_DOUBLE_EQ(other->skill_boost_f("critical_chance"), 0.0);
    EXPECT_NEAR(skill->skill_boost_f("critical_chance"), 0.08, 1e-9);
    EXPECT_NEAR(skill->skill_boost_f("cast_speed"), 0.0, 1e-9);
    skill->decrease_boost("critical_chance", 2, true);
    EXPECT_DOUBLE_EQ(skill->skill_boost_f("critical_chance"), 0.0);
}

TEST_F(SkillCastTest, ThreeWavesApartThenOneSound) {
    skill->additional_waves = 1;
    skill->sfx = "bat";
    skill->add_boost("more_wave_base", 1, true);
    // One wave of its own, one from additional_waves and one from the trait.
    ASSERT_EQ(skill->wave_count(), 3);
    engine::TaskHandle h = cast();
    run(1.0);
    ASSERT_EQ(skill->waves.size(), 3u);
    // The timer can end no finer than a frame, hence a margin of one and a half frames.
    EXPECT_NEAR(skill->waves[1] - skill->waves[0], 0.2, 1.5 * kFrame);
    EXPECT_NEAR(skill->waves[2] - skill->waves[1], 0.2, 1.5 * kFrame);
    // The sound belongs to the cast, not to the wave: three waves, one sound.
    EXPECT_EQ(sounds, 1);
    EXPECT_FALSE(h.is_running());
}

TEST_F(SkillCastTest, TheWaveTimerKeepsItsLastWait) {
    engine::TaskHandle h = cast();
    // Five frames are 0.083 s, just short of the first wait; three more take it past 0.1 s.
    run(5 * kFrame);
    EXPECT_TRUE(h.is_running());  // a new skill waits 0.1 s after a single wave
    run(3 * kFrame);
    EXPECT_FALSE(h.is_running());
    EXPECT_DOUBLE_EQ(skill->wave_timer()->wait_time(), Skill::FIRST_WAVE_WAIT);

    // Once a repeat has been waited for, a single wave waits 0.5 s.
    skill->repeat_cast = 1.0;  // every cast repeats
    skill->waves.clear();
    // The clock starts again from 0 so that the times below can be read as time since this cast.
    now = 0.0;
    cast();
    // Long enough for the third wave at 1.6 s and too short for a fourth.
    run(1.7);
    skill->stop_shooting();
    ASSERT_EQ(skill->waves.size(), 3u);
    // The 0.1 s still left in the timer from the cast before, and then the repeat's own 0.5 s.
    EXPECT_NEAR(skill->waves[1], 0.1 + 0.5, 1.5 * kFrame);
    // The repeat has set the timer to 0.5 s, and that wait is now used after the single wave too,
    // so the second gap is 1.0 s where the first was 0.6 s.
    EXPECT_NEAR(skill->waves[2], 0.6 + 0.5 + 0.5, 2.5 * kFrame);
    EXPECT_EQ(messages, (std::vector<std::string>{"Repeat Cast", "Repeat Cast"}));
    run(2.0);
    EXPECT_EQ(skill->waves.size(), 3u);  // stopped: the repeat chain ends
}

TEST_F(SkillCastTest, OverlappingCastsResumeTogetherAndStopTogether) {
    skill->additional_waves = 2;  // three waves of 0.2 s
    cast();
    run(0.1);
    cast();  // restarts the shared timer: the first cast now resumes with the second
    run(0.25);
    ASSERT_EQ(skill->waves.size(), 4u);
    EXPECT_NEAR(skill->waves[1], 0.1, kFrame);
    EXPECT_NEAR(skill->waves[2], 0.3, 1.5 * kFrame);
    // Both casts wait on one timer and wake in the same frame, at 0.1 + 0.2 = 0.3 s.
    EXPECT_DOUBLE_EQ(skill->waves[2], skill->waves[3]);

    // The two earlier casts still have their third wave due. The stop further down has to end them
    // as well, or more than two waves would be counted.
    skill->waves.clear();
    engine::TaskHandle a = cast();
    engine::TaskHandle b = cast();
    run(0.05);
    skill->stop_shooting();
    EXPECT_FALSE(a.is_running());
    EXPECT_FALSE(b.is_running());
    run(1.0);
    EXPECT_EQ(skill->waves.size(), 2u);  // one wave each, nothing after the stop
}

TEST_F(SkillCastTest, StoppingEndsACastThatIsWaitedFor) {
    // A super cast waits for the cast before it takes its trait back; a stop must end that wait.
    bool resumed = false;
    engine::run(fighter, [this, &resumed]() -> engine::Task {
        co_await skill->shoot(nullptr);
        resumed = true;
    });
    // Three frames, less than the first wait of 0.1 s, so the cast is still waiting when it is
    // stopped.
    run(0.05);
    skill->stop_shooting();
    // Checked without another frame: the stop itself resumes whoever awaits the cast.
    EXPECT_TRUE(resumed);
}

TEST_F(SkillCastTest, IncreaseCountsCastsUpToItsCap) {
    skill->increase_max = 2;
    cast();
    EXPECT_EQ(skill->increased, 0);  // off without the trait
    skill->add_boost("increase", 1, true);
    // No frames are run between these casts, so the count goes up as a cast begins and not when it
    // ends. The third one meets the cap of 2.
    for (int i = 0; i < 3; ++i) cast();
    EXPECT_EQ(skill->increased, 2);
}

// ---- Target lists ------------------------------------------------------------------------------

class SkillTargetTest : public SkillCastTest {
protected:
    SkillTargetTest() {
        // List order and distance differ on purpose, so the tests can tell the two apart: a is at
        // 300, b at 100 and c at 200.
        for (float x : {300.0f, 100.0f, 200.0f}) {
            auto* body = tree.root()->make_child<HitRange>();
            body->set_position({x, 0.0f});
            fighter->foes.push_back(body);
        }
        a = fighter->foes[0];
        b = fighter->foes[1];
        c = fighter->foes[2];
    }
    using List = std::vector<HitRange*>;
    HitRange *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(SkillTargetTest, LockedFocusedAndClosest) {
    skill->current_target = b;
    skill->target_locked = true;
    // A locked target is the whole answer, even when five are asked for.
    EXPECT_EQ(skill->enemies(5), List{b});

    skill->target_locked = false;
    EXPECT_EQ(skill->enemies(), (List{b, a, b, c}));  // the current target stands twice
    // The limit is applied after the current target has been put in front, so it takes up one of
    // the two places.
    EXPECT_EQ(skill->enemies(2), (List{b, a}));

    skill->add_boost("focused_shoot", 1, true);
    EXPECT_EQ(skill->enemies(), List{b});
    // A hidden body cannot be aimed at, even as the focused target.
    b->set_hiding(true);
    EXPECT_EQ(skill->enemies(), List{a});  // the first of the others
    b->set_hiding(false);
    skill->decrease_boost("focused_shoot", 1, true);

    // With the focus off, the current target is not put in front, so b stands first by distance
    // and appears once.
    skill->focus_on_current_enemy = false;
    skill->add_boost("shoot_closest", 1, true);
    EXPECT_EQ(skill->enemies(), (List{b, c, a}));
}

TEST_F(SkillTargetTest, EmptyAndIndexedLists) {
    fighter->foes = {a};
    a->set_hiding(true);
    // The one foe is hidden, which must give an empty list and not a list holding a null.
    EXPECT_TRUE(skill->enemies().empty());
    Skill unbound;
    EXPECT_TRUE(unbound.enemies().empty());

    EXPECT_EQ(Skill::enemy_of_index({}, 3), nullptr);
    // The index wraps around the list: 4 in a list of three is 1. A negative one counts from the
    // end, where a plain remainder would stay at -1, and an empty list gives nullptr.
    EXPECT_EQ(Skill::enemy_of_index({a, b, c}, 4), b);
    EXPECT_EQ(Skill::enemy_of_index({a, b, c}, -1), c);
}

// ---- Ally and castle effects ------------------------------------------------------------------------

// A member of a side that keeps effects.
class Ally : public Hitable {
public:
    explicit Ally(C::TYPE kind) {
        block = make_child<Status>();
        block->set_type(kind);
        status = block;
        holder = make_child<engine::Node2D>("AttachHolder");
    }
    // Effects are attached under this node, which is where effects() looks for them.
    engine::Node* effect_holder() override { return holder; }
    template <class T>
    std::vector<T*> effects() const {
        std::vector<T*> out;
        for (const auto& n : holder->children())
            if (auto* e = dynamic_cast<T*>(n.get())) out.push_back(e);
        return out;
    }
    Status* block = nullptr;
    engine::Node2D* holder = nullptr;
};

TEST_F(SkillCastTest, AllyEffectsReachTheSideAndMinionsOnlyWhereAllowed) {
    auto* hero = tree.root()->make_child<Ally>(C::TYPE::HERO);
    auto* minion = tree.root()->make_child<Ally>(C::TYPE::MOB);
    auto* foe = tree.root()->make_child<Ally>(C::TYPE::MONSTER);
    for (Ally* a : {hero, minion, foe}) a->block->set_type(a == hero ? C::TYPE::HERO : a == minion ? C::TYPE::MOB : C::TYPE::MONSTER);
    // The side is decided by the group, so the foe gets nothing although it stands in the same
    // tree.
    hero->add_to_group("player");
    minion->add_to_group("player");
    foe->add_to_group("enemy");
    skill->add_boost("damage_boost", 1);
    skill->add_boost("mana_restore", 1);
    // The refresh asked for here also brings in the two traits added before it.
    skill->add_boost("longer_buff", 2, true);
    skill->apply_boost_effect();

    ASSERT_EQ(hero->effects<BoostEffect>().size(), 2u);
    const auto on_minion = minion->effects<BoostEffect>();
    // The minion gets one effect where the hero gets two: "mana_restore" is not handed to minions.
    ASSERT_EQ(on_minion.size(), 1u);
    EXPECT_EQ(on_minion[0]->type, "damage_boost");  // a row for minions too
    EXPECT_TRUE(foe->effects<BoostEffect>().empty());
    for (BoostEffect* e : hero->effects<BoostEffect>()) {
        EXPECT_DOUBLE_EQ(e->timer_scale, skill->skill_boost_f("longer_buff"));
        EXPECT_DOUBLE_EQ(e->scale, skill->skill_boost_f(e->type) * skill->attach_effect_scale());
    }
}

TEST_F(SkillCastTest, CastleEffectsAndSelfHeal) {
    auto* castle = tree.root()->make_child<Castle>();
    // Set before the effects are applied, since the skill is given no castle and finds it here.
    svc().global.castle = castle;
    skill->add_boost("repair", 1);
    skill->add_boost("repair_master", 1);
    skill->add_boost("damage_boost", 1, true);  // an ally row: not for the castle
    skill->apply_castle_effect();
    std::vector<CastleEffect*> started;  // the repair's glow sits beside it
    for (const auto& c : castle->attach_holder().children())
        if (auto* effect = dynamic_cast<CastleEffect*>(c.get())) started.push_back(effect);
    ASSERT_EQ(started.size(), 1u);
    CastleEffect* e = started.front();
    EXPECT_EQ(e->type, "repair");
    // "repair_master" starts no effect of its own, but strengthens the repair by its value on top
    // of 1.
    EXPECT_DOUBLE_EQ(e->repair_scale, 1.0 + skill->skill_boost_f("repair_master"));

    skill->self_heal();
    EXPECT_TRUE(fighter->healed.empty());  // off without the trait
    skill->add_boost("self_heal", 1, true);
    skill->self_heal();
    EXPECT_EQ(fighter->healed, std::vector<double>{skill->skill_boost_f("self_heal")});
}

}  // namespace
}  // namespace game
