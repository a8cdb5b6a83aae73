#include "app/popup_gallery.hpp"

#include "app/gallery_backdrop.hpp"

#ifdef TOLVANE_HAS_PLATFORM

#include <memory>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/i18n/translations.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/ui/control.hpp"
#include "engine/ui/gui.hpp"
#include "game/core/util.hpp"
#include "game/services.hpp"
#include "game/ui/choices.hpp"
#include "game/ui/confirm_pop.hpp"
#include "game/ui/popup_layer.hpp"
#include "platform/platform.hpp"

namespace app {

namespace {

game::ChoiceRecord reward(std::string_view picture, std::string info) {
    game::ChoiceRecord r;
    r.texture = engine::textures().load(picture);
    r.info = std::move(info);
    return r;
}

bool render(const std::string& png, bool choices, std::string& error) {
    platform::PlatformOptions o;
    o.window = false;
    o.audio = false;
    auto plat = platform::Platform::start(o, error);
    if (!plat) return false;
    (void)engine::translations().load_csv(engine::resource_path("translations/popups.csv"));

    engine::SceneTree tree;
    game::Services services(tree);
    tree.root()->make_child<GalleryBackdrop>(GalleryBackdrop::town());
    auto* hud = tree.root()->make_child<engine::CanvasLayer>("Hud");
    hud->set_layer(10);
    auto owned = std::make_unique<game::PopupLayer>();
    auto* wave = owned->make_child<game::Choices>("WaveChoices");
    auto* confirm = owned->make_child<game::ConfirmPop>("HomeConfirm");
    hud->add(std::move(owned));

    if (choices) {
        wave->show_cards("CHOOSE_WAVE_COMPLETE_REWARD",
                         {reward("art/currencies/gold.png", "[center][b]Gold[/b][/center]\nGain [color=#ffd84a]1.2K[/color] gold."),
                          reward("art/currencies/ruby.png",
                                 "[center][b]Ruby[/b][/center]\nOne ruby. Rubies buy research and hero ranks."),
                          reward("art/currencies/hero_coin.png",
                                 "[center][b]Hero scrolls[/b][/center]\nTwo scrolls to summon heroes with. Hits can " +
                                     game::Util::meta("Burn", "BURN") + ".")},
                         1);
    } else {
        confirm->set_title("Leave the battle?");
        confirm->set_message("The run is kept: you can go on from this wave later.\n[color=#ffd84a]Rewards of this wave are lost.[/color]");
        confirm->init();
        confirm->pop();
    }
    tree.run_for(1.0);  // the slide-in or the opening, then a still frame

    return render_png(*plat, tree, png, error);
}

}  // namespace

bool write_popup_gallery(const std::string& choices_png, const std::string& confirm_png, std::string& error) {
    return render(choices_png, true, error) && render(confirm_png, false, error);
}

}  // namespace app

#endif  // TOLVANE_HAS_PLATFORM
