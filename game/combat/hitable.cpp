/*
 * Puts hit results on screen over a target, as floating labels and a row of buff icons.
 * show_number formats a value and hands it to show_text, which takes a label from the shared pool,
 * parents it and starts its animation. The icon methods search the row by texture, then change a
 * count or move an icon between pool and row. The on_hit here is empty, so a reaction to hits has
 * to come from an override.
 */
#include "game/combat/hitable.hpp"

#include <cmath>
#include <memory>

#include "engine/i18n/text_format.hpp"
#include "engine/i18n/translations.hpp"
#include "game/combat/buff_icon.hpp"
#include "game/combat/message_label.hpp"
#include "game/combat/status.hpp"
#include "game/core/colors.hpp"
#include "game/core/global.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"

namespace game {
namespace {

constexpr float kCriticalScale = 1.5f;

bool near_zero(double v) { return std::fabs(v) < 1e-5; }

// The owners of the label and icon nodes give their pools a scene the first time one is needed.
void give_scenes(Pool& pool) {
    pool.set_scene(MessageLabel::POOL_KEY, [] { return std::make_unique<MessageLabel>(); });
    pool.set_scene(BuffIcon::POOL_KEY, [] { return std::make_unique<BuffIcon>(); });
}

// Matches by texture alone, first child first, and passes over icons queued for deletion, which
// can still be in the row.
BuffIcon* find_icon(engine::Node* container, engine::TextureId texture) {
    for (const auto& child : container->children()) {
        auto* icon = dynamic_cast<BuffIcon*>(child.get());
        if (icon && icon->texture == texture && !icon->is_queued_for_deletion()) return icon;
    }
    return nullptr;
}

}  // namespace

Hitable::Hitable() : engine::Node2D("Hitable") {}
Hitable::Hitable(std::string name) : engine::Node2D(std::move(name)) {}

void Hitable::on_hit(engine::Node*, std::span<const Elements::E>, double, double) {}

void Hitable::show_text(std::string_view s, engine::Color color, float label_scale, engine::Color outline) {
    Pool& pool = svc().pool;
    give_scenes(pool);
    std::unique_ptr<MessageLabel> label = pool.create_as<MessageLabel>(MessageLabel::POOL_KEY);
    if (!label) return;
    MessageLabel* shown = label.get();
    // The label must have its parent before it is shown: MessageLabel::show_text sends a label
    // outside the tree straight back to the pool.
    label_holder()->add_child(std::move(label));
    shown->size_scale = label_scale;
    shown->show_text(s, color, outline, 20.0f * label_scale, text_base_position());
}

void Hitable::show_number(double v, engine::Color color, bool is_damage, bool critical, const std::string& extra) {
    const Global& hub = svc().global;
    // A critical's 1.5 takes the place of default_scale instead of multiplying it.
    const float scale = critical ? kCriticalScale : default_scale;
    if (is_damage) {
        if (!hub.damage_number) return;
        // Damage under 0.00001 shows the immune text; heals have no such check. In both cases
        // color is only the outline.
        if (near_zero(v)) {
            show_text(engine::tr("IMMNUE"), Colors::DAMAGE, 1.0f, color);
            return;
        }
        // Put together in place: a short number stays in the string's own buffer, with no heap
        // allocation on every hit.
        std::string text = "-";
        text += hub.number(v, false);
        text += extra;
        if (critical) text += "!";
        show_text(text, critical ? Colors::DAMAGE_CRITICAL : Colors::DAMAGE, scale, color);
        return;
    }
    if (!hub.other_number) return;
    std::string text = "+";
    text += hub.number(v, false);
    text += extra;
    show_text(text, Colors::HEAL, scale, color);
}

void Hitable::invincible(bool b) {
    if (Status* s = status.get()) s->invincible = b;
}

void Hitable::add_icon(engine::TextureId texture, bool stackable, double count) {
    engine::Node* container = icons();
    if (!container) return;
    if (stackable) {
        if (BuffIcon* icon = find_icon(container, texture)) {
            icon->set_count(icon->count() + count);
            return;
        }
    }
    Pool& pool = svc().pool;
    give_scenes(pool);
    std::unique_ptr<BuffIcon> icon = pool.create_as<BuffIcon>(BuffIcon::POOL_KEY);
    if (!icon) return;
    icon->size = {ICON_X, ICON_X};
    icon->texture = texture;
    icon->stackable = stackable;
    icon->set_count(stackable ? count : 1.0);
    // icons_scale is a size in pixels, divided by the icon's own 16: {16, 16} gives scale 1, {8,
    // 8} gives 0.5.
    const engine::Vec2 scale = icons_scale();
    icon->set_scale({scale.x / ICON_X, scale.y / ICON_X});
    container->add_child(std::move(icon));
}

void Hitable::remove_icon(engine::TextureId texture, bool stackable, double count) {
    engine::Node* container = icons();
    if (!container) return;
    BuffIcon* icon = find_icon(container, texture);
    if (!icon) return;
    if (stackable) {
        // Taking 1 from a count of 3 keeps the icon with 2; a count that reaches 0 sends it back
        // to the pool.
        icon->set_count(icon->count() - count);
        if (icon->count() > 0.0) return;
    }
    svc().pool.recycle(BuffIcon::POOL_KEY, icon);
}

}  // namespace game
