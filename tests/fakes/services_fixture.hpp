#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/message_queue.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/io/error_report.hpp"
#include "engine/util/random.hpp"
#include "game/core/files.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/services.hpp"

namespace game::fakes {

// Records every line of every layer (the game's console, the engine, the back end) while alive
// and puts the previous sink back afterwards.
class LogCapture {
public:
    struct Line {
        log::Level level;
        std::string text;
    };

    LogCapture() {
        // A line a test before this one logged under the once-a-minute throttle is logged again.
        Files::reset_log_throttle();
        previous_ = engine::set_log_sink([this](log::Level level, std::string_view, std::string_view text) {
            lines_.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { engine::set_log_sink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Takes the lines of one level out of the record.
    std::vector<std::string> take(log::Level level) {
        std::vector<std::string> taken;
        std::vector<Line> rest;
        for (auto& l : lines_) {
            if (l.level == level) taken.push_back(std::move(l.text));
            else rest.push_back(std::move(l));
        }
        lines_ = std::move(rest);
        return taken;
    }
    std::vector<std::string> warnings() { return take(log::Level::Warning); }
    std::vector<std::string> errors() { return take(log::Level::Error); }
    std::vector<std::string> prints() { return take(log::Level::Print); }
    const std::vector<Line>& lines() const { return lines_; }

private:
    engine::LogSink previous_;
    std::vector<Line> lines_;
};

// A fresh scene tree and a fresh set of services for one test, torn down in reverse. A warning
// or error line that the test did not take out of `log` fails the test.
class ServicesTest : public ::testing::Test {
protected:
    ServicesTest() : ServicesTest(StoreSettings{}) {}
    // Services of a run that is the store build or not, as the settings say.
    explicit ServicesTest(StoreSettings store) {
        engine::message_queue().clear();
        engine::global_random().set_seed(12345);
        // Draws meant to differ between games differ between tests too, but the same each run.
        engine::set_entropy_seed(12345);
        services_ = std::make_unique<Services>(tree, std::move(store));
        log.prints();  // the start banner of debug runs
    }
    ~ServicesTest() override {
        services_.reset();
        engine::message_queue().clear();
        engine::clear_entropy_seed();
    }

    void TearDown() override {
        for (const auto& line : log.lines())
            if (line.level != log::Level::Print) ADD_FAILURE() << "unexpected log line: " << line.text;
    }

    // A debug build with the debug display on, whatever build the tests were compiled in.
    void debug_display_on() {
        svc().global.debug_build = true;
        svc().global.show_debug = true;
    }

    // Runs the end-of-frame work without advancing time.
    void end_frame() { tree.step(0.0); }

    LogCapture log;
    engine::SceneTree tree;

private:
    std::unique_ptr<Services> services_;
};

}  // namespace game::fakes
