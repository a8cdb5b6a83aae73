/*
 * Draws one inventory tile and animates it. init sets the whole look from the relic store for a
 * type, key and count, and the same tile can be filled again with another key. process then turns
 * the sparkles each frame by the spin that init chose, standing back while the burst tween runs.
 * tween_craft plays a one-second effect on a temporary layer, which the next init or craft cuts
 * short through end_craft. Clicks leave through item_clicked with the type and key of the last
 * filling.
 */
#include "game/progression/bag_item.hpp"

#include <cmath>
#include <numbers>

#include "engine/time/tween.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/style_box.hpp"
#include "engine/ui/texture_rect.hpp"
#include "game/core/colors.hpp"
#include "game/core/sound_player.hpp"
#include "game/progression/magic_dictionary.hpp"
#include "game/services.hpp"
#include "game/ui/shine.hpp"

namespace game {

namespace {

// Four sparks circling the tile's centre; the tile turns the whole by its spin each frame.
class Sparkles : public engine::Control {
public:
    Sparkles() : engine::Control("Sparkles") { set_mouse_filter(engine::MouseFilter::Ignore); }
    engine::Color color = engine::colors::kWhite;

protected:
    void draw_control() override {
        const engine::Vec2 c = size() / 2.0f;
        // A shorter side of 72 puts the sparks about 30 pixels from the centre, at 0, 90, 180 and
        // 270 degrees.
        const float r = std::min(size().x, size().y) * 0.42f;
        for (int i = 0; i < 4; ++i) {
            const float a = static_cast<float>(i) * std::numbers::pi_v<float> / 2.0f;
            const engine::Vec2 p = c + engine::Vec2{std::cos(a), std::sin(a)} * r;
            draw_polygon({p + engine::Vec2{0, -5}, p + engine::Vec2{2, 0}, p + engine::Vec2{0, 5}, p + engine::Vec2{-2, 0}}, color);
            draw_polygon({p + engine::Vec2{-5, 0}, p + engine::Vec2{0, -2}, p + engine::Vec2{5, 0}, p + engine::Vec2{0, 2}}, color);
        }
    }
};

engine::Color tier_color(Relics& relics, std::string_view key) { return Colors::tier_color(relics.tier(key)); }

}  // namespace

BagItem::BagItem(std::string name) : engine::PanelContainer(std::move(name)) {
    set_custom_minimum_size({SIZE, SIZE});
    set_mouse_filter(engine::MouseFilter::Stop);
    shine_ = make_child<Shine>("Shine");
    // The children ignore the mouse so that a click on the picture, count or outline reaches the
    // tile's own gui_input.
    shine_->set_mouse_filter(engine::MouseFilter::Ignore);
    shine_->set_visible(false);
    image_ = make_child<engine::TextureRect>(0, "Image");
    image_->set_expand(true);
    image_->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    image_->set_nearest_filter(true);
    image_->set_mouse_filter(engine::MouseFilter::Ignore);
    count_ = make_child<engine::Label>("", "Count");
    count_->set_auto_translate(false);
    count_->set_horizontal_alignment(engine::HAlign::Right);
    count_->set_vertical_alignment(engine::VAlign::Bottom);
    count_->set_mouse_filter(engine::MouseFilter::Ignore);
    ban_ = make_child<engine::Label>("X", "Ban");
    ban_->set_auto_translate(false);
    ban_->set_horizontal_alignment(engine::HAlign::Left);
    ban_->set_vertical_alignment(engine::VAlign::Top);
    ban_->add_theme_color_override("font_color", Colors::DAMAGE);
    ban_->set_mouse_filter(engine::MouseFilter::Ignore);
    ban_->set_visible(false);
    outline_ = make_child<engine::Panel>("Outline");
    outline_->add_theme_stylebox_override("panel", engine::StyleBox::flat(engine::colors::kTransparent, 6.0f, 3.0f,
                                                                          engine::colors::kWhite));
    outline_->set_mouse_filter(engine::MouseFilter::Ignore);
    outline_->set_visible(false);
    auto* sparkles = make_child<Sparkles>();
    sparkles->set_visible(false);
    sparkles_ = sparkles;
}

void BagItem::init(Relics::TYPE type, std::string_view key, engine::TextureId texture, int count) {
    // A reused tile may still be playing the effect of its former key. The show_charge and
    // show_shine flags have to be set before this call, as they are read below.
    end_craft();
    item_type = type;
    item_key = std::string(key);
    none = count == 0;
    Relics& relics = svc().relics;
    const bool material = type == Relics::TYPE::MATERIAL;
    // 1000 reads 999+, while 999 is still written in full.
    count_->set_text(count > COUNT_MAX ? std::to_string(COUNT_MAX) + "+" : std::to_string(count));
    count_->set_visible(material && count > 0);

    image_->set_texture(texture);
    engine::Color look = engine::colors::kWhite;
    const bool craftable = !material && relics.can_craft(key);
    // Order matters: a relic with count 0 first turns black, then the next test lightens it to
    // grey if it can be crafted and has not been. A material with count 0 keeps its colours once
    // the magic dictionary has it unlocked.
    if (none && !(material && svc().magic_dictionary.unlocked(MagicDictionary::RELICS, key))) look = engine::colors::kBlack;
    if (!material && craftable && !relics.crafted(key)) look = CRAFTABLE;
    image_->set_self_modulate(look);

    tier_color_ = tier_color(relics, key);
    add_theme_stylebox_override("panel", engine::StyleBox::flat(tier_color_.lerp(engine::colors::kBlack, 0.55f), 8.0f, 2.0f,
                                                                tier_color_));
    shine_->set_color(tier_color_);
    shine_->set_visible(craftable && show_shine);
    ban_->set_visible(!material && relics.banned(key));

    // Read before spin_ is cleared: a tile that already had sparkles, from a pin or a run's
    // charge, does not replay the burst and its sound on a refill.
    const bool had = spin_ != 0.0f;
    spin_ = 0.0f;
    if (!material) {
        auto in = [](const std::vector<std::string>& v, std::string_view k) {
            return std::find(v.begin(), v.end(), k) != v.end();
        };
        if (in(relics.current_relics, key)) {
            spin_ = CURRENT_SPIN;
            sparkle_color_ = tier_color_.lerp(engine::colors::kWhite, 0.2f);
        }
        // Tested after the current relics, so a relic in both lists takes the pinned spin and
        // white sparkles.
        if (in(relics.pinned_relics, key)) {
            spin_ = PINNED_SPIN;
            sparkle_color_ = engine::colors::kWhite;
            if (show_charge && !had) {
                svc().sound_player.play_sfx("level_up");
                if (burst_) burst_->kill();
                burst_ = engine::create_tween(this);
                // All steps start together in a parallel tween, so the delay below is what makes
                // the shrinking follow the growth.
                burst_->set_parallel(true);
                burst_->tween_property<float>([this](float s) { sparkles_->set_scale({s, s}); }, 1.0f, 3.0f, 0.3);
                burst_->tween_property<float>([this](float s) { sparkles_->set_scale({s, s}); }, 3.0f, 1.0f, 0.3)
                    .set_delay(0.3);
                burst_->tween_property<double>([this](double z) { sparkles_->set_z_index(static_cast<int>(z)); }, 10.0,
                                               0.0, 0.54);
                burst_->tween_property<float>([this](float deg) { sparkles_->set_rotation(deg * std::numbers::pi_v<float> / 180.0f); },
                                              -360.0f, 0.0f, 0.6);
            }
        }
    }
    static_cast<Sparkles*>(sparkles_)->color = sparkle_color_;
    sparkles_->queue_redraw();
    sparkles_->set_visible(spin_ != 0.0f);
    // A refill drops the selection, so select has to be called after init.
    outline_->set_visible(false);
}

void BagItem::select(bool b) { outline_->set_visible(b); }

void BagItem::process(double /*delta*/) {
    // The burst drives the same rotation, so the steady spin waits until it ends.
    if (spin_ == 0.0f || (burst_ && burst_->is_running())) return;
    sparkles_->set_pivot_offset(sparkles_->size() / 2.0f);
    // The spin is per frame and not scaled by time: 0.03 turns is 10.8 degrees a frame, a full
    // circle in about 34 frames.
    sparkles_->set_rotation(sparkles_->rotation() + spin_ * 2.0f * std::numbers::pi_v<float>);
}

void BagItem::gui_input(const engine::InputEvent& ev) {
    const auto* b = ev.as<engine::MouseButtonEvent>();
    if (!b || b->button != engine::MouseButton::Left || !b->pressed) return;
    accept_event();
    item_clicked.emit(item_type, item_key, b->double_click);
}

void BagItem::end_craft() {
    // The tween's steps hold bare pointers to the layer and its flash, so it has to stop before
    // the layer is freed.
    if (craft_) craft_->kill();
    craft_.reset();
    if (craft_layer_) {
        craft_layer_->queue_free();
        // Cleared at once although the freeing is deferred, so crafting() turns false now and the
        // layer is not freed twice.
        craft_layer_ = nullptr;
    }
    image_->set_scale({1.0f, 1.0f});
}

// Timeline in seconds: from 0 to 0.5 the layer grows to four times its size while the picture goes
// from black to white; from 0.5 to 1 it shrinks back while the picture grows from half size; the
// flash fades throughout. A refill ends it, so the grid has to be filled before this is called.
void BagItem::tween_craft(std::string_view key) {
    // The grid passes the key to all its tiles; those holding another key stop here.
    if (key != item_key) return;
    end_craft();
    svc().sound_player.play_sfx("cheer");
    // An enlarged copy of the picture over a flash in the tier colour.
    auto* layer = make_child<engine::Control>("Craft");
    layer->set_mouse_filter(engine::MouseFilter::Ignore);
    layer->set_size(size());
    layer->set_pivot_offset(size() / 2.0f);
    auto* flash = layer->make_child<engine::Panel>("Effect");
    flash->add_theme_stylebox_override("panel", engine::StyleBox::flat(tier_color_.with_alpha(0.5f), SIZE / 2.0f));
    flash->set_size(size());
    flash->set_mouse_filter(engine::MouseFilter::Ignore);
    auto* copy = layer->make_child<engine::TextureRect>(0, "Copy");
    copy->set_texture(image_->texture());
    copy->set_expand(true);
    copy->set_stretch(engine::TextureRect::Stretch::KeepAspectCentered);
    copy->set_size(size());
    copy->set_mouse_filter(engine::MouseFilter::Ignore);
    craft_layer_ = layer;
    image_->set_pivot_offset(size() / 2.0f);
    craft_ = engine::create_tween(this);
    craft_->set_parallel(true);
    craft_->tween_property<float>([layer](float s) { layer->set_scale({s, s}); }, 1.0f, 4.0f, 0.5)
        .set_ease(engine::EaseType::Out)
        .set_trans(engine::TransitionType::Quad);
    craft_->tween_property<engine::Color>([this](engine::Color c) { image_->set_self_modulate(c); }, engine::colors::kBlack,
                                          engine::colors::kWhite, 0.5);
    craft_->tween_property<float>([flash](float a) { flash->set_opacity(a); }, 1.0f, 0.0f, 1.0);
    // The second half follows the first.
    craft_->tween_property<float>([layer](float s) { layer->set_scale({s, s}); }, 4.0f, 1.0f, 0.5)
        .set_trans(engine::TransitionType::Back)
        .set_ease(engine::EaseType::Out)
        .set_delay(0.5);
    craft_->tween_property<float>([this](float s) { image_->set_scale({s, s}); }, 0.5f, 1.0f, 0.5).set_delay(0.5);
    craft_->tween_callback([this] {
        if (craft_layer_) craft_layer_->queue_free();
        craft_layer_ = nullptr;
    }).set_delay(1.0);
}

}  // namespace game
