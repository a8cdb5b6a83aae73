#include "game/core/log.hpp"

#include <cstdio>

namespace game::log {
namespace {

void write_default(Level level, std::string_view line) {
    std::FILE* out = level == Level::Print ? stdout : stderr;
    const char* prefix = level == Level::Warning ? "WARNING: " : (level == Level::Error ? "ERROR: " : "");
    std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
}

Sink& sink() {
    static Sink current;
    return current;
}

void emit(Level level, std::string_view line) {
    if (const Sink& s = sink()) s(level, line);
    else write_default(level, line);
}

}  // namespace

void print(std::string_view line) { emit(Level::Print, line); }
void warning(std::string_view line) { emit(Level::Warning, line); }
void error(std::string_view line) { emit(Level::Error, line); }

Sink set_sink(Sink s) {
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

}  // namespace game::log
