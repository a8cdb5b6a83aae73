/*
 * Looks up a key's translation and formats it; the formatter's error string decides between that
 * result and a plain fallback.
 */
#include "game/ui/ui_text.hpp"

#include <cstdint>
#include <variant>

#include "engine/i18n/translations.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"

namespace game {

std::string tr_format(std::string_view key, const std::vector<engine::FormatArg>& args) {
    const std::string text = engine::tr(key);
    std::string error;
    std::string out = engine::format_text(text, args, error);
    if (error.empty()) return out;
    // Discards the failed output: text "Wave" with arguments 3 and "x" becomes "Wave 3 x".
    out = text;
    for (const auto& a : args) {
        out += " ";
        if (const auto* s = std::get_if<std::string>(&a.value)) out += *s;
        else if (const auto* i = std::get_if<std::int64_t>(&a.value)) out += std::to_string(*i);
        else out += svc().global.number(std::get<double>(a.value), false);
    }
    return out;
}

}  // namespace game
