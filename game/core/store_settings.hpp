#pragma once
#include <cstdint>
#include <string>

namespace game {

// Settings of the store services. The application id is only read by the store build, which puts
// it into the environment before its client starts.
struct StoreSettings {
#ifdef TOLVANE_STORE_APP_ID
    std::uint64_t app_id = TOLVANE_STORE_APP_ID;
#else
    std::uint64_t app_id = 0;
#endif
    // The local client's file in the user data folder.
    std::string file = "store";
};

}  // namespace game
