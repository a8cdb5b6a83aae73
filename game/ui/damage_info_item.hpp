#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/box_container.hpp"
#include "game/core/recyclable.hpp"

namespace engine {
class RichTextLabel;
class Tween;
}  // namespace engine

namespace game {

class HeroItem;
class Pool;
class Segment;

// One row of the damage panel: the fighter's tile, its amounts and a damage and a heal bar scaled
// to the best fighter. Pooled under "Damage Info".
class DamageInfoItem : public engine::HBoxContainer, public Recyclable {
public:
    static constexpr float TILE = 56.0f;

    explicit DamageInfoItem(std::string name = "DamageInfoItem");

    static void register_scene(Pool& pool);

    void init(std::string_view key, double damage_ratio, double heal_ratio, std::string_view text);

    HeroItem* tile() const { return tile_; }
    engine::RichTextLabel* label() const { return label_; }
    Segment* damage_bar() const { return damage_bar_; }
    Segment* heal_bar() const { return heal_bar_; }
    const std::string& key() const { return key_; }

    void recycle() override;

private:
    std::string key_;
    HeroItem* tile_ = nullptr;
    engine::RichTextLabel* label_ = nullptr;
    Segment* damage_bar_ = nullptr;
    Segment* heal_bar_ = nullptr;
    std::shared_ptr<engine::Tween> tween_;
};

}  // namespace game
