/*
 * Builds the dice game's screen and runs the timing of its rolls, while the rules and the saved
 * state stay in the model. roll() draws the result at once and starts the timer; finish_roll()
 * credits it when the timer ends and then starts a short pause, after which an automatic roll may
 * follow. One timer serves both waits, and wait_ tells which one is running. Purchases come back
 * through the model's refresh_all signal, which leads to refresh().
 */
#include "game/wishpool/wish_pool_pop.hpp"

#include <algorithm>

#include "engine/i18n/translations.hpp"
#include "engine/scene/cpu_particles_2d.hpp"
#include "engine/time/timer.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/check_box.hpp"
#include "engine/ui/label.hpp"
#include "engine/ui/panel_container.hpp"
#include "engine/ui/scroll_container.hpp"
#include "engine/util/random.hpp"
#include "game/core/colors.hpp"
#include "game/core/global.hpp"
#include "game/progression/screen_text.hpp"
#include "game/services.hpp"
#include "game/ui/popup_layer.hpp"
#include "game/ui/ui.hpp"
#include "game/wishpool/dice_container.hpp"
#include "game/wishpool/upgrade_item.hpp"
#include "game/wishpool/wish_pool_incremental.hpp"

namespace game {

namespace {

engine::Label* big_label(engine::Node* parent, std::string name) {
    auto* l = parent->make_child<engine::Label>("", std::move(name));
    // The texts set later are already translated and carry numbers, so they must not be looked up
    // as translation keys.
    l->set_auto_translate(false);
    l->set_horizontal_alignment(engine::HAlign::Center);
    l->set_theme_type_variation("PopTitle");
    return l;
}

}  // namespace

// No dice are made here; refresh() adds them to dice_row_ once the model's count is known.
WishPoolPop::WishPoolPop(std::string name) : Pop(std::move(name)) {
    accept_cancel = true;
    title_label()->set_text("DICE_GAME");

    auto* body = content()->make_child<engine::HBoxContainer>("Body");
    body->set_v_size_flags(engine::kSizeExpandFill);
    body->add_theme_constant_override("separation", 16);

    auto* play = body->make_child<engine::VBoxContainer>("Play");
    play->set_h_size_flags(engine::kSizeExpandFill);
    play->set_alignment(engine::BoxContainer::Alignment::Center);
    play->add_theme_constant_override("separation", 14);
    score_ = big_label(play, "Score");
    highest_ = big_label(play, "Highest");
    highest_->set_theme_type_variation({});

    stage_ = play->make_child<engine::Control>("Stage");
    stage_->set_custom_minimum_size({0.0f, 130.0f});
    stage_->set_mouse_filter(engine::MouseFilter::Ignore);
    particles_ = stage_->make_child<engine::CPUParticles2D>("DiceParticles");
    engine::CPUParticles2D::Emission& e = particles_->emission();
    e.shape = engine::CPUParticles2D::Shape::Rect;
    e.extents = {260.0f, 50.0f};
    e.direction = {0.0f, -1.0f};
    e.spread_degrees = 30.0f;
    e.velocity_min = 10.0f;
    e.velocity_max = 35.0f;
    e.gravity = {0.0f, -6.0f};
    e.circle_radius = 2.5f;
    e.color = engine::Color{1.0f, 0.86f, 0.45f, 0.7f};
    particles_->set_amount(40);
    particles_->set_lifetime(2.5);
    // Stays off until pop() has checked the less_effect setting.
    particles_->set_emitting(false);
    auto* centre = stage_->make_child<engine::HBoxContainer>("Centre");
    centre->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    centre->set_alignment(engine::BoxContainer::Alignment::Center);
    centre->set_mouse_filter(engine::MouseFilter::Ignore);
    dice_row_ = centre->make_child<engine::HBoxContainer>("Dice");
    dice_row_->set_alignment(engine::BoxContainer::Alignment::Center);
    dice_row_->add_theme_constant_override("separation", 6);
    dice_row_->set_mouse_filter(engine::MouseFilter::Ignore);

    points_ = big_label(play, "Points");
    points_->set_custom_minimum_size({0.0f, 36.0f});

    auto* buttons = play->make_child<engine::HBoxContainer>("Buttons");
    buttons->set_alignment(engine::BoxContainer::Alignment::Center);
    buttons->add_theme_constant_override("separation", 18);
    roll_button_ = buttons->make_child<engine::Button>("ROLL", "Roll");
    roll_button_->set_custom_minimum_size({200.0f, 56.0f});
    roll_button_->set_focus_mode(engine::FocusMode::None);
    roll_button_->set_theme_type_variation("BlueButton");
    roll_button_->pressed.connect(this, [this] { roll(); });
    auto_ = buttons->make_child<engine::CheckBox>("AUTO", "Auto");
    auto_->set_focus_mode(engine::FocusMode::None);
    // The new state is not needed as an argument: refresh() reads the box itself, disables the
    // Roll button while it is ticked and starts a roll if one is due.
    auto_->toggled.connect(this, [this](bool) { refresh(); });
    toggle_ = buttons->make_child<engine::Button>("UPGRADES", "Upgrades");
    toggle_->set_toggle_mode(true);
    toggle_->set_custom_minimum_size({160.0f, 56.0f});
    toggle_->set_focus_mode(engine::FocusMode::None);
    // upgrade_panel_ is assigned further down; the handler reads it only when the button is
    // toggled.
    toggle_->toggled.connect(this, [this](bool on) { upgrade_panel_->set_visible(on); });

    auto* panel = body->make_child<engine::PanelContainer>("UpgradePanel");
    panel->set_custom_minimum_size({470.0f, 0.0f});
    upgrade_panel_ = panel;
    auto* scroll = panel->make_child<engine::ScrollContainer>("Scroll");
    scroll->set_v_size_flags(engine::kSizeExpandFill);
    upgrade_list_ = scroll->make_child<engine::VBoxContainer>("Upgrades");
    upgrade_list_->set_h_size_flags(engine::kSizeExpandFill);
    upgrade_list_->add_theme_constant_override("separation", 8);
    for (const WishPoolIncremental::Upgrade& u : WishPoolIncremental::UPGRADES()) {
        auto* item = upgrade_list_->make_child<UpgradeItem>("Upgrade");
        // The member name becomes the item's key, by which upgrade() finds it again.
        item->bind(u.member);
        upgrades_.push_back(item);
    }
    upgrade_panel_->set_visible(false);

    timer_ = make_child<engine::Timer>("Timer");
    // Fires once per start, so each step of the cycle has to start it again: roll() for the roll,
    // finish_roll() for the pause.
    timer_->set_one_shot(true);
    // The waits keep their length when the game's time scale changes.
    timer_->set_ignore_time_scale(true);
    timer_->timeout.connect(this, [this] { on_timeout(); });

    svc().wish_pool_incremental.refresh_all.connect(this, [this] { refresh(); });
}

WishPoolPop* WishPoolPop::attach(UI& ui) {
    auto* pop = ui.popup_layer()->make_child<WishPoolPop>();
    ui.set_extra_popup("WISH_POOL", pop);
    return pop;
}

// Returns nullptr when no item has the key.
UpgradeItem* WishPoolPop::upgrade(std::string_view key) const {
    for (UpgradeItem* u : upgrades_)
        if (u->key() == key) return u;
    return nullptr;
}

void WishPoolPop::on_resized() {
    Pop::on_resized();
    if (!stage_ || !particles_) return;  // sized while it is being built
    const engine::Vec2 s = stage_->size();
    // The particles are placed by hand at the middle of the stage: a stage of 600 by 130 puts them
    // at (300, 65).
    particles_->set_position({s.x * 0.5f, s.y * 0.5f});
}

// Settles an unfinished roll, then resets the screen to its idle state before anything new can
// start.
void WishPoolPop::pop() {
    if (changing()) return;
    // The screen fills the popup layer.
    if (auto* parent = dynamic_cast<engine::Control*>(this->parent())) set_custom_minimum_size(parent->size());
    Pop::pop();
    // A roll cut short by closing still counts, even when the screen comes back before its end.
    if (wait_ == Wait::Roll) finish_roll();
    // These resets must follow finish_roll(), which writes the points text, sets wait_ to
    // AutoPause and starts the timer. Done earlier, they would be overwritten and the old pause
    // would run on into the new visit.
    points_->set_text("");
    rolling_ = false;
    wait_ = Wait::None;
    timer_->stop();
    Services& s = svc();
    s.wish_pool_incremental.find();
    // Set without the signal, so the toggled handler does not run; the panel is therefore hidden
    // explicitly on the next line.
    toggle_->set_pressed_no_signal(false);
    upgrade_panel_->set_visible(false);
    const bool effects = !s.global.less_effect.get();
    particles_->set_visible(effects);
    particles_->set_emitting(effects);
    // Comes last because it may start an automatic roll, which needs rolling_ to be false and sets
    // wait_ and the timer itself.
    refresh();
}

// Dice are only added, never removed, so the row does not shrink if the model's count drops.
void WishPoolPop::refresh() {
    Services& s = svc();
    const WishPoolIncremental& model = s.wish_pool_incremental;
    score_->set_text(ScreenText::format(engine::tr("SCORE"), {s.global.number(model.score)}));
    highest_->set_text(ScreenText::format(engine::tr("HIGHEST"), {s.global.number(model.highest)}));
    while (static_cast<int>(dice_.size()) < model.dice_count) dice_.push_back(dice_row_->make_child<DiceContainer>("Dice"));
    // Repeated for the whole row, because a die that was last until now no longer is once another
    // has been added.
    for (std::size_t i = 0; i < dice_.size(); ++i) dice_[i]->hide_last(i + 1 == dice_.size());
    for (UpgradeItem* u : upgrades_) u->refresh();
    roll_button_->set_disabled(auto_->is_pressed());
    auto_->set_visible(model.auto_roll_dice());
    // Safe from endless calls, since roll() does not call refresh() and sets rolling_ first.
    if (auto_roll_due()) roll();
}

// Needs the ticked box as well as the upgrade, so a box left ticked does nothing while the model
// has no automatic roll.
bool WishPoolPop::auto_roll_due() const {
    return auto_->is_pressed() && !rolling_ && svc().wish_pool_incremental.auto_roll_dice();
}

void WishPoolPop::roll() {
    // The visibility check also ends the automatic chain on a closed screen: the pause runs out,
    // no roll starts, and pop() picks the chain up again through refresh().
    if (rolling_ || !is_visible()) return;
    rolling_ = true;
    const WishPoolIncremental& model = svc().wish_pool_incremental;
    std::vector<WishPoolIncremental::Die> drawn;
    engine::Random& rng = engine::global_random();
    // The dice on the screen roll, which may be fewer than the model's count only until the next
    // redraw adds the new ones.
    const WishPoolIncremental::Roll r = model.roll(rng);
    const std::size_t n = std::min(dice_.size(), r.dice.size());
    drawn.assign(r.dice.begin(), r.dice.begin() + static_cast<std::ptrdiff_t>(n));
    // After a cut the new last die may still carry an operator. Of 3+8*5 with two dice on screen,
    // "3+8*" would remain; clearing it gives "3+8" and a total of 11.
    if (!drawn.empty()) drawn.back().op = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const WishPoolIncremental::Die& d = drawn[i];
        const auto& row = model.random_weights[static_cast<std::size_t>(d.rarity)];
        const std::string op = d.op ? std::string(1, d.op) : std::string();
        dice_[i]->roll(d.face, d.multiply, op, row.color);
    }
    expression_ = WishPoolIncremental::expression(drawn);
    // Computed from the dice on screen and not taken from r.total, which would include dice that
    // were cut off.
    roll_total_ = WishPoolIncremental::total(drawn);
    wait_ = Wait::Roll;
    // The total is held in roll_total_ and not credited until this runs out. The duration is read
    // here, so a level bought during the roll shortens the next one.
    timer_->start(model.roll_duration);
}

void WishPoolPop::on_timeout() {
    // Copied and cleared first, because finish_roll() and roll() both set wait_ for the next step;
    // clearing it afterwards would lose that step.
    const Wait was = wait_;
    wait_ = Wait::None;
    if (was == Wait::Roll) finish_roll();
    else if (was == Wait::AutoPause && auto_roll_due()) roll();
}

// Called by the timer, or by pop() for a roll that was cut short. wait_ leaves Roll here, so the
// same roll is not credited twice.
void WishPoolPop::finish_roll() {
    Services& s = svc();
    WishPoolIncremental& model = s.wish_pool_incremental;
    last_total_ = roll_total_;
    const auto total = static_cast<double>(roll_total_);
    model.score += total;
    model.add_highest(total);
    // Adding to the score does not emit refresh_all, so the labels and upgrade items are updated
    // directly.
    score_->set_text(ScreenText::format(engine::tr("SCORE"), {s.global.number(model.score)}));
    highest_->set_text(ScreenText::format(engine::tr("HIGHEST"), {s.global.number(model.highest)}));
    points_->set_text("+" + s.global.number(total));
    // A price may have come within reach.
    for (UpgradeItem* u : upgrades_) u->refresh();
    rolling_ = false;
    // The pause starts after manual rolls too; on_timeout() then finds no automatic roll due and
    // does nothing.
    wait_ = Wait::AutoPause;
    timer_->start(AUTO_ROLL_PAUSE);
}

}  // namespace game
