#pragma once
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/core/signal.hpp"
#include "engine/scene/node2d.hpp"

namespace game {

class Choices;
class Main;

// Plays in place of a person when nobody is there to (the headless and screenshot runs): it
// confirms each choice popup on the card the game pre-selected (the automation order's card of a
// wave reward, the trait the automation would take, else the middle card), lets a running
// roulette land by itself, skips the story dialogues, and after the summary of a lost or won
// run starts the next run (a retreat's summary stays). In the town with nothing open it presses
// the battle button ("START" or "CONTINUE") after a short look around, so a save that stands in
// the town or holds a run left in the town plays on. It lives at the tree's root, so it outlasts
// scene reloads, and runs while the tree is paused. It also keeps the figures a person would
// look at: waves reached and gold earned.
class AutoPlayer : public engine::Node {
public:
    // A summary waits this long (real seconds) before the next run starts, as a player reads it.
    static constexpr double SUMMARY_READ_TIME = 1.0;
    // Seconds in the town with no popup open before it presses the battle button.
    static constexpr double TOWN_WAIT = 2.0;

    AutoPlayer();
    ~AutoPlayer() override;

    // The highest wave a run of this session stood at, and the wave of the last run.
    int best_wave() const { return best_wave_; }
    int wave() const { return wave_; }
    // Gold the wallet gained over the session (spending is not subtracted).
    double gold_earned() const { return gold_earned_; }
    int runs_started() const { return runs_; }
    int runs_ended() const { return summaries_; }
    int cards_confirmed() const { return confirmed_; }
    // Presses of the town's battle button.
    int battle_presses() const { return battle_presses_; }

    // Errands in the town (shopping): while this answers true the battle button waits, and a
    // summary is left with OK rather than Restart, so the town is visited between runs.
    void set_town_errands(std::function<bool()> busy) { town_errands_ = std::move(busy); }

protected:
    void ready() override;
    void process(double delta) override;

private:
    void hook(Main& main);
    void press_battle_button(Main& main, double delta);
    // True when it acted on the popup this frame.
    bool play(Choices& popup);

    Main* hooked_ = nullptr;
    engine::Weak<engine::Node> hooked_node_;
    engine::ScopedConnection gold_link_;
    engine::ScopedConnection summary_link_;
    double last_gold_ = 0.0;
    double gold_earned_ = 0.0;
    double restart_in_ = -1.0;
    int best_wave_ = 0;
    int wave_ = 0;
    int runs_ = 0;
    int summaries_ = 0;
    int confirmed_ = 0;
    bool was_in_battle_ = false;
    double town_wait_ = TOWN_WAIT;
    int battle_presses_ = 0;
    std::function<bool()> town_errands_;
};

}  // namespace game
