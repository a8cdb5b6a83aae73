#include "game/core/save_json.hpp"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <limits>
#include <vector>

namespace game {
namespace {

// Writes the save form through one pair of nlohmann serializers appending to the text, instead
// of a serializer and a string for every leaf: keys strictly (a save key is always UTF-8), other
// leaves with invalid UTF-8 replaced, exactly as each leaf's own dump() writes them.
class LineWriter {
public:
    explicit LineWriter(std::string& out)
        : out_(out), keys_(nlohmann::detail::output_adapter<char>(out), ' ', Json::error_handler_t::strict),
          values_(nlohmann::detail::output_adapter<char>(out), ' ', Json::error_handler_t::replace) {}

    void write(const Json& v) {
        switch (v.type()) {
            case Json::value_t::object: {
                out_ += '{';
                bool first = true;
                for (auto it = v.begin(); it != v.end(); ++it) {
                    if (!first) out_ += ',';
                    first = false;
                    key_.get_ref<Json::string_t&>() = it.key();
                    keys_.dump(key_, false, false, 0);
                    out_ += ':';
                    write(it.value());
                }
                out_ += '}';
                break;
            }
            case Json::value_t::array: {
                out_ += '[';
                bool first = true;
                for (const Json& item : v) {
                    if (!first) out_ += ',';
                    first = false;
                    write(item);
                }
                out_ += ']';
                break;
            }
            case Json::value_t::number_float: {
                const double d = v.get<double>();
                if (std::isnan(d)) out_ += '0';
                else if (std::isinf(d)) out_ += d > 0 ? "inf" : "-inf";
                // A whole real is written as a whole number (5, not 5.0): read back, it is one.
                else if (std::trunc(d) == d && std::fabs(d) < 9007199254740992.0) out_ += std::to_string(static_cast<long long>(d));
                else values_.dump(v, false, false, 0);
                break;
            }
            default: values_.dump(v, false, false, 0);
        }
    }

private:
    std::string& out_;
    nlohmann::detail::serializer<Json> keys_;
    nlohmann::detail::serializer<Json> values_;
    Json key_ = Json::string_t();
};

bool is_word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A direct reader of the save text into insertion-ordered values. Saves are large and mostly
// small dictionaries, so it copies nothing before parsing and keeps no index for small objects:
// a repeated key is looked for linearly until an object grows past kIndexFrom entries, then
// through a hash table kept per nesting level and reused. It reads what the JSON grammar allows
// (as strictly as nlohmann's reader: UTF-8 checked, no control characters in strings, surrogate
// escapes paired, numbers that overflow refused), plus the bare words inf, -inf, nan and -nan
// where a value stands. A whole number that fits in 64 bits stays whole, every other number
// becomes a real; a repeated key keeps its first place and the last value.
class SaveReader {
public:
    explicit SaveReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    bool read(Json& out, SaveParseError* error) {
        // A byte-order mark before the text is allowed, as JSON readers do.
        if (end_ - p_ >= 3 && p_[0] == '\xEF' && p_[1] == '\xBB' && p_[2] == '\xBF') p_ += 3;
        skip_space();
        bool ok = value(out, 0);
        if (ok) {
            skip_space();
            // A NUL ends the text, as it ends a C string.
            ok = p_ == end_ || *p_ == '\0';
        }
        if (!ok && error) {
            error->message = too_deep_ ? "nesting deeper than " + std::to_string(kMaxSaveDepth) : "not valid JSON";
        }
        return ok;
    }

private:
    static constexpr std::size_t kIndexFrom = 16;

    struct Level {
        std::vector<std::pair<std::string, Json>> entries;
        std::vector<std::uint32_t> table;  // entry index + 1 by key hash, 0 free; empty below kIndexFrom
    };

    void skip_space() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }

    bool word(std::string_view w) {
        if (static_cast<std::size_t>(end_ - p_) < w.size() || std::string_view(p_, w.size()) != w) return false;
        p_ += w.size();
        return true;
    }
    // A bare word ends where no letter, digit or underscore follows.
    bool bare(std::string_view w) {
        const std::size_t n = w.size();
        if (static_cast<std::size_t>(end_ - p_) < n || std::string_view(p_, n) != w) return false;
        if (p_ + n != end_ && is_word_char(p_[n])) return false;
        p_ += n;
        return true;
    }

    bool value(Json& out, int depth) {
        if (p_ == end_) return false;
        switch (*p_) {
            case '{': return object(out, depth + 1);
            case '[': return array(out, depth + 1);
            case '"': {
                ++p_;
                out = Json::string_t();
                return string(out.get_ref<Json::string_t&>());
            }
            case 't': out = true; return word("true");
            case 'f': out = false; return word("false");
            case 'n':
                if (bare("nan")) {
                    out = 0.0;
                    return true;
                }
                out = nullptr;
                return word("null");
            case 'i':
                out = std::numeric_limits<double>::infinity();
                return bare("inf");
            case '-':
                if (p_ + 1 != end_ && (p_[1] == 'i' || p_[1] == 'n')) {
                    ++p_;
                    if (bare("inf")) {
                        out = -std::numeric_limits<double>::infinity();
                        return true;
                    }
                    out = 0.0;
                    return bare("nan");
                }
                return number(out);
            default: return number(out);
        }
    }

    bool enter(int depth) {
        if (depth <= kMaxSaveDepth) return true;
        too_deep_ = true;
        return false;
    }

    bool array(Json& out, int depth) {
        if (!enter(depth)) return false;
        ++p_;
        out = Json::array();
        auto& items = out.get_ref<Json::array_t&>();
        skip_space();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        for (;;) {
            items.emplace_back();
            if (!value(items.back(), depth)) return false;
            skip_space();
            if (p_ == end_) return false;
            if (*p_ == ']') {
                ++p_;
                return true;
            }
            if (*p_ != ',') return false;
            ++p_;
            skip_space();
        }
    }

    static std::size_t hash(std::string_view key) { return std::hash<std::string_view>{}(key); }

    void index(Level& level) {
        std::size_t size = 64;
        while (size < level.entries.size() * 2) size *= 2;
        level.table.assign(size, 0);
        for (std::size_t i = 0; i < level.entries.size(); ++i) place(level, i);
    }
    void place(Level& level, std::size_t i) {
        const std::size_t mask = level.table.size() - 1;
        std::size_t slot = hash(level.entries[i].first) & mask;
        while (level.table[slot]) slot = (slot + 1) & mask;
        level.table[slot] = static_cast<std::uint32_t>(i + 1);
    }
    // The entry holding `key`, or entries.size().
    std::size_t find(const Level& level, std::string_view key) const {
        const auto& entries = level.entries;
        if (level.table.empty()) {
            for (std::size_t i = 0; i < entries.size(); ++i)
                if (entries[i].first == key) return i;
            return entries.size();
        }
        const std::size_t mask = level.table.size() - 1;
        for (std::size_t slot = hash(key) & mask; level.table[slot]; slot = (slot + 1) & mask) {
            const std::size_t i = level.table[slot] - 1;
            if (entries[i].first == key) return i;
        }
        return entries.size();
    }

    bool object(Json& out, int depth) {
        if (!enter(depth)) return false;
        ++p_;
        // A level's entries are gathered first and moved into the object at its end: its keys
        // are const, so letting the object itself grow would copy every key each time.
        if (levels_.size() <= static_cast<std::size_t>(depth)) levels_.resize(static_cast<std::size_t>(depth) + 1);
        Level& level = levels_[static_cast<std::size_t>(depth)];
        level.entries.clear();
        level.table.clear();
        skip_space();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            out = Json::object();
            return true;
        }
        for (;;) {
            if (p_ == end_ || *p_ != '"') return false;
            ++p_;
            key_.clear();
            if (!string(key_)) return false;
            skip_space();
            if (p_ == end_ || *p_ != ':') return false;
            ++p_;
            skip_space();
            std::size_t at = find(level, key_);
            if (at == level.entries.size()) {
                level.entries.emplace_back(key_, nullptr);
                if (!level.table.empty()) {
                    if (level.entries.size() * 2 > level.table.size()) index(level);
                    else place(level, at);
                } else if (level.entries.size() >= kIndexFrom) {
                    index(level);
                }
            } else {
                level.entries[at].second = nullptr;
            }
            if (!value(level.entries[at].second, depth)) return false;
            skip_space();
            if (p_ == end_) return false;
            if (*p_ == '}') {
                ++p_;
                break;
            }
            if (*p_ != ',') return false;
            ++p_;
            skip_space();
        }
        out = Json::object();
        auto& entries = out.get_ref<Json::object_t&>();
        entries.reserve(level.entries.size());
        for (auto& [k, v] : level.entries) entries.emplace_back(std::move(k), std::move(v));
        level.entries.clear();
        return true;
    }

    static int hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    bool hex4(unsigned& out) {
        if (end_ - p_ < 4) return false;
        out = 0;
        for (int k = 0; k < 4; ++k) {
            const int h = hex(p_[k]);
            if (h < 0) return false;
            out = out * 16 + static_cast<unsigned>(h);
        }
        p_ += 4;
        return true;
    }
    static void put_utf8(std::string& s, unsigned cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    // The length of the well-formed UTF-8 sequence at p (lead byte 0x80 or above), or 0.
    std::size_t utf8_length(const char* p) const {
        auto at = [&](std::size_t k) { return static_cast<unsigned char>(p[k]); };
        auto in = [](unsigned char c, unsigned lo, unsigned hi) { return c >= lo && c <= hi; };
        const std::size_t left = static_cast<std::size_t>(end_ - p);
        const unsigned char c = at(0);
        if (in(c, 0xC2, 0xDF)) return left >= 2 && in(at(1), 0x80, 0xBF) ? 2 : 0;
        if (in(c, 0xE0, 0xEF)) {
            if (left < 3) return 0;
            const unsigned lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
            return in(at(1), lo, hi) && in(at(2), 0x80, 0xBF) ? 3 : 0;
        }
        if (in(c, 0xF0, 0xF4)) {
            if (left < 4) return 0;
            const unsigned lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
            return in(at(1), lo, hi) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
        }
        return 0;
    }

    // The rest of a string whose opening quote is read.
    bool string(std::string& s) {
        for (;;) {
            const char* run = p_;
            while (p_ != end_) {
                const auto c = static_cast<unsigned char>(*p_);
                if (c == '"' || c == '\\' || c < 0x20) break;
                if (c < 0x80) {
                    ++p_;
                    continue;
                }
                const std::size_t n = utf8_length(p_);
                if (n == 0) return false;
                p_ += n;
            }
            s.append(run, p_);
            if (p_ == end_) return false;
            const char c = *p_++;
            if (c == '"') return true;
            if (c != '\\') return false;  // a control character
            if (p_ == end_) return false;
            switch (*p_++) {
                case '"': s += '"'; break;
                case '\\': s += '\\'; break;
                case '/': s += '/'; break;
                case 'b': s += '\b'; break;
                case 'f': s += '\f'; break;
                case 'n': s += '\n'; break;
                case 'r': s += '\r'; break;
                case 't': s += '\t'; break;
                case 'u': {
                    unsigned cp;
                    if (!hex4(cp)) return false;
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low half alone
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        unsigned low;
                        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
                        p_ += 2;
                        if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    put_utf8(s, cp);
                    break;
                }
                default: return false;
            }
        }
    }

    bool number(Json& out) {
        const char* start = p_;
        auto digit = [&] { return p_ != end_ && *p_ >= '0' && *p_ <= '9'; };
        if (*p_ == '-') ++p_;
        if (!digit()) return false;
        if (*p_ == '0') ++p_;
        else
            while (digit()) ++p_;
        bool integer = true;
        if (p_ != end_ && *p_ == '.') {
            integer = false;
            ++p_;
            if (!digit()) return false;
            while (digit()) ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integer = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
            if (!digit()) return false;
            while (digit()) ++p_;
        }
        // A whole number stays whole (minus zero is plain zero), so it is written back as it
        // was read; one too large for 64 bits is a real.
        if (integer) {
            std::int64_t whole = 0;
            const auto r = std::from_chars(start, p_, whole);
            if (r.ec == std::errc() && r.ptr == p_) {
                out = whole;
                return true;
            }
        }
        double d = 0.0;
        const auto r = std::from_chars(start, p_, d);
        if (r.ec != std::errc() || r.ptr != p_) {
            // Out of range: strtod tells an overflow (refused) from an underflow (kept).
            const std::string token(start, p_);
            d = std::strtod(token.c_str(), nullptr);
            if (!std::isfinite(d)) return false;
        }
        out = d;
        return true;
    }

    const char* p_;
    const char* end_;
    bool too_deep_ = false;
    std::string key_;
    std::deque<Level> levels_;
};

}  // namespace

std::string dump_save_line(const Json& value) {
    std::string out;
    LineWriter(out).write(value);
    return out;
}

void append_save_line(const Json& value, std::string& out) { LineWriter(out).write(value); }

std::optional<Json> parse_save_line(std::string_view text, SaveParseError* error) {
    Json out;
    SaveReader reader(text);
    if (!reader.read(out, error)) return std::nullopt;
    return out;
}

}  // namespace game
