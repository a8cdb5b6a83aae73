/*
 * Splits a typed console line into a command and a parameter, and offers text helpers for numbers,
 * names and titles. parse() first compares the whole line with the fixed actions and only then
 * cuts it into pieces. The helpers keep no state, and their letter tests cover ASCII only.
 */
#include "game/devtools/console_command.hpp"

#include <charconv>
#include <limits>
#include <vector>

namespace game {

std::string ConsoleCommand::lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// An action match returns early, leaving word, command and parameter at their defaults. Otherwise
// the first piece is the command and the last one the parameter, so "Give gold 5" yields command
// "give" and parameter "5", and the middle piece is dropped.
ConsoleCommand ConsoleCommand::parse(std::string_view text) {
    ConsoleCommand out;
    out.typed = std::string(text);
    for (std::size_t i = 0; i < ACTIONS.size(); ++i) {
        if (text == lower(ACTIONS[i])) {
            out.action = static_cast<int>(i);
            return out;
        }
    }
    // Runs of blanks count as one, so a doubled space does not make an empty parameter.
    std::vector<std::string_view> pieces;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t", at);
        if (start == std::string_view::npos) break;
        const std::size_t end = std::min(text.find_first_of(" \t", start), text.size());
        pieces.push_back(text.substr(start, end - start));
        at = end;
    }
    if (!pieces.empty()) {
        out.word = std::string(pieces.front());
        out.command = lower(out.word);
    }
    if (pieces.size() >= 2) out.parameter = std::string(pieces.back());
    return out;
}

// The whole text must be a number: "12a" and empty text give nothing. A number too large for 64
// bits is clamped to the nearest limit instead of being refused.
std::optional<std::int64_t> ConsoleCommand::whole(std::string_view text) {
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars accepts a minus sign but no plus, so a leading plus is skipped by hand.
    if (first != last && *first == '+') ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    if (end != last || (error != std::errc{} && error != std::errc::result_out_of_range)) return std::nullopt;
    if (error == std::errc::result_out_of_range)
        return *first == '-' ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    return value;
}

bool ConsoleCommand::valid_name(std::string_view name) {
    if (name.empty() || name.size() > MAX_NAME) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// "max_wave_1" becomes "Max Wave 1". Leading, doubled and trailing separators leave no extra
// blanks.
std::string ConsoleCommand::title_case(std::string_view key) {
    std::string out;
    bool start = true;
    for (char c : key) {
        if (c == '_' || c == ' ') {
            if (!out.empty() && out.back() != ' ') out += ' ';
            start = true;
            continue;
        }
        if (start && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (!start && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        out += c;
        start = false;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace game
