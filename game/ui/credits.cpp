/*
 * Holds the two fixed credit tables that CreditsPop::credits_text() turns into text; both are
 * handed out by const reference, so a caller that wants another order sorts a copy.
 */
#include "game/ui/credits.hpp"

namespace game::Credits {

// Kept in step with assets/CREDITS and the licence files beside the fonts.
const std::vector<Entry>& SPECIAL() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid. Row order here is the order on screen.
    static const std::vector<Entry> tools = {
        {"SimpleDirectMediaLayer", "https://www.libsdl.org/", "zlib License"},
        {"zlib", "https://zlib.net/", "zlib License"},
        {"libsodium", "https://libsodium.org/", "ISC License"},
        {"nlohmann_json", "https://json.nlohmann.me/", "MIT License"},
        {"FreeType", "https://freetype.org/", "FreeType License"},
        {"libpng", "http://www.libpng.org/pub/png/libpng.html", "libpng License"},
    };
    return tools;
}

const std::vector<Entry>& ALL() {
    // Row order matters only between equal names, because credits_text() sorts a copy with a
    // stable sort.
    static const std::vector<Entry> artists = {
        {"Lorc (game-icons.net)", "https://game-icons.net/", "CC BY 3.0"},
        {"Delapouite (game-icons.net)", "https://delapouite.com/", "CC BY 3.0"},
        {"game-icons.net contributors", "https://game-icons.net/about.html", "CC BY 3.0"},
        {"satsuyako (Cherry Bomb font)", "https://github.com/satsuyako/CherryBomb", "SIL Open Font License 1.1"},
        {"DejaVu Fonts", "https://dejavu-fonts.github.io/", "Bitstream Vera License"},
        {"Android Open Source Project (Droid Sans Fallback font)", "https://source.android.com/", "Apache License 2.0"},
    };
    return artists;
}

}  // namespace game::Credits
