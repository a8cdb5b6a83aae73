#pragma once
#include <functional>
#include <string>
#include <string_view>

// The game's console: plain prints, warnings and error lines. One sink for the whole program so
// that tests can watch what was logged; the default writes prints to stdout, the rest to stderr.
namespace game::log {

enum class Level { Print, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

void print(std::string_view line);
void warning(std::string_view line);
void error(std::string_view line);

// Replaces the sink; an empty function restores the default. Returns the previous sink.
Sink set_sink(Sink sink);

}  // namespace game::log
