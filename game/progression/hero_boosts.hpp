#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game/core/choice_record.hpp"
#include "game/ui/pop.hpp"

namespace engine {
class RichTextLabel;
class ScrollContainer;
class VBoxContainer;
}  // namespace engine

namespace game {

class Hero;
class HeroBoostItem;

// A list of traits: those a battle hero has taken so far, or, as the ban list, every trait a
// hero can be offered with a ban toggle each.
class HeroBoosts : public Pop {
public:
    explicit HeroBoosts(std::string name = "HeroBoosts");

    // The trait card of a trait (for a hero or none, title first, with or without the next level).
    static ChoiceRecord trait_card(const Hero* hero, std::string_view trait, bool show_next);

    void show_info(const Hero& hero);
    void ban_boosts(std::string_view key);

    const std::string& hero_key() const { return hero_key_; }
    std::vector<HeroBoostItem*> rows() const;
    engine::RichTextLabel* title_text() const { return title_; }

protected:
    void do_hide_over() override;

private:
    void show_title(std::string_view key);
    void open_next_frame();

    std::string hero_key_;
    engine::RichTextLabel* title_ = nullptr;
    engine::ScrollContainer* scroll_ = nullptr;
    engine::VBoxContainer* list_ = nullptr;
};

}  // namespace game
