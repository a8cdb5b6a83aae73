#include "game/battle/auto_player.hpp"

#include <algorithm>

#include "engine/ui/button.hpp"
#include "game/battle/difficulty.hpp"
#include "game/battle/main.hpp"
#include "game/core/currencies.hpp"
#include "game/core/global.hpp"
#include "game/progression/dialogue.hpp"
#include "game/services.hpp"
#include "game/ui/choices.hpp"
#include "game/ui/game_over.hpp"
#include "game/ui/shell_screens.hpp"
#include "game/ui/ui.hpp"

namespace game {

AutoPlayer::AutoPlayer() : engine::Node("AutoPlayer") { set_process_mode(engine::ProcessMode::Always); }

AutoPlayer::~AutoPlayer() = default;

void AutoPlayer::ready() {
    Currencies& wallet = svc().currencies;
    last_gold_ = wallet.gold();
    gold_link_ = wallet.number_changed.connect([this] {
        const double gold = svc().currencies.gold();
        // Outside a battle the balance changes by loads and purchases, not by play.
        if (svc().global.in_battle) gold_earned_ += std::max(gold - last_gold_, 0.0);
        last_gold_ = gold;
    });
    set_process(true);
}

void AutoPlayer::hook(Main& main) {
    hooked_ = &main;
    hooked_node_ = &main;
    summary_link_ = main.ui().summary_requested.connect([this](const std::string&, bool from_retreat) {
        ++summaries_;
        // A retreat is the player's own end of the run: it never starts the next one by itself.
        if (!from_retreat) restart_in_ = SUMMARY_READ_TIME;
    });
    // A save just loaded (a new scene) may hold another balance: gains count from here.
    last_gold_ = svc().currencies.gold();
}

bool AutoPlayer::play(Choices& popup) {
    if (!popup.is_visible() || popup.selected || popup.roulette_running()) return false;
    if (popup.current_choice() < 0 || popup.confirm_button()->disabled()) return false;
    const int target = popup.final_choice >= 0 && popup.final_choice < Choices::CARDS ? popup.final_choice
                                                                                     : popup.current_choice();
    if (popup.current_choice() != target) {
        popup.set_current_choice(target);  // shown at the end of the frame; confirmed next frame
        return true;
    }
    popup.confirm();
    ++confirmed_;
    return true;
}

void AutoPlayer::process(double delta) {
    Services& s = svc();
    auto* main = dynamic_cast<Main*>(s.global.main.get());
    if (!main) {
        hooked_ = nullptr;
        return;
    }
    if (main != hooked_ || !hooked_node_.get()) hook(*main);

    const bool in_battle = s.global.in_battle;
    if (in_battle && !was_in_battle_) ++runs_;
    was_in_battle_ = in_battle;
    if (in_battle) {
        wave_ = s.difficulty.wave();
        best_wave_ = std::max(best_wave_, wave_);
    }

    UI& ui = main->ui();
    if (Dialogue* d = ui.dialogue(); d && d->playing()) d->skip_pressed();
    for (Choices* popup : {ui.wave_choices(), ui.hero_choices(), ui.boost_choices(), ui.relic_choices()})
        if (popup && play(*popup)) break;

    if (restart_in_ >= 0.0) {
        restart_in_ -= delta;
        if (restart_in_ < 0.0 && !s.global.in_battle) {
            // The summary's own buttons, so it closes as it would for the player; without the
            // screen, the run controller is asked directly. With errands in the town it is OK:
            // the town comes first and the battle button starts the next run.
            auto* summary = dynamic_cast<GameOver*>(ui.extra_popup(ShellScreens::SUMMARY));
            const bool shop_first = static_cast<bool>(town_errands_);
            if (summary && summary->is_visible()) {
                if (shop_first) summary->on_ok_pressed();
                else summary->on_restart_pressed();
            } else if (shop_first) {
                ui.on_summary_go_back();
            } else {
                ui.on_summary_restart();
            }
        }
        return;
    }
    press_battle_button(*main, delta);
}

void AutoPlayer::press_battle_button(Main& main, double delta) {
    const Global& hub = svc().global;
    UI& ui = main.ui();
    // The town as a player sees it: the title over, no dialogue, no popup, nothing blocking.
    const bool idle = !hub.in_battle && !hub.need_block() && !main.loading() && !main.title_showing() &&
                      !ui.has_pop() && !(ui.dialogue() && ui.dialogue()->playing());
    if (!idle || (town_errands_ && town_errands_())) {
        town_wait_ = TOWN_WAIT;
        return;
    }
    town_wait_ -= delta;
    if (town_wait_ >= 0.0) return;
    town_wait_ = TOWN_WAIT;
    engine::Button* battle = ui.battle_button();
    if (!battle || !battle->is_visible_in_tree() || battle->disabled()) return;
    ++battle_presses_;
    battle->pressed.emit();
}

}  // namespace game
