/*
 * Shows one log entry at a time in a scrolling text with two paging buttons. The buttons, like the
 * constructor, go through show_log, which checks the index, fills the text through entry_text and
 * updates which buttons are enabled.
 */
#include "game/ui/change_log_pop.hpp"

#include "engine/ui/label.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "game/core/constants.hpp"
#include "game/ui/change_log.hpp"

namespace game {

namespace {

// The katakana middle dot: the notes' bullet.
constexpr std::string_view kDot = "\u30FB";

}  // namespace

ChangeLogPop::ChangeLogPop(const std::vector<ChangeLog::Entry>& log) : Pop("ChangeLogPop"), log_(log) {
    set_custom_minimum_size(C::POP_SIZE_SMALL);
    detail_ = content()->make_child<engine::RichTextLabel>("", "Detail");
    detail_->set_custom_minimum_size({600.0f, 360.0f});
    detail_->set_v_size_flags(engine::kSizeExpandFill);
    detail_->set_scroll_active(true);
    auto* row = content()->make_child<engine::HBoxContainer>("Pages");
    row->set_alignment(engine::BoxContainer::Alignment::Center);
    row->add_theme_constant_override("separation", 24);
    row->set_mouse_filter(engine::MouseFilter::Ignore);
    left_ = row->make_child<engine::Button>("<", "Left");
    right_ = row->make_child<engine::Button>(">", "Right");
    for (engine::Button* b : {left_, right_}) {
        // Keeps "<" and ">" from being looked up as translation keys.
        b->set_auto_translate(false);
        b->set_custom_minimum_size({96.0f, 40.0f});
        b->set_focus_mode(engine::FocusMode::None);
    }
    // Reads index_ at press time; a step past either end is ignored by show_log.
    left_->pressed.connect(this, [this] { show_log(index_ - 1); });
    right_->pressed.connect(this, [this] { show_log(index_ + 1); });
    show_log(0);
}

void ChangeLogPop::pop() {
    // A call while the popup is still changing is dropped.
    if (changing()) return;
    title_label()->set_text("CHANGE_LOG");
    Pop::pop();
}

std::string ChangeLogPop::entry_text(int i) const {
    const auto& log = log_;
    if (i < 0 || i >= static_cast<int>(log.size())) return {};
    std::string text;
    for (std::string_view line : log[static_cast<std::size_t>(i)]) {
        // Breaks go between lines only, so the text has no trailing newline.
        if (!text.empty()) text += "\n";
        for (char c : line) {
            // Comparing single bytes is fine in UTF-8, where "*" never occurs inside a longer
            // character.
            if (c == '*') text += kDot;
            else text += c;
        }
    }
    return text;
}

void ChangeLogPop::show_log(int i) {
    const int count = static_cast<int>(log_.size());
    if (i < 0 || i >= count) return;
    index_ = i;
    detail_->set_text(entry_text(i));
    detail_->scroll_to_top();
    // With three entries, page 0 disables left and page 2 disables right; a single entry disables
    // both.
    left_->set_disabled(i == 0);
    right_->set_disabled(i == count - 1);
}

}  // namespace game
