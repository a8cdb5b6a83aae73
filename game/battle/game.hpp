#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/scene/node2d.hpp"
#include "engine/time/task.hpp"
#include "game/battle/run_scene.hpp"
#include "game/core/save_json.hpp"

namespace engine {
class Timer;
class Tween;
}  // namespace engine

namespace game {

class Castle;
class Hero;
class Monster;

// The battle scene: holds the castle and the summon timer. It starts a new run or resumes the
// saved one, adds heroes, advances the wave, summons the wave's monsters one by one through the
// castle's portals, clears the field after a wave, ends the battle side of a run, shakes the view
// and keeps the run snapshot in the save section "Game". The run controller drives it and hears
// from it only through its signals.
class Game : public engine::Node2D, public RunScene {
public:
    static constexpr std::string_view SAVE_KEY = "Game";
    static constexpr int CENTRAL_PORTAL = 0;
    static constexpr double BATTLE_WAIT = 0.5;
    // The weighted step of the portal walk between summons: stay, one up, one down.
    static const Json& SUMMON();

    Game();
    ~Game() override;

    Castle& castle() const { return *castle_; }
    engine::Timer& timer() const { return *timer_; }
    // The run's hero keys, in the order they joined.
    std::vector<std::string> hero_keys() const override { return heroes_; }
    int monster_count() const { return monster_count_; }
    bool first_wave() const { return first_wave_; }
    const std::vector<int>& portals() const { return portals_; }
    int portal_index() const { return portal_index_; }
    int map_seed() const { return map_seed_; }

    // Prepares a new or a resumed run; true for a new run.
    bool start_game() override;
    // Chooses the battlefield seed (the saved one when resuming) and regrows the ground.
    void refresh_map();
    // Creates the hero from the roster (with its saved record when resuming) and puts it on the
    // castle. A key the roster does not hold gives no hero and joins no team.
    void add_hero(std::string_view key, const Json& saved);
    void add_hero(std::string_view key) override { add_hero(key, Json::object()); }
    void add_exp(double v) override;
    void gain_level(int v) override;
    void to_battle() override;
    void to_castle() override;
    // Starts the next wave. After the first wave of a run it waits on the shared wait timer
    // first, so a wait the run controller starts right after ends together with it.
    engine::Task start_new_wave(bool add_wave = true) override { return new_wave(add_wave); }
    // Removes what a finished wave left on the field (bullets, boosts, mobs, monsters).
    void clear_field() override;
    // Starts the summon timer, only while it is in the running scene.
    void start_timer(double d);
    // Ends the battle side of a run.
    void reset() override;
    // Hands the run's heroes' records to the lifetime records.
    void record_game() override;
    void shake_screen(double shake = 10.0, int loop = 1, bool alpha = true);
    bool shaking() const;

    // The section's save and ascension steps (also reached by the store's broadcasts).
    void on_save_all();
    void on_start_ascension();

    // ---- The castle, as the run controller sees it ---------------------------------------------
    void castle_wave_finished() override;
    void set_invincible(bool on) override;
    void restore(double ratio) override;
    std::vector<Status*> heroes() const override;
    void change_color(double duration, bool add_index, bool lose, bool force_change) override;
    void stop_portals() override;
    void stop_check_traits() override;
    void change_day_night() override;
    void change_tile_map(std::int64_t seed) override;
    void set_castle_opacity(float a) override;
    // The town's wanderers do not walk on this castle yet: nothing to clear, move or refresh.
    void clear_wanderers() override {}
    void refresh_character() override;
    void move_wanderers() override {}

protected:
    void ready() override;

private:
    engine::Task new_wave(bool add_wave);
    void summon(std::optional<int> index = std::nullopt);
    void on_show_boss(Monster* boss);
    void stop_shake();
    Json section() const;

    Castle* castle_ = nullptr;
    engine::Timer* timer_ = nullptr;
    std::vector<std::string> heroes_;
    int monster_count_ = 0;
    bool first_wave_ = false;
    std::vector<int> portals_;
    int portal_index_ = CENTRAL_PORTAL;
    std::shared_ptr<engine::Tween> shake_tween_;
    engine::Vec2 origin_position_{};
    int map_seed_ = 0;
    std::vector<engine::ScopedConnection> links_;
};

}  // namespace game
