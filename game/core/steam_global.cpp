/*
 * Connects the game to the store client and turns its answers into signals and fields that other
 * code can read. enter_tree() builds a client on the store build and hands it to start(), which
 * keeps it only if init() succeeds; process() then runs its callbacks each frame. Requests go out
 * through the public methods and do nothing without a client, while answers come back in the on_
 * handlers.
 */
#include "game/core/steam_global.hpp"

#include <string>

#include "engine/os/os.hpp"
#include "game/core/global.hpp"
#include "game/core/local_store_client.hpp"
#include "game/core/log.hpp"
#include "game/services.hpp"
#include "game/core/test.hpp"

namespace game {
namespace {

// Calls svc() without asking has_services(), so the services must exist before a SteamGlobal is
// constructed.
bool steam_build() { return svc().global.is_steam(); }

}  // namespace

SteamGlobal::SteamGlobal(StoreSettings settings) : engine::Node("SteamGlobal"), settings_(std::move(settings)) {
    steam_app_id = settings_.app_id;
    // The client reads its application id from the environment when it starts; only the store
    // build has one to give.
    if (steam_build()) {
        // Done in the constructor, ahead of the init() that start() calls from enter_tree().
        const std::string id = std::to_string(steam_app_id);
        engine::os().env_set("SteamAppId", id);
        engine::os().env_set("SteamGameId", id);
    }
}

SteamGlobal::~SteamGlobal() = default;

void SteamGlobal::enter_tree() {
    if (started_once_) return;
    started_once_ = true;
    // Other builds pass null, which leaves the node idle with processing off.
    start(steam_build() ? std::make_unique<LocalStoreClient>(settings_.file, settings_.app_id) : nullptr);
}

// Disconnects before the client that owns the signals is destroyed. The user name, user id and
// leaderboard fields keep their last values.
void SteamGlobal::drop_client() {
    connections_.clear();
    client_.reset();
    initialized = false;
    set_process(false);
}

// Takes ownership and replaces the former client, even when the new one is then refused. A client
// that fails init() is destroyed on return, so a set client_ means an initialized one.
void SteamGlobal::start(std::unique_ptr<StoreClient> client) {
    drop_client();
    if (!steam_build() || !client) return;
    StoreClient::InitResult result = client->init();
    svc().test.p("[STEAM] Did Steam initialize?: {\"status\": " + std::to_string(result.status) + ", \"verbal\": \"" +
                 result.verbal + "\"}");
    if (result.status != 0) {
        log::print("[STEAM] Failed to initialize Steam: " + result.verbal);
        return;
    }
    client_ = std::move(client);
    initialized = true;
    client_->set_overlay_notification_position(0);
    steam_username = client_->persona_name();
    log::print("start game for " + steam_username);
    steam_id = client_->user_id();
    // The handlers are connected before request_current_stats(), so its answer finds a listener.
    connections_.emplace_back(client_->current_stats_received.connect(this, &SteamGlobal::on_current_stats_received));
    connections_.emplace_back(client_->leaderboard_find_result.connect(this, &SteamGlobal::on_leaderboard_find_result));
    connections_.emplace_back(
        client_->leaderboard_scores_downloaded.connect(this, &SteamGlobal::on_leaderboard_scores_downloaded));
    connections_.emplace_back(
        client_->leaderboard_score_uploaded.connect(this, &SteamGlobal::on_leaderboard_score_uploaded));
    client_->request_current_stats();
    set_process(true);
}

void SteamGlobal::process(double) {
    if (client_) client_->run_callbacks();
}

// False can mean not achieved, a failed query or no client; callers cannot tell these apart.
bool SteamGlobal::check_achievement(std::string_view key) const {
    if (!client_) return false;
    const StoreClient::AchievementState state = client_->get_achievement(key);
    return state.ret && state.achieved;
}

void SteamGlobal::gain_achievement(std::string_view key) {
    if (!client_) return;
    client_->set_achievement(key);
    client_->store_stats();
}

// The flag picks the kind of stat, not the input: value 5 is stored as 5.0 when f is true and as
// the integer 5 otherwise.
void SteamGlobal::record_stats(std::string_view key, std::int64_t value, bool f) {
    if (!client_) return;
    if (f) client_->set_stat_float(key, double(value));
    else client_->set_stat_int(key, value);
    client_->store_stats();
}

void SteamGlobal::reset_all() {
    if (client_) client_->reset_all_stats(true);
}

void SteamGlobal::find_leaderboard(std::string_view name) {
    if (client_) client_->find_leaderboard(name);
}

void SteamGlobal::upload_score(std::int64_t score, std::uint64_t handle) {
    if (client_) client_->upload_leaderboard_score(score, true, handle);
}

// For the player's own row it asks for steam_id alone, which start() has filled in; otherwise it
// asks for ranks 1 to kTopEntries. The rows arrive later in leaderboard_result.
void SteamGlobal::download_scores(std::uint64_t handle, bool self_position) {
    if (!client_) return;
    if (self_position) client_->download_leaderboard_entries_for_users({steam_id}, handle);
    else client_->download_leaderboard_entries(1, kTopEntries, StoreClient::kGlobal, handle);
}

void SteamGlobal::on_current_stats_received(std::uint64_t game, int result, std::uint64_t user) {
    // On an error stats_ready is not emitted, so code waiting for it gets no word of the failure.
    if (result != StoreClient::kResultOk) {
        svc().test.p("cannot get current stats " + std::to_string(result));
        return;
    }
    svc().test.p("This game's ID: " + std::to_string(game));
    svc().test.p("This user's Steam ID: " + std::to_string(user));
    stats_ready.emit();
}

void SteamGlobal::on_leaderboard_find_result(std::uint64_t handle, int found) {
    // A failed search leaves the former leaderboard_handle in place and emits nothing.
    if (found != 1) {
        log::print("No handle was found");
        return;
    }
    leaderboard_handle = handle;
    leaderboard_handled.emit();
}

void SteamGlobal::on_leaderboard_score_uploaded(int success, std::uint64_t /*handle*/) {
    // Unlike the search, a failed upload still emits, so whoever waits for it goes on.
    if (success != 1) log::print("the score upload failed");
    leaderboard_uploaded.emit();
}

void SteamGlobal::on_leaderboard_scores_downloaded(const std::string& /*message*/, std::uint64_t /*handle*/,
                                                   const std::vector<StoreClient::Entry>& entries) {
    // A failed download comes back with no entries, so whoever waits still goes on.
    leaderboard_result.clear();
    leaderboard_result.reserve(entries.size());
    // Each row is rank, score and name as text: rank 1 with score 4200 starts "1", "4200". The
    // name is empty if the client is gone. The list is complete before the signal goes out.
    for (const StoreClient::Entry& e : entries)
        leaderboard_result.push_back(
            {std::to_string(e.global_rank), std::to_string(e.score), client_ ? client_->friend_persona_name(e.user) : ""});
    leaderboard_downloaded.emit();
}

}  // namespace game
