/*
 * Pairs each game-wide signal with an inline method that emits it; listeners connect to the public
 * signal members. The last bool sent is not kept, so a listener that connects later does not learn
 * it from here.
 */
#pragma once
#include "engine/core/signal.hpp"

namespace game {

// The game-wide bus for events that have no natural owner. Stateless; each signal goes out only
// through the operation of the same name.
class Signals {
public:
    // Sent by emit_auto_choose; the others go out through the method that has their name without
    // _signal.
    engine::Signal<> auto_choose_changed;
    engine::Signal<> window_resized_signal;
    engine::Signal<> show_easter_egg_signal;
    engine::Signal<> more_wish_energy_changed_signal;
    engine::Signal<> swipe_all_signal;
    engine::Signal<bool> show_wanderers_signal;
    engine::Signal<> mysterious_clicked_signal;
    engine::Signal<bool> show_lines_signal;
    engine::Signal<> dialogues_over_signal;
    engine::Signal<> show_ending_signal;
    engine::Signal<> hide_boosts_pop_signal;

    void emit_auto_choose() { auto_choose_changed.emit(); }
    void window_resized() { window_resized_signal.emit(); }
    void show_easter_egg() { show_easter_egg_signal.emit(); }
    void more_wish_energy_changed() { more_wish_energy_changed_signal.emit(); }
    void swipe_all() { swipe_all_signal.emit(); }
    void show_wanderers(bool b) { show_wanderers_signal.emit(b); }
    void mysterious_clicked() { mysterious_clicked_signal.emit(); }
    // Without an argument this sends true, so only an explicit false sends the opposite.
    void show_lines(bool show = true) { show_lines_signal.emit(show); }
    void dialogues_over() { dialogues_over_signal.emit(); }
    void show_ending() { show_ending_signal.emit(); }
    void hide_boosts_pop() { hide_boosts_pop_signal.emit(); }
};

}  // namespace game
