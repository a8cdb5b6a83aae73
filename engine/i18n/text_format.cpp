/*
 * Fills printf-style directives in a text from a list of typed arguments. format_text scans the
 * text once, copies plain characters, parses what follows each % into a Directive and lets convert
 * append the next argument, so arguments are used strictly in order. A directive that cannot be
 * parsed or filled makes the whole call return the text unchanged with the error set, while
 * surplus arguments set the error but keep the formatted result. The overload without an error
 * parameter reports the problem instead.
 */
#include "engine/i18n/text_format.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "engine/io/error_report.hpp"

namespace engine {

namespace {

// Widths and precisions past this are refused: "%999999999d" in a translation must not allocate.
constexpr int kMaxWidth = 256;

// A width or precision of -1 means the text gave none, which differs from an explicit precision of
// 0.
struct Directive {
    bool left = false, zero = false, plus = false, space = false;
    int width = -1;
    int precision = -1;
    char conversion = 0;
};

// Builds the directive up to its conversion letter, which the caller appends: left with width 8
// and precision 2 gives "%-8.2". Flags have to come before the width.
std::string flags_of(const Directive& s) {
    std::string f = "%";
    if (s.left) f += '-';
    if (s.zero) f += '0';
    if (s.plus) f += '+';
    if (s.space) f += ' ';
    if (s.width >= 0) f += std::to_string(s.width);
    if (s.precision >= 0) {
        f += '.';
        f += std::to_string(s.precision);
    }
    return f;
}

// Every call goes through a directive built here from checked parts, so no character of the text
// ever reaches snprintf as a format.
template <class V>
std::string print(const std::string& fmt, V value) {
    char small[512];
    // snprintf returns the full length even when the buffer is too small, so a long result is
    // printed again at its exact size. That does happen: 1e308 with precision 256 takes 309
    // digits, a point and 256 decimals, 566 characters.
    int n = std::snprintf(small, sizeof small, fmt.c_str(), value);
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < sizeof small) return std::string(small, static_cast<std::size_t>(n));
    std::string big(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), fmt.c_str(), value);
    big.resize(static_cast<std::size_t>(n));
    return big;
}

std::string pad(std::string s, const Directive& directive) {
    // Cutting comes before filling, so "abcdef" under %-5.3s becomes "abc" and then "abc" plus two
    // spaces.
    if (directive.precision >= 0 && s.size() > static_cast<std::size_t>(directive.precision)) s.resize(static_cast<std::size_t>(directive.precision));
    if (directive.width > 0 && s.size() < static_cast<std::size_t>(directive.width)) {
        const std::string fill(static_cast<std::size_t>(directive.width) - s.size(), ' ');
        s = directive.left ? s + fill : fill + s;
    }
    return s;
}

// The shortest text that reads back as the same double ("0.1", "2.5", "3").
std::string shortest(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v > 0 ? "inf" : "-inf";
    char buf[64];
    // Picks exponent form when that is shorter, so 1e22 comes out as "1e+22".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string();
}

// One conversion; false with `error` set when the argument does not fit the directive.
bool convert(const Directive& directive, const FormatArg& arg, std::string& out, std::string& error) {
    const auto* text = std::get_if<std::string>(&arg.value);
    const auto* whole = std::get_if<std::int64_t>(&arg.value);
    const auto* real = std::get_if<double>(&arg.value);
    switch (directive.conversion) {
        case 's':
            if (text) out += pad(*text, directive);
            else if (whole) out += pad(std::to_string(*whole), directive);
            else out += pad(shortest(*real), directive);
            return true;
        case 'd':
        case 'i':
        case 'x':
        case 'X':
        case 'c': {
            if (text) {
                error = std::string("%") + directive.conversion + " given the text \"" + *text + "\"";
                return false;
            }
            // Casting NaN or infinity to an integer is undefined, so both must be turned away
            // before the cast below.
            if (real && !std::isfinite(*real)) {
                error = std::string("%") + directive.conversion + " given a number that is not finite";
                return false;
            }
            // Fractions are dropped toward zero: 2.9 prints as 2 and -2.9 as -2.
            const long long v = whole ? static_cast<long long>(*whole) : static_cast<long long>(std::trunc(*real));
            if (directive.conversion == 'c') {
                if (v < 32 || v > 126) {
                    error = "%c given " + std::to_string(v) + ", not a printable character";
                    return false;
                }
                // Only the width and the left flag carry over; a precision of 0 would otherwise
                // cut the character away.
                out += pad(std::string(1, static_cast<char>(v)), Directive{directive.left, false, false, false, directive.width, -1, 's'});
                return true;
            }
            // %i is printed as %d. The "ll" has to match the long long passed to print, because
            // snprintf cannot check the argument's type.
            const char c = directive.conversion == 'i' ? 'd' : directive.conversion;
            out += print(flags_of(directive) + "ll" + c, v);
            return true;
        }
        case 'f': {
            if (text) {
                error = "%f given the text \"" + *text + "\"";
                return false;
            }
            // A whole number is accepted too, so 3 under %.1f gives "3.0".
            const double v = whole ? static_cast<double>(*whole) : *real;
            out += print(flags_of(directive) + "f", v);
            return true;
        }
        default:
            break;
    }
    error = std::string("unknown conversion %") + directive.conversion;
    return false;
}

// Reads the digits at i; false when the number is past kMaxWidth.
bool parse_number(std::string_view text, std::size_t& i, int& value) {
    value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // The limit is tested after every digit, so the value stays far below int overflow however
        // many digits follow. 256 passes; 257 stops at its third digit. With no digits the result
        // is 0 and true.
        value = value * 10 + (text[i] - '0');
        if (value > kMaxWidth) return false;
        ++i;
    }
    return true;
}

}  // namespace

std::string format_text(std::string_view text, const std::vector<FormatArg>& args, std::string& error) {
    error.clear();
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t next_arg = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '%') {
            out += c;
            continue;
        }
        const std::size_t directive_start = i;
        if (++i >= text.size()) {
            error = "the text ends in a lone %";
            return std::string(text);
        }
        // Only an immediate second % is an escape, and it uses up no argument.
        if (text[i] == '%') {
            out += '%';
            continue;
        }
        Directive directive;
        // Flags may come in any order and repeat. A leading 0 is taken here, so %05d means the
        // zero flag and width 5.
        for (; i < text.size(); ++i) {
            const char f = text[i];
            if (f == '-') directive.left = true;
            else if (f == '0') directive.zero = true;
            else if (f == '+') directive.plus = true;
            else if (f == ' ') directive.space = true;
            else break;
        }
        int number = 0;
        const std::size_t width_start = i;
        if (!parse_number(text, i, number)) {
            error = "width too large at position " + std::to_string(directive_start);
            return std::string(text);
        }
        // parse_number gives 0 when there are no digits, so only a moved index shows that a width
        // was written.
        if (i > width_start) directive.width = number;
        if (i < text.size() && text[i] == '.') {
            ++i;
            if (!parse_number(text, i, number)) {
                error = "precision too large at position " + std::to_string(directive_start);
                return std::string(text);
            }
            // A point without digits means precision 0, so %.f prints no decimals.
            directive.precision = number;
        }
        if (i >= text.size()) {
            error = "unfinished % directive at position " + std::to_string(directive_start);
            return std::string(text);
        }
        directive.conversion = text[i];
        // Checked before the conversion letter is judged, so an unknown letter with no argument
        // left is reported as too few arguments.
        if (next_arg >= args.size()) {
            error = "too few arguments: " + std::to_string(args.size()) + " given";
            return std::string(text);
        }
        if (!convert(directive, args[next_arg++], out, error)) {
            // The position is the zero-based offset of the %, so a bad directive in "HP %q" is at
            // position 3.
            error += " at position " + std::to_string(directive_start);
            return std::string(text);
        }
    }
    // Not a failure of the text itself: "%d" given 5 and 7 still returns "5", with the error set.
    if (next_arg < args.size())
        error = "too many arguments: " + std::to_string(args.size()) + " given, " + std::to_string(next_arg) + " used";
    return out;
}

std::string format_text(std::string_view text, const std::vector<FormatArg>& args) {
    std::string error;
    std::string out = format_text(text, args, error);
    // An empty error string is the only sign of success, which is why format_text clears it on
    // entry.
    if (!error.empty()) report_error("format \"" + std::string(text) + "\": " + error);
    return out;
}

}  // namespace engine
