/*
 * Runs one opening of a three-card choice from slide-in to reported result. show_cards() fills the
 * cards and open() pauses the game and starts a tween; its final callback selects the middle card
 * and may start the roulette that process() drives. Button, card and key input go through
 * click_card(), confirm() and hide_pop(), which stop the roulette. hide_pop() slides the row out
 * and only then emits the signals and resumes the game. The flags `selected` and `chooser_stopped`
 * tie the steps together: open() clears both, confirm() sets the first and stop_chooser() the
 * second.
 */
#include "game/ui/choices.hpp"

#include <cmath>

#include "engine/core/message_queue.hpp"
#include "engine/input/action_map.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/gui.hpp"
#include "engine/ui/label.hpp"
#include "engine/util/random.hpp"
#include "game/core/errors.hpp"
#include "game/core/global.hpp"
#include "game/progression/global_tree.hpp"
#include "game/services.hpp"
#include "game/ui/card.hpp"
#include "game/ui/info_pop.hpp"
#include "game/ui/pop_look.hpp"

namespace game {

namespace {
constexpr float kRowY = 96.0f;
constexpr float kTitleTop = 22.0f;
constexpr float kButtonsHeight = 48.0f;
constexpr float kButtonsBottom = 22.0f;
constexpr float kDimmed = 0.05f;

engine::Button* make_button(engine::HBoxContainer* row, std::string_view text, std::string_view name, bool blue) {
    auto* b = row->make_child<engine::Button>(std::string(text), std::string(name));
    b->set_custom_minimum_size({150.0f, kButtonsHeight});
    b->set_focus_mode(engine::FocusMode::None);
    if (blue) b->set_theme_type_variation("BlueButton");
    return b;
}
}  // namespace

Choices::Choices(std::string name) : UnstoppablePopup(std::move(name)) {
    set_theme(PopLook::theme());
    const engine::Vec2 size = Global::GAME_SIZE;
    set_custom_minimum_size(size);
    set_size(size);
    // The row waits out of sight on the right and leaves on the left.
    set_clip_contents(true);

    outside_ = make_child<engine::Control>("Outside");
    outside_->set_rect({{}, size});
    outside_->gui_input_signal.connect(this, [this](const engine::InputEvent& ev) {
        if (ev.is_pressed() && (ev.as<engine::MouseButtonEvent>() || ev.as<engine::TouchEvent>())) stop_chooser();
    });

    title_ = make_child<engine::Label>("", "Title");
    title_->set_theme_type_variation("PopTitle");
    title_->add_theme_font_size_override("font_size", 30);
    title_->set_horizontal_alignment(engine::HAlign::Center);
    title_->set_rect({{0.0f, kTitleTop}, {size.x, 44.0f}});
    title_->set_mouse_filter(engine::MouseFilter::Ignore);

    row_ = make_child<engine::Control>("Cards");
    row_->set_mouse_filter(engine::MouseFilter::Ignore);
    row_->set_size({row_width(), Card::SIZE.y});
    // The cards are created once and refilled by each show_cards(), so Card pointers keep their
    // meaning across openings while the content behind them changes.
    for (int i = 0; i < CARDS; ++i) cards_[static_cast<std::size_t>(i)] = row_->make_child<Card>("Card" + std::to_string(i + 1));
    layout_row();

    buttons_ = make_child<engine::HBoxContainer>("Buttons");
    buttons_->set_alignment(engine::BoxContainer::Alignment::Center);
    buttons_->add_theme_constant_override("separation", 18);
    buttons_->set_mouse_filter(engine::MouseFilter::Ignore);
    buttons_->set_rect({{0.0f, size.y - kButtonsBottom - kButtonsHeight}, {size.x, kButtonsHeight}});
    refresh_ = make_button(buttons_, "REFRESH", "Refresh", true);
    hide_ = make_button(buttons_, "HIDE", "Hide", true);
    hide_->set_toggle_mode(true);
    confirm_ = make_button(buttons_, "CONFIRM", "Confirm", false);
    confirm_->set_custom_minimum_size({190.0f, kButtonsHeight});
    choose_later_ = make_button(buttons_, "CHOOSE_LATER", "ChooseLater", true);
    // These three wait for the end of the slide-in. choose_later_ is left out, so the player can
    // leave while the cards are still moving.
    for (engine::Button* b : {confirm_, refresh_, hide_}) b->set_disabled(true);
}

Choices::~Choices() = default;

void Choices::ready() {
    UnstoppablePopup::ready();
    accept_cancel = false;
    refresh_->set_visible(show_refresh_);
    choose_later_->set_visible(show_choose_later);
    hide_->set_visible(show_hiding);
    for (int i = 0; i < CARDS; ++i) {
        Card* c = card(i);
        c->set_face(card_type);
        c->clicked.connect(this, [this, i] { click_card(i); });
        c->card_click_down.connect(this, [this] { stop_chooser(); });
        c->double_clicked.connect(this, [this] { confirm(); });
        const auto k = static_cast<std::size_t>(i);
        c->setup_tooltip(std::string(TOOLTIP[k]), std::string(CHOOSE_SHORTCUTS[k]), std::string(SELECT_SHORTCUTS[k]));
    }
    confirm_->pressed.connect(this, [this] { confirm(); });
    // The roulette stops when the button goes down, not on release, so it cannot confirm a card
    // while the player is still holding the button.
    refresh_->button_down.connect(this, [this] { stop_chooser(); });
    refresh_->pressed.connect(this, [this] {
        // Only notes the wish: the refresh signal is emitted by the callback in hide_pop(), once
        // the row is out of view.
        refresh_pending_ = true;
        hide_pop(false);
    });
    hide_->button_down.connect(this, [this] { stop_chooser(); });
    hide_->toggled.connect(this, [this](bool on) {
        if (show_hiding) set_hiding(on, true);
    });
    choose_later_->pressed.connect(this, [this] { hide_pop(false); });
    engine::Gui::of(*tree()).add_unhandled_input(this, [this](const engine::InputEvent& ev) { return on_unhandled(ev); });

    spacing_factor_ = 1.0f;
    // The resting x that centres the row at spacing factor 1. Both slides and the reset after
    // closing are computed from it, so it has to be set before the first opening.
    origin_start_x = (size().x - row_width()) * 0.5f;
    set_row_x(origin_start_x + SLIDE);
    set_process(true);
}

void Choices::set_show_refresh(bool on) {
    show_refresh_ = on;
    refresh_->set_visible(on);
}

float Choices::row_width() const { return Card::SIZE.x * CARDS + SPACING * (CARDS - 1); }

// The gap is the factor times SPACING: factor 4 gives 64 units, 1 gives 16, and -2 makes
// neighbouring cards overlap by 32.
void Choices::layout_row() {
    for (int i = 0; i < CARDS; ++i)
        card(i)->set_position({static_cast<float>(i) * (Card::SIZE.x + spacing_factor_ * SPACING), 0.0f});
}

void Choices::set_row_x(float x) {
    row_x_ = x;
    row_->set_position({x, kRowY});
}

// ---- Opening ----------------------------------------------------------------------------------

void Choices::show_cards(std::string_view title, const std::vector<ChoiceRecord>& choices, int choice) {
    // The pick is reported as an index into the caller's list: a shorter list would hand back an
    // index it does not have.
    if (choices.size() < static_cast<std::size_t>(CARDS)) {
        Errors::log_error_message("choice popup '" + name() + "': " + std::to_string(choices.size()) +
                                  " records for three cards; not opened");
        return;
    }
    final_choice = choice;
    exclude = -1;
    title_->set_text(std::string(title));
    for (int i = 0; i < CARDS; ++i) {
        const ChoiceRecord& r = choices[static_cast<std::size_t>(i)];
        // With several excluded records the last one wins, because only one index is kept. The
        // roulette avoids it on its final draw only; earlier steps may still pass over it.
        if (r.exclude) exclude = i;
        card(i)->show_card_info(r);
    }
    open();
}

void Choices::open() {
    Global& g = svc().global;
    if (g.quitting()) return;
    // Re-arms confirm(), which refuses while this is true. It starts out true, so nothing can be
    // confirmed before the first opening.
    selected = false;
    for (engine::Button* b : {confirm_, refresh_, hide_}) b->set_disabled(true);
    set_opacity(1.0f);
    chooser_stopped = false;
    spacing_factor_ = 4.0f;
    layout_row();
    g.pause(true);
    set_hiding(false, false);
    popup_centered(size());

    // The entry takes 1.2 normal durations and the settling 0.4 of that, so the cards are at rest
    // after 1.68 normal durations.
    const double d = 1.2 * g.normal_anim_duration();
    tween_ = engine::create_tween(this);
    tween_->set_parallel(true);
    // Overshoots the resting place by 150 units to the left while the cards squeeze into an
    // overlap; the second stage brings both back.
    tween_->tween_property<float>([this](float x) { set_row_x(x); }, origin_start_x + SLIDE, origin_start_x - 150.0f, d)
        .set_trans(engine::TransitionType::Quart)
        .set_ease(engine::EaseType::Out);
    tween_->tween_property<float>([this](float f) { spacing_factor_ = f; layout_row(); }, 4.0f, -2.0f, d)
        .set_trans(engine::TransitionType::Quart)
        .set_ease(engine::EaseType::Out);
    tween_->set_parallel(false);
    tween_->tween_property<float>([this](float f) { spacing_factor_ = f; layout_row(); }, -2.0f, 1.0f, 0.4 * d)
        .set_trans(engine::TransitionType::Quad)
        .set_ease(engine::EaseType::InOut);
    // parallel() joins this move to the spacing tween just before it, so position and gaps settle
    // together. Without it the row would move back only after the gaps had opened.
    tween_->parallel()
        .tween_property<float>([this](float x) { set_row_x(x); }, origin_start_x - 150.0f, origin_start_x, 0.4 * d)
        .set_trans(engine::TransitionType::Quad)
        .set_ease(engine::EaseType::InOut);
    tween_->tween_callback([this] {
        auto_choose();
        for (engine::Button* b : {confirm_, refresh_, hide_}) b->set_disabled(false);
    });
}

// ---- Selection and the roulette -------------------------------------------------------------

int Choices::step_count(double t) { return CHOOSE_MAX_COUNT * static_cast<int>(std::floor(std::max(t, 1.0) + 1.0)); }

// First term of a geometric series with ratio 1.07 whose step_count(t) terms sum to t. For t = 1
// there are 8 * floor(2) = 16 steps, and the first wait is 0.07 / (1.07^16 - 1), about 0.036 s;
// the sixteenth is about 0.099 s.
double Choices::first_wait(double t) {
    return t * (1.0 - WAIT_TIME_SCALE) / (1.0 - std::pow(WAIT_TIME_SCALE, step_count(t)));
}

void Choices::auto_choose() {
    if (selected) return;
    // The middle card, in every opening, automatic or not.
    set_current_choice(1);
    // A press during the slide-in has already set this flag, so the roulette does not start for
    // this opening.
    if (chooser_stopped) return;
    const double t = svc().global_tree.auto_choose();
    if (t > 0.0 && run_auto) {
        choose_count = 0;
        wait_ = first_wait(t);
        left_ = wait_;
        roulette_on_ = true;
    } else {
        // The outline queued by set_current_choice() is applied later, so apply_selection()
        // already sees chooser_stopped and turns show_selectable off.
        stop_chooser();
    }
}

void Choices::process(double delta) {
    if (!roulette_on_) return;
    // A long frame can owe several steps, hence the loop. Each step either adds a new wait or
    // clears roulette_on_, so it ends. The small tolerance keeps rounding from pushing a due step
    // into the next frame.
    left_ -= delta;
    while (roulette_on_ && left_ <= 1e-9) roulette_step();
}

void Choices::roulette_step() {
    if (chooser_stopped || selected) {
        roulette_on_ = false;
        return;
    }
    // Read again at each step, so the count follows the current value of the tree; wait_ keeps
    // growing from the first wait fixed at the start.
    const int m = step_count(svc().global_tree.auto_choose());
    if (choose_count < m) {
        ++choose_count;
        const bool last = choose_count == m;
        engine::Random& rng = engine::global_random();
        int k = 0;
        // At most two cards are ruled out, so a draw always ends.
        do {
            k = static_cast<int>(rng.randi_range(0, CARDS - 1));
        } while (k == last_random_choice || (last && k == exclude));
        // A given choice replaces the last draw after the loop, so it overrides both the no-repeat
        // rule and the exclusion.
        if (last && final_choice != -1) k = final_choice;
        last_random_choice = k;
        set_current_choice(k);
        wait_ *= WAIT_TIME_SCALE;
        left_ += wait_;
    } else {
        // Reached one wait after the last card was shown, which leaves the result visible for a
        // moment: about 0.106 s when t = 1. The flag is cleared first, so the loop in process()
        // ends even if confirm() refuses.
        roulette_on_ = false;
        confirm();
    }
}

void Choices::stop_chooser() {
    choose_count = 0;
    roulette_on_ = false;
    wait_ = STOPPED_WAIT;
    chooser_stopped = true;
}

// Several calls before the deferred one runs collapse into a single apply_selection() that uses
// the latest index. The weak handle covers a popup destroyed in the meantime.
void Choices::set_current_choice(int i) {
    current_choice_ = i;
    if (selection_queued_) return;
    selection_queued_ = true;
    engine::Weak<Choices> self(this);
    engine::call_deferred([self] {
        if (Choices* c = self.get()) {
            c->selection_queued_ = false;
            c->apply_selection();
        }
    });
}

void Choices::apply_selection() {
    // Index -1 removes the outline from all cards and disables Confirm, but current_card_ keeps
    // its old value. Test the index, not the pointer, to learn whether something is selected.
    confirm_->set_disabled(current_choice_ == -1);
    for (int i = 0; i < CARDS; ++i) {
        Card* c = card(i);
        c->show_selectable = !chooser_stopped;
        c->show_outline(i == current_choice_, play_extra);
        if (i == current_choice_) current_card_ = c;
    }
}

void Choices::click_card(int i) {
    if (!is_visible()) return;
    stop_chooser();
    set_current_choice(i);
    set_hiding(false, false);
}

bool Choices::on_unhandled(const engine::InputEvent& ev) {
    if (!raw_input || !is_visible_in_tree()) return false;
    const engine::ActionMap& map = engine::action_map();
    if (map.is_press(ev, "ui_left")) {
        // Adding CARDS keeps the remainder from going negative: from card 0, (0 - 1 + 3) % 3 = 2
        // wraps to the last card.
        click_card((current_choice_ - 1 + CARDS) % CARDS);
        return true;
    }
    if (map.is_press(ev, "ui_right")) {
        click_card((current_choice_ + 1 + CARDS) % CARDS);
        return true;
    }
    return false;
}

void Choices::set_hiding(bool b, bool from_toggle) {
    hiding_ = b;
    const float a = b ? kDimmed : 1.0f;
    row_->set_opacity(a);
    title_->set_opacity(a);
    // When the change does not come from the toggle, its pressed state is updated silently; an
    // ordinary press would fire toggled and come back into this method.
    if (!from_toggle) hide_->set_pressed_no_signal(b);
    // Emitted on every call, even when the state stays the same, for instance at each opening and
    // each card click.
    hiding.emit(b);
}

// ---- Confirming and the slide-out -------------------------------------------------------------

void Choices::confirm() {
    if (confirm_->disabled() || !current_card_ || current_choice_ == -1 || selected) return;
    svc().info_pop.hide_pop();
    // From here on further confirms are refused, so a double-click followed by the button reports
    // one choice.
    selected = true;
    confirm_->set_disabled(true);
    // Measured before hide_pop() starts moving the row, so receivers of choose get the place where
    // the card stood.
    current_center = current_card_->to_screen(current_card_->size() * 0.5f);
    hide_pop(true);
    set_hiding(false, false);
}

void Choices::hide_pop(bool emit) {
    // Leaving during the slide-in (Choose later): its end would select a card and start the
    // roulette on a popup that is going away.
    if (tween_) tween_->kill();
    stop_chooser();
    const double d = svc().global.normal_anim_duration();
    tween_ = engine::create_tween(this);
    tween_->set_parallel(true);
    // Starts from the row's present x rather than the resting one, so leaving in the middle of the
    // slide-in does not make the cards jump.
    tween_->tween_property<float>([this](float x) { set_row_x(x); }, row_x_, row_x_ - SLIDE, d)
        .set_trans(engine::TransitionType::Quad)
        .set_ease(engine::EaseType::Out);
    // The fade fills only the last tenth of the slide, from 0.9 d to d.
    tween_->tween_property<float>([this](float a) { set_opacity(a); }, 1.0f, 0.0f, 0.1 * d).set_delay(0.9 * d);
    tween_->set_parallel(false);
    tween_->tween_callback([this, emit] {
        // Hidden before any signal goes out, so the visibility test below can tell whether a
        // receiver opened this popup again.
        set_visible(false);
        // The receiver runs while the tree is still paused: a choice popup it opens at once is
        // visible when resume() comes, so the battle stays paused.
        if (emit) choose.emit(current_choice_);
        hide_pop_signal.emit();
        if (refresh_pending_) {
            // Cleared before emitting, since a receiver may reopen the popup at once and its next
            // closing must not count as another refresh.
            refresh_pending_ = false;
            refresh.emit();
        }
        // Re-opened by a receiver: the slide-in now owns the row and the selection.
        if (!is_visible()) {
            set_current_choice(-1);
            set_row_x(origin_start_x + SLIDE);
        }
        resume();
    });
}

void Choices::draw_control() {
    // A soft band behind the title, so it reads over any battlefield.
    draw_rect({{0.0f, kTitleTop - 6.0f}, {size().x, 56.0f}}, engine::Color{0.0f, 0.0f, 0.0f, 0.35f});
}

}  // namespace game
