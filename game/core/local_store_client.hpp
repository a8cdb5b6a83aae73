#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/store_client.hpp"

namespace game {

// A store client without a store: achievements, statistics and leaderboards are kept in one file
// of the user data folder, so the game's achievement and leaderboard screens show real data.
// Answers are queued and delivered by run_callbacks(), like a real client's. Stored changes reach
// the file from run_callbacks() at most once per flush interval (and when the client ends): a
// heavy wave stores statistics every frame, and a synced write each frame would drop frames.
class LocalStoreClient : public StoreClient {
public:
    static constexpr double kFlushSeconds = 5.0;

    LocalStoreClient(std::string file_name, std::uint64_t app_id, double flush_seconds = kFlushSeconds);
    ~LocalStoreClient() override;

    InitResult init() override;
    std::string persona_name() const override { return user_name_; }
    std::uint64_t user_id() const override { return user_id_; }
    std::string friend_persona_name(std::uint64_t user) const override;

    void request_current_stats() override;
    AchievementState get_achievement(std::string_view key) const override;
    bool set_achievement(std::string_view key) override;
    bool set_stat_int(std::string_view key, std::int64_t value) override;
    bool set_stat_float(std::string_view key, double value) override;
    bool store_stats() override;
    bool reset_all_stats(bool achievements_too) override;

    void find_leaderboard(std::string_view name) override;
    void upload_leaderboard_score(std::int64_t score, bool keep_best, std::uint64_t handle) override;
    void download_leaderboard_entries(int start, int end, int kind, std::uint64_t handle) override;
    void download_leaderboard_entries_for_users(const std::vector<std::uint64_t>& users,
                                                std::uint64_t handle) override;

    void run_callbacks() override;

    // Observers, for tests and the debug panel.
    double stat(std::string_view key) const;
    int file_writes() const { return file_writes_; }

private:
    struct Row {
        std::uint64_t user = 0;
        std::string name;
        std::int64_t score = 0;
    };
    struct Board {
        std::string name;
        std::vector<Row> rows;  // best first
    };

    bool flush();
    Board* board(std::uint64_t handle);
    std::vector<Entry> ranked(const Board& b, int start, int end) const;

    std::string file_;
    std::uint64_t app_id_;
    double flush_seconds_;
    std::chrono::steady_clock::time_point last_flush_{};
    bool flushed_once_ = false;
    bool started_ = false;
    bool dirty_ = false;
    int file_writes_ = 0;
    std::uint64_t user_id_ = 0;
    std::string user_name_;
    std::map<std::string, bool, std::less<>> achievements_;
    std::map<std::string, double, std::less<>> stats_;
    std::vector<Board> boards_;  // handle = index + 1
    std::vector<std::function<void()>> answers_;
};

}  // namespace game
