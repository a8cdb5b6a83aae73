#pragma once
#include <functional>
#include <string_view>

namespace engine {

// The one path every layer reports through: the engine's recovered errors, the game's console
// and error log, the platform back end. One sink sees every line, so a test can watch them all;
// without one, prints go to standard output and warnings and errors to standard error.
enum class LogLevel { Print, Warning, Error };

// `domain` names the part that reports ("engine", "scene", "tween", "render", "audio", "save",
// "game"...), for sinks that sort or filter; the default output shows only the line.
using LogSink = std::function<void(LogLevel level, std::string_view domain, std::string_view line)>;

void log_line(LogLevel level, std::string_view domain, std::string_view line);
inline void log_print(std::string_view domain, std::string_view line) { log_line(LogLevel::Print, domain, line); }
inline void log_warning(std::string_view domain, std::string_view line) { log_line(LogLevel::Warning, domain, line); }
inline void log_error(std::string_view domain, std::string_view line) { log_line(LogLevel::Error, domain, line); }

// An error the engine recovered from by itself (a bad format string in a translation, an unknown
// action name).
inline void report_error(std::string_view message) { log_error("engine", message); }

// Installs a sink (nullptr restores the default output) and returns the previous one.
LogSink set_log_sink(LogSink sink);

}  // namespace engine
