#pragma once
#include <string>
#include <string_view>

#include <build_info.hpp>

namespace game {

// The version numbers come from the build configuration; nothing is stamped into files at run
// time.
class Version {
public:
    static constexpr int VERSION_1 = build_info::kVersionMajor;
    static constexpr int VERSION_2 = build_info::kVersionMinor;
    static constexpr int VERSION_3 = build_info::kVersionPatch;
    static constexpr int VERSION_4 = build_info::kVersionTweak;
    static constexpr std::string_view TAIL = "";
    static constexpr int VERSION_CODE = VERSION_1 * 1000000 + VERSION_2 * 10000 + VERSION_3 * 100 + VERSION_4;
    static_assert(VERSION_CODE == build_info::kVersionCode, "the version code and the version numbers disagree");

    // "1.1.3": the three first numbers.
    static std::string version_name();
    // VERSION_NAME followed by TAIL.
    static std::string show_version_name();
    // VERSION_NAME, a point, VERSION_4, then TAIL: what the loader and the settings show.
    static std::string longer_name();
};

}  // namespace game
