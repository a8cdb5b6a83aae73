#include "game/core/save_json.hpp"

#include <cmath>
#include <limits>
#include <unordered_map>
#include <vector>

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

// Builds the parsed value straight from the parser's events. An insertion-ordered object looks
// keys up linearly, so letting the parser insert key by key costs quadratic time on large
// sections; here each object appends its entries and keeps its own index for repeated keys
// (the later one wins, as in any JSON reader). Numbers all become reals, and the infinity
// markers become numbers again.
class SaveBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    Json result;

    bool null() { return put(Json(nullptr)); }
    bool boolean(bool v) { return put(Json(v)); }
    bool number_integer(number_integer_t v) { return put(Json(static_cast<double>(v))); }
    bool number_unsigned(number_unsigned_t v) { return put(Json(static_cast<double>(v))); }
    bool number_float(number_float_t v, const string_t&) { return put(Json(v)); }
    bool string(string_t& v) {
        if (v == kInfMarker) return put(Json(std::numeric_limits<double>::infinity()));
        if (v == kNegInfMarker) return put(Json(-std::numeric_limits<double>::infinity()));
        if (v == kNanMarker) return put(Json(0.0));
        return put(Json(std::move(v)));
    }
    bool binary(binary_t&) { return false; }
    bool start_object(std::size_t) {
        open_.push_back(Frame{Json::object(), {}, {}, true});
        return true;
    }
    bool key(string_t& k) {
        open_.back().key = std::move(k);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) {
        open_.push_back(Frame{Json::array(), {}, {}, false});
        return true;
    }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

private:
    struct Frame {
        Json value;
        std::string key;
        std::unordered_map<std::string, std::size_t> index;
        bool is_object = false;
    };

    bool put(Json v) {
        if (open_.empty()) {
            result = std::move(v);
            return true;
        }
        Frame& f = open_.back();
        if (!f.is_object) {
            f.value.get_ref<Json::array_t&>().push_back(std::move(v));
            return true;
        }
        auto& entries = f.value.get_ref<Json::object_t&>();
        auto [it, fresh] = f.index.try_emplace(f.key, entries.size());
        if (fresh) entries.emplace_back(std::move(f.key), std::move(v));
        else (entries.begin() + static_cast<std::ptrdiff_t>(it->second))->second = std::move(v);
        return true;
    }

    bool close() {
        Json done = std::move(open_.back().value);
        open_.pop_back();
        return put(std::move(done));
    }

    std::vector<Frame> open_;
};

}  // namespace

std::string dump_save_line(const Json& value) {
    std::string out;
    dump_into(value, out);
    return out;
}

std::optional<Json> parse_save_line(std::string_view text, SaveParseError* error) {
    std::string prepared;
    if (!prepare(text, prepared, error)) return std::nullopt;
    SaveBuilder builder;
    if (!Json::sax_parse(prepared, &builder, Json::input_format_t::json, /*strict=*/true)) {
        if (error) error->message = "not valid JSON";
        return std::nullopt;
    }
    return std::move(builder.result);
}

}  // namespace game
