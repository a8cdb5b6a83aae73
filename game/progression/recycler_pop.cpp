/*
 * Shows the surplus held by the heroes service with the power factors it gives, and a button that
 * converts it. No number is kept here: the lines are read anew before the popup opens and again
 * after a recycle.
 */
#include "game/progression/recycler_pop.hpp"

#include "engine/i18n/translations.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/combat/heroes.hpp"
#include "game/core/constants.hpp"
#include "game/core/util.hpp"
#include "game/progression/screen_text.hpp"
#include "game/services.hpp"

namespace game {

RecyclerPop::RecyclerPop(std::string name) : Pop(std::move(name)) {
    set_custom_minimum_size(C::POP_SIZE_SMALL);
    title_label()->set_text("RECYCLE");
    // show_numbers writes lines_[0] to lines_[3] without checking the size, so four lines have to
    // exist before it runs.
    for (int i = 0; i < 4; ++i) {
        auto* line = content()->make_child<engine::RichTextLabel>("", "Line");
        line->set_fit_content(true);
        lines_.push_back(line);
    }
    // An empty control takes up the spare height and so pushes the button to the bottom.
    content()->make_child<engine::Control>("Gap")->set_v_size_flags(engine::kSizeExpandFill);
    button_ = content()->make_child<engine::Button>("RECYCLE", "Recycle");
    button_->set_h_size_flags(engine::kSizeShrinkCenter);
    button_->set_custom_minimum_size({180.0f, 48.0f});
    button_->set_focus_mode(engine::FocusMode::None);
    button_->pressed.connect(this, [this] { recycle(); });
}

void RecyclerPop::pop() {
    show_numbers();
    Pop::pop();
}

void RecyclerPop::show_numbers() {
    const Heroes& heroes = svc().heroes;
    auto line = [](std::string_view key, double n) {
        return Util::center(ScreenText::fill_one(engine::tr(key), Util::add_color_and_bold(Util::number(n, false))));
    };
    lines_[0]->set_text(line("EXCESS_COPY", heroes.excess_copy));
    lines_[1]->set_text(line("ALL_SKILL_POWER_M", heroes.excess_copy_boost()));
    lines_[2]->set_text(line("EXCESS_XP", heroes.excess_xp));
    lines_[3]->set_text(line("ALL_SKILL_POWER_M", heroes.excess_xp_boost()));
}

void RecyclerPop::recycle() {
    // The service does the whole conversion; the numbers are read after it, or the lines would
    // still show the old surplus.
    svc().heroes.recycle();
    show_numbers();
}

}  // namespace game
