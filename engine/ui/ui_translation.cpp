/*
 * Holds one process-wide translator in a function-local static, built on first use, so it is ready
 * even during static initialisation.
 */
#include "engine/ui/ui_translation.hpp"

namespace engine {
namespace {
UiTranslator& installed() {
    static UiTranslator t;
    return t;
}
}  // namespace

void set_ui_translator(UiTranslator translator) { installed() = std::move(translator); }

std::string ui_translate(std::string_view key) {
    const UiTranslator& t = installed();
    return t ? t(key) : std::string(key);
}

}  // namespace engine
