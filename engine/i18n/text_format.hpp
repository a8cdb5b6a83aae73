#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace engine {

// One argument of a formatted text: a text, a whole number or a real number.
struct FormatArg {
    std::variant<std::string, std::int64_t, double> value;

    FormatArg(std::string_view s) : value(std::string(s)) {}  // NOLINT(google-explicit-constructor)
    FormatArg(const char* s) : value(std::string(s ? s : "")) {}  // NOLINT(google-explicit-constructor)
    FormatArg(std::string s) : value(std::move(s)) {}  // NOLINT(google-explicit-constructor)
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    FormatArg(T v) : value(static_cast<std::int64_t>(v)) {}  // NOLINT(google-explicit-constructor)
    template <class T>
        requires std::is_floating_point_v<T>
    FormatArg(T v) : value(static_cast<double>(v)) {}  // NOLINT(google-explicit-constructor)
};

// printf-style formatting of texts that come from translation tables: %s, %d (%i), %f, %x, %X,
// %c and %% with the flags "-", "0", "+", " ", a width and a precision ("%02d", "%.2f", "%-8s").
// The text decides the conversions, never the memory: a %d given a text, a bad or unknown directive,
// or too few arguments returns the text unchanged and reports the error; too many arguments are
// reported and the extra ones ignored.
std::string format_text(std::string_view text, const std::vector<FormatArg>& args);

// As format_text, but the error is handed back instead of reported (empty when all went well).
std::string format_text(std::string_view text, const std::vector<FormatArg>& args, std::string& error);

}  // namespace engine
