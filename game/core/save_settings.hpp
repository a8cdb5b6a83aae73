#pragma once
#include <cstddef>
#include <string>

#include "game/core/constants.hpp"

namespace game {

// Settings of the save store. The password and the author tag are the same in every copy of the
// game (an exported save is read back with them on import), so they are obfuscation, not
// secrecy; still, neither is ever printed or logged. The key is the build setting
// TOLVANE_SAVE_KEY.
std::string default_save_key();

struct SaveSettings {
    std::string save_key = default_save_key();
    std::string author = std::string(C::AUTHOR_TAG);
    // Limits on an imported text: it comes from the clipboard or a picked file. The inflated cap
    // sits near the largest real save; the text cap is its Base64 size with room for a header.
    std::size_t max_inflated = 16u << 20;
    std::size_t max_import_text = (max_inflated / 3 + 1) * 4 + 1024;
};

}  // namespace game
