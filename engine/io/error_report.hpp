#pragma once
#include <functional>
#include <string_view>

namespace engine {

// Where the engine reports errors it recovers from by itself (a bad format string in a
// translation, an unknown action name). Standard error by default; tests install their own
// sink so that an unexpected report fails the test.
using ErrorSink = std::function<void(std::string_view message)>;

void report_error(std::string_view message);
// Installs a sink (nullptr restores standard error) and returns the previous one.
ErrorSink set_error_sink(ErrorSink sink);

}  // namespace engine
