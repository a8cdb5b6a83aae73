/*
 * Builds one row of the badge list and fills it from the ascension state. The constructor makes an
 * empty icon and label once, and init can then run again on the same widgets whenever levels
 * change. init reads the level from the services, so they have to exist before it runs.
 */
#include "game/progression/badge_item.hpp"

#include <algorithm>

#include "engine/i18n/translations.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/texture_rect.hpp"
#include "game/combat/all_boosts.hpp"
#include "game/core/constants.hpp"
#include "game/core/util.hpp"
#include "game/progression/screen_text.hpp"
#include "game/services.hpp"

namespace game {

BadgeItem::BadgeItem(std::string name) : engine::HBoxContainer(std::move(name)) {
    add_theme_constant_override("separation", 10);
    icon_ = make_child<engine::TextureRect>(0, "Icon");
    icon_->set_custom_minimum_size({56.0f, 56.0f});
    icon_->set_expand(true);
    icon_->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    label_ = make_child<engine::RichTextLabel>("", "Label");
    label_->set_fit_content(true);
    label_->set_h_size_flags(engine::kSizeExpandFill);
}

std::string BadgeItem::title(const Ascensions::Badge& row, int level, bool after_new_world) {
    std::string text = ScreenText::format(engine::tr("BADGE_OF"), {engine::tr(row.name)});
    if (after_new_world && level > 0) {
        // A max of 0 means no cap. With a max of 5, level 7 reads Lv.5(MAX), while level 5 itself
        // still reads Lv.5 without the mark.
        const bool capped = row.max > 0 && level > row.max;
        text = ScreenText::format("%s Lv.%d%s", {text, std::to_string(capped ? row.max : level), capped ? "(MAX)" : ""});
    }
    return Util::black_bold(text);
}

void BadgeItem::init(std::string_view key, const Ascensions::Badge& row) {
    const Services& s = svc();
    const Ascensions& a = s.ascensions;
    key_ = std::string(key);
    auto it = a.badges.find(key);
    // A badge never gained has no entry and counts as level 0, as does a negative count; 0 picks
    // the grey tint and the locked text.
    level_ = it == a.badges.end() ? 0 : std::max(0, it->second);
    icon_->set_texture(ScreenText::picture(row.icon));
    icon_->set_self_modulate(level_ > 0 ? engine::colors::kWhite : LOCKED_TINT);
    const std::string description =
        level_ > 0 ? s.all_boosts.boost_description(row.boost, row.growth, level_, true) : std::string(C::LOCKED);
    label_->set_text(title(row, level_, a.new_world > 0) + "\n" + description);
    set_visible(!row.hide_before_world_saved || a.world_saved());
}

}  // namespace game
