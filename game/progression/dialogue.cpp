/*
 * Plays a dialogue script line by line inside one control. show_dialog stores the script and calls
 * play, which lays out a line's portrait and text and starts the typing tween; click then either
 * finishes that tween or calls play with the next index. Running past the last line and pressing
 * Skip both lead to end, which signals the listeners and hides the box. The tween in type_ is the
 * shared typing state, so it is killed before a new line or the end.
 */
#include "game/progression/dialogue.hpp"

#include <algorithm>
#include <filesystem>

#include "engine/i18n/translations.hpp"
#include "engine/input/input_event.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/panel.hpp"
#include "engine/ui/rich_text_label.hpp"
#include "engine/ui/texture_rect.hpp"
#include "game/core/signals.hpp"
#include "game/core/util.hpp"
#include "game/services.hpp"

namespace game {

Dialogue::Dialogue(std::string name) : engine::Control(std::move(name)) {
    set_process_mode(engine::ProcessMode::Always);
    set_size({640.0f, 150.0f});
    auto* back = make_child<engine::Panel>("Panel");
    back->set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    // The panel, portraits and text ignore the mouse so that a click on them reaches gui_input of
    // the box itself.
    back->set_mouse_filter(engine::MouseFilter::Ignore);
    left_ = make_child<engine::TextureRect>(engine::TextureId{}, "Left");
    right_ = make_child<engine::TextureRect>(engine::TextureId{}, "Right");
    for (auto* p : {left_, right_}) {
        p->set_mouse_filter(engine::MouseFilter::Ignore);
        p->hide();
    }
    text_ = make_child<engine::RichTextLabel>("", "Text");
    text_->set_position({120.0f, 16.0f});
    text_->set_size({400.0f, 118.0f});
    text_->set_mouse_filter(engine::MouseFilter::Ignore);
    skip_ = make_child<engine::Button>(engine::tr("SKIP"), "Skip");
    skip_->set_position({560.0f, 110.0f});
    skip_->pressed.connect([this] { skip_pressed(); });
    hide();
}

// The script is copied, so the caller's need not outlive the call. An empty script reaches end
// inside play(0), and over then fires before this returns.
void Dialogue::show_dialog(const DialogueScript& lines) {
    lines_ = lines;
    playing_ = true;
    show();
    play(0);
}

bool Dialogue::typing() const { return type_ && type_->is_running(); }

void Dialogue::play(int index) {
    index_ = index;
    if (type_) type_->kill();
    type_.reset();
    // The index one past the last line is the normal way to finish: click on the last line of
    // three plays index 3 and lands here.
    if (index < 0 || index >= static_cast<int>(lines_.size())) {
        end();
        return;
    }
    const DialogueLine& line = lines_[static_cast<std::size_t>(index)];
    left_->hide();
    right_->hide();
    engine::TextureRect* p = line.right ? right_ : left_;
    // A speaker without a portrait of its own speaks from an empty frame.
    std::error_code ec;
    // The error_code overload reports a failed lookup as false instead of throwing.
    const bool has_art = std::filesystem::exists(engine::resource_path(line.sprite), ec);
    p->set_texture(has_art ? engine::textures().load(line.sprite) : engine::TextureId{});
    p->set_modulate(line.black ? engine::Color{0.0f, 0.0f, 0.0f, 1.0f} : engine::colors::kWhite);
    const float x = line.right ? size().x - 120.0f : 0.0f;
    // In the 640 wide box a right portrait starts at x 520; an offset of (0, -20) then puts it at
    // (520, -80).
    p->set_position(engine::Vec2{x, 0.0f} + PORTRAIT_BASE + line.offset);
    p->show();

    const std::string name = engine::tr(line.name);
    text_->set_text(Util::black_bold(name) + "\n\n" + engine::tr(line.talk) + "\n" + engine::tr("CLICK_TO_CONTINUE"));
    // At least 1, because the count is a divisor below. A name of 5 characters in a text of 100
    // starts the typing at 0.05.
    const int total = std::max(1, text_->total_character_count());
    // The name shows at once; the rest types out.
    const float start = std::min(1.0f, static_cast<float>(engine::RichTextLabel(Util::black_bold(name)).total_character_count()) /
                                           static_cast<float>(total));
    text_->set_percent_visible(start);
    // Outside the tree no tween is started, so the line shows in full at once.
    if (!is_inside_tree()) {
        text_->set_visible_characters(-1);
        return;
    }
    type_ = engine::create_tween(this);
    type_->tween_property<float>([this](float v) { text_->set_percent_visible(v); }, start, 1.0f, TYPE_DURATION);
    type_->tween_callback([this] { text_->set_visible_characters(-1); });
}

void Dialogue::click() {
    if (!playing_) return;
    if (typing()) {
        type_->kill();
        type_.reset();
        text_->set_visible_characters(-1);
        return;
    }
    play(index_ + 1);
}

// Listeners get over first and skip second.
void Dialogue::skip_pressed() {
    if (!playing_) return;
    end();
    skip.emit();
}

void Dialogue::end() {
    if (type_) type_->kill();
    type_.reset();
    // Cleared before the signals, so a listener that asks playing() gets false.
    playing_ = false;
    over.emit();
    svc().signals.dialogues_over();
    hide();
}

void Dialogue::gui_input(const engine::InputEvent& event) {
    // Just the press counts; the release of the same click must not advance again.
    const auto* b = event.as<engine::MouseButtonEvent>();
    const auto* t = event.as<engine::TouchEvent>();
    if ((b && b->pressed && b->button == engine::MouseButton::Left) || (t && t->pressed)) click();
}

}  // namespace game
