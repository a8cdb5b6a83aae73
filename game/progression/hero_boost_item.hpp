#pragma once
#include <string>

#include "engine/core/signal.hpp"
#include "engine/ui/panel_container.hpp"
#include "game/core/choice_record.hpp"

namespace engine {
class Button;
class RichTextLabel;
}  // namespace engine

namespace game {

class CutTextureRect;

// One trait of a trait list: its icon, its card text and, in the ban list, a ban toggle.
class HeroBoostItem : public engine::PanelContainer {
public:
    explicit HeroBoostItem(std::string name = "HeroBoostItem");

    std::string key;
    void show_boost_info(const ChoiceRecord& info, std::string_view trait, bool show_ban = false, bool banned = false);

    engine::RichTextLabel* info() const { return info_; }
    engine::Button* ban_toggle() const { return ban_; }
    CutTextureRect* icon() const { return icon_; }

    engine::Signal<std::string, bool> ban;

private:
    CutTextureRect* icon_ = nullptr;
    engine::RichTextLabel* info_ = nullptr;
    engine::Button* ban_ = nullptr;
};

}  // namespace game
