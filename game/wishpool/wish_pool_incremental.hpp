#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/math/color.hpp"
#include "engine/math/vec2.hpp"

namespace engine {
class Random;
}

namespace game {

// The hidden dice game behind the wish pool, a small incremental game of its own: rolls add to a
// score that buys better dice and, at the top of the list, rewards in the main game (more daily
// wish-pool energy, random rewards, the hero "Researcher"). Owns the "Wish Pool Incremental"
// save section; ascensions and new worlds never touch it.
class WishPoolIncremental {
public:
    static constexpr std::string_view SAVE_KEY = "Wish Pool Incremental";
    static constexpr std::string_view SECTION = SAVE_KEY;
    static constexpr int MAX_FACE = 6;
    static constexpr double NO_LIMIT = std::numeric_limits<double>::infinity();

    struct Rarity {
        std::string_view key;
        int weight;
        int multiply;
        engine::Color color;
    };
    static const std::array<Rarity, 5>& DICE_RARITY();

    struct Upgrade {
        std::string_view member;  // the level's member and save key
        double cost;
        double scale;
        double max;
        bool auto_calc;
        std::string_view affect;
        double start;
        double growth;
        std::string_view key;
        std::string_view desp;
        bool percent = false;
        bool long_pressing = false;
    };
    static const std::array<Upgrade, 8>& UPGRADES();
    static const Upgrade* upgrade(std::string_view key);

    struct ExtraReward {
        std::string_view key;
        int weight;
        double min;
        double max;
    };
    static constexpr std::array<ExtraReward, 5> EXTRA_REWARDS = {{
        {"gold", 300, 1, 1000},
        {"paper", 100, 1, 200},
        {"hero_coin", 50, 1, 5},
        {"ruby", 1, 1, 1},
        {"materials", 49, 1, 10},
    }};

    // ---- State
    double score = 0.0;
    double highest = 0.0;
    bool found = false;
    int dice_count_level = 0;
    int rarity_level = 0;
    int multiple_chance_level = 0;
    int roll_duration_level = 0;
    int auto_roll_level = 0;
    int wish_pool_energy_level = 0;
    int unlock_reseacher = 0;
    int random_rewards = 0;  // bought since the program started; not saved

    // ---- Derived values
    int dice_count = 1;
    int rarity_diff = 0;
    double multiple_chance = 0.0;
    double roll_duration = 1.5;
    int auto_roll = 0;
    int wish_pool_energy = 0;
    // The rarity rows in effect: DICE_RARITY with weights moved by rarity_diff.
    std::vector<Rarity> random_weights;

    WishPoolIncremental();

    // The level of an upgrade; nullptr for an unknown key.
    int* level(std::string_view key);
    int level_of(std::string_view key) const;
    bool maxed(std::string_view key) const;
    double price(std::string_view key) const;
    // Buys one level. Refused (false: nothing paid, no signal) for an unknown key, at the
    // upgrade's maximum, or when the score is below the price.
    bool pressed(std::string_view key, engine::Vec2 pointer = {});
    std::string upgrade_button_text(std::string_view key) const;
    bool upgrade_button_disabled(std::string_view key) const;
    bool upgrade_long_pressing(std::string_view key) const;
    std::string upgrade_label_detail(std::string_view key) const;
    bool auto_roll_dice() const { return auto_roll > 0; }
    int more_wish_pool_energy() const { return wish_pool_energy; }

    // ---- Rolls
    struct Die {
        int face = 1;
        int rarity = 0;  // row of random_weights
        int multiply = 1;
        char op = 0;  // '+' or '*' towards the next die; 0 on the last
        std::int64_t value() const { return std::int64_t(face) * multiply; }
    };
    struct Roll {
        std::vector<Die> dice;
        std::string expression;  // "3+8*5": shown, never evaluated as text
        std::int64_t total = 0;
    };
    // One roll of the shown dice by the game's rules.
    Roll roll(engine::Random& rng) const;
    // The dice's values joined by their operators, products before sums, in 64-bit whole numbers:
    // six dice of 120 all multiplied (about 2.99e12) fit.
    static std::int64_t total(const std::vector<Die>& dice);
    static std::string expression(const std::vector<Die>& dice);
    // The weighted pick: negative weights count as 0; the first row whose running sum exceeds a
    // uniform draw below the sum, else the last.
    static std::size_t pick(const std::vector<int>& weights, engine::Random& rng);
    // Records a roll's total: the best single roll, its achievements and the store's stat.
    void add_highest(double total);
    // The player opened the dice game.
    void find();
    // One random main-game reward; never materials without the relics research.
    void random_reward(engine::Vec2 pointer = {});
    // The key a random reward draws (materials only with the relics research).
    std::string_view draw_extra_reward() const;

    void calculate();

    // After every purchase.
    engine::Signal<> refresh_all;

    void on_save_all();
    void on_load_all();
};

}  // namespace game
