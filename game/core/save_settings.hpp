#pragma once
#include <cstddef>
#include <string>

#include "game/core/constants.hpp"

namespace game {

// Settings of the save store. The password and the author tag are the same in every copy of the
// game (an exported save is read back with them on import), so they are obfuscation, not
// secrecy; still, neither is ever printed or logged. Both can be changed at configure time.
struct SaveSettings {
#ifdef TOLVANE_SAVE_KEY
    std::string save_key = TOLVANE_SAVE_KEY;
#else
    std::string save_key = "0x7c41e9b05a23";
#endif
    std::string author = std::string(C::AUTHOR_TAG);
    // Limits on an imported text: it comes from the clipboard or a picked file. The inflated cap
    // sits near the largest real save; the text cap is its Base64 size with room for a header.
    std::size_t max_inflated = 16u << 20;
    std::size_t max_import_text = (max_inflated / 3 + 1) * 4 + 1024;
};

}  // namespace game
