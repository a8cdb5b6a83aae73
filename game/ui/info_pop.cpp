#include "game/ui/info_pop.hpp"

#include "engine/core/scene_tree.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/core/meta.hpp"
#include "game/services.hpp"

namespace game {

InfoPop::InfoPop(std::string name) : Pop(std::move(name)) {
    pause_on_show = false;
    show_at_mouse = true;
    set_close_shown(false);
    text_ = content()->make_child<engine::RichTextLabel>("", "Text");
    text_->set_fit_content(true);
    text_->set_custom_minimum_size({TEXT_WIDTH, 0.0f});
    set_process(true);
}

void InfoPop::show_info(std::string_view title, std::string_view message) {
    if (message.empty()) return;
    // The message is a key or a finished text (an item's description, a name).
    text_->set_text(engine::translations().tr_shown(message));
    show(title);
}

void InfoPop::show_meta(std::string_view key, std::string_view type) {
    // A keyword's explanation is a key; a synergy's comes as a finished text.
    text_->set_text(engine::translations().tr_shown(svc().meta.meta(key, type)));
    show(key);
}

void InfoPop::show(std::string_view key) {
    show_time = 0.0;
    title_label()->set_text(std::string(key));
    set_size(combined_minimum_size());
    pop();
}

void InfoPop::process(double /*delta*/) {
    if (!is_visible()) return;
    // Real time: the frame's game time would run faster at higher speeds and stop at speed 0.
    show_time += tree()->real_delta();
    if (show_time >= HIDE) {
        hide_pop();
        show_time = 0.0;
    }
}

}  // namespace game
