/*
 * Joins the build's version numbers with points; both longer forms start from version_name() and
 * end with TAIL.
 */
#include "game/core/version.hpp"

namespace game {

std::string Version::version_name() {
    return std::to_string(VERSION_1) + "." + std::to_string(VERSION_2) + "." + std::to_string(VERSION_3);
}

std::string Version::show_version_name() { return version_name() + std::string(TAIL); }

std::string Version::longer_name() {
    return version_name() + "." + std::to_string(VERSION_4) + std::string(TAIL);
}

}  // namespace game
