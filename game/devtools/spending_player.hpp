#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/signal.hpp"
#include "engine/scene/node2d.hpp"
#include "engine/time/task.hpp"

namespace game {

class Main;
class Pop;
class UI;

// Test tooling that plays the parts of the game the automatic player leaves alone, as a plain
// player would and only through what a person has: in a battle it clicks a hero with a spare
// trait point, so the hero offers its traits on the cards the automatic player then takes; in
// the town between runs it goes round the buildings' popups: the daily reward at the shop, the
// cheapest building level the gold covers (again and again), the cheapest research the paper
// covers (again and again), then a summon of every hero scroll held. While it shops, the
// automatic player keeps the battle button for later (see AutoPlayer::set_town_errands).
// Lives at the tree's root beside the automatic player.
class SpendingPlayer : public engine::Node {
public:
    // Seconds between two looks for a hero with a spare point.
    static constexpr double TRAIT_LOOK = 0.5;
    // A popup that has not opened or closed after this many frames is given up on.
    static constexpr int POPUP_FRAMES = 240;

    SpendingPlayer();
    ~SpendingPlayer() override;

    // A town round is under way (the battle button waits).
    bool shopping() const { return shopping_; }

    // What it did over the session.
    int traits_picked() const { return traits_; }
    int building_levels() const { return buildings_; }
    int research_learned() const { return research_; }
    // Heroes drawn by summons, and the summons made.
    int heroes_summoned() const { return summoned_; }
    int summons() const { return summons_; }
    int daily_rewards() const { return daily_; }
    double gold_spent() const { return gold_spent_; }
    double paper_spent() const { return paper_spent_; }
    // "bought 3 building levels, 1 research, 2 heroes (1 summon), 1 daily reward; 12 traits"
    std::string bought_text() const;

protected:
    void ready() override;
    void process(double delta) override;

private:
    void hook(Main& main);
    void look_for_trait_point();
    engine::Task town_round();
    engine::Task claim_daily();
    engine::Task buy_building(std::string key);
    engine::Task buy_research();
    engine::Task summon();
    // Opens `screen` through the building popup's extra button of the building that offers it;
    // null when no unlocked building offers it yet or it did not open.
    engine::Task close(Pop* popup);
    engine::Task open_screen(std::string_view screen, Pop** opened);
    // The cheapest building level the gold covers now, as the building popup would sell it.
    std::optional<std::string> cheapest_building() const;

    Main* hooked_ = nullptr;
    engine::Weak<engine::Node> hooked_node_;
    engine::ScopedConnection boost_link_;
    double trait_look_ = 0.0;
    bool shopping_ = false;
    // The round of this town visit is done; the next battle starts a new visit.
    bool visited_ = false;
    int traits_ = 0;
    int buildings_ = 0;
    int research_ = 0;
    int summoned_ = 0;
    int summons_ = 0;
    int daily_ = 0;
    double gold_spent_ = 0.0;
    double paper_spent_ = 0.0;
};

}  // namespace game
