#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"

namespace game {

// The store platform as the game sees it: start-up, the current user, achievements, integer and
// real statistics and leaderboards. Answers that take time come back through the signals below,
// and only from inside run_callbacks(), which the store services call once per frame.
class StoreClient {
public:
    struct InitResult {
        int status = 1;  // 0: the client started
        std::string verbal;
    };
    struct AchievementState {
        bool ret = false;  // the client knows the key
        bool achieved = false;
    };
    struct Entry {
        int global_rank = 0;
        std::int64_t score = 0;
        std::uint64_t user = 0;
    };
    // Request kind of a global download: the ranks from the top of the board.
    static constexpr int kGlobal = 0;
    // Result code of a statistics answer that succeeded.
    static constexpr int kResultOk = 1;

    virtual ~StoreClient() = default;

    virtual InitResult init() = 0;
    virtual void set_overlay_notification_position(int /*corner*/) {}
    virtual std::string persona_name() const = 0;
    virtual std::uint64_t user_id() const = 0;
    virtual std::string friend_persona_name(std::uint64_t user) const = 0;

    // Answers with current_stats_received.
    virtual void request_current_stats() = 0;
    virtual AchievementState get_achievement(std::string_view key) const = 0;
    virtual bool set_achievement(std::string_view key) = 0;
    virtual bool set_stat_int(std::string_view key, std::int64_t value) = 0;
    virtual bool set_stat_float(std::string_view key, double value) = 0;
    // Makes the changes since the last call permanent.
    virtual bool store_stats() = 0;
    virtual bool reset_all_stats(bool achievements_too) = 0;

    // Answers with leaderboard_find_result.
    virtual void find_leaderboard(std::string_view name) = 0;
    // Answers with leaderboard_score_uploaded.
    virtual void upload_leaderboard_score(std::int64_t score, bool keep_best, std::uint64_t handle) = 0;
    // Both answer with leaderboard_scores_downloaded.
    virtual void download_leaderboard_entries(int start, int end, int kind, std::uint64_t handle) = 0;
    virtual void download_leaderboard_entries_for_users(const std::vector<std::uint64_t>& users,
                                                        std::uint64_t handle) = 0;

    // Delivers the answers that are ready.
    virtual void run_callbacks() = 0;

    // (game id, result, user id)
    engine::Signal<std::uint64_t, int, std::uint64_t> current_stats_received;
    // (handle, found: 1 when the board exists)
    engine::Signal<std::uint64_t, int> leaderboard_find_result;
    // (success: 1 when the score reached the board, handle)
    engine::Signal<int, std::uint64_t> leaderboard_score_uploaded;
    // (message, handle, entries)
    engine::Signal<const std::string&, std::uint64_t, const std::vector<Entry>&> leaderboard_scores_downloaded;
};

}  // namespace game
