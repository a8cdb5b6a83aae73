#pragma once
#include <string>
#include <string_view>

#include "engine/ui/box_container.hpp"
#include "game/progression/ascensions.hpp"

namespace engine {
class RichTextLabel;
class TextureRect;
}  // namespace engine

namespace game {

// One badge in the badge list: its picture (grey until earned), its name with the level once a
// new world has begun, and what it gives.
class BadgeItem : public engine::HBoxContainer {
public:
    static constexpr engine::Color LOCKED_TINT{0.35f, 0.35f, 0.35f, 1.0f};

    explicit BadgeItem(std::string name = "BadgeItem");

    void init(std::string_view key, const Ascensions::Badge& row);

    // "BADGE_OF" with the name, and after a new world " Lv.n" (capped, with "(MAX)" past the cap).
    static std::string title(const Ascensions::Badge& row, int level, bool after_new_world);

    const std::string& key() const { return key_; }
    int level() const { return level_; }
    engine::TextureRect* icon() const { return icon_; }
    engine::RichTextLabel* label() const { return label_; }

private:
    std::string key_;
    int level_ = 0;
    engine::TextureRect* icon_ = nullptr;
    engine::RichTextLabel* label_ = nullptr;
};

}  // namespace game
