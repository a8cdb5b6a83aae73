#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "engine/math/vec2.hpp"
#include "game/core/constants.hpp"
#include "game/core/save_json.hpp"

namespace game {

// A HUD counter that flying currency icons head for.
class CurrencyTarget {
public:
    virtual ~CurrencyTarget() = default;
    // The screen point at the centre of the counter's icon.
    virtual engine::Vec2 target() const = 0;
};

// The wallet: the four currencies (gold, paper, rubies and hero scrolls, "hero_coin") and every
// amount the player gets outside the shop's prices. Every change goes through modify(), every
// payment through cost(), which refuses what the wallet cannot cover.
class Currencies {
public:
    struct Reward {
        std::string_view key;
        std::string_view show_name;
        double wish_pool;
        std::optional<double> wish_pool_min;  // half the maximum when absent
        double shop_amount;
        double weight;
        std::string_view icon;
        // The HUD's counter for the currency (a CurrencyTarget); set when the HUD starts.
        engine::Weak<engine::Node> target;
    };

    // What the wallet reads of the boost registry: the service set plugs the registry's queries
    // in once every service exists; unplugged, the neutral values hold (1, and the boost keys'
    // start values: monster gold and paper 1, monster scrolls 0). play_sfx takes the currency
    // sounds instead of the audio service when set (a test listening for them).
    struct Peers {
        std::function<double()> gold_scale;
        std::function<double()> paper_scale;
        std::function<double()> non_battle_scale;
        std::function<double(std::string_view)> boost;
        std::function<void(std::string_view)> play_sfx;
    };

    static constexpr std::string_view SAVE_KEY = "Currencies";
    static constexpr int WAVE_FOR_RUBY = 10;
    static constexpr int NORMAL_RUBY = 50;
    static constexpr int BOSS_RUSH_RUBY_SCALE = 5;
    static constexpr int HERO_COIN_AMOUNT = 1;
    static constexpr std::string_view MONSTER_GOLD_BOOST = "MONSTER_GOLD_BOOST";
    static constexpr std::string_view MONSTER_PAPER_BOOST = "MONSTER_PAPER_BOOST";
    static constexpr std::string_view MONSTER_SCROLL_BOOST = "MONSTER_SCROLL_BOOST";

    Currencies();
    ~Currencies();
    Currencies(const Currencies&) = delete;
    Currencies& operator=(const Currencies&) = delete;

    // In this order; the order takes part in weighted draws.
    std::array<Reward, 4> REWARDS;
    // The extra drop of a monster that carries a random currency: key -> {"weight", "amount"}.
    static const Json& rare_monster_random();

    Peers peers;

    // After every change of a balance or of ruby_from_wave.
    engine::Signal<> number_changed;

    static bool is_currency(std::string_view key);
    // The balance of a currency; 0 for a key that is not one.
    double balance(std::string_view key) const;
    double gold() const { return balances_[0]; }
    double paper() const { return balances_[1]; }
    double hero_coin() const { return balances_[2]; }
    double ruby() const { return balances_[3]; }
    double ruby_from_wave() const { return ruby_from_wave_; }
    void set_ruby_from_wave(double value);
    int wave_accumulated() const { return wave_accumulated_; }
    double daily_ruby_left() const { return daily_ruby_left_; }
    double ruby_spent_in_shop() const { return ruby_spent_in_shop_; }
    int normal_waves() const { return normal_waves_; }
    int boss_rush_waves() const { return boss_rush_waves_; }
    bool daily_claimed() const { return daily_claimed_; }

    // ---- Gains, payments and balances
    // The single entry for every change. The balance changes at once, as do the run's and the
    // lifetime records of a gain; number_changed and the currency's sound follow when the flying
    // icons arrive (or their burst leaves the tree early). Unknown keys and values that are not
    // numbers are refused with a warning.
    void modify(std::string_view type, double value, bool record = false, engine::Vec2 position = {},
                bool show_tail = true);
    // value is the price as a negative number; true when it was paid.
    bool cost(std::string_view type, double value);
    bool can_afford_purchase(double price) const { return price <= ruby(); }
    void modify_as_test(std::string_view type, double value);
    void cost_gold_on_hit(double value);
    void clear_currency();

    // ---- Amounts
    double wave_gold() const;
    double wave_paper() const;
    int scroll_count() const;
    int drop_hero_coin(bool from_boss) const;
    void drop_currency(C::TYPE type, engine::Vec2 position, bool elite = false, bool random_currency = false);
    double mission_amount(std::string_view key, double amount, double scale = 1.0) const;
    double shop_amount(std::string_view key, double amount) const;
    double scale() const;
    // The wish-pool maximum of a currency at the highest difficulty reached (task board too).
    double difficulty_scaled(std::string_view key, double amount) const;

    // ---- Wave rubies
    int ruby_wave() const;
    double wave_ruby_left() const;
    // Never below 0: an allowance already overdrawn gives nothing.
    double award_ruby_amount(double c) const;
    void add_battle_ruby(double c, bool show_tail = true);
    void gain_wave_ruby();
    int wave_left_for_ruby() const { return ruby_wave() - wave_accumulated_; }

    // ---- Daily and wish pool
    std::string daily() const;
    // Gives today's free shop reward once a day, flying from the pointer.
    bool claim_daily(engine::Vec2 pointer = {});
    void daily_reset();
    void add_from_wish_pool(engine::Vec2 position, int index);

    // The "Currencies" section, on the save store's broadcasts.
    void on_save_all() { save(); }
    void on_load_all() { load(); }

    // Bursts whose icons are still flying.
    std::size_t pending_bursts() const { return pending_; }

private:
    void arrive(std::size_t currency);
    void save();
    void load();
    void on_start_ascension();
    void slow_but_steady();
    double gold_scale() const;
    double paper_scale() const;
    double non_battle_scale() const;
    double boost(std::string_view key) const;

    std::array<double, 4> balances_{};
    double ruby_from_wave_ = 0.0;
    int wave_accumulated_ = 0;
    double daily_ruby_left_ = 0.0;
    double ruby_spent_in_shop_ = 0.0;
    int normal_waves_ = 0;
    int boss_rush_waves_ = 0;
    bool daily_claimed_ = false;
    std::size_t pending_ = 0;
    // Bursts outlive the wallet at quit; their callbacks check this first.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace game
