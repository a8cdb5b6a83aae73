/*
 * Keeps a local copy of one store score board, filled through the store service's signals.
 * Entering the tree starts the lookup of the board's handle; once that arrives, uploads are
 * accepted and the first download starts. Each download pass fills the global part, then the self
 * part, and emits has_initialized.
 */
#include "game/core/leaderboards.hpp"

#include "game/core/global.hpp"
#include "game/services.hpp"

namespace game {

Leaderboards::Leaderboards() : engine::Node("Leaderboards") {}

void Leaderboards::enter_tree() {
    if (started_once_) return;
    started_once_ = true;
    init_leaderboard();
}

void Leaderboards::init_leaderboard() {
    if (initialized || !svc().global.is_steam()) return;
    lookup_.cancel();
    lookup_ = engine::run(this, [this]() -> engine::Task {
        SteamGlobal& store = svc().steam_global;
        store.find_leaderboard(SCORE_BOARD);
        co_await store.leaderboard_handled;
        leaderboard_handles.insert_or_assign(std::string(SCORE_BOARD), store.leaderboard_handle);
        initialized = true;
        download_scores();
    });
}

void Leaderboards::upload_score(std::int64_t score) {
    if (!initialized) return;
    svc().steam_global.upload_score(score, leaderboard_handles[std::string(SCORE_BOARD)]);
}

void Leaderboards::upload_then_download(std::int64_t score) {
    if (!initialized) return;
    // A score of 0 or less is not sent from here; the board is only refreshed.
    if (score <= 0) {
        download_scores();
        return;
    }
    // A second call while one waits starts over: its upload answers for both.
    upload_.cancel();
    upload_ = engine::run(this, [this, score]() -> engine::Task {
        SteamGlobal& store = svc().steam_global;
        store.upload_score(score, leaderboard_handles[std::string(SCORE_BOARD)]);
        co_await store.leaderboard_uploaded;
        download_scores();
    });
}

void Leaderboards::download_scores() {
    if (!svc().global.is_steam() || !leaderboard_handles.contains(SCORE_BOARD)) return;
    // Calls made during a running pass collapse into one flag: three of them cause a single
    // further pass, not three.
    if (downloading_) {
        download_again_ = true;
        return;
    }
    downloading_ = true;
    engine::start(this, run_downloads());
}

engine::Task Leaderboards::run_downloads() {
    SteamGlobal& store = svc().steam_global;
    do {
        download_again_ = false;
        const std::uint64_t handle = leaderboard_handles[std::string(SCORE_BOARD)];
        ScoreBoard& board = leaderboards[std::string(SCORE_BOARD)];
        board = {};
        store.download_scores(handle, false);
        // Both downloads report through the same signal and result field, so this result must be
        // copied before the second request starts.
        co_await store.leaderboard_downloaded;
        board.global = store.leaderboard_result;
        store.download_scores(handle, true);
        co_await store.leaderboard_downloaded;
        board.self = store.leaderboard_result;
        has_initialized.emit();
    } while (download_again_);
    downloading_ = false;
}

std::optional<Leaderboards::ScoreBoard> Leaderboards::score_board() const {
    // None before the first download pass; while a pass waits, the copy can hold empty or
    // half-filled parts.
    auto it = leaderboards.find(SCORE_BOARD);
    if (it == leaderboards.end()) return std::nullopt;
    return it->second;
}

}  // namespace game
