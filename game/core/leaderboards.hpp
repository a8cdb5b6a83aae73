#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "engine/time/task.hpp"
#include "game/core/steam_global.hpp"

namespace game {

// The one leaderboard, "high score": found as soon as the service starts, uploaded to by the
// difficulty service, downloaded (top 100 and the player's own entry) for the leaderboard screen.
class Leaderboards : public engine::Node {
public:
    static constexpr std::string_view SCORE_BOARD = "high score";

    struct ScoreBoard {
        std::vector<SteamGlobal::LeaderboardEntry> global;
        std::vector<SteamGlobal::LeaderboardEntry> self;
    };

    Leaderboards();

    bool initialized = false;
    std::map<std::string, std::uint64_t, std::less<>> leaderboard_handles;
    std::map<std::string, ScoreBoard, std::less<>> leaderboards;

    // Both downloads finished.
    engine::Signal<> has_initialized;

    // Store build only: looks the board up, then downloads. Returns as soon as it waits; a call
    // while a lookup waits starts it over, and nothing happens once the board is known.
    void init_leaderboard();
    // Dropped before the board is known.
    void upload_score(std::int64_t score);
    // Uploads `score` (nothing for a score of 0 or less) and downloads once the store has
    // answered the upload, so the lists shown next hold the new best score. Nothing before the
    // board is known.
    void upload_then_download(std::int64_t score);
    // Store build with a known board only. A call while a download runs is served right after it,
    // so each result lands in its own list.
    void download_scores();
    // The "high score" lists, or nothing before the first download.
    std::optional<ScoreBoard> score_board() const;

protected:
    void enter_tree() override;

private:
    engine::Task run_downloads();

    engine::TaskHandle lookup_;
    engine::TaskHandle upload_;
    bool downloading_ = false;
    bool download_again_ = false;
    bool started_once_ = false;
};

}  // namespace game
