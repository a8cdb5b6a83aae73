/*
 * Builds and fills one row: the tile on the left, the amounts above two bars on the right. init()
 * may be called again on a reused row, as it sets everything shown and replaces the tween that
 * grows the bars. recycle() stops that tween before the row lies idle.
 */
#include "game/ui/damage_info_item.hpp"

#include "engine/time/tween.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/core/colors.hpp"
#include "game/core/global.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"
#include "game/ui/hero_item.hpp"
#include "game/ui/segment.hpp"

namespace game {

DamageInfoItem::DamageInfoItem(std::string name) : engine::HBoxContainer(std::move(name)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    tile_ = make_child<HeroItem>("Tile");
    auto* right = make_child<engine::VBoxContainer>("Right");
    right->set_h_size_flags(engine::kSizeExpandFill);
    right->set_mouse_filter(engine::MouseFilter::Ignore);
    label_ = right->make_child<engine::RichTextLabel>("Label");
    label_->set_fit_content(true);
    label_->set_scroll_active(false);
    label_->set_custom_minimum_size({150.0f, 0.0f});
    label_->set_mouse_filter(engine::MouseFilter::Ignore);
    damage_bar_ = right->make_child<Segment>("DamageBar");
    damage_bar_->set_custom_minimum_size({150.0f, 8.0f});
    damage_bar_->set_fill_color(Colors::DAMAGE);
    heal_bar_ = right->make_child<Segment>("HealBar");
    heal_bar_->set_custom_minimum_size({150.0f, 8.0f});
    heal_bar_->set_fill_color(Colors::HEAL);
}

void DamageInfoItem::register_scene(Pool& pool) {
    pool.set_scene(Pool::DAMAGE_INFO, [] { return std::make_unique<DamageInfoItem>(); });
}

// The text goes in unescaped, because DamageInfo passes colour tags in it. The ratios are shares
// of the best fighter, 0 to 1.
void DamageInfoItem::init(std::string_view key, double damage_ratio, double heal_ratio, std::string_view text) {
    key_ = std::string(key);
    tile_->init(key, "", TILE, TILE);
    tile_->smaller(true);
    label_->set_text("[i]" + std::string(text) + "[/i]");
    // A share of 0 hides its bar, so a fighter that only healed shows one bar.
    damage_bar_->set_visible(damage_ratio > 0.0);
    heal_bar_->set_visible(heal_ratio > 0.0);
    // A reused row still holds its last values, which would show until the tween's first step.
    damage_bar_->set_value(0.0);
    heal_bar_->set_value(0.0);
    if (tween_) tween_->kill();
    // Without the tree there is no animation, so the bars take their final values at once.
    if (!is_inside_tree()) {
        damage_bar_->set_value(damage_ratio);
        heal_bar_->set_value(heal_ratio);
        return;
    }
    const double d = svc().global.normal_anim_duration();
    tween_ = engine::create_tween(this);
    tween_->set_parallel(true);
    // Both bars take the same time whatever their length, so they finish together: one going to
    // 0.5 grows half as fast as one going to 1.
    tween_->tween_method<double>([this](double v) { damage_bar_->set_value(v); }, 0.0, damage_ratio, d);
    tween_->tween_method<double>([this](double v) { heal_bar_->set_value(v); }, 0.0, heal_ratio, d);
}

// The tween's callbacks write to this row's bars, so it must not run on in the pool. Key, text and
// tile stay until the next init().
void DamageInfoItem::recycle() {
    if (tween_) tween_->kill();
    tween_.reset();
}

}  // namespace game
