#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "game/core/save_json.hpp"

namespace game {

class FixedTimer;

// The daily clock. A new day begins when the calendar date in UTC moves forward; it is tested
// every 5 s of real time once the game has finished loading. It also hands out the seeds that
// keep a day's random choices the same all day and tells how long until the next day.
class Times : public engine::Node {
public:
    // Seconds since 1970 (UTC). Tests give a fake one; the system clock by default.
    using Clock = std::function<double()>;

    static constexpr std::string_view SAVE_KEY = "times";
    static constexpr std::string_view KEY = "last_save";
    static constexpr std::string_view SEED_KEY = "daily_seed";
    static constexpr std::string_view LAST_REFRESH = "last_refresh";
    static constexpr std::string_view COMPARE = "day";
    static constexpr std::int64_t A_DAY = 86400;
    // Date fields from the largest down, each with its factor to the next smaller field.
    static constexpr std::array<std::pair<std::string_view, int>, 6> KEYS = {{
        {"year", 1}, {"month", 1}, {"day", 24}, {"hour", 60}, {"minute", 60}, {"second", 1},
    }};
    static constexpr double CHECK_SECONDS = 5.0;
    // Times are kept within this many seconds of 1970 either way (about 3000 years), so that a
    // broken clock or a damaged save cannot push the date arithmetic out of range.
    static constexpr double MAX_SECONDS = 1.0e11;

    Times();
    ~Times() override;

    void set_clock(Clock clock);
    // The clock's time, kept within MAX_SECONDS; a clock that gives no number reads as 1970.
    double now() const;

    // Set by the run controller once the title has played; no day check before.
    bool all_load_complete = false;
    std::int64_t last_refresh_time = 0;
    double last_save_time = 0.0;
    bool time_manipulated = false;
    int time_manipulation_reset = 0;

    // A new day has begun.
    engine::Signal<> can_refresh;

    // Today's seed, stable across restarts, new after each new day.
    std::int64_t seed_today();
    // The same for every player on the same UTC day.
    std::int64_t seed_daily() const;
    // The day number of the last reset.
    std::int64_t day() const;
    // The time left until the next day, "HH:MM:SS", or "D:HH:MM:SS" after the clock was set back.
    std::string next_refresh();
    // Whole seconds as "HH:MM:SS" (hours past 99 take more digits).
    static std::string hms(std::int64_t seconds);
    // Re-bases the clock after it was set back: the last reset becomes now.
    void save_time_again();
    // Checks at once when the timer is stopped.
    void start_compare();
    // The new-day broadcast.
    void refresh();

    // The "times" section, on the save store's broadcasts.
    void on_save_all() { write(); }
    void on_load_all() { load(); }

    FixedTimer& timer() const { return *timer_; }
    const Json& section() const { return save_; }

    struct Utc {
        std::int64_t year;
        unsigned month, day, hour, minute, second;
    };
    static Utc utc(std::int64_t seconds);
    static std::string iso_text(std::int64_t seconds);  // "2025-03-11T00:00:01"

private:
    void check();
    void new_day();
    void write();
    void load();
    void on_start_ascension();

    Clock clock_;
    FixedTimer* timer_ = nullptr;
    Json save_ = Json::object();
    std::vector<engine::ScopedConnection> connections_;
};

}  // namespace game
