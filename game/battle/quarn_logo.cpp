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
    button_->set_texture_normal(logo);
    (void)button_->pressed.connect(this, [this] { on_button_pressed(); });
    bubble_ = make_child<SpeechBubble>();
}

void QuarnLogo::on_button_pressed() {
    if (has_services()) svc().achievements.gain_achievement(ACHIEVEMENT);
    bubble_->show_text(LINE);
}

}  // namespace game
