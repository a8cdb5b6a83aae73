/*
 * Checks the balance table that the Analysis node works out for ten difficulties. Its static
 * helpers are tested alone first; then the node is put in the tree, options, boxes and fixed
 * values are changed, and the rows are read back after each change. The node works on the live
 * Difficulty service, so the last test checks that the run's difficulty and wave stay as they are
 * and that exit restores the modes and monster factors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/check_box.hpp"
#include "engine/ui/label.hpp"
#include "game/battle/difficulty.hpp"
#include "game/devtools/analysis.hpp"
#include "tests/fakes/services_fixture.hpp"

namespace game {
namespace {

std::vector<int> last_waves(const std::vector<Analysis::Row>& rows) {
    std::vector<int> out;
    for (const auto& r : rows) out.push_back(r.max_wave);
    return out;
}

TEST(AnalysisTable, WaveRewardSums) {
    // ⌊w^1.1⌋ for w = 0..4: 0, 1, 2, 3, 4; ⌊√w⌋ for w = 0..9: 0, 1, 1, 1, 2, 2, 2, 2, 2, 3.
    EXPECT_DOUBLE_EQ(Analysis::wave_reward_sum(5, true), 10.0);
    // The count is the number of waves starting from 0, so the last one is 9: three ones, five
    // twos and a three make 16. A count of 0 sums nothing.
    EXPECT_DOUBLE_EQ(Analysis::wave_reward_sum(10, false), 16.0);
    EXPECT_DOUBLE_EQ(Analysis::wave_reward_sum(0, true), 0.0);
}

TEST(AnalysisTable, OptionsFromTheTickedBoxes) {
    using O = Analysis::Options;
    EXPECT_EQ(O::from({}).extra_max_wave, 0);
    // Each of these two boxes adds 20 waves.
    EXPECT_EQ(O::from({"max_wave_1", "max_wave_3"}).extra_max_wave, 40);
    EXPECT_DOUBLE_EQ(O::from({"currency_1", "currency_start", "currency_2", "currency_3", "currency_4"}).currency, 2.1);
    EXPECT_DOUBLE_EQ(O::from({"building"}).building_boost_paper, 1.5);
    // The difficulty counts from 0 here, so 3 is the fourth row: 30 + 3 x 10 = 60. A fixed wave of
    // 45 replaces that sum, ticked extras included.
    EXPECT_EQ(Analysis::last_wave(3, O::from({})), 60);
    EXPECT_EQ(Analysis::last_wave(3, O::from({"max_wave_2"}, 45)), 45);
}

class AnalysisTest : public fakes::ServicesTest {
protected:
    void SetUp() override {
        analysis = tree.root()->make_child<Analysis>();
        // The frame is finished before a test reads the rows of the new node.
        end_frame();
    }
    Analysis* analysis = nullptr;
};

TEST_F(AnalysisTest, ExtraWaveOptionsMoveEveryLastWave) {
    EXPECT_EQ(last_waves(analysis->rows()), (std::vector<int>{30, 40, 50, 60, 70, 80, 90, 100, 110, 120}));
    analysis->set_option("max_wave_1", true);
    analysis->set_option("max_wave_2", true);
    EXPECT_EQ(last_waves(analysis->rows()), (std::vector<int>{70, 80, 90, 100, 110, 120, 130, 140, 150, 160}));
    // Unticking one box takes off only its own 20 waves: the first row goes from 70 to 50, not
    // back to 30.
    analysis->set_option("max_wave_2", false);
    EXPECT_EQ(analysis->rows().front().max_wave, 50);
    analysis->set_fixed_max_wave(45);
    EXPECT_EQ(last_waves(analysis->rows()), std::vector<int>(10, 45));
    EXPECT_FALSE(analysis->set_option("no_such_option", true));

    const std::string text = analysis->table_label()->text();
    // Nine line breaks for ten rows: they stand between the rows, with none after the last.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 9);
    EXPECT_EQ(text.rfind("difficulty 1, max_wave 45, coin ", 0), 0u) << text;
    EXPECT_NE(text.find("difficulty 10, max_wave 45,"), std::string::npos);
}

TEST_F(AnalysisTest, GoldAndPaperFactors) {
    // This is a copy, so it keeps the old figures while the options change the table.
    const Analysis::Row base = analysis->rows()[2];
    EXPECT_GT(base.coin, 0.0);
    EXPECT_GT(base.count, 0);
    EXPECT_DOUBLE_EQ(base.count_hp, base.difficulty_hp * base.wave_hp * base.count);
    analysis->set_option("building", true);
    analysis->set_option("currency_2", true);
    EXPECT_NEAR(analysis->rows()[2].coin, base.coin * 1.5 * 1.2, 1e-6 * base.coin);
    // The factors multiply, 1.5 x 1.2 = 1.8. The added 1e-9 keeps the tolerance above zero even if
    // the row has no paper.
    EXPECT_NEAR(analysis->rows()[2].paper, base.paper * 1.5 * 1.2, 1e-6 * base.paper + 1e-9);
    analysis->set_option("building", false);
    analysis->set_option("currency_2", false);
    EXPECT_DOUBLE_EQ(analysis->rows()[2].coin, base.coin);
}

TEST_F(AnalysisTest, WaveRewardOptionsExcludeEachOther) {
    const Analysis::Row base = analysis->rows()[0];
    analysis->set_option("all_wave_paper", true);
    EXPECT_GT(analysis->rows()[0].paper, base.paper);
    // Ticking coin must clear paper in the option and in its box on screen, and the paper figure
    // must fall back to the base.
    analysis->set_option("all_wave_coin", true);
    EXPECT_FALSE(analysis->option("all_wave_paper"));
    EXPECT_FALSE(analysis->option_box("all_wave_paper")->is_pressed());
    EXPECT_EQ(analysis->option_box("all_wave_paper")->name(), "AllWavePaper");
    EXPECT_DOUBLE_EQ(analysis->rows()[0].paper, base.paper);
    const double big = svc().global.big_scale();
    // The first row runs 30 waves. The middle factor is the mean of a plain reward of weight 1 and
    // a big one of weight 0.3; for a big scale of 2 it is 1.6 / 1.3, about 1.23, which is then
    // doubled.
    const double reward = Analysis::wave_reward_sum(30, true) * (big * 0.3 + 1.0) / 1.3 * 2.0;
    EXPECT_NEAR(analysis->rows()[0].coin, base.coin + reward, 1e-9 * (base.coin + reward));
}

TEST_F(AnalysisTest, LeavingPutsTheModelBack) {
    Difficulty& d = svc().difficulty;
    d.set_mode(Difficulty::CROWDED, false);
    d.set_mode(Difficulty::TOUGH, true);
    // The scene keeps what it found when it opens.
    analysis->queue_free();
    // A queued node goes away at the end of the frame, so the old table is gone before a new one
    // opens and records the modes set above.
    end_frame();
    analysis = tree.root()->make_child<Analysis>();
    end_frame();
    // These values are read before any box is touched; they are what exit has to bring back.
    const double count = d.monster_amount_factor, hp = d.monster_hp_factor;
    const int difficulty = d.difficulty(), wave = d.wave();

    ASSERT_NE(analysis->mode_box(Difficulty::CROWDED), nullptr);
    EXPECT_TRUE(analysis->mode_box(Difficulty::TOUGH)->is_pressed());
    const int crowd_before = analysis->rows()[5].count;
    analysis->mode_box(Difficulty::CROWDED)->set_pressed(true);
    EXPECT_TRUE(d.get_mode(Difficulty::CROWDED));
    EXPECT_GT(analysis->rows()[5].count, crowd_before);
    analysis->set_monster_count(40);
    analysis->set_monster_hp(99);
    analysis->mode_box(Difficulty::TOUGH)->set_pressed(false);
    EXPECT_EQ(d.difficulty(), difficulty) << "the table leaves the run's difficulty alone";
    EXPECT_EQ(d.wave(), wave);

    // Both modes were switched the other way and both monster values overridden, so each check
    // below can pass only if leaving really undoes the change.
    analysis->exit(false);
    EXPECT_FALSE(d.get_mode(Difficulty::CROWDED));
    EXPECT_TRUE(d.get_mode(Difficulty::TOUGH));
    EXPECT_DOUBLE_EQ(d.monster_amount_factor, count);
    EXPECT_DOUBLE_EQ(d.monster_hp_factor, hp);
}

}  // namespace
}  // namespace game
