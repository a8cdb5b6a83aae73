#pragma once
#include <string_view>

// One log line per failed engine call (connections, files, web requests), so the game logs and
// goes on.
namespace game::Errors {

// "Error <code> <extra>" when the code is not zero; zero is success and logs nothing.
void log_error(int error, std::string_view extra = "");
void log_error_message(std::string_view message);

}  // namespace game::Errors
