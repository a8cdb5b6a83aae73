/*
 * Checks a printf-like formatter that fills a text from typed arguments, through both of its
 * overloads. One puts its complaint into a string the caller passes; the other reports it where
 * ErrorCapture can collect it. A bad spec gives back the whole text unchanged, while surplus
 * arguments are reported but the text is still filled.
 */
#include <gtest/gtest.h>

#include "engine/i18n/text_format.hpp"
#include "../io/error_capture.hpp"

using namespace engine;

TEST(TextFormat, Conversions) {
    struct Case {
        std::string_view text;
        std::vector<FormatArg> args;
        std::string_view expected;
    };
    // "%.0f" rounds 99.6 to 100, where "%d" cuts 2.9 to 2. "%s" takes numbers too and writes them
    // short: 0.1 stays "0.1".
    const Case cases[] = {
        {"%s of %d", {"Wave", 3}, "Wave of 3"},
        {"%02d:%02d", {5, 7}, "05:07"},
        {"%.2f", {3.14159}, "3.14"},
        {"%.0f%%", {99.6}, "100%"},
        {"100%%", {}, "100%"},
        {"%d", {2.9}, "2"},           // reals shown as whole numbers are cut, not rounded
        {"%d", {-12345678901LL}, "-12345678901"},
        {"%f", {2}, "2.000000"},
        {"%s", {2.5}, "2.5"},
        {"%s", {0.1}, "0.1"},
        {"%s", {42}, "42"},
        {"[%5s]", {"ab"}, "[   ab]"},
        {"[%-5s]", {"ab"}, "[ab   ]"},
        {"[%.2s]", {"abc"}, "[ab]"},
        {"[%-4d]", {7}, "[7   ]"},
        {"%+d", {5}, "+5"},
        {"%x/%X", {255, 255}, "ff/FF"},
        {"%c", {65}, "A"},
        {"%i", {4}, "4"},
        {"plain words", {}, "plain words"},
        {"Ünïcödé %s", {"ß"}, "Ünïcödé ß"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(format_text(c.text, c.args, error), c.expected) << c.text;
        EXPECT_EQ(error, "") << c.text;
    }
}

TEST(TextFormat, BadSpecsReturnTheTextAndReportIt) {
    struct Case {
        std::string_view text;
        std::vector<FormatArg> args;
        std::string_view error_part;
    };
    // With one argument for "%s and %s" the result is the original text, not a half-filled "one
    // and %s". Length modifiers and "*" are refused at that character, so "%ld" is reported as
    // "%l".
    const Case cases[] = {
        {"%s and %s", {"one"}, "too few arguments"},
        {"%d", {"text"}, "%d given the text"},
        {"%f", {"text"}, "%f given the text"},
        {"%q", {1}, "unknown conversion %q"},
        {"%n", {1}, "unknown conversion %n"},  // never reaches printf
        {"%p", {1}, "unknown conversion %p"},
        {"%ld", {1}, "unknown conversion %l"},
        {"%*d", {1, 2}, "unknown conversion %*"},
        {"50%", {}, "lone %"},
        {"%5", {1}, "unfinished"},
        {"%999999999d", {1}, "width too large"},
        {"%.999999999f", {1.0}, "precision too large"},
        {"%d", {std::numeric_limits<double>::infinity()}, "not finite"},
        {"%c", {0}, "not a printable character"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case, so the count of 1 means this text alone was reported, and
        // once.
        ErrorCapture capture;
        EXPECT_EQ(format_text(c.text, c.args), c.text);
        ASSERT_EQ(capture.errors.size(), 1u) << c.text;
        EXPECT_NE(capture.errors[0].find(c.error_part), std::string::npos) << capture.errors[0];
        EXPECT_NE(capture.errors[0].find(std::string(c.text)), std::string::npos);  // says which text
    }
}

TEST(TextFormat, ExtraArgumentsAreReportedAndIgnored) {
    ErrorCapture capture;
    EXPECT_EQ(format_text("%d gold", {5, "spare"}), "5 gold");
    ASSERT_EQ(capture.errors.size(), 1u);
    EXPECT_NE(capture.errors[0].find("too many arguments"), std::string::npos);
}

TEST(TextFormat, WideOutputIsNotCut) {
    const std::string long_text(2000, 'x');
    std::string error;
    EXPECT_EQ(format_text("<%s>", {long_text}, error), "<" + long_text + ">");
    // The width pads the single digit with 255 spaces. The precision below gives "1", the point
    // and 200 digits, so 202 characters. Both sizes are accepted, unlike the huge ones refused
    // above.
    EXPECT_EQ(format_text("%256d", {1}, error).size(), 256u);
    EXPECT_EQ(format_text("%.200f", {1.0}, error).size(), 202u);
    EXPECT_EQ(error, "");
}
