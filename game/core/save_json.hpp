#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/core/json_fwd.hpp"

namespace game {

// The save's one-line JSON form. Infinite numbers are written as the bare words inf and -inf and
// read back as infinities; NaN is written as 0; whole numbers (and whole reals below 2^53) are
// written and read back as whole numbers. Strings are never altered on the way in or out.
std::string dump_save_line(const Json& value);
// The same appended to `out`, so a caller that keeps its buffer does not allocate a new one.
void append_save_line(const Json& value, std::string& out);

struct SaveParseError {
    std::string message;
};

// Parses one line written by dump_save_line (or any plain JSON). Nesting deeper than
// kMaxSaveDepth is refused, so a hostile import cannot exhaust the stack.
inline constexpr int kMaxSaveDepth = 512;
std::optional<Json> parse_save_line(std::string_view text, SaveParseError* error = nullptr);

}  // namespace game
