/*
 * Takes heroes from an owned record through creation, saving, trait choices, falling, levelling
 * and dragging. The fixture prepares what they share: a castle, a seek range, sprite frames and
 * skill classes. Ownership, research and building values are set before a hero is built, because
 * creation turns them into its stats. Tests that need only the stats call create_hero and keep the
 * result, while those that need a live hero use place, which hands it to the tree. Many then
 * listen to the hero's signals and step the tree or end frames to move time on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/shape2d.hpp"
#include "engine/resources/sprite_frames.hpp"
#include "engine/util/random.hpp"
#include "game/battle/difficulty.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/combat/character_range.hpp"
#include "game/combat/seek_range.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "engine/scene/animated_sprite_2d.hpp"
#include "game/core/clickable.hpp"
#include "game/core/records.hpp"
#include "game/core/saves.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/progression/global_tree.hpp"
#include "game/skills/skill.hpp"
#include "game/skills/skill_factory.hpp"
#include "tests/fakes/fake_castle.hpp"
#include "tests/fakes/services_fixture.hpp"

namespace game {
namespace {

using List = std::vector<std::string>;

// Turns each number into a double, at any depth, so a saved record looks as if it came from a
// reader that knows only reals: a level of 1 becomes 1.0. Strings, booleans and nulls pass through
// unchanged.
Json as_reals(Json j) {
    if (j.is_number()) return j.get<double>();
    if (j.is_structured())
        for (auto& v : j) v = as_reals(v);
    return j;
}

// The hero skill classes are other work; the base class stands in for them.
constexpr const char* kClasses[] = {"IceShot", "HammerAreaSkill", "BoostSkill", "SummonElementalSkill", "DiceSkill"};

class HeroTest : public fakes::ServicesTest {
protected:
    HeroTest() {
        // Only where no real class is registered, and only those are taken out again.
        for (const char* c : kClasses)
            if (!SkillFactory::classes().contains(c) && SkillFactory::classes().add<Skill>(c)) stand_ins.push_back(c);
        auto* castle = tree.root()->make_child<fakes::FakeCastle>();
        castle->left_hit_x = 50.0f;
        castle->right_hit_x = 1005.0f;
        svc().global.castle = castle;
        seek = tree.root()->make_child<SeekRange>("PlayerSeek");
        seek->set_type("player");
        seek->set_shape(engine::Shape2D::rectangle({2000, 2000}));
        auto f = std::make_shared<engine::SpriteFrames>();
        for (const char* a : {"idle", "move", "attack", "super_attack"}) {
            f->add_animation(a, 10.0f, true);
            f->add_frame(a, 1, {0, 0, 40, 40});
        }
        f->add_animation("die", 10.0f, false);
        // Three frames at 10 per second make the 0.3 s fall that the revive test allows for.
        for (int i = 0; i < 3; ++i) f->add_frame("die", 1, {0, 0, 40, 40});
        frames = f;
        svc().heroes.init();
    }
    ~HeroTest() override {
        for (const std::string& c : stand_ins) SkillFactory::classes().remove(c);
    }
    Heroes& heroes() { return svc().heroes; }
    void research(std::string_view key, double value) { svc().global_tree.set_row(key, {value, 0.0, false}); }
    // The hero has to be added first, since the record is looked up by key and used without a null
    // check.
    void own(std::string_view key, int rank = 0, List learned = {}) {
        heroes().add(key, 1, false);
        heroes().record(key)->rank = rank;
        heroes().record(key)->learned = std::move(learned);
    }
    // Builds and places the hero as the battle scene does.
    Hero* place(std::string_view key, const Json& saved = Json::object(), double revive = -1.0) {
        std::unique_ptr<Hero> h = heroes().create_hero(key, saved);
        EXPECT_TRUE(h) << key;
        // EXPECT_TRUE notes the failure but does not stop the test, so the null goes back to the
        // caller, and many callers assert on it.
        if (!h) return nullptr;
        // Frames, shape, seek range and position are all set while the hero is still outside the
        // tree, so it enters fully equipped.
        h->set_frames(frames);
        h->set_hit_shape(engine::Shape2D::circle(12.0f));
        h->seek_range = seek;
        h->set_position({300, 300});
        // The default of -1 keeps the revive time that creation gave the hero.
        if (revive > 0.0) h->revive = revive;
        // The tree takes ownership here. The cast back to Hero is sound because a Hero was just
        // moved in.
        return static_cast<Hero*>(tree.root()->add_child(std::move(h)));
    }
    void step(int n) {
        for (int i = 0; i < n; ++i) tree.step(1.0 / 60.0);
    }

    SeekRange* seek = nullptr;
    std::shared_ptr<const engine::SpriteFrames> frames;
    // Only the classes this fixture registered itself, so that the destructor leaves real ones in
    // place.
    std::vector<std::string> stand_ins;
};

TEST_F(HeroTest, CreationBuildsTheStatBlockFromRowRankAndBuildings) {
    EXPECT_EQ(heroes().create_hero("Leaf Elf"), nullptr);  // not owned
    own("Leaf Elf");
    auto elf = heroes().create_hero("Leaf Elf");
    ASSERT_TRUE(elf);
    Status* s = elf->status.get();
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->base_damage(), 60.0);
    EXPECT_TRUE(s->invincible);  // a castle-spot hero
    EXPECT_TRUE(elf->ranged);
    EXPECT_FALSE(elf->hurtable);
    EXPECT_DOUBLE_EQ(elf->seek_radius, 1000.0);
    EXPECT_DOUBLE_EQ(s->max_mp, 32.0);
    EXPECT_NEAR(s->mp_regeneration(), 2.2, 1e-12);
    EXPECT_TRUE(s->has_exp);
    EXPECT_EQ(elf->hero_name, "LYRA");

    // A hero is built from the values at that moment, so the changes below are followed by a new
    // create_hero call.
    heroes().record("Leaf Elf")->rank = 10;
    svc().building_boosts.set_value("max_mp", 4);
    svc().building_boosts.set_value("mana_regeneration", 0.2);
    svc().difficulty.set_mode("Slow Motion", true);
    elf = heroes().create_hero("Leaf Elf");
    // Rank 10 multiplies damage by 1.2 to the tenth power, about 6.19, which takes 60 to roughly
    // 371.5.
    EXPECT_NEAR(elf->status.get()->base_damage() / 60.0, 6.1917364224, 1e-9);
    EXPECT_DOUBLE_EQ(elf->status.get()->max_mp, 48.0 + 4.0);  // floor(32 x 1.5) + 4
    // The building's share is added before the halving: (2.2 + 0.2) / 2 = 1.2, where halving first
    // would give 1.3.
    EXPECT_NEAR(elf->status.get()->mp_regeneration(), 1.2, 1e-12);  // halved in Slow Motion

    own("Jester", 2);
    svc().building_boosts.set_value("hero_hp", 3.9);
    auto jester = heroes().create_hero("Jester");
    Status* js = jester->status.get();
    EXPECT_FALSE(js->invincible);
    // The reverse of the castle-spot hero above: this one stands on the field, can be hurt and
    // moves.
    EXPECT_TRUE(jester->battle_field && jester->hurtable && jester->moveable && jester->waiting);
    // The sum is 73.9 and the fraction is dropped.
    EXPECT_DOUBLE_EQ(js->max_hp, 73.0);  // floor(50 x 1.4 + 3.9)
    EXPECT_DOUBLE_EQ(js->hp_reg_interval, 0.5);
    EXPECT_DOUBLE_EQ(jester->speed, 120.0);
    EXPECT_DOUBLE_EQ(jester->extra_attack_range, 100.0);

    // This hero is granted by its own unlock call, not through own().
    heroes().unlock_researcher();
    svc().all_boosts.add_boost(Boosts::FATAL_CHANCE, 0.1);
    research("critical_chance", 0.05);
    auto researcher = heroes().create_hero("Researcher");
    EXPECT_NEAR(researcher->status.get()->instant_death, 0.12, 1e-12);
    EXPECT_NEAR(researcher->status.get()->critical_chance, 0.15, 1e-12);
    EXPECT_EQ(svc().all_boosts.value(Boosts::FATAL_CHANCE) > 0, true);

    // Learned slots become the hero's start traits and offer additions.
    own("Ice Rat", 0, {"n01", "n03", "n09"});
    auto rat = heroes().create_hero("Ice Rat");
    // Three learned slots give two entries, so slots are not simply listed one by one. Start
    // points appear once, with their total of 3.
    EXPECT_EQ(rat->init_boosts, (std::vector<std::pair<std::string, int>>{{"start_points", 3}}));
    EXPECT_EQ(rat->additional_boosts, (std::vector<std::pair<std::string, int>>{{"stronger_pierce", 1}}));
}

TEST_F(HeroTest, ANewHeroStartsAtTheWavesLevel) {
    own("Ice Rat");
    research("wave_boost_exp", 1);
    svc().building_boosts.set_value("start_point", 2);
    svc().difficulty.set_wave(9);
    auto h = heroes().create_hero("Ice Rat");
    EXPECT_EQ(h->status.get()->level, 3);
    // Two levels above the first bring two points and the building adds two more, so 2 + 2 = 4.
    EXPECT_EQ(h->status.get()->unused_point, 4);
    EXPECT_EQ(h->status.get()->all_point, 4);
    EXPECT_TRUE(h->new_hero);
    svc().difficulty.set_wave(8);
    // One wave earlier, with the same research, the hero still starts at level 1.
    EXPECT_EQ(heroes().create_hero("Ice Rat")->status.get()->level, 1);
}

TEST_F(HeroTest, ARestoredHeroKeepsItsRecordAndGetsNoStartGiftsAgain) {
    own("Ice Rat", 0, {"n01"});  // a start point from the tree
    research("start_exp", 3);
    Hero* fresh = place("Ice Rat");
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->status.get()->unused_point, 1);  // the tree's start point
    EXPECT_GT(fresh->status.get()->experience, 0.0);  // the research's start experience
    // Spends the only point, so the saved record holds zero and a start gift handed out twice
    // would show up after the restore.
    fresh->select_boost(fresh->current_choices().front());
    const Json record = fresh->save();
    EXPECT_EQ(record.size(), 8u);
    EXPECT_EQ(record["key"], "Ice Rat");
    EXPECT_EQ(record["unused_point"], 0);

    Hero* back = place("Ice Rat", as_reals(record));
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->new_hero);
    // A repeated gift from the tree would make this 1.
    EXPECT_EQ(back->status.get()->unused_point, 0);
    EXPECT_DOUBLE_EQ(back->status.get()->experience, record["experience"].get<double>());
    EXPECT_EQ(back->save(), record);

    // Bad saved numbers are taken whole and never negative.
    Json bad = as_reals(record);
    // Each of the three fields is bad in its own way: below the minimum, not whole, and of the
    // wrong type. They become 1, 2 and an empty list.
    bad["level"] = -3.5;
    bad["unused_point"] = 2.5;
    bad["chose_boosts"] = "lots";
    auto odd = heroes().create_hero("Ice Rat", bad);
    EXPECT_EQ(odd->status.get()->level, 1);
    EXPECT_EQ(odd->status.get()->unused_point, 2);
    EXPECT_TRUE(odd->chose_boosts.empty());
    const auto warned = log.warnings();
    // One warning for each bad field. The log covers the whole test, so the restore from the good
    // record raised none.
    EXPECT_EQ(warned.size(), 3u) << ::testing::PrintToString(warned);
}

TEST_F(HeroTest, TheOfferIsStableUntilAPickAndLeavesTheSharedGeneratorAlone) {
    own("Ice Rat");
    // Two points, so that one is left after the first pick and a second offer has to follow.
    svc().building_boosts.set_value("start_point", 2);
    Hero* h = place("Ice Rat");
    ASSERT_TRUE(h && h->skill);
    std::vector<List> shown;
    h->offer_choices.connect([&](Hero*, const List& cards) { shown.push_back(cards); });

    engine::global_random().set_seed(99);
    const auto expected = engine::global_random().next_u32();
    // The same seed is set again so that the next draw must equal the one just taken, unless the
    // offers in between used the generator.
    engine::global_random().set_seed(99);
    EXPECT_TRUE(h->check_point(false));
    EXPECT_TRUE(h->check_point(true));
    EXPECT_EQ(engine::global_random().next_u32(), expected);  // the offer drew nothing from it
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].size(), 3u);
    EXPECT_EQ(shown[0], shown[1]);

    const auto seed = h->choice_seed;
    h->select_boost(shown[0][1]);
    // The offer hangs on this seed: it stays the same while the seed does, and a pick moves the
    // seed on.
    EXPECT_NE(h->choice_seed, seed);
    EXPECT_EQ(h->chose_count(shown[0][1]), 1);
    // A pick is counted twice, in the hero's own tally and as a level of its skill, and the two
    // have to agree.
    EXPECT_EQ(h->skill->level(shown[0][1]), 1);
    EXPECT_EQ(shown.size(), 3u);  // a point is left: offered again
    h->select_boost(shown[2][0]);
    // The last point is gone, so this pick brings no new offer.
    EXPECT_EQ(shown.size(), 3u);
    int boosts_shown = 0;
    h->show_boosts.connect([&](Hero*) { ++boosts_shown; });
    EXPECT_FALSE(h->check_point(false));
    EXPECT_FALSE(h->check_point(true));
    // With no points left both calls return false, but only one of them opens the list of traits.
    EXPECT_EQ(boosts_shown, 1);
}

TEST_F(HeroTest, FewTraitsRepeatOnTheCards) {
    svc().difficulty.set_mode("No Choice", true);
    own("Ice Rat");
    own("Cheer Leader");
    Hero* rat = place("Ice Rat");
    Hero* cheer = place("Cheer Leader");
    // Ice Rat never gets the hit-point fallback; the Cheer Leader keeps only the speed one.
    EXPECT_EQ(rat->available_boosts(), (List{"last_choice_damage", "last_choice_speed"}));
    const List two = rat->current_choices();
    // Three cards are dealt even from two traits, so one of them repeats. The set comparison
    // leaves open which one and in what order.
    ASSERT_EQ(two.size(), 3u);
    EXPECT_EQ(std::set<std::string>(two.begin(), two.end()), (std::set<std::string>{"last_choice_damage", "last_choice_speed"}));
    EXPECT_EQ(cheer->current_choices(), (List{"last_choice_speed", "last_choice_speed", "last_choice_speed"}));
}

// With the research, both automatic switches and the quick one on, a hero spends its points
// without any clicks, ten at a time. The first batch goes during placement, and each ended frame
// handles one more.
TEST_F(HeroTest, QuickChoiceSpendsPointsInBatchesOfTen) {
    research("quick_choose_hero_boost", 1);
    svc().global.auto_choose = true;
    svc().global.auto_boost = true;
    svc().global.quick_choose_hero_boost = true;
    svc().building_boosts.set_value("start_point", 25);
    own("Ice Rat");
    Hero* h = place("Ice Rat");
    ASSERT_TRUE(h);
    // Already 15, since 25 - 10 were spent while the hero was being placed.
    std::vector<int> left = {h->status.get()->unused_point};
    EXPECT_TRUE(h->choosing());
    int offers = 0;
    h->offer_choices.connect([&](Hero*, const List&) { ++offers; });
    h->on_click();  // busy choosing: the click opens nothing
    EXPECT_EQ(offers, 0);
    // The third frame finds nothing left to spend and shows that the count stays at 0.
    for (int i = 0; i < 3; ++i) {
        end_frame();
        left.push_back(h->status.get()->unused_point);
    }
    EXPECT_EQ(left, (std::vector<int>{15, 5, 0, 0}));
    EXPECT_FALSE(h->choosing());
    int picks = 0;
    // Picks are kept as a count per trait, so the total is a sum: 10 + 10 + 5 = 25.
    for (const auto& [key, n] : h->chose_boosts) picks += n;
    EXPECT_EQ(picks, 25);
}

TEST_F(HeroTest, AFieldHeroGoesDownAndRevives) {
    own("Jester");
    own("Ice Rat");
    // A revive time of one second keeps the wait short.
    Hero* jester = place("Jester", Json::object(), 1.0);
    Hero* rat = place("Ice Rat");
    ASSERT_TRUE(jester && rat);
    Status* s = jester->status.get();
    s->hit(1e9);
    // A deadly hit stops just above zero and starts the fall at once, with no step needed. While
    // down, the hero is invincible and counts as hidden.
    EXPECT_DOUBLE_EQ(s->hp(), 0.01);
    EXPECT_TRUE(jester->dying);
    EXPECT_TRUE(s->invincible);
    EXPECT_TRUE(jester->hidding());
    // 150 steps are 2.5 s. The fall and the wait take 1.3 s, which leaves 1.2 s for the rise.
    step(150);  // the fall (0.3 s), then a one-second revive, then the rise
    EXPECT_FALSE(jester->dying);
    EXPECT_FALSE(s->invincible);
    EXPECT_FALSE(jester->hidding());
    EXPECT_DOUBLE_EQ(s->hp(), s->max_hp_r());
    // A castle-spot hero takes no hit at all.
    const double hp = rat->status.get()->hp();
    rat->status.get()->hit(1e9);
    EXPECT_DOUBLE_EQ(rat->status.get()->hp(), hp);
    EXPECT_FALSE(rat->dying);
}

TEST_F(HeroTest, JesterGainsManaOnEveryDodge) {
    own("Jester");
    Hero* h = place("Jester");
    svc().all_boosts.add_boost(Boosts::JESTER_MANA, 0.25);
    // Starting from empty, the mana read at the end is exactly what the dodge gave.
    h->status.get()->set_mp(0.0);
    // A dodge chance of 1.0 takes luck out of the test.
    h->dodge = 1.0;
    auto* foe = tree.root()->make_child<Character>();
    foe->type = "enemy";
    foe->set_status(std::make_unique<Status>(10.0, 100.0));
    const Elements::E normal[] = {Elements::E::Normal};
    h->on_hit(foe, normal, 1.0);
    EXPECT_NEAR(h->status.get()->mp(), 0.25 * h->status.get()->max_mp, 1e-9);
}

TEST_F(HeroTest, NameLabelShowsTheLevel) {
    own("Ice Rat");
    Hero* h = place("Ice Rat");
    // The boosted levels come on top of the hero's own: 1 + 2 = 3.
    h->status.get()->set_boosted_level(2);
    h->show_hero_name();
    EXPECT_EQ(h->name_text(), "ICY Lv.3");
    // Built directly, with no status given to it, so there is no level to show and the label is
    // the bare name.
    Hero wanderer;
    wanderer.hero_name = "ICY";
    wanderer.show_hero_name();
    EXPECT_EQ(wanderer.name_text(), "ICY");
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Covers what a level-up sets off: rank experience for the owned record, a one-time hint kept in
// the records, and speech afterwards.
TEST_F(HeroTest, LevelUpsPayRankExperienceAndTheFirstOneHints) {
    own("Ice Rat");
    research("rank_exp_boost", 0.5);
    Hero* h = place("Ice Rat");
    const double before = heroes().record("Ice Rat")->exp;
    // The extra 0.5 carries the hero safely past the threshold, but not as far as a second level.
    h->status.get()->gain_exp(h->status.get()->next_level() + 0.5, true, true);
    // The single level pays 1.5, of which 0.5 is due to the research.
    EXPECT_DOUBLE_EQ(heroes().record("Ice Rat")->exp - before, 1.5);
    EXPECT_EQ(svc().records.value(Records::MISCS::FIRST_LEVEL_UP), 1.0);
    EXPECT_EQ(h->bubble_text(), "ADD_TRAIT_HINT");
    EXPECT_TRUE(h->hand_visible());
    EXPECT_EQ(h->name_text(), "ICY Lv.2");
    EXPECT_TRUE(h->hint_shaking());  // the level's point waits to be spent
    // Later level-ups talk, and a level without rank experience pays none.
    h->status.get()->gain_exp(h->status.get()->next_level(), false, true);
    EXPECT_DOUBLE_EQ(heroes().record("Ice Rat")->exp - before, 1.5);
    // A search anchored at position 0 works as a prefix test, so the ending of the talk key is
    // left open.
    EXPECT_EQ(h->bubble_text().rfind("LEVEL_UP_TALK_", 0), 0u);
}

TEST_F(HeroTest, ClicksDragsAndTheAnchor) {
    own("Jester");
    Hero* h = place("Jester");
    std::vector<std::string> shown;
    std::vector<engine::Vec2> dragged;
    h->show_hero.connect([&](const std::string& k) { shown.push_back(k); });
    h->drag_to.connect([&](engine::Vec2 p) { dragged.push_back(p); });
    int boosts = 0;
    h->show_boosts.connect([&](Hero*) { ++boosts; });
    svc().global.debug_build = false;
    h->on_click();
    EXPECT_EQ(boosts, 1);  // a battle hero without points shows its traits
    h->set_clickable(false);
    h->on_click();
    // A hero that is not clickable ignores the click, so the count stays where it was.
    EXPECT_EQ(boosts, 1);
    h->set_clickable(true);
    // In this mode a click reports the hero's key through show_hero.
    h->mode = std::string(Hero::WANDERER);
    h->on_click();
    EXPECT_EQ(shown, (std::vector<std::string>{"Jester"}));

    h->on_dragging({400, 300});
    EXPECT_EQ(h->drag_copy(), nullptr);  // drags only with handle_drag
    h->set_handle_drag(true);
    h->on_dragging({400, 300});
    ASSERT_NE(h->drag_copy(), nullptr);
    EXPECT_FALSE(h->drag_copy()->flip_h());
    h->on_dragging({100, 300});
    // The copy faces the way it is dragged. The hero stands at x = 300, so 400 lies to the right
    // and 100 to the left.
    EXPECT_TRUE(h->drag_copy()->flip_h());
    // Dropping the hero back where it came from removes the copy without sending drag_to. Only the
    // later drop does, hence the single entry at the end.
    h->on_drag_to_origin();
    EXPECT_EQ(h->drag_copy(), nullptr);
    h->on_dragging({100, 300});
    h->on_drag_to({120, 310});
    EXPECT_EQ(h->drag_copy(), nullptr);
    EXPECT_EQ(dragged.size(), 1u);

    // The click area is the idle frame (40 x 40 here) grown by 2 and 8 px on each side.
    ASSERT_TRUE(h->click_area().shape());
    // Half the frame plus the margin gives 20 + 2 = 22 across and 20 + 8 = 28 down, so (21, 27)
    // lies inside and 23 across lies outside.
    EXPECT_TRUE(h->click_area().contains_point(h->click_area().global_position() + engine::Vec2{21.0f, 27.0f}));
    EXPECT_FALSE(h->click_area().contains_point(h->click_area().global_position() + engine::Vec2{23.0f, 0.0f}));

    h->create_anchor_sprite();
    ASSERT_NE(h->anchor_sprite(), nullptr);
    EXPECT_FLOAT_EQ(h->anchor_sprite()->modulate().a, 0.5f);
    // Once the anchor is shown, the hero's click area no longer takes input.
    EXPECT_FALSE(h->click_area().handle_input);
    auto* first = h->anchor_sprite();
    h->create_anchor_sprite();
    // A second call keeps the existing sprite, so asking again is harmless.
    EXPECT_EQ(h->anchor_sprite(), first);
}

TEST_F(HeroTest, FieldHeroesWaitAtTheirSpotEachWave) {
    own("Paladin");
    svc().all_boosts.add_boost(Boosts::HERO_HP_REG, 0.02);
    Hero* h = place("Paladin");
    // Cleared by hand so that get_ready has something to restore.
    h->waiting = false;
    h->get_ready();
    EXPECT_TRUE(h->waiting);
    EXPECT_TRUE(h->keep_attack_even_target_is_gone);
    EXPECT_EQ(h->facing, 1);
    // Compared with the boost's own getter, because the hero must follow whatever total that
    // reports.
    EXPECT_NEAR(h->status.get()->hp_regeneration_percent(), svc().all_boosts.hero_hp_reg(), 1e-12);
}

}  // namespace
}  // namespace game
