/*
 * Pages through a list of scores held in memory, using a fixed set of row widgets that are
 * refilled instead of rebuilt. The arrows and opening the popup both go through show_page, which
 * clamps the page, rewrites the rows and updates the arrows. Closing it starts the next upload and
 * download. Whoever replaces the scores while it is open has to call show_page to see them.
 */
#include "game/ui/leaderboard_pop.hpp"

#include <algorithm>
#include <string>

#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/label.hpp"
#include "game/battle/difficulty.hpp"
#include "game/core/constants.hpp"
#include "game/services.hpp"
#include "game/ui/leaderboard_item.hpp"

namespace game {

LeaderboardPop::LeaderboardPop() : Pop("LeaderboardPop") {
    set_custom_minimum_size(C::POP_SIZE_SMALL);
    auto* list = content()->make_child<engine::VBoxContainer>("Rows");
    list->add_theme_constant_override("separation", 2);
    list->set_mouse_filter(engine::MouseFilter::Ignore);
    for (int r = 0; r < PER_PAGE; ++r) {
        auto* item = list->make_child<LeaderboardItem>("Row" + std::to_string(r));
        // The shading follows the row's place on the page, so it stays put when the page turns.
        item->index(r);
        rows_[static_cast<std::size_t>(r)] = item;
    }
    // The player's own entry: a dash until the board knows one.
    self_ = content()->make_child<LeaderboardItem>("Self");
    self_->index(0);
    self_->init("-", "-", "-");

    auto* pages = content()->make_child<engine::HBoxContainer>("Pages");
    pages->set_alignment(engine::BoxContainer::Alignment::Center);
    pages->add_theme_constant_override("separation", 24);
    pages->set_mouse_filter(engine::MouseFilter::Ignore);
    left_ = pages->make_child<engine::Button>("<", "Left");
    page_label_ = pages->make_child<engine::Label>("1", "Page");
    page_label_->set_auto_translate(false);
    page_label_->set_custom_minimum_size({48.0f, 0.0f});
    page_label_->set_horizontal_alignment(engine::HAlign::Center);
    right_ = pages->make_child<engine::Button>(">", "Right");
    for (engine::Button* b : {left_, right_}) {
        b->set_auto_translate(false);
        b->set_custom_minimum_size({96.0f, 40.0f});
        b->set_focus_mode(engine::FocusMode::None);
    }
    left_->pressed.connect(this, [this] { show_page(page - 1); });
    right_->pressed.connect(this, [this] { show_page(page + 1); });
    // Runs last because it writes to the rows, the page label and both arrows, which must exist by
    // now.
    show_page(PAGE_MIN);
}

void LeaderboardPop::pop() {
    // While the popup is changing, the call is dropped, page reset included.
    if (changing()) return;
    title_label()->set_text("LEADERBOARD");
    Pop::pop();
    show_page(PAGE_MIN);
}

int LeaderboardPop::last_page() const {
    // Capped at 100 entries before the cast, so the count fits an int and extra entries get no
    // page.
    const int n = static_cast<int>(std::min<std::size_t>(scores.global.size(), std::size_t(PER_PAGE) * (PAGE_MAX + 1)));
    // Rounds up to whole pages, then makes the result zero-based: 25 entries give 34 / 10 - 1 = 2,
    // the third page. No entries give -1, which the clamp raises to 0.
    return std::clamp((n + PER_PAGE - 1) / PER_PAGE - 1, PAGE_MIN, PAGE_MAX);
}

void LeaderboardPop::show_page(int p) {
    const int last = last_page();
    page = std::clamp(p, PAGE_MIN, last);
    page_label_->set_text(std::to_string(page + 1));
    // With a single page both arrows are disabled.
    left_->set_disabled(page == PAGE_MIN);
    right_->set_disabled(page == last);
    for (int r = 0; r < PER_PAGE; ++r) {
        const std::size_t i = static_cast<std::size_t>(page * PER_PAGE + r);
        LeaderboardItem* item = rows_[static_cast<std::size_t>(r)];
        // Blanks the rows past the end, or a short last page would still show the previous page's
        // entries.
        if (i >= scores.global.size()) item->init("", "", "");
        else item->init(scores.global[i].global_rank, scores.global[i].name, scores.global[i].score);
    }
    // Without an own entry the row keeps what it showed before.
    if (!scores.self.empty()) self_->init(scores.self.front().global_rank, scores.self.front().name, scores.self.front().score);
}

void LeaderboardPop::do_hide_over() {
    Pop::do_hide_over();
    // The best score goes up first and the lists come down once the store has taken it, so the
    // next opening shows the new score.
    svc().leaderboards.upload_then_download(svc().difficulty.score_to_upload());
}

}  // namespace game
