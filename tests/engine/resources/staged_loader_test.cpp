/*
 * Drives a StagedLoader one poll() at a time or through run_to_end(), with stages given as small
 * lambdas. The fixture connects to both signals before a load starts and collects what they
 * deliver. Tests compare the returned status or result with those lists, so the order of stages,
 * the progress values and the number of results can be checked after the run.
 */
#include "engine/resources/staged_loader.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace engine;

namespace {
struct StagedLoaderTest : ::testing::Test {
    StagedLoader loader;
    std::vector<float> progress;
    std::vector<LoadResult> results;
    void SetUp() override {
        loader.progress_changed.connect([this](float p) { progress.push_back(p); });
        loader.finished.connect([this](const LoadResult& r) { results.push_back(r); });
    }
};
}  // namespace

TEST_F(StagedLoaderTest, RunsStagesAcrossPollsAndReportsProgress) {
    std::vector<std::string> ran;
    int chunks = 0;
    loader.add_stage("save", [&] {
        ran.push_back("save");
        return StageStep::done();
    });
    loader.add_stage("scene", [&] {
        ran.push_back("scene");
        ++chunks;
        // Two equal stages share the bar: save ends at 1/2, then scene at 0.25 gives (1 + 0.25) /
        // 2 = 0.625 and at 0.5 gives 0.75. These fractions are exact in binary, so the float list
        // can be compared with ==.
        return chunks < 3 ? StageStep::running(chunks * 0.25f) : StageStep::done();
    });
    EXPECT_EQ(loader.poll(), StagedLoader::Status::Idle);  // nothing before start
    loader.start();
    EXPECT_EQ(loader.poll(), StagedLoader::Status::Running);
    EXPECT_EQ(loader.current_stage(), "scene");
    EXPECT_EQ(loader.poll(), StagedLoader::Status::Running);
    EXPECT_EQ(loader.poll(), StagedLoader::Status::Running);
    EXPECT_EQ(loader.poll(), StagedLoader::Status::Finished);
    EXPECT_EQ(ran, (std::vector<std::string>{"save", "scene", "scene", "scene"}));
    EXPECT_EQ(progress, (std::vector<float>{0.5f, 0.625f, 0.75f, 1.0f}));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok);
    // Polling a finished load must not emit the result a second time.
    EXPECT_EQ(loader.poll(), StagedLoader::Status::Finished);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(StagedLoaderTest, FailingStageStopsTheLoadWithItsError) {
    bool later_ran = false;
    loader.add_stage("save", [] { return StageStep::done(); });
    loader.add_stage("tables", [] { return StageStep::failed("monsters.csv: bad row 4"); });
    loader.add_stage("scene", [&] {
        later_ran = true;
        return StageStep::done();
    });
    // No start() is needed first: run_to_end() begins the load itself.
    const LoadResult r = loader.run_to_end();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.stage, "tables");
    EXPECT_EQ(r.error, "tables: monsters.csv: bad row 4");
    EXPECT_FALSE(later_ran);
    EXPECT_EQ(loader.status(), StagedLoader::Status::Failed);
    EXPECT_FLOAT_EQ(loader.progress(), 1.0f / 3);  // the bar stays where it was
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(StagedLoaderTest, ThrowingStageFailsInsteadOfEscaping) {
    // The return type is spelled out because a lambda that only throws would be deduced to return
    // void.
    loader.add_stage("parse", []() -> StageStep { throw std::runtime_error("unexpected end of input"); });
    const LoadResult r = loader.run_to_end();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "parse: unexpected end of input");
}

TEST_F(StagedLoaderTest, ProgressNeverGoesBackAndRestartStartsOver) {
    int calls = 0;
    loader.add_stage("only", [&] {
        ++calls;
        if (calls == 1) return StageStep::running(0.8f);
        if (calls == 2) return StageStep::running(0.3f);  // a stage's estimate that shrinks
        return StageStep::done();
    });
    loader.run_to_end();
    // 0.3 lies below the 0.8 already reported, so it adds no entry.
    EXPECT_EQ(progress, (std::vector<float>{0.8f, 1.0f}));
    // The counter goes back too, so that the stage takes the same three calls in the second run.
    calls = 0;
    progress.clear();
    loader.start();
    EXPECT_FLOAT_EQ(loader.progress(), 0.0f);
    loader.run_to_end();
    EXPECT_EQ(results.size(), 2u);
}

TEST_F(StagedLoaderTest, NoStagesFinishesAtOnce) {
    loader.start();
    EXPECT_EQ(loader.poll(), StagedLoader::Status::Finished);
    EXPECT_EQ(progress, (std::vector<float>{1.0f}));
    EXPECT_EQ(results.size(), 1u);
}
