#pragma once
#include <chrono>
#include <cstdint>

namespace game::fakes {

// A settable UTC clock for the daily clock: seconds since 1970.
struct FakeClock {
    double now = 0.0;

    static double utc(int year, unsigned month, unsigned day, unsigned hour = 0, unsigned minute = 0,
                      unsigned second = 0) {
        using namespace std::chrono;
        const sys_days d{year_month_day{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}}};
        return double(d.time_since_epoch().count()) * 86400.0 + hour * 3600.0 + minute * 60.0 + second;
    }
    void set(int year, unsigned month, unsigned day, unsigned hour = 0, unsigned minute = 0, unsigned second = 0) {
        now = utc(year, month, day, hour, minute, second);
    }
    // The function the daily clock reads; it reads this clock for as long as the clock lives.
    auto source() {
        return [this] { return now; };
    }
};

}  // namespace game::fakes
