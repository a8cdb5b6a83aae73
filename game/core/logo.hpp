#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/ui/control.hpp"

namespace engine {
class ColorRect;
class Random;
class Task;
class TextureRect;
class Timer;
class Tween;
class Vignette;
class YSortNode;
}  // namespace engine

namespace game {

struct FighterScene;

// One character that may walk in the splash parade.
struct ParadeEntry {
    std::string key;                       // catalogue key
    const FighterScene* scene = nullptr;   // what shows; an entry without one is skipped
    int ascension = 0;                     // ascension needed
    bool locked = false;
    bool hide_in_logo = false;
    bool unlocked_hero = false;            // a hero the player has: always taken
};

// The parade's source: the minions, the heroes, then the monsters and bosses, and the
// player's ascension.
struct ParadeTables {
    std::vector<std::vector<ParadeEntry>> tables;
    int ascension = 0;
    bool new_world = false;

    static ParadeTables from_services();
};

// The splash: the game's characters parade in pairs while the logo leaves by a random exit.
class Logo : public engine::Control {
public:
    static constexpr double CHARACTER_D = 0.1;  // seconds between two pairs
    static constexpr double START_DELAY = 0.3;
    static constexpr double APPEAR = 0.5;
    static constexpr double SWING_STEP = 0.3;

    Logo();
    ~Logo() override;

    engine::Signal<> animation_finished;

    // Each table's keys in shuffled order, filtered: unlocked heroes always, the rest unless
    // they need a higher ascension (before a new world), are locked or hidden from the logo.
    // Entries without a scene are skipped and logged.
    static std::vector<ParadeEntry> collect(const ParadeTables& tables, engine::Random& rng);
    static double exit_duration(std::size_t n) { return static_cast<double>(n) * CHARACTER_D / 2.0; }
    static double fade_duration(std::size_t n) { return static_cast<double>(n) * CHARACTER_D / 3.0; }

    // The parade and the exit; ends with animation_finished.
    void start();
    // Stops the running tween and fades the splash out over LOGO_HIDING.
    void hiding();
    // After one frame, an endless sway of the logo group.
    void swing();
    // The next start() parades these instead of collecting from the services.
    void set_parade(std::vector<ParadeEntry> entries) {
        given_ = std::move(entries);
        has_given_ = true;
    }

    std::size_t parade_size() const { return parade_.size(); }
    std::size_t added() const { return next_; }
    engine::Control& logo_group() const { return *group_; }
    engine::Timer& parade_timer() const { return *timer_; }
    engine::Node& holder() const;
    engine::TextureRect& background() const { return *bg_picture_; }

protected:
    void enter_tree() override;
    void on_resized() override;

private:
    engine::Task run_start();
    engine::Task run_swing();
    void on_tick();
    void add_character(std::size_t index, int facing);

    engine::ColorRect* bg_color_ = nullptr;
    engine::TextureRect* bg_picture_ = nullptr;
    engine::Vignette* vignette_ = nullptr;
    engine::Control* group_ = nullptr;
    engine::TextureRect* picture_ = nullptr;
    engine::Timer* timer_ = nullptr;
    engine::YSortNode* holder_ = nullptr;
    std::vector<ParadeEntry> parade_;
    std::vector<ParadeEntry> given_;
    bool has_given_ = false;
    std::size_t next_ = 0;
    std::shared_ptr<engine::Tween> tween_;
};

}  // namespace game
