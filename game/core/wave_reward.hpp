#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/vec2.hpp"
#include "game/core/reward_target.hpp"
#include "game/core/util.hpp"
#include "game/core/choice_record.hpp"

namespace game {

// What the run, the research, the settings and the wallet allow a wave's reward cards to be.
// Read from the running services by from_services(); tests fill it themselves.
struct WaveRewardState {
    bool last_wave = false;        // this wave is the run's last
    bool big = false;              // research big_wave_reward
    bool castle_hurt = false;      // the castle's stat block exists and is not full
    double repair_scale = 1.0;     // wave_repair_scale of the run
    bool boss_wave = false;        // the wave number is a multiple of 5
    bool no_more_coin_wave = false;
    bool exclude_gold = false;     // the player's setting
    bool level_up_from_wave = false;
    bool low_xp = false;           // the "Low XP" mode
    bool touch_research = false;   // research value touch_damage above 0
    bool touch_setting = true;     // the player's touch-damage setting
    bool swipe_chosen = false;     // research value swipe_choosen above 0
    bool no_relics = false;        // the "No Relics" mode
    bool short_of_last = true;     // wave below max_wave, or the "Infinite" mode
    bool relics_available = false;
    bool relic_wave = false;
    bool ruby_left = false;        // rubies are left to win from waves
    bool ruby_research = false;    // research ruby_in_wave_reward
    bool scroll_roll = false;      // a scroll drop roll succeeded
    bool hero_maxed = false;

    // Rolls the scroll drop anew on a boss wave.
    static WaveRewardState from_services();
};

// The three reward cards offered after a won wave.
class WaveReward {
public:
    // One kind of card: its picture, its text and what taking it does. `scale` is the big
    // cards' multiplier (1 for the others); `from` is where flying currency icons start.
    struct Row {
        std::string_view key;
        std::string_view picture;
        std::string (*info)(std::string_view key);
        void (*take)(RewardTarget& run, double scale, engine::Vec2 from);
        // Taking it opens another pick, which starts the next wave in its turn.
        bool leads_to_pick = false;
    };
    static const std::array<Row, 15>& ROWS();
    // The row of a key, or null for a key no card has.
    static const Row* row(std::string_view key);
    // Applies the card of `key`; false (and nothing done) for an unknown key.
    static bool take(std::string_view key, RewardTarget& run, double scale, engine::Vec2 from);

    static constexpr std::array<std::string_view, 15> KEYS = {
        "exp",  "exp_big", "repair",       "gold",  "gold_big", "paper", "paper_big",     "lv",
        "lv_big", "touch_damage", "relic", "ruby", "hero_coin", "hero_coin_big", "hero"};
    static constexpr int OFFERED = 3;
    static constexpr double REPAIR_WEIGHT = 0.3;
    static constexpr double RELIC_WAVE_WEIGHT = 10.0;
    static constexpr double RUBY_WEIGHT = 0.3;
    static constexpr int BOSS_REPAIR_SCALE = 3;

    // The weight of every reward key the state allows, in the offer's row order.
    static Util::WeightedTable weights(const WaveRewardState& state);
    // Three keys as the offer draws them from a table: distinct keys by weight when it has three
    // rows or more, else every key shuffled and the first repeated; then shuffled.
    static std::vector<std::string> draw(const Util::WeightedTable& table);
    // One card per distinct drawn key, in the order of the draw, with "key" and "count" in its
    // extra; the counts add up to 3.
    static std::vector<ChoiceRecord> cards(const std::vector<std::string>& keys);
    // The card of one key (count 0).
    static ChoiceRecord card(std::string_view key);
    // 2, or 3 with the research bigger_big_wave_reward.
    static int big_scale();
    // Developer aid: 100000 three-key draws from the current table, counted and printed.
    static std::vector<std::pair<std::string, int>> weight_check(int rounds = 100000);
};

}  // namespace game
