#pragma once
#include <cstdint>
#include <string>

namespace game {

// Settings of the store services. The application id is only read by the store build, which puts
// it into the environment before its client starts.
struct StoreSettings {
    // Whether this run is the store build: the game then starts the store client and reports
    // achievements, statistics and its high score to it. Off by default: the plain desktop build.
    // A build made with TOLVANE_STEAM_BUILD is the store build from the start; any other build
    // becomes one with --store, against the local client.
#ifdef TOLVANE_STEAM_BUILD
    bool store_build = true;
#else
    bool store_build = false;
#endif
#ifdef TOLVANE_STORE_APP_ID
    std::uint64_t app_id = TOLVANE_STORE_APP_ID;
#else
    std::uint64_t app_id = 0;
#endif
    // The local client's file in the user data folder.
    std::string file = "store";
};

}  // namespace game
