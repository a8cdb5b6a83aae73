/*
 * Holds achievements, statistics and leaderboards in memory, loaded from one JSON file by init()
 * and written back as a whole by flush(). Until init() succeeds, `started_` stays false and the
 * requests and setters do nothing. Requests queue closures in `answers_`, and run_callbacks()
 * later emits their signals, then writes the file if `dirty_` is set and the flush interval has
 * passed. Achievement and stat setters change memory alone and rely on store_stats() to set
 * `dirty_`, while a score upload on a known board sets it itself.
 */
#include "game/core/local_store_client.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>

#include "game/core/files.hpp"
#include "game/core/log.hpp"

namespace game {
namespace {

std::string system_user_name() {
    for (const char* var : {"USER", "USERNAME", "LOGNAME"})
        if (const char* v = std::getenv(var); v && *v) return v;
    return "Player";
}

// Never returns 0, because 0 stands for "no user" here: init() replaces a stored id of 0 and drops
// board rows that carry it.
std::uint64_t new_user_id() {
    std::random_device rd;
    // Kept below 2^53 so that it survives any reader that takes JSON numbers as reals.
    const std::uint64_t id = ((std::uint64_t(rd()) << 32) ^ rd()) & ((std::uint64_t(1) << 53) - 1);
    return id == 0 ? 1 : id;
}

// Reads an id leniently: negative, non-numeric or out-of-range input becomes 0, and a real is cut
// to its whole part (12.7 gives 12, -5 gives 0). The bound of 9.0e15 lies just under 2^53, so a
// real that passes is still exact to the unit.
std::uint64_t uint_of(const Json& v) {
    if (v.is_number_unsigned()) return v.get<std::uint64_t>();
    if (v.is_number_integer()) return v.get<std::int64_t>() > 0 ? std::uint64_t(v.get<std::int64_t>()) : 0;
    if (v.is_number_float()) {
        double d = v.get<double>();
        return std::isfinite(d) && d > 0 && d < 9.0e15 ? std::uint64_t(d) : 0;
    }
    return 0;
}

std::int64_t int_of(const Json& v) {
    if (v.is_number_integer()) return v.get<std::int64_t>();
    if (v.is_number_float()) {
        double d = v.get<double>();
        // The clamp keeps the cast defined, since 9.0e18 fits a signed 64-bit integer (about
        // 9.22e18 at most): a stored 1e30 becomes 9000000000000000000. NaN and infinities become
        // 0.
        return std::isfinite(d) ? std::int64_t(std::clamp(d, -9.0e18, 9.0e18)) : 0;
    }
    return 0;
}

}  // namespace

LocalStoreClient::LocalStoreClient(std::string file_name, std::uint64_t app_id, double flush_seconds)
    : file_(std::move(file_name)), app_id_(app_id), flush_seconds_(flush_seconds) {}

LocalStoreClient::~LocalStoreClient() {
    // After a failed init() `dirty_` is still false, so ending the client does not touch the
    // unreadable file.
    if (dirty_) flush();
}

StoreClient::InitResult LocalStoreClient::init() {
    SaveFileRead read = Files::read_save(file_);
    if (read.state == SaveFileState::Unreadable) {
        // Never start over a damaged file: it would be overwritten at the first store.
        return {2, "the store file " + Files::data_path(file_).string() + " cannot be read: " + read.detail};
    }
    // A file that is neither Ok nor Unreadable counts as empty, so every section below is skipped
    // and the client starts fresh.
    const Json data = read.state == SaveFileState::Ok ? read.value : Json::object();
    if (auto user = data.find("user"); user != data.end() && user->is_object()) {
        user_id_ = uint_of(user->value("id", Json()));
        if (auto name = user->find("name"); name != user->end() && name->is_string()) user_name_ = *name;
    }
    if (user_id_ == 0) {
        user_id_ = new_user_id();
        // Marks the new id for writing so that the next run finds the same user and matches that
        // user's board rows.
        dirty_ = true;
    }
    if (user_name_.empty()) user_name_ = system_user_name();
    if (auto a = data.find("achievements"); a != data.end() && a->is_object())
        for (const auto& [key, on] : a->items())
            if (on.is_boolean() && on.get<bool>()) achievements_[key] = true;
    if (auto s = data.find("stats"); s != data.end() && s->is_object())
        for (const auto& [key, v] : s->items())
            if (v.is_number() && std::isfinite(v.get<double>())) stats_[key] = v.get<double>();
    if (auto b = data.find("leaderboards"); b != data.end() && b->is_object()) {
        for (const auto& [name, rows] : b->items()) {
            // Boards get their handles from the order in which they are read here: the first one
            // becomes handle 1.
            Board board{name, {}};
            if (rows.is_array())
                for (const auto& r : rows) {
                    if (!r.is_object()) continue;
                    const Json name = r.value("name", Json());
                    Row row{uint_of(r.value("user", Json())), name.is_string() ? name.get<std::string>() : "",
                            int_of(r.value("score", Json()))};
                    if (row.user != 0) board.rows.push_back(std::move(row));
                }
            // ranked() derives ranks from row positions, so the order is restored here whatever
            // the file holds. The stable sort leaves equal scores in file order.
            std::stable_sort(board.rows.begin(), board.rows.end(), [](const Row& a, const Row& b) { return a.score > b.score; });
            boards_.push_back(std::move(board));
        }
    }
    started_ = true;
    return {0, "local store " + Files::data_path(file_).string()};
}

// The player's own name comes from `user_name_`, other names from the first board row with that
// id. An unknown user gives an empty string.
std::string LocalStoreClient::friend_persona_name(std::uint64_t user) const {
    if (user == user_id_) return user_name_;
    for (const auto& b : boards_)
        for (const auto& r : b.rows)
            if (r.user == user) return r.name;
    return {};
}

void LocalStoreClient::request_current_stats() {
    if (!started_) return;
    answers_.push_back([this] { current_stats_received.emit(app_id_, kResultOk, user_id_); });
}

// A key that was never set still gets a valid answer with the achievement off; the default state
// is returned just before a successful init().
StoreClient::AchievementState LocalStoreClient::get_achievement(std::string_view key) const {
    if (!started_) return {};
    auto it = achievements_.find(key);
    return {true, it != achievements_.end() && it->second};
}

bool LocalStoreClient::set_achievement(std::string_view key) {
    if (!started_ || key.empty()) return false;
    achievements_.insert_or_assign(std::string(key), true);
    return true;
}

bool LocalStoreClient::set_stat_int(std::string_view key, std::int64_t value) {
    if (!started_ || key.empty()) return false;
    stats_.insert_or_assign(std::string(key), double(value));
    return true;
}

bool LocalStoreClient::set_stat_float(std::string_view key, double value) {
    // Infinities and NaN are refused, which matches init(): it also skips stats that are not
    // finite.
    if (!started_ || key.empty() || !std::isfinite(value)) return false;
    stats_.insert_or_assign(std::string(key), value);
    return true;
}

bool LocalStoreClient::store_stats() {
    if (!started_) return false;
    dirty_ = true;
    return true;
}

bool LocalStoreClient::reset_all_stats(bool achievements_too) {
    if (!started_) return false;
    stats_.clear();
    if (achievements_too) achievements_.clear();
    dirty_ = true;
    return true;
}

void LocalStoreClient::find_leaderboard(std::string_view name) {
    if (!started_) return;
    std::string wanted(name);
    // The closure owns a copy of the name, because the caller's string_view may be gone by the
    // time run_callbacks() runs it.
    answers_.push_back([this, wanted] {
        // A local board exists as soon as it is asked for.
        auto it = std::find_if(boards_.begin(), boards_.end(), [&](const Board& b) { return b.name == wanted; });
        if (it == boards_.end()) {
            boards_.push_back({wanted, {}});
            it = boards_.end() - 1;
        }
        // Position plus one, so that 0 is never a valid handle. `boards_` is only ever appended
        // to, which keeps a handle valid while the client lives.
        leaderboard_find_result.emit(std::uint64_t(it - boards_.begin()) + 1, 1);
    });
}

// The pointer is for immediate use: adding a board can move the vector's elements. Queued closures
// therefore keep the handle and call this again.
LocalStoreClient::Board* LocalStoreClient::board(std::uint64_t handle) {
    if (handle == 0 || handle > boards_.size()) return nullptr;
    return &boards_[handle - 1];
}

// The board changes at once and only the answer waits for run_callbacks(). With `keep_best`,
// uploading 300 over a stored 500 leaves 500, while 700 replaces it; without it the new score
// always wins. A first upload adds a row.
void LocalStoreClient::upload_leaderboard_score(std::int64_t score, bool keep_best, std::uint64_t handle) {
    if (!started_) return;
    Board* b = board(handle);
    // The answer comes like a real client's, also for a board that does not exist.
    answers_.push_back([this, handle, ok = b != nullptr] { leaderboard_score_uploaded.emit(ok ? 1 : 0, handle); });
    if (!b) return;
    auto it = std::find_if(b->rows.begin(), b->rows.end(), [&](const Row& r) { return r.user == user_id_; });
    if (it == b->rows.end()) {
        b->rows.push_back({user_id_, user_name_, score});
    } else if (!keep_best || score > it->score) {
        it->score = score;
        it->name = user_name_;
    }
    std::stable_sort(b->rows.begin(), b->rows.end(), [](const Row& x, const Row& y) { return x.score > y.score; });
    dirty_ = true;
}

// Both bounds are inclusive and ranks start at 1: start 2 and end 3 give rows[1] and rows[2].
// Equal scores still get different ranks.
std::vector<StoreClient::Entry> LocalStoreClient::ranked(const Board& b, int start, int end) const {
    std::vector<Entry> out;
    for (std::size_t i = 0; i < b.rows.size(); ++i) {
        const int rank = int(i) + 1;
        if (rank >= start && rank <= end) out.push_back({rank, b.rows[i].score, b.rows[i].user});
    }
    return out;
}

void LocalStoreClient::download_leaderboard_entries(int start, int end, int /*kind*/, std::uint64_t handle) {
    if (!started_) return;
    // The board is read at delivery, so an upload made after this request but before
    // run_callbacks() is already in the list.
    answers_.push_back([this, start, end, handle] {
        const Board* b = board(handle);
        const std::vector<Entry> entries = b ? ranked(*b, start, end) : std::vector<Entry>{};
        leaderboard_scores_downloaded.emit(b ? "OK" : "no such board", handle, entries);
    });
}

void LocalStoreClient::download_leaderboard_entries_for_users(const std::vector<std::uint64_t>& users,
                                                              std::uint64_t handle) {
    if (!started_) return;
    answers_.push_back([this, users, handle] {
        const Board* b = board(handle);
        std::vector<Entry> entries;
        if (b)
            for (const Entry& e : ranked(*b, 1, int(b->rows.size())))
                if (std::find(users.begin(), users.end(), e.user) != users.end()) entries.push_back(e);
        leaderboard_scores_downloaded.emit(b ? "OK" : "no such board", handle, entries);
    });
}

void LocalStoreClient::run_callbacks() {
    // Answers given while delivering wait for the next call, as a real client's would.
    std::vector<std::function<void()>> ready;
    // The swap also keeps the loop valid, since a handler that makes a new request appends to
    // `answers_` and not to the vector being walked.
    ready.swap(answers_);
    for (auto& answer : ready) answer();
    if (!dirty_) return;
    const auto now = std::chrono::steady_clock::now();
    // The first change is written without delay. Afterwards, with an interval of 5 seconds and a
    // write at 0, changes at 1 and 3 go out together in the first call at 5 or later.
    if (flushed_once_ && std::chrono::duration<double>(now - last_flush_).count() < flush_seconds_) return;
    flushed_once_ = true;
    last_flush_ = now;
    flush();
}

double LocalStoreClient::stat(std::string_view key) const {
    auto it = stats_.find(key);
    return it == stats_.end() ? 0.0 : it->second;
}

// Rebuilds the document from memory, in the layout init() reads, so each write replaces all
// sections together.
bool LocalStoreClient::flush() {
    Json data = Json::object();
    data["user"] = {{"id", user_id_}, {"name", user_name_}};
    Json& a = data["achievements"] = Json::object();
    for (const auto& [key, on] : achievements_)
        if (on) a[key] = true;
    Json& s = data["stats"] = Json::object();
    for (const auto& [key, v] : stats_) s[key] = v;
    Json& boards = data["leaderboards"] = Json::object();
    for (const auto& b : boards_) {
        Json rows = Json::array();
        for (const auto& r : b.rows) rows.push_back({{"user", r.user}, {"name", r.name}, {"score", r.score}});
        boards[b.name] = std::move(rows);
    }
    // Counts attempts: a save that fails raises it too.
    ++file_writes_;
    dirty_ = false;
    if (Files::save(file_, data)) return true;
    log::warning("store: " + Files::data_path(file_).string() + " could not be written");
    return false;
}

}  // namespace game
