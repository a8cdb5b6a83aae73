#include "game/ui/currency_icon_burst.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/resources/texture_table.hpp"
#include "engine/util/random.hpp"
#include "game/core/log.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"

namespace game {
namespace {

constexpr float kEndScale = 1.5f;
constexpr float kRubyStartScale = 5.0f;
constexpr float kStartScale = 2.5f;
// Icons start scattered around the gain so that a burst reads as many coins, not one.
constexpr float kSpread = 24.0f;
constexpr float kIconSize = 16.0f;

constexpr engine::TransitionType kTrans[] = {engine::TransitionType::Linear, engine::TransitionType::Sine,
                                             engine::TransitionType::Circ, engine::TransitionType::Back};
constexpr engine::EaseType kEase[] = {engine::EaseType::Out, engine::EaseType::In};

}  // namespace

CurrencyIconBurst::CurrencyIconBurst() { set_name("CurrencyIconBurst"); }

void CurrencyIconBurst::register_scene(Pool& pool) {
    pool.set_scene(Pool::CURRENCY_ICON, [] { return std::make_unique<CurrencyIconBurst>(); });
}

void CurrencyIconBurst::move_to(engine::Vec2 from, engine::Vec2 target, double amount, std::string_view texture,
                                bool is_ruby) {
    const double whole = std::isfinite(amount) ? std::floor(std::min<double>(MAX_ICONS, amount)) : 0.0;
    const int count = std::max(0, static_cast<int>(whole));
    if (!is_inside_tree()) {
        log::warning(NOT_IN_TREE);
        finished.emit();
        return;
    }
    engine::Random& rng = engine::global_random();
    icons_.clear();
    for (int i = 0; i < count; ++i) {
        const engine::Vec2 offset{static_cast<float>(rng.randf_range(-kSpread, kSpread)),
                                  static_cast<float>(rng.randf_range(-kSpread, kSpread))};
        icons_.push_back({from + offset, kTrans[rng.randi_range(0, 3)], kEase[rng.randi_range(0, 1)]});
    }
    target_ = target;
    texture_ = texture.empty() ? engine::TextureId{} : engine::textures().load(texture);
    start_scale_ = is_ruby ? kRubyStartScale : kStartScale;
    elapsed_ = 0.0;
    flying_ = true;
    set_process(true);
    queue_redraw();
}

engine::Vec2 CurrencyIconBurst::icon_position(const Icon& icon) const {
    const double t = engine::transition(icon.trans, icon.ease, std::min(1.0, elapsed_ / DURATION));
    return icon.from + (target_ - icon.from) * static_cast<float>(t);
}

void CurrencyIconBurst::process(double delta) {
    if (!flying_) return;
    elapsed_ += delta;
    queue_redraw();
    if (elapsed_ >= DURATION) finish();
}

void CurrencyIconBurst::draw() {
    if (!flying_ || texture_ == engine::TextureId{}) return;
    const float f = static_cast<float>(std::min(1.0, elapsed_ / DURATION));
    const float size = kIconSize * (start_scale_ + (kEndScale - start_scale_) * f);
    const engine::TextureInfo* info = engine::textures().info(texture_);
    const engine::Rect2 src{{0, 0}, {info ? float(info->width) : 0.0f, info ? float(info->height) : 0.0f}};
    for (const Icon& icon : icons_) {
        const engine::Vec2 p = icon_position(icon) - global_position();
        draw_texture_rect_region(texture_, {{p.x - size / 2, p.y - size / 2}, {size, size}}, src);
    }
}

void CurrencyIconBurst::finish() {
    flying_ = false;
    set_process(false);
    finished.emit();
    svc().pool.recycle(Pool::CURRENCY_ICON, this);
}

void CurrencyIconBurst::recycle() {
    flying_ = false;
    icons_.clear();
    elapsed_ = 0.0;
    set_process(false);
}

}  // namespace game
