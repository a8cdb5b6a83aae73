#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/combat/elements.hpp"
#include "game/ui/pop.hpp"

namespace engine {
class Button;
class Control;
class Panel;
class RichTextLabel;
class ScrollContainer;
class TextureRect;
class Tween;
class VBoxContainer;
}  // namespace engine

namespace game {

class ConfirmPop;
class ListButton;

// The codex: enemies, traits and relics (with materials), each entry "????" until met and dotted
// until read; a generated text about the selected entry whose names link to other entries; for
// a monster also its looks, bought with ruby and chosen here.
class DictionaryPop : public Pop {
public:
    static constexpr float Y_START = -100.0f;
    static constexpr float Y_END = -140.0f;
    static constexpr std::string_view PREFIX = "MagicDictionary";
    static constexpr std::string_view SEPARATOR = "___";
    static constexpr std::array<std::string_view, 3> SECTIONS = {"Enemies", "Traits", "Relics"};

    // What the codex tells about a monster kind.
    struct Skin {
        std::string name;
        std::string scene;
        double price = 0.0;
    };
    struct EnemyEntry {
        std::string key;
        std::string show_name;
        std::string description;
        std::string scene;
        double range = 0.0;
        bool heal_from_attack = false;
        std::vector<Elements::E> elements;
        std::vector<std::pair<Elements::E, double>> element_resistance;
        std::vector<std::string> buffs;   // talent keys
        std::vector<std::string> immune;  // status effect keys
        std::vector<Skin> skins;
    };
    // Where the monster entries come from: the monster catalogue, in its order (normal, rare,
    // bosses, rare bosses); tests give their own. None: the enemy tab is empty.
    static std::function<std::vector<EnemyEntry>()>& enemy_source();

    explicit DictionaryPop(std::string name = "DictionaryPop");
    ~DictionaryPop() override;

    // The entry tables, made when the screen is built (again after an ascension's new build).
    void build_tables();
    void pop() override;
    void show_tab(std::string_view section, bool clear = true);
    void select(std::string_view key);
    void follow_link(std::string_view link);
    // One step up (-1) or down (+1) to the next entry that is not "????".
    void move(int d);
    void step_skin(int d);
    void buy_skin_pressed();
    static std::string link(std::string_view section, std::string_view key);

    const std::string& current_type() const { return current_type_; }
    const std::string& current_key() const { return current_key_; }
    const std::vector<std::string>& current_keys() const { return current_keys_; }
    const std::string& current_skin() const { return current_skin_; }
    bool cleared() const { return cleared_; }
    ListButton* button(std::string_view section, std::string_view key) const;
    const std::vector<ListButton*>& buttons(std::string_view section) const;
    engine::Button* tab(int i) const { return tabs_[static_cast<std::size_t>(i)]; }
    engine::RichTextLabel* text() const { return text_; }
    engine::Control* skin_bar() const { return skin_bar_; }
    engine::Button* buy_button() const { return buy_; }
    engine::TextureRect* figure() const { return figure_; }
    engine::TextureRect* icon() const { return icon_; }
    ConfirmPop* confirm() const { return confirm_; }

    std::string monster_text(const EnemyEntry& e) const;
    std::string trait_text(std::string_view key) const;
    std::string relic_text(std::string_view key) const;

private:
    void build_list(std::string_view section);
    void clear_shown();
    void show_monster(const EnemyEntry& e, int step);
    void show_trait(std::string_view key);
    void show_relic(std::string_view key);
    void scroll_to(std::size_t index, bool later);
    const EnemyEntry* enemy(std::string_view key) const;
    std::vector<std::string> section_keys(std::string_view section) const;
    std::string entry_name(std::string_view section, std::string_view key) const;
    bool on_key(const engine::InputEvent& ev);
    void enter_tree() override;

    std::vector<EnemyEntry> enemies_;
    std::vector<std::string> traits_;
    std::vector<std::string> relics_;
    std::string current_type_ = std::string(SECTIONS[0]);
    std::string current_key_;
    std::vector<std::string> current_keys_;
    std::vector<std::pair<std::string, Skin>> current_skins_;
    std::string current_skin_;
    bool can_afford_ = false;
    bool cleared_ = true;
    float list_separation_ = 4.0f;
    std::map<std::string, std::vector<ListButton*>, std::less<>> buttons_;
    std::vector<engine::Button*> tabs_;
    engine::ScrollContainer* list_scroll_ = nullptr;
    engine::VBoxContainer* list_ = nullptr;
    engine::RichTextLabel* text_ = nullptr;
    engine::Control* stage_ = nullptr;
    engine::Panel* light_ = nullptr;
    engine::TextureRect* figure_ = nullptr;
    engine::TextureRect* icon_ = nullptr;
    engine::Control* skin_bar_ = nullptr;
    engine::Button* buy_ = nullptr;
    ConfirmPop* confirm_ = nullptr;
    std::shared_ptr<engine::Tween> float_;
};

}  // namespace game
