#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// One line typed into the developer console, taken apart. Pure: reading a line touches nothing,
// so the rules of the command line can be checked without a game.
struct ConsoleCommand {
    // The one-shot entries of the console's action menu, in menu order.
    static constexpr std::array<std::string_view, 11> ACTIONS = {
        "Add Heroes",   "Reset Heroes",   "Max Buildings", "Reset Buildings", "Reset Global Tree",   "Max Relics",
        "Reset Relics", "Clear Currency", "Clear Pins",    "Daily Reset",     "Clear Notifications",
    };
    // Backup names: what a file name may hold without leaving its folder on any system.
    static constexpr std::size_t MAX_NAME = 64;

    // The text as the player typed it, for the notification.
    std::string typed;
    // The menu entry the whole text named (its index in ACTIONS), else -1.
    int action = -1;
    // The first piece as typed, and in lower case; empty for a menu entry.
    std::string word;
    std::string command;
    // The last piece when there are two or more; empty otherwise.
    std::string parameter;

    // A whole text equal to the lower-case form of a menu entry names that entry; any other text
    // splits at blanks into the command and, with two or more pieces, the last piece.
    static ConsoleCommand parse(std::string_view text);

    // The parameter as a whole number: anything that is not one reads as 0, and numbers beyond
    // the range of 64 bits stop at its ends.
    std::int64_t number() const { return whole(parameter).value_or(0); }
    // A text that is a whole number (an optional sign and digits), else nothing.
    static std::optional<std::int64_t> whole(std::string_view text);

    // [A-Za-z0-9_-]{1,64}: nothing that could name another folder, a parent or a device.
    static bool valid_name(std::string_view name);
    // "boss_soul_slayer" -> "Boss Soul Slayer", "HP_REGENERATION" -> "Hp Regeneration".
    static std::string title_case(std::string_view key);
    static std::string lower(std::string_view text);
};

}  // namespace game
