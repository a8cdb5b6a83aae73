/*
 * Draws one of two popups over a town backdrop offscreen and saves the frame as a PNG. Each render
 * starts its own platform, scene tree and services, puts both popups in one layer and opens just
 * the one asked for. The tree then runs for a second before the picture is taken. Failures travel
 * back through the shared error string.
 */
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
    auto plat = start_offscreen(error);
    if (!plat) return false;

    // Declaration order matters here: the services, which take the tree, are destroyed before it,
    // and the platform outlives both.
    engine::SceneTree tree;
    game::Services services(tree);
    tree.root()->make_child<GalleryBackdrop>(GalleryBackdrop::town());
    auto* hud = tree.root()->make_child<engine::CanvasLayer>("Hud");
    hud->set_layer(10);
    auto owned = std::make_unique<game::PopupLayer>();
    auto* wave = owned->make_child<game::Choices>("WaveChoices");
    auto* confirm = owned->make_child<game::ConfirmPop>("HomeConfirm");
    // Ownership of the filled layer moves to the hud here; wave and confirm stay valid because
    // their nodes move along with it.
    hud->add(std::move(owned));

    if (choices) {
        // The cards as the offer writes them: the reward's name over its text, here the
        // currencies' own tooltips, one with a keyword link.
        const auto card = [](const char* name, const char* text) {
            // For GOLD this gives the translated name, bold and centred, then a line break and the
            // translated GOLD_TOOLTIP.
            return "[center][b]" + engine::tr(name) + "[/b][/center]\n" + engine::tr(text);
        };
        wave->show_cards("CHOOSE_WAVE_COMPLETE_REWARD",
                         {reward("art/currencies/gold.png", card("GOLD", "GOLD_TOOLTIP")),
                          reward("art/currencies/ruby.png", card("RUBY", "RUBY_TOOLTIP")),
                          reward("art/currencies/hero_coin.png",
                                 card("HERO_SCROLL", "HERO_SCROLL_TOOLTIP") + "\n" + game::Util::meta(engine::tr("BURN"), "BURN"))},
                         1);
    } else {
        confirm->set_title("BACK_TO_TOWN");
        confirm->set_message("BACK_TO_TOWN_INFO");
        confirm->init();
        confirm->pop();
    }
    tree.run_for(1.0);  // the slide-in or the opening, then a still frame

    return render_png(*plat, tree, png, error);
}

}  // namespace

bool write_popup_gallery(const std::string& choices_png, const std::string& confirm_png, std::string& error) {
    // A failed first render skips the second, so error keeps the first message and confirm_png is
    // not written.
    return render(choices_png, true, error) && render(confirm_png, false, error);
}

}  // namespace app

#endif  // TOLVANE_HAS_PLATFORM
