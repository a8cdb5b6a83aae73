/*
 * Formats failures as log lines; both functions end in log::error, and code zero returns before
 * that.
 */
#include "game/core/errors.hpp"

#include <string>

#include "game/core/log.hpp"

namespace game::Errors {

void log_error(int error, std::string_view extra) {
    if (error == 0) return;
    log::error("Error " + std::to_string(error) + " " + std::string(extra));
}

void log_error_message(std::string_view message) { log::error(message); }

}  // namespace game::Errors
