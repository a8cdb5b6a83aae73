#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/signal.hpp"

namespace engine {

// What one call of a stage reports.
struct StageStep {
    enum class State { Running, Done, Failed };
    State state = State::Done;
    float fraction = 0.0f;  // Running: share of the stage done so far, 0..1
    std::string error;      // Failed: why

    static StageStep done() { return {}; }
    static StageStep running(float fraction = 0.0f) { return {State::Running, fraction, {}}; }
    static StageStep failed(std::string error) { return {State::Failed, 0.0f, std::move(error)}; }
};

struct LoadResult {
    bool ok = true;
    std::string stage;  // the stage that failed
    std::string error;  // "<stage>: <its error>"
};

// A load split into named stages spread over frames: each poll() calls the current stage once;
// a stage is called again on later polls until it reports done. Progress is (finished stages +
// the running stage's fraction) ÷ stages, and never goes back. A stage that fails (or throws)
// ends the load with its error; progress stays where it was.
class StagedLoader {
public:
    using Stage = std::function<StageStep()>;
    enum class Status { Idle, Running, Finished, Failed };

    void add_stage(std::string name, Stage stage);
    std::size_t stage_count() const { return stages_.size(); }

    void start();    // from the first stage; loads running or done before start again
    Status poll();   // one step of the current stage; nothing unless running
    // Polls until the load ends (tests, tools).
    LoadResult run_to_end();

    Status status() const { return status_; }
    bool running() const { return status_ == Status::Running; }
    float progress() const { return progress_; }
    std::size_t finished_stages() const { return current_; }
    const std::string& current_stage() const;
    const LoadResult& result() const { return result_; }

    Signal<float> progress_changed;
    Signal<const LoadResult&> finished;  // once per load, success or failure

private:
    void set_progress(float p);
    void finish(LoadResult result);

    struct Named {
        std::string name;
        Stage run;
    };
    std::vector<Named> stages_;
    std::size_t current_ = 0;
    float progress_ = 0.0f;
    Status status_ = Status::Idle;
    LoadResult result_;
};

}  // namespace engine
