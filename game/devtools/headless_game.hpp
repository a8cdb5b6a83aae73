#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/scene_tree.hpp"

namespace game {

class AutoPlayer;
class Services;
class SpendingPlayer;

// The game as `tolvane --headless` plays it, for the executable, the tests and the benchmarks
// alike: the services, the start-up chain from the loader scene on, the automatic player and,
// unless switched off, the spending player, stepped 60 frames a game second.
//
// With a seed the game replays: the engine-wide generator and every fresh random source start
// from it, and the clocks the game reads (the date and time of the daily clock and the saves,
// and the tick count of the run timer) follow the frames from a date the seed fixes. Without a
// seed the draws are random and the clocks are the system's, as in a window.
class HeadlessGame {
public:
    static constexpr double FRAME = 1.0 / 60.0;
    // The first day of the year a seeded game's date falls in (2026-01-01, UTC).
    static constexpr double SEEDED_YEAR = 1767225600.0;

    struct Options {
        std::optional<std::uint64_t> seed;
        // The spending player plays beside the automatic player; off: nothing is spent.
        bool spend = true;
        // The store build against the local store (achievements, statistics, the high-score board).
        bool store = false;
    };

    explicit HeadlessGame(Options options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // One frame.
    void step();
    // A loader that could not load the main scene stops the chain for good.
    bool load_failed() const;
    bool exit_requested() const;
    // The end of the session as quitting ends it: the quit sequence, with its save, run to its
    // end (a few more frames).
    void finish();

    long frames() const { return frames_; }
    // The line a person reads after a headless game; the speed figure is last.
    std::string summary(long frames, double seconds) const;

    // The start time of a seeded game's clock, in Unix seconds: a day of the year and a time of
    // day the seed picks.
    static double start_time(std::uint64_t seed);

    engine::SceneTree& tree() { return tree_; }
    Services& services() { return *services_; }
    const AutoPlayer& player() const { return *player_; }
    // Null when spending is off.
    const SpendingPlayer* spender() const { return spender_; }

private:
    class Clock;

    Clock* clock_ = nullptr;  // installed as the engine's operating system while the game lives
    bool seeded_ = false;
    engine::SceneTree tree_;
    std::unique_ptr<Services> services_;
    AutoPlayer* player_ = nullptr;
    SpendingPlayer* spender_ = nullptr;
    long frames_ = 0;
};

}  // namespace game
