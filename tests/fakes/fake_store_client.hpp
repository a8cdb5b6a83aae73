/*
 * Stands in for the store in tests: a request is logged at once, but its answer is queued and its
 * signal goes out only when the test calls run_callbacks(). This lets a test look at the state
 * between request and answer. The configuration fields decide what the answers say. Plain queries,
 * such as the user's name or an achievement's state, answer directly and leave no log entry.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/store_client.hpp"

namespace game::fakes {

// A store client that records every call and answers as configured, from run_callbacks() only.
class FakeStoreClient : public StoreClient {
public:
    // What `key` and `value` hold depends on the call; flags and handles are stored as numbers
    // too.
    struct Call {
        std::string name;
        std::string key;
        double value = 0.0;
    };

    // Configuration
    InitResult init_result{0, "ok"};
    int stats_result = kResultOk;
    bool board_found = true;
    bool upload_ok = true;
    std::uint64_t board_handle = 77;
    std::map<std::string, bool, std::less<>> unlocked;  // what get_achievement answers
    std::vector<Entry> global_entries;
    std::vector<Entry> own_entries;
    std::map<std::uint64_t, std::string> names;

    // Outlives the client, for a test whose client is dropped by the service.
    std::shared_ptr<std::vector<Call>> journal = std::make_shared<std::vector<Call>>();
    // Bound once to the vector made above, so `journal` must stay declared before it. Pointing
    // `journal` at another vector later would not redirect the log.
    std::vector<Call>& calls = *journal;

    int count(std::string_view name) const {
        int n = 0;
        for (const auto& c : calls) n += c.name == name;
        return n;
    }
    // Returns copies, which stay valid while further calls are logged.
    std::vector<Call> of(std::string_view name) const {
        std::vector<Call> out;
        for (const auto& c : calls)
            if (c.name == name) out.push_back(c);
        return out;
    }

    InitResult init() override {
        log("init");
        return init_result;
    }
    void set_overlay_notification_position(int corner) override { log("set_overlay_notification_position", "", corner); }
    std::string persona_name() const override { return "Tester"; }
    std::uint64_t user_id() const override { return 42; }
    std::string friend_persona_name(std::uint64_t user) const override {
        auto it = names.find(user);
        return it == names.end() ? "" : it->second;
    }
    void request_current_stats() override {
        log("request_current_stats");
        // The result is read when the answer is delivered, not when it is requested, so a test can
        // still change `stats_result` in between. 42 is the same id that user_id() returns.
        answers.push_back([this] { current_stats_received.emit(1001, stats_result, 42); });
    }
    AchievementState get_achievement(std::string_view key) const override {
        auto it = unlocked.find(key);
        // A key not in the map reads as a locked achievement; the first field is true for every
        // key.
        return {true, it != unlocked.end() && it->second};
    }
    // Only logs: `unlocked` stays as configured, so get_achievement does not change after this
    // call.
    bool set_achievement(std::string_view key) override { return log("set_achievement", key); }
    bool set_stat_int(std::string_view key, std::int64_t value) override { return log("set_stat_int", key, double(value)); }
    bool set_stat_float(std::string_view key, double value) override { return log("set_stat_float", key, value); }
    bool store_stats() override { return log("store_stats"); }
    bool reset_all_stats(bool achievements_too) override { return log("reset_all_stats", "", achievements_too); }
    void find_leaderboard(std::string_view name) override {
        log("find_leaderboard", name);
        answers.push_back([this] { leaderboard_find_result.emit(board_handle, board_found ? 1 : 0); });
    }
    void upload_leaderboard_score(std::int64_t score, bool keep_best, std::uint64_t handle) override {
        log("upload_leaderboard_score", keep_best ? "keep_best" : "replace", double(score));
        last_handle = handle;
        // The handle is copied at the call, so each answer carries its own request's handle even
        // when several are waiting.
        answers.push_back([this, handle] { leaderboard_score_uploaded.emit(upload_ok ? 1 : 0, handle); });
    }
    void download_leaderboard_entries(int start, int end, int kind, std::uint64_t handle) override {
        // The range and kind go into the key: start 1, end 10, kind 0 is logged as "1-10/0".
        log("download_leaderboard_entries", std::to_string(start) + "-" + std::to_string(end) + "/" + std::to_string(kind),
            double(handle));
        answers.push_back([this, handle] { leaderboard_scores_downloaded.emit("ok", handle, global_entries); });
    }
    void download_leaderboard_entries_for_users(const std::vector<std::uint64_t>& users, std::uint64_t handle) override {
        // Only a request for exactly one user logs that user's id; any other number logs "?".
        log("download_leaderboard_entries_for_users", users.size() == 1 ? std::to_string(users[0]) : "?", double(handle));
        answers.push_back([this, handle] { leaderboard_scores_downloaded.emit("ok", handle, own_entries); });
    }
    void run_callbacks() override {
        std::vector<std::function<void()>> ready;
        // Emptying the queue first lets a callback make new requests: they land in `answers` and
        // wait for the next run_callbacks(), instead of growing the vector being looped over.
        ready.swap(answers);
        for (auto& a : ready) a();
    }

    std::uint64_t last_handle = 0;
    std::vector<std::function<void()>> answers;

private:
    // Returns true every time, so the setters can pass it on as their own success.
    bool log(std::string name, std::string_view key = {}, double value = 0.0) {
        calls.push_back({std::move(name), std::string(key), value});
        return true;
    }
};

}  // namespace game::fakes
