#pragma once
#include <string_view>
#include <vector>

// Who and what the game is made with: the credited libraries and the artists of the fonts and
// icons it ships, each with its page and licence.
namespace game::Credits {

struct Entry {
    std::string_view name;     // as shown (libraries: shown in capitalised words)
    std::string_view link;     // the page, an http or https address
    std::string_view licence;  // the licence the game uses it under
};

// The libraries, in the order shown.
const std::vector<Entry>& SPECIAL();
// The artists, in any order: the credits show them sorted.
const std::vector<Entry>& ALL();

}  // namespace game::Credits
