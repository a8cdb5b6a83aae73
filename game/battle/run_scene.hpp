#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/time/task.hpp"
#include "nlohmann/json.hpp"

namespace game {

class Hero;
class Status;

// The battle scene and its castle as the run controller sees them: the operations it calls and
// the signals it handles. The battle scene implements it; tests drive the controller through a
// scripted stand-in.
class RunScene {
public:
    virtual ~RunScene() = default;

    // ---- The battle scene ----------------------------------------------------------------------
    // Prepares a new or a resumed run; true for a new run.
    virtual bool start_game() = 0;
    virtual void add_hero(std::string_view key) = 0;
    // The run's hero keys, in the order they joined.
    virtual std::vector<std::string> hero_keys() const = 0;
    virtual void add_exp(double v) = 0;
    virtual void gain_level(int v) = 0;
    virtual void to_battle() = 0;
    virtual void to_castle() = 0;
    // Runs until its own wait (the wave advance and the summons come after it).
    virtual engine::Task start_new_wave(bool add_wave) = 0;
    virtual void clear_field() = 0;
    virtual void reset() = 0;
    virtual void record_game() = 0;

    // ---- The castle ----------------------------------------------------------------------------
    // The wave-end repair; the trait checks stop.
    virtual void castle_wave_finished() = 0;
    virtual void set_invincible(bool on) = 0;
    // Heals ratio x the wall's maximum HP (a curse blocks it).
    virtual void restore(double ratio) = 0;
    // The stat blocks of the heroes on the castle, in order.
    virtual std::vector<Status*> heroes() const = 0;
    virtual void change_color(double duration, bool add_index, bool lose, bool force_change) = 0;
    virtual void stop_portals() = 0;
    virtual void stop_check_traits() = 0;
    virtual void clear_wanderers() = 0;
    virtual void refresh_character() = 0;
    virtual void move_wanderers() = 0;
    virtual void change_day_night() = 0;
    virtual void change_tile_map(std::int64_t seed) = 0;
    // The castle's opacity (the fade after the title).
    virtual void set_castle_opacity(float a) = 0;

    // ---- Signals -------------------------------------------------------------------------------
    engine::Signal<std::string> building_pressed;
    engine::Signal<double, double> hp_changed;
    engine::Signal<> game_over;
    engine::Signal<Hero*, std::vector<std::string>> show_choices;
    engine::Signal<Hero*> show_boosts;
    engine::Signal<double> show_wave_ratio;
    engine::Signal<std::string> show_hero;
};

}  // namespace game
