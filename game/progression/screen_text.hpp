#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Small text helpers of the progression screens.
namespace game::ScreenText {

// "touch_damage" -> "Touch Damage": the fallback title of a key without a name of its own.
std::string capitalize_key(std::string_view key);
// Every "{name}" placeholder of the text filled with its value; unknown ones stay.
std::string fill(std::string_view text, const std::vector<std::pair<std::string_view, std::string>>& values);
// Every occurrence of `from` replaced by `to`.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);
// A translated printf-style text filled with texts ("%d" taking a number already written out).
// A text without any placeholder (a key the translations lack) shows the values after it,
// rather than losing them.
std::string format(std::string_view text, const std::vector<std::string>& values);
std::string fill_one(std::string_view format, std::string_view value);
// A picture by resource path; the game's icon when the path is empty, leaves the resources or
// names no file (a missing icon is no reason for a blank tile).
std::uint32_t picture(std::string_view path);

}  // namespace game::ScreenText
