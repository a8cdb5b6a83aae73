#include "engine/io/error_report.hpp"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
}  // namespace

void log_line(LogLevel level, std::string_view domain, std::string_view line) {
    if (const LogSink& s = sink()) {
        s(level, domain, line);
        return;
    }
    std::FILE* out = level == LogLevel::Print ? stdout : stderr;
    const char* prefix = level == LogLevel::Warning ? "WARNING: " : (level == LogLevel::Error ? "ERROR: " : "");
    std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    // A pipe or file makes stdout block-buffered: without this, the last lines before a kill
    // are lost, and they are the ones that say what happened.
    std::fflush(out);
}

LogSink set_log_sink(LogSink s) { return std::exchange(sink(), std::move(s)); }

}  // namespace engine
