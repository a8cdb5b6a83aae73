#include "game/core/save_writer.hpp"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "engine/io/paths.hpp"
#include "game/core/files.hpp"

namespace game {

namespace {

// The one line that waits for a file, kept with its buffer: the next line of that file reuses it.
struct Slot {
    std::string name;
    std::string key;
    std::string line;
    std::uint64_t save = 0;
    std::uint64_t order = 0;  // when it was queued; the oldest waiting line is written first
    bool waiting = false;
};

}  // namespace

struct SaveWriter::State {
    mutable std::mutex mutex;
    std::condition_variable wake;  // a line waits, or the writer is to stop
    std::condition_variable idle;  // a write ended
    std::vector<Slot> slots;
    std::vector<SaveWriteOutcome> outcomes;
    std::atomic<bool> has_outcomes{false};
    std::uint64_t next_order = 0;
    int waiting = 0;
    bool writing = false;
    bool stop = false;
    // Started with the first line, so a program (or a test) that never queues one has no thread.
    std::thread thread;

    void run();
};

void SaveWriter::State::run() {
    std::string line;  // the line being written; swapped with the slot's, so both buffers stay
    std::string name;
    std::string key;
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stop || waiting > 0; });
        if (waiting == 0) return;  // stopping, and everything queued is written
        Slot* next = nullptr;
        for (Slot& s : slots)
            if (s.waiting && (!next || s.order < next->order)) next = &s;
        next->waiting = false;
        --waiting;
        writing = true;
        line.swap(next->line);
        name = next->name;
        key = next->key;
        const std::uint64_t save = next->save;
        lock.unlock();
        // Not Files::data_path: that one logs, and the log belongs to the game's thread.
        engine::Result<std::filesystem::path> file = engine::user_path(engine::UserFolder::Data, name);
        engine::Result<void> written = file ? Files::write_line(*file, line, key) : engine::Result<void>(file.error());
        lock.lock();
        SaveWriteOutcome& done = outcomes.emplace_back();
        done.save = save;
        done.name = name;
        if (!written) done.error = written.error();
        has_outcomes.store(true, std::memory_order_release);
        writing = false;
        idle.notify_all();
    }
}

SaveWriter::SaveWriter() : state_(std::make_unique<State>()) {}

SaveWriter::~SaveWriter() {
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
    }
    state_->wake.notify_one();
    if (state_->thread.joinable()) state_->thread.join();
}

void SaveWriter::queue(std::uint64_t save, std::string_view name, std::string_view line, std::string_view key) {
    {
        std::lock_guard lock(state_->mutex);
        Slot* slot = nullptr;
        for (Slot& s : state_->slots)
            if (s.name == name) slot = &s;
        if (!slot) {
            slot = &state_->slots.emplace_back();
            slot->name = name;
        }
        if (slot->waiting) {
            // The older line was never begun: the newer one takes its place (and its turn).
            SaveWriteOutcome& dropped = state_->outcomes.emplace_back();
            dropped.save = slot->save;
            dropped.name = name;
            dropped.replaced = true;
            state_->has_outcomes.store(true, std::memory_order_release);
        } else {
            ++state_->waiting;
        }
        slot->line.assign(line);
        slot->key.assign(key);
        slot->save = save;
        slot->order = state_->next_order++;
        slot->waiting = true;
        if (!state_->thread.joinable()) state_->thread = std::thread([s = state_.get()] { s->run(); });
    }
    state_->wake.notify_one();
}

void SaveWriter::wait() {
    std::unique_lock lock(state_->mutex);
    state_->idle.wait(lock, [this] { return state_->waiting == 0 && !state_->writing; });
}

bool SaveWriter::busy() const {
    std::lock_guard lock(state_->mutex);
    return state_->waiting > 0 || state_->writing;
}

bool SaveWriter::has_outcomes() const { return state_->has_outcomes.load(std::memory_order_acquire); }

void SaveWriter::take(std::vector<SaveWriteOutcome>& out) {
    std::lock_guard lock(state_->mutex);
    for (SaveWriteOutcome& o : state_->outcomes) out.push_back(std::move(o));
    state_->outcomes.clear();
    state_->has_outcomes.store(false, std::memory_order_release);
}

}  // namespace game
