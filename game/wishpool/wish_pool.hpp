#pragma once
#include <array>
#include <string_view>

#include "engine/core/signal.hpp"
#include "game/core/clickable.hpp"

namespace engine {
class CPUParticles2D;
class Timer;
}  // namespace engine

namespace game {

// The town's wish pool. Clicking it shows a cycle of short messages, and every full cycle pays
// one wish reward until the day's wish energy is spent; the energy refills at the daily reset.
// Clicking the empty pool is the way into the hidden dice game. Owns the "Wish Pool" section.
class WishPool : public Clickable {
public:
    static constexpr std::string_view SAVE_KEY = "Wish Pool";
    static constexpr int COUNT = 3;
    static constexpr int MAX_REWARD = 10;
    static constexpr std::array<std::string_view, 6> TEXTS = {"WISH_POOL_1", "WISH_POOL_2", "WISH_POOL_3",
                                                              "WISH_POOL_0", "WISH_POOL_4", "WISH_POOL_5"};
    static constexpr std::string_view OUT_OF_ENERGY = "WISH_POOL_6";
    // Quick clicks on the empty pool that open the dice game before it was found.
    static constexpr int EASTER_EGG_CLICKS = 10;
    static constexpr double OUT_OF_ENERGY_WAIT = 1.0;
    static constexpr double ALL_ON_ONE_PAUSE = 0.05;
    static constexpr float MESSAGE_RISE = 50.0f;
    // The basin's half width and half height on screen; its click area is that rectangle.
    static constexpr float RADIUS = 44.0f;
    static constexpr float HALF_HEIGHT = 22.0f;

    WishPool();
    ~WishPool() override;

    int clicked = 0;
    int out_of_energy_clicked = 0;
    // Off in the cut-scene's copy of the town.
    bool clickable = true;

    int reward_count() const { return reward_count_; }
    // Also shows the shine while energy remains, with one particle per reward left.
    void set_reward_count(int count);

    int clicks_per_message() const;
    int daily_max() const;
    bool out_of_energy() const { return reward_count_ >= daily_max(); }

    // A new day: the cycle and the day's rewards start again.
    void reset();
    // The handler of the pool's own click.
    void on_click();

    engine::CPUParticles2D* shine() const { return shine_; }
    engine::Timer* out_of_energy_timer() const { return out_of_energy_timer_; }
    // Rewards of the day still to be paid one by one after all_on_one.
    int pending_rewards() const { return pending_to_ - pending_next_; }

    // A message the pool showed (its translation key), whether or not the label is drawn.
    engine::Signal<std::string_view> message_shown;

    void on_save_all();
    void on_load_all();

protected:
    void enter_tree() override;
    void exit_tree() override;

private:
    void show_message(std::string_view key);
    void pay(int index);
    void pay_next_pending();

    int reward_count_ = 0;
    engine::CPUParticles2D* shine_ = nullptr;
    engine::Timer* out_of_energy_timer_ = nullptr;
    engine::Timer* reward_timer_ = nullptr;
    int pending_next_ = 0;
    int pending_to_ = 0;
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace game
