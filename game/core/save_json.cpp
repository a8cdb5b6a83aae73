#include "game/core/save_json.hpp"

#include <cmath>

namespace game {
namespace {

// A string no real save holds; the reader swaps bare infinity tokens for it before the JSON
// parser (which knows no infinity) sees the text, then swaps it back for the number.
constexpr std::string_view kInfMarker = "\x01inf+";
constexpr std::string_view kNegInfMarker = "\x01inf-";
constexpr std::string_view kNanMarker = "\x01nan";

void dump_into(const Json& v, std::string& out) {
    switch (v.type()) {
        case Json::value_t::object: {
            out += '{';
            bool first = true;
            for (auto it = v.begin(); it != v.end(); ++it) {
                if (!first) out += ',';
                first = false;
                out += Json(it.key()).dump();
                out += ':';
                dump_into(it.value(), out);
            }
            out += '}';
            break;
        }
        case Json::value_t::array: {
            out += '[';
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i) out += ',';
                dump_into(v[i], out);
            }
            out += ']';
            break;
        }
        case Json::value_t::number_float: {
            double d = v.get<double>();
            if (std::isnan(d)) out += '0';
            else if (std::isinf(d)) out += d > 0 ? "inf" : "-inf";
            else out += v.dump();
            break;
        }
        default:
            out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

bool is_word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Rewrites bare inf/-inf/nan tokens as marker strings and checks the nesting depth. Returns
// false with a message on text that is too deeply nested.
bool prepare(std::string_view in, std::string& out, SaveParseError* error) {
    out.clear();
    out.reserve(in.size() + 16);
    int depth = 0;
    bool in_string = false;
    for (std::size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (in_string) {
            out += c;
            if (c == '\\' && i + 1 < in.size()) out += in[++i];
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxSaveDepth) {
                if (error) error->message = "nesting deeper than " + std::to_string(kMaxSaveDepth);
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        } else {
            auto token_at = [&](std::string_view word) {
                return in.substr(i, word.size()) == word &&
                       (i + word.size() >= in.size() || !is_word_char(in[i + word.size()])) &&
                       (i == 0 || !is_word_char(in[i - 1]));
            };
            std::string_view marker;
            std::size_t len = 0;
            if (token_at("-inf")) marker = kNegInfMarker, len = 4;
            else if (token_at("inf")) marker = kInfMarker, len = 3;
            else if (token_at("nan") || token_at("-nan")) marker = kNanMarker, len = in[i] == '-' ? 4 : 3;
            if (len) {
                out += '"';
                for (char m : marker) {
                    if (m == '\x01') out += "\\u0001";
                    else out += m;
                }
                out += '"';
                i += len - 1;
                continue;
            }
        }
        out += c;
    }
    return true;
}

void restore(Json& v) {
    if (v.is_object() || v.is_array()) {
        for (auto& child : v) restore(child);
    } else if (v.is_number_integer()) {
        v = v.get<double>();  // every number of a save reads back as a real, whatever wrote it
    } else if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == kInfMarker) v = std::numeric_limits<double>::infinity();
        else if (s == kNegInfMarker) v = -std::numeric_limits<double>::infinity();
        else if (s == kNanMarker) v = 0.0;
    }
}

}  // namespace

std::string dump_save_line(const Json& value) {
    std::string out;
    dump_into(value, out);
    return out;
}

std::optional<Json> parse_save_line(std::string_view text, SaveParseError* error) {
    std::string prepared;
    if (!prepare(text, prepared, error)) return std::nullopt;
    Json parsed = Json::parse(prepared, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        if (error) error->message = "not valid JSON";
        return std::nullopt;
    }
    restore(parsed);
    return parsed;
}

}  // namespace game
