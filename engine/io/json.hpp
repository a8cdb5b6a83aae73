#pragma once
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/io/result.hpp"

namespace engine {

using Json = nlohmann::json;

// Parses JSON text without throwing. The error names the source, the line and the column
// ("s: line 3, column 14: ...").
Result<Json> parse_json(std::string_view text, std::string_view source = "JSON text");

// One line, no blanks. Invalid UTF-8 in texts is replaced, never thrown; numbers that JSON cannot
// hold (infinity, NaN) are written as null.
std::string dump_json_compact(const Json& value);
// Indented, for people and developer backups.
std::string dump_json_pretty(const Json& value, int indent = 2);

}  // namespace engine
