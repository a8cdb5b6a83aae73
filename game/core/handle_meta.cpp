/*
 * Wraps link tags in italic tags and forwards clicked links to the hub, together with the label's
 * link type.
 */
#include "game/core/handle_meta.hpp"

#include "game/core/global.hpp"
#include "game/services.hpp"
#include "game/core/util.hpp"

namespace game {

// Works in one pass and copies everything else unchanged: "[url=a]x[/url]" becomes
// "[i][url=a]x[/url][/i]". Text already wrapped gets a second pair, so run it once per text.
std::string HandleMeta::bold_links(std::string_view text) {
    constexpr std::string_view open = "[url";
    constexpr std::string_view close = "[/url]";
    std::string out;
    out.reserve(text.size() + 16);
    std::size_t at = 0;
    while (at < text.size()) {
        if (text.compare(at, open.size(), open) == 0) {
            out += "[i]";
            out += open;
            at += open.size();
        } else if (text.compare(at, close.size(), close) == 0) {
            out += close;
            out += "[/i]";
            at += close.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

void HandleMeta::center() { text_ = Util::center(text_); }

void HandleMeta::on_meta_clicked(std::string_view target) const {
    if (!handle_meta || !has_services()) return;
    svc().global.handle_meta(target, type);
}

}  // namespace game
