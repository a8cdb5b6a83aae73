/*
 * Shows a logo that can be clicked: an invisible button over the picture reports the press, which
 * grants an achievement if the services exist and opens the speech bubble either way.
 */
#include "game/battle/quarn_logo.hpp"

#include "engine/resources/texture_table.hpp"
#include "engine/ui/texture_button.hpp"
#include "game/core/achievements.hpp"
#include "game/services.hpp"
#include "game/ui/speech_bubble.hpp"

namespace game {

QuarnLogo::QuarnLogo() : engine::Sprite2D("QuarnLogo") {
    const engine::TextureId logo = engine::textures().load("art/ui/logo.png");
    set_texture(logo);
    button_ = make_child<engine::TextureButton>("Button");
    // The sprite is drawn centred; the button covers it (and draws nothing itself).
    const engine::TextureInfo* info = engine::textures().info(logo);
    // Without texture info a stand-by size of 64 x 16 keeps the button clickable; its corner then
    // lies at (-32, -8), half the size up and left of the centre.
    const engine::Vec2 size = info ? engine::Vec2{static_cast<float>(info->width), static_cast<float>(info->height)}
                                   : engine::Vec2{64.0f, 16.0f};
    button_->set_position(size * -0.5f);
    button_->set_size(size);
    (void)button_->pressed.connect(this, [this] { on_button_pressed(); });
    bubble_ = make_child<SpeechBubble>();
}

void QuarnLogo::on_button_pressed() {
    if (has_services()) svc().achievements.gain_achievement(ACHIEVEMENT);
    bubble_->show_text(LINE);
}

}  // namespace game
