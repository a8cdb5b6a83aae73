#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/ui/pop.hpp"

namespace engine {
class Button;
class Label;
class RichTextLabel;
class TextureRect;
}  // namespace engine

namespace game {

// The shop opened from the well: the daily free reward of one currency, claimed once a day,
// and once per store platform a pack of 200 ruby for having bought the game, granted the first
// time the shop opens there. Also shows the absent shopkeeper's note.
class Shop : public Pop {
public:
    static constexpr int GAME_PURCHASE_RUBY = 200;
    // The keyword order of the shopkeeper's note that prints a developer line.
    static constexpr std::array<std::string_view, 2> MATCH = {"1", "2"};

    Shop();

    // Opens: grants the pack when due, then shows today's reward.
    void pop() override;
    // The platform's pack name: "Steam_pack" on the store build, else "Android_pack" or
    // "iOS_pack" by the system; empty where there is none (the web build and other systems).
    static std::string pack_name();
    // Grants the platform's pack once; true when it was granted now.
    bool gain_buy_game_pack();
    void init_daily_reward();
    // The claim button.
    bool claim();
    // A keyword of the shopkeeper's note was clicked.
    void note_clicked(std::string_view id);

    // What the reward shows.
    std::string claim_text;  // "CLAIMED" or "CLAIM", translated
    bool claim_disabled = false;
    std::string daily_key;    // the day's currency
    std::string amount_text;  // "<currency>×<amount>"
    std::string note_text() const;
    const std::vector<std::string>& last_clicks() const { return clicks_; }

    engine::Button* claim_button() const { return claim_button_; }
    engine::Label* reward_label() const { return reward_label_; }
    engine::TextureRect* reward_icon() const { return reward_icon_; }

private:
    std::vector<std::string> clicks_;
    engine::TextureRect* reward_icon_ = nullptr;
    engine::Label* reward_label_ = nullptr;
    engine::Button* claim_button_ = nullptr;
    engine::RichTextLabel* note_label_ = nullptr;
};

}  // namespace game
