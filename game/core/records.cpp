/*
 * Keeps the lifetime counters in memory, grants achievements from them and moves them to and from
 * the save. A counter without a value reads as 0 but still differs from one set to 0, which has()
 * and record() rely on. add() and load() finish with check_achievements(), while record() does
 * not, so a threshold reached through record() is granted at the next check.
 */
#include "game/core/records.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "game/core/achievements.hpp"
#include "game/core/log.hpp"
#include "game/core/saves.hpp"
#include "game/services.hpp"

namespace game {
namespace {

// The whole part of a counter for the store, kept inside the integer range.
std::int64_t whole(double v) {
    // NaN and negative infinity both become 0.
    if (!std::isfinite(v)) return v > 0 ? std::numeric_limits<std::int64_t>::max() : 0;
    // The limits sit just inside the 64-bit range, because converting a double beyond it is
    // undefined. 12.9 gives 12.
    return static_cast<std::int64_t>(std::clamp(std::trunc(v), -9.2e18, 9.2e18));
}

std::optional<std::size_t> counter_of(std::string_view key) {
    for (std::size_t i = 0; i < Records::kCounters; ++i)
        if (Records::NAMES[i] == key) return i;
    return std::nullopt;
}

// An old save's key: the counter's index as decimal text.
std::optional<std::size_t> legacy_index(std::string_view key) {
    long long n = 0;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n);
    // The whole text must be a number in range: "6" is GOLD, while "6x" and "13" are refused.
    if (ec != std::errc() || end != key.data() + key.size() || n < 0 || n >= static_cast<long long>(Records::kCounters))
        return std::nullopt;
    return static_cast<std::size_t>(n);
}

double number_or(const Json& v, double fallback) {
    if (!v.is_number()) return fallback;
    const double d = v.get<double>();
    return std::isfinite(d) ? d : fallback;
}

}  // namespace

Records::Records() {
    for (const Threshold& t : ACHIEVEMENTS) unfinished_.push_back(t.key);
}

void Records::add(MISCS counter, double value) {
    if (!std::isfinite(value)) {
        log::warning("Records: " + std::string(name(counter)) + " cannot grow by a value that is not a number");
        return;
    }
    auto& slot = misc_[static_cast<std::size_t>(counter)];
    slot = slot.value_or(0.0) + value;
    check_achievements();
}

void Records::record(MISCS counter, double value, bool replace) {
    auto& slot = misc_[static_cast<std::size_t>(counter)];
    // Tested first, so a counter that keeps its value ignores even a bad new one without a
    // warning.
    if (!replace && slot.has_value()) return;
    if (!std::isfinite(value)) {
        log::warning("Records: " + std::string(name(counter)) + " cannot be set to a value that is not a number");
        return;
    }
    slot = value;
}

double Records::value(MISCS counter) const { return misc_[static_cast<std::size_t>(counter)].value_or(0.0); }

void Records::check_achievements() {
    Achievements& achievements = svc().achievements;
    std::erase_if(unfinished_, [&](std::string_view key) {
        // Always finds an entry, since unfinished_ is filled from ACHIEVEMENTS alone; the result
        // is used unchecked.
        const auto t = std::find_if(ACHIEVEMENTS.begin(), ACHIEVEMENTS.end(), [&](const Threshold& x) { return x.key == key; });
        // With SCROLL at 12, 10_SCROLL and 1_SCROLL are granted and leave the list, while
        // 1000_SCROLL and 100_SCROLL stay for later checks.
        if (value(t->counter) < t->amount) return false;
        achievements.gain_achievement(key);
        return true;
    });
    achievements.record_stats("scrolls", whole(value(MISCS::SCROLL)));
    achievements.record_stats("gold", whole(value(MISCS::GOLD)));
    achievements.record_stats("paper", whole(value(MISCS::PAPER)));
}

void Records::add_record(const Json& heroes) {
    if constexpr (!RECORD_GAMES) {
        (void)heroes;
        return;
    }
}

Json Records::cut_records(const Json& records) {
    if (!records.is_object()) return Json::object();
    std::vector<std::pair<std::string, Json>> runs;
    for (const auto& [id, run] : records.items()) {
        if (!run.is_object()) continue;
        Json r = run;
        // Difficulty 3 and wave 25 give 325. A missing or non-numeric part counts as 0.
        if (!r.contains("score") || !r["score"].is_number())
            r["score"] = number_or(r.value("difficulty", Json()), 0.0) * 100 + number_or(r.value("wave", Json()), 0.0);
        runs.emplace_back(id, std::move(r));
    }
    if (runs.size() > std::size_t(SAVED_GAME_RECORDS)) {
        // Stable, so among equal scores at the cut the runs that came first are kept.
        std::stable_sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) {
            return number_or(a.second["score"], 0.0) > number_or(b.second["score"], 0.0);
        });
        runs.resize(SAVED_GAME_RECORDS);
    }
    Json out = Json::object();
    for (auto& [id, run] : runs) out[id] = std::move(run);
    return out;
}

void Records::save() {
    // Starts from the unknown keys so they survive a save. Counters without a value are left out
    // and stay unset after the next load.
    Json misc = other_misc_;
    for (std::size_t i = 0; i < kCounters; ++i)
        if (misc_[i]) misc[std::string(NAMES[i])] = *misc_[i];
    svc().saves.s(SAVE_KEY, Json{{"recent_game_records", recent_game_records_}, {"misc", std::move(misc)}});
}

void Records::load() {
    const Json section = svc().saves.l(SAVE_KEY);
    // Cleared first, so a counter absent from this save does not keep the previous one's value.
    misc_ = {};
    other_misc_ = Json::object();
    const Json misc = section.value("misc", Json::object());
    if (!misc.is_object()) log::warning("Records: \"misc\" is not a dictionary; the counters start from 0");
    else {
        // Names first: an old index key then moves its value under the name, as older builds meant.
        for (const auto& [key, v] : misc.items()) {
            if (auto i = counter_of(key)) {
                if (v.is_number() && std::isfinite(v.get<double>())) misc_[*i] = v.get<double>();
                else log::warning("Records: counter " + key + " is not a number and starts from 0");
            }
        }
        for (const auto& [key, v] : misc.items()) {
            if (counter_of(key)) continue;
            // With "GOLD" at 5 and "6" at 70, GOLD ends as 70. The index key is then dropped, so
            // the next save writes only the name; one with an unusable value is kept among the
            // unknown keys.
            if (auto i = legacy_index(key); i && v.is_number() && std::isfinite(v.get<double>())) misc_[*i] = v.get<double>();
            else other_misc_[key] = v;
        }
    }
    const Json runs = section.value("recent_game_records", Json::object());
    recent_game_records_ = cut_records(runs);
    // Grants the thresholds that the loaded counters already meet.
    check_achievements();
}

}  // namespace game
