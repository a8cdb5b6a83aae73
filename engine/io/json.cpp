#include "engine/io/json.hpp"

#include <algorithm>

namespace engine {

namespace {

// nlohmann reports a byte offset; players and designers look for lines and columns.
std::string position_of(std::string_view text, std::size_t byte) {
    byte = std::min(byte, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..." -> the part
// after our own position.
std::string problem_of(const char* what) {
    std::string_view w(what);
    if (auto colon = w.find(": "); colon != std::string_view::npos && w.starts_with("[json.exception"))
        w.remove_prefix(colon + 2);
    return std::string(w);
}

// Parsing is iterative but dumping and comparing values recurse, so a file of a million "["
// would parse and then overflow the stack later. The first position past the limit, or npos.
constexpr int kMaxDepth = 512;
std::size_t too_deep_at(std::string_view text) {
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

}  // namespace

Result<Json> parse_json(std::string_view text, std::string_view source) {
    if (auto at = too_deep_at(text); at != std::string_view::npos)
        return make_error(ErrorCode::Parse, std::string(source) + ": " + position_of(text, at) +
                                                ": nested deeper than " + std::to_string(kMaxDepth) + " levels");
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        // e.byte is one past the character that failed.
        const std::size_t at = e.byte > 0 ? e.byte - 1 : 0;
        return make_error(ErrorCode::Parse, std::string(source) + ": " + position_of(text, at) + ": " + problem_of(e.what()));
    } catch (const std::exception& e) {
        return make_error(ErrorCode::Parse, std::string(source) + ": " + e.what());
    }
}

std::string dump_json_compact(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string dump_json_pretty(const Json& value, int indent) {
    return value.dump(std::max(indent, 0), ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
