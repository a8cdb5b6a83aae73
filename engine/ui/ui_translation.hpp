#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// How controls translate their visible texts. Until a translation table is installed, keys show
// as they are.
using UiTranslator = std::function<std::string(std::string_view key)>;
void set_ui_translator(UiTranslator translator);  // an empty function restores "keys as they are"
std::string ui_translate(std::string_view key);

}  // namespace engine
