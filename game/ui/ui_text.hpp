#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/i18n/text_format.hpp"

namespace game {

// A translated text with its printf arguments; a text whose directives do not match (an
// untranslated key) shows the arguments after it instead.
std::string tr_format(std::string_view key, const std::vector<engine::FormatArg>& args);

}  // namespace game
