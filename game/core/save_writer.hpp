#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/result.hpp"

namespace game {

// How one queued file write ended.
struct SaveWriteOutcome {
    std::uint64_t save = 0;  // the save it belonged to (the number given to `queue`)
    std::string name;        // the file's name in the data folder
    // A newer line for the same file came before this one was begun: it was dropped unwritten.
    bool replaced = false;
    std::optional<engine::Error> error;  // set when the write failed (the old file is whole)
};

// The save files' writer: encrypts and writes lines on one background thread, so that a save
// costs the frame only the making of its line. Each file holds at most one line waiting; a newer
// line for it replaces the waiting one, since only the newest state matters. Lines are written in
// the order they were queued, each through a temporary file and a rename (Files::write_line).
//
// Everything but the thread's own work happens on the caller's thread: outcomes wait in the
// writer until `take` collects them, so errors are reported where the game runs.
class SaveWriter {
public:
    SaveWriter();
    // Writes whatever waits, then stops the thread: nothing queued is lost on the way out.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Queues `line` for the data folder's file `name` (encrypted with `key` unless it is empty).
    // The line is copied into a buffer kept for the file, so a save of the same size allocates
    // nothing here; the file's full path is found on the writer's thread.
    void queue(std::uint64_t save, std::string_view name, std::string_view line, std::string_view key);
    // Returns once nothing waits and nothing is being written.
    void wait();
    // True while a line waits or is being written.
    bool busy() const;
    // True when outcomes wait to be taken; cheap enough for every frame.
    bool has_outcomes() const;
    // Moves the outcomes so far into `out`, after what it holds.
    void take(std::vector<SaveWriteOutcome>& out);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace game
