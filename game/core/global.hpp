#pragma once
#include <map>
#include <string>
#include <string_view>

#include <build_info.hpp>

#include "engine/core/node.hpp"

namespace game {

// The hub: game-wide settings and flags. It keeps running while the tree is paused.
class Global : public engine::Node {
public:
    Global();

    // The build's debug flag; a test can play a release build by clearing it.
    bool debug_build = build_info::kDebugBuild;
    // The debug display is on.
    bool show_debug = build_info::kDebugBuild;
    // Mode of the debug display: 0 off, 1 debug, 2 test.
    int debug_index = build_info::kDebugBuild ? 1 : 0;
    // Player settings: battle notifications and every other notification.
    bool notifications = true;
    bool other_notifications = true;

    // The save slot in play, the interface language ("" = the system's) and whether a game is
    // running (nothing is saved before).
    int save_slot = 0;
    std::string locale;
    bool real_game = false;

    // A debug build with the debug display on: gates debug printing, debug keys and the "debug"
    // node group.
    bool debug() const { return debug_build && show_debug; }

    // A boolean player setting by name (the automation switches and their master switch); every
    // one of them starts off.
    bool setting(std::string_view name) const;
    void set_setting(std::string_view name, bool on);

    // A keyword link of a text was clicked: the information popup explains it.
    void handle_meta(std::string_view meta, std::string_view type) const;

private:
    std::map<std::string, bool, std::less<>> switches_;
};

}  // namespace game
