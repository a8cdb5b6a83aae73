// Every test runs in strict mode: a warning or error from any layer that no capture in the test
// took is a failure of that test. Tests that expect one install their own sink (LogCapture,
// ErrorCapture), which takes the place of this one while it lives.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/io/error_report.hpp"

namespace {

class StrictLog : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        engine::set_log_sink([](engine::LogLevel level, std::string_view domain, std::string_view line) {
            if (level == engine::LogLevel::Print) {
                std::fprintf(stdout, "%.*s\n", static_cast<int>(line.size()), line.data());
                return;
            }
            ADD_FAILURE() << "unexpected " << (level == engine::LogLevel::Warning ? "warning" : "error") << " ("
                          << domain << "): " << line;
        });
    }
    void OnTestEnd(const ::testing::TestInfo&) override { engine::set_log_sink(nullptr); }
};

[[maybe_unused]] const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new StrictLog);
    return true;
}();

}  // namespace
