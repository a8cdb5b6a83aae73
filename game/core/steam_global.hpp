#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "game/core/store_client.hpp"
#include "game/core/store_settings.hpp"

namespace game {

// Starts the store client in the store build and wraps the calls the game makes to it. In every
// other build there is no client and every call does nothing, so the game runs the same.
class SteamGlobal : public engine::Node {
public:
    struct LeaderboardEntry {
        std::string global_rank;
        std::string score;
        std::string name;
        friend bool operator==(const LeaderboardEntry&, const LeaderboardEntry&) = default;
    };

    explicit SteamGlobal(StoreSettings settings = {});
    ~SteamGlobal() override;

    // (Re)starts with the given client; outside the store build the client is dropped unused. The
    // service starts itself with the local client when it enters the tree.
    void start(std::unique_ptr<StoreClient> client);
    // The running client, or nullptr.
    StoreClient* client() const { return client_.get(); }
    const StoreSettings& settings() const { return settings_; }

    std::uint64_t steam_app_id = 0;
    std::uint64_t steam_id = 0;
    std::string steam_username;
    std::uint64_t leaderboard_handle = 0;
    std::vector<LeaderboardEntry> leaderboard_result;
    bool initialized = false;

    engine::Signal<> stats_ready;
    engine::Signal<> leaderboard_handled;
    engine::Signal<> leaderboard_downloaded;
    // An upload was answered (whether or not the score reached the board).
    engine::Signal<> leaderboard_uploaded;

    bool check_achievement(std::string_view key) const;
    void gain_achievement(std::string_view key);
    void record_stats(std::string_view key, std::int64_t value, bool f = false);
    void reset_all();
    void find_leaderboard(std::string_view name);
    void upload_score(std::int64_t score, std::uint64_t handle);
    void download_scores(std::uint64_t handle, bool self_position);

    // Ranks downloaded in one global request.
    static constexpr int kTopEntries = 100;

protected:
    void enter_tree() override;
    void process(double delta) override;

private:
    void on_current_stats_received(std::uint64_t game, int result, std::uint64_t user);
    void on_leaderboard_find_result(std::uint64_t handle, int found);
    void on_leaderboard_score_uploaded(int success, std::uint64_t handle);
    void on_leaderboard_scores_downloaded(const std::string& message, std::uint64_t handle,
                                          const std::vector<StoreClient::Entry>& entries);
    void drop_client();

    StoreSettings settings_;
    std::unique_ptr<StoreClient> client_;
    std::vector<engine::ScopedConnection> connections_;
    bool started_once_ = false;
};

}  // namespace game
