#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/io/error_report.hpp"

// The game's console: plain prints, warnings and error lines, through the engine's one reporting
// path (domain "game"), so a sink set there sees the game's lines beside the engine's.
namespace game::log {

using Level = engine::LogLevel;

void print(std::string_view line);
void warning(std::string_view line);
void error(std::string_view line);

// A sink that sees only the level and the line. Replaces the one sink of every layer; an empty
// function restores the default. Returns the previous sink in the same form.
using Sink = std::function<void(Level, std::string_view)>;
Sink set_sink(Sink sink);

}  // namespace game::log
