/*
 * Decides when a new UTC day starts and keeps the saved state that goes with it. Timer ticks lead
 * to check(), which compares the date of last_refresh_time with the clock's and hands over to
 * new_day(); that drops the old seed, saves, and then has refresh() broadcast the day. Clock
 * readings are bounded by now() before they enter date arithmetic. The section in save_ mirrors
 * the fields: write() fills it from them and load() sets them from it.
 */
#include "game/core/times.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <tuple>

#include "engine/os/os.hpp"
#include "engine/util/random.hpp"
#include "game/core/fixed_timer.hpp"
#include "game/core/global.hpp"
#include "game/core/notifications.hpp"
#include "game/core/records.hpp"
#include "game/core/saves.hpp"
#include "game/services.hpp"
#include "game/core/test.hpp"
#include "game/core/util.hpp"
#include "game/progression/ascensions.hpp"

namespace game {
namespace {

// Rounds towards minus infinity, where plain division truncates towards zero: -1 / 86400 is 0, but
// this gives -1, so the last second of 1969 falls on day -1.
std::int64_t floor_div(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

std::int64_t clamp_seconds(double v) {
    if (!std::isfinite(v)) return 0;
    // The clamp must come before the cast, because converting a double outside the integer's range
    // is undefined.
    return static_cast<std::int64_t>(std::clamp(std::floor(v), -Times::MAX_SECONDS, Times::MAX_SECONDS));
}

// A seed from a text: FNV-1a, mixed, kept to 31 bits so it survives any JSON reader; never 0,
// which means "no seed".
std::int64_t seed_of(std::uint64_t h) {
    const std::int64_t s = static_cast<std::int64_t>(engine::hash64(h) & 0x7fffffffULL);
    return s == 0 ? 1 : s;
}

std::uint64_t fnv1a(std::string_view text) {
    std::uint64_t h = 1469598103934665603ULL;
    // Unsigned bytes keep values above 127 from being sign-extended into the hash.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

std::string two(std::int64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
    return buf;
}

// A saved whole number of seconds, or the fallback for anything that is not a number.
std::int64_t seconds_of(const Json& v, std::int64_t fallback) {
    if (!v.is_number()) return fallback;
    return clamp_seconds(v.get<double>());
}

}  // namespace

Times::Times() : engine::Node("Times") {
    clock_ = [] { return engine::os().unix_time(); };
    timer_ = make_child<FixedTimer>();
    timer_->set_name("Timer");
    timer_->set_wait_time(CHECK_SECONDS);
    connections_.emplace_back(timer_->timeout.connect([this] { check(); }));
    connections_.emplace_back(svc().ascensions.start_ascension.connect([this] { on_start_ascension(); }));
}

Times::~Times() = default;

void Times::set_clock(Clock clock) {
    // Calling an empty function throws, so an empty clock selects the system time and now() can
    // call clock_ unchecked.
    clock_ = clock ? std::move(clock) : Clock([] { return engine::os().unix_time(); });
}

double Times::now() const {
    const double t = clock_();
    if (!std::isfinite(t)) return 0.0;
    return std::clamp(t, -MAX_SECONDS, MAX_SECONDS);
}

Times::Utc Times::utc(std::int64_t seconds) {
    using namespace std::chrono;
    const std::int64_t days = floor_div(seconds, A_DAY);
    // With the day floored, rest stays within 0 to 86399 even before 1970: for -1 it is 86399,
    // which reads as 23:59:59 on 1969-12-31.
    const std::int64_t rest = seconds - days * A_DAY;
    const year_month_day ymd{sys_days{std::chrono::days{days}}};
    return {static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
            static_cast<unsigned>(rest / 3600), static_cast<unsigned>(rest / 60 % 60), static_cast<unsigned>(rest % 60)};
}

std::string Times::iso_text(std::int64_t seconds) {
    const Utc u = utc(seconds);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02u:%02u:%02u", static_cast<long long>(u.year), u.month, u.day,
                  u.hour, u.minute, u.second);
    return buf;
}

std::int64_t Times::seed_today() {
    if (auto it = save_.find(SEED_KEY); it != save_.end() && it->is_number()) {
        const double v = it->get<double>();
        // A stored zero counts as no seed and falls through to a new one; the bounds keep the cast
        // within the integer's range.
        if (std::isfinite(v) && v != 0.0) return static_cast<std::int64_t>(std::clamp(v, -9.0e15, 9.0e15));
    }
    // The text includes the current second, so the seed depends on when it is first asked for. It
    // goes into save_ only and reaches the save store with the next write().
    const std::int64_t seed = seed_of(fnv1a(iso_text(clamp_seconds(now()))));
    save_[std::string(SEED_KEY)] = seed;
    return seed;
}

std::int64_t Times::seed_daily() const {
    return seed_of(static_cast<std::uint64_t>(floor_div(clamp_seconds(now()), A_DAY)));
}

std::int64_t Times::day() const { return floor_div(last_refresh_time, A_DAY); }

std::string Times::hms(std::int64_t seconds) {
    return two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

std::string Times::next_refresh() {
    const std::int64_t midnight = day() * A_DAY;
    // Before loading completes a due day would come out negative; the clock shows zero then.
    const std::int64_t left = std::max<std::int64_t>(0, midnight + A_DAY - std::llround(now()));
    // More than a day is left only when the clock stands before the day of the last reset. With
    // the reset on day 10 and the clock at 18:00 on day 8, 194400 seconds remain, shown as
    // "2:06:00:00".
    if (left > A_DAY) {
        time_manipulated = true;
        if (left % 60 == 0) svc().notifications.emit("Please stop your time magic");
        return std::to_string(left / A_DAY) + ":" + hms(left % A_DAY);
    }
    time_manipulated = false;
    return hms(left % A_DAY);
}

void Times::save_time_again() {
    // Moves the last reset without starting a day: the seed stays and nothing is broadcast. The
    // field must be set first, since write() stores it.
    last_refresh_time = clamp_seconds(now());
    write();
}

void Times::start_compare() {
    if (timer_->is_stopped()) check();
}

void Times::check() {
    if (!all_load_complete) return;
    const Utc last = utc(last_refresh_time);
    const Utc today = utc(clamp_seconds(now()));
    // Only the date counts, and only forwards: a clock set back starts no day.
    if (std::tie(today.year, today.month, today.day) <= std::tie(last.year, last.month, last.day)) return;
    timer_->stop();
    new_day();
}

void Times::new_day() {
    // The seed has to go before write(), which calls seed_today() and would otherwise store
    // yesterday's seed again. The new last_refresh_time is likewise saved before refresh(), so the
    // export follows the write.
    save_.erase(std::string(SEED_KEY));
    const std::int64_t t = clamp_seconds(now());
    svc().test.p("It's a new day! " + iso_text(t));
    last_refresh_time = t;
    write();
    timer_->start(CHECK_SECONDS);
    refresh();
}

void Times::refresh() {
    can_refresh.emit();
    svc().records.add(Records::MISCS::REFRESH, 1);
    if (!Util::is_web()) svc().saves.exporter.export_save(svc().global.save_slot, false);
}

void Times::write() {
    save_[std::string(SEED_KEY)] = seed_today();
    save_[std::string(LAST_REFRESH)] = last_refresh_time;
    save_[std::string(KEY)] = now();
    save_["time_manipulation_reset"] = time_manipulation_reset;
    svc().saves.s(SAVE_KEY, save_);
}

void Times::load() {
    save_ = svc().saves.l(SAVE_KEY);
    // An empty section is first filled from the current fields, so the reads below find every key.
    if (save_.empty()) write();
    last_refresh_time = seconds_of(save_.value(LAST_REFRESH, Json()), 0);
    const Json reset = save_.value("time_manipulation_reset", Json());
    time_manipulation_reset = reset.is_number() && std::isfinite(reset.get<double>())
                                  ? static_cast<int>(std::clamp(reset.get<double>(), 0.0, 1.0e9))
                                  : 0;
    const Json last_save = save_.value(KEY, Json());
    // Falling back to the present keeps a missing save time from looking like a clock that was set
    // back.
    last_save_time = last_save.is_number() && std::isfinite(last_save.get<double>())
                         ? std::clamp(last_save.get<double>(), -MAX_SECONDS, MAX_SECONDS)
                         : now();
    timer_->start(CHECK_SECONDS);
    if (svc().global.debug()) {
        const std::time_t local = static_cast<std::time_t>(last_refresh_time);
        std::tm tm{};
        char buf[64] = "?";
        if (localtime_r(&local, &tm)) std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
        svc().test.p(std::string("last save: ") + buf);
        if (last_save_time > now()) svc().test.p("system time may be changed");
    }
}

void Times::on_start_ascension() {
    // Zero puts the last reset on 1970-01-01, so with a present-day clock the next check after
    // loading has completed begins a new day. The write must precede load(), which reads the
    // section back and restarts the timer.
    last_refresh_time = 0;
    save_[std::string(LAST_REFRESH)] = 0;
    write();
    load();
}

}  // namespace game
