#include "engine/io/error_report.hpp"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
ErrorSink& sink() {
    static ErrorSink s;
    return s;
}
}  // namespace

void report_error(std::string_view message) {
    if (sink()) {
        sink()(message);
        return;
    }
    std::fprintf(stderr, "Error: %.*s\n", static_cast<int>(message.size()), message.data());
}

ErrorSink set_error_sink(ErrorSink s) { return std::exchange(sink(), std::move(s)); }

}  // namespace engine
