/*
 * Forwards the game's lines to the engine's log under the domain "game" and adapts sinks between
 * the two signatures.
 */
#include "game/core/log.hpp"

#include <utility>

namespace game::log {

void print(std::string_view line) { engine::log_print("game", line); }
void warning(std::string_view line) { engine::log_warning("game", line); }
void error(std::string_view line) { engine::log_error("game", line); }

// An empty `s` must become an empty engine sink, since a wrapper around it would throw when
// called.
Sink set_sink(Sink s) {
    engine::LogSink previous = engine::set_log_sink(
        s ? engine::LogSink([s = std::move(s)](Level level, std::string_view, std::string_view line) { s(level, line); })
          : engine::LogSink());
    // Staying empty lets the caller hand the result back to restore the default.
    if (!previous) return {};
    return [previous = std::move(previous)](Level level, std::string_view line) { previous(level, "game", line); };
}

}  // namespace game::log
