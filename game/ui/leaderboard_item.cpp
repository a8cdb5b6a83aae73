/*
 * Builds a leaderboard row from three fixed-order labels on a panel whose background depends on
 * the row's index. The constructor creates the labels once; later calls to init only replace their
 * texts, so a row can be reused for another entry.
 */
#include "game/ui/leaderboard_item.hpp"

#include "engine/ui/box_container.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/style_box.hpp"

namespace game {

namespace {

// Translation is off because the texts are data, not keys; the width is a minimum, which keeps the
// columns aligned from row to row.
engine::Label* cell(engine::Control* row, const char* name, float width, engine::HAlign align) {
    auto* l = row->make_child<engine::Label>("", name);
    l->set_auto_translate(false);
    l->set_horizontal_alignment(align);
    l->set_custom_minimum_size({width, 30.0f});
    l->set_vertical_alignment(engine::VAlign::Center);
    l->set_mouse_filter(engine::MouseFilter::Ignore);
    return l;
}

engine::StyleBox row_box(float alpha) {
    engine::StyleBox box = engine::StyleBox::flat({0.0f, 0.0f, 0.0f, alpha}, 4.0f);
    box.content_margin = {10.0f, 2.0f, 10.0f, 2.0f};
    return box;
}

}  // namespace

LeaderboardItem::LeaderboardItem(std::string name) : engine::PanelContainer(std::move(name)) {
    set_mouse_filter(engine::MouseFilter::Ignore);
    auto* row = make_child<engine::HBoxContainer>("Row");
    row->add_theme_constant_override("separation", 12);
    row->set_mouse_filter(engine::MouseFilter::Ignore);
    position_ = cell(row, "Position", 80.0f, engine::HAlign::Left);
    name_ = cell(row, "Name", 320.0f, engine::HAlign::Left);
    // The name takes the spare width, which pushes the score to the right edge.
    name_->set_h_size_flags(engine::kSizeExpandFill);
    name_->set_clip_contents(true);  // a very long name must not push the score out
    score_ = cell(row, "Score", 140.0f, engine::HAlign::Right);
    // Gives the panel its style before a caller picks an index.
    index(0);
}

void LeaderboardItem::index(int i) {
    shaded_ = i % 2 == 0;
    add_theme_stylebox_override("panel", row_box(shaded_ ? 0.5f : 0.0f));
}

void LeaderboardItem::init(const std::string& position, const std::string& name, const std::string& score) {
    position_->set_text(position);
    name_->set_text(name);
    score_->set_text(score);
}

}  // namespace game
