/*
 * Drives a list of stage callbacks, at most one call per poll, and turns their reports into
 * progress, status and signals. start must come before poll has any effect; it rewinds the
 * position and result but keeps the stages. A load ends through finish, whether it succeeds or
 * fails.
 */
#include "engine/resources/staged_loader.hpp"

#include <algorithm>
#include <exception>

namespace engine {

void StagedLoader::add_stage(std::string name, Stage stage) { stages_.push_back({std::move(name), std::move(stage)}); }

const std::string& StagedLoader::current_stage() const {
    static const std::string none;
    return current_ < stages_.size() ? stages_[current_].name : none;
}

void StagedLoader::start() {
    current_ = 0;
    progress_ = 0.0f;
    result_ = {};
    status_ = Status::Running;
}

// The lower bound is the present value, so a stage that reports 0.5 and then 0.2 changes nothing
// and emits nothing.
void StagedLoader::set_progress(float p) {
    p = std::clamp(p, progress_, 1.0f);
    if (p == progress_) return;
    progress_ = p;
    progress_changed.emit(p);
}

// Status and result are stored before the signal, so a handler that queries the loader sees the
// final state.
void StagedLoader::finish(LoadResult result) {
    status_ = result.ok ? Status::Finished : Status::Failed;
    result_ = std::move(result);
    finished.emit(result_);
}

StagedLoader::Status StagedLoader::poll() {
    if (status_ != Status::Running) return status_;
    // Reached when there are no stages: the load succeeds at once with full progress.
    if (current_ >= stages_.size()) {
        set_progress(1.0f);
        finish({});
        return status_;
    }
    Named& stage = stages_[current_];
    StageStep step;
    // Loading code may throw (a parser, an allocation); that fails the stage, not the frame.
    try {
        step = stage.run ? stage.run() : StageStep::done();
    } catch (const std::exception& e) {
        step = StageStep::failed(e.what());
    } catch (...) {
        step = StageStep::failed("unknown error");
    }
    const auto count = static_cast<float>(stages_.size());
    switch (step.state) {
        case StageStep::State::Running:
            // With 2 of 4 stages finished and a fraction of 0.5, progress is 2.5 / 4 = 0.625.
            set_progress((static_cast<float>(current_) + std::clamp(step.fraction, 0.0f, 1.0f)) / count);
            break;
        case StageStep::State::Done:
            ++current_;
            set_progress(static_cast<float>(current_) / count);
            if (current_ == stages_.size()) finish({});
            break;
        case StageStep::State::Failed:
            // current_ is not advanced, so current_stage() still names the stage that failed.
            finish({false, stage.name, stage.name + ": " + step.error});
            break;
    }
    return status_;
}

LoadResult StagedLoader::run_to_end() {
    // Only an idle loader is started; after a finished or failed load the old result is returned
    // without running the stages again.
    if (status_ == Status::Idle) start();
    while (poll() == Status::Running) {
    }
    return result_;
}

}  // namespace engine
