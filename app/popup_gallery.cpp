#include "app/popup_gallery.hpp"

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

// A patch of town behind the popups: grass, a path, the castle and a few trees, so the
// backdrop's blur has something to blur.
class TownBackdrop : public engine::Control {
public:
    TownBackdrop() : engine::Control("Town") {
        set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
        set_mouse_filter(engine::MouseFilter::Ignore);
    }

protected:
    void draw_control() override {
        engine::TextureTable& t = engine::textures();
        const engine::TextureId grass = t.load("art/town/grass.png"), dirt = t.load("art/town/dirt.png");
        for (float y = 0; y < size().y; y += 64)
            for (float x = 0; x < size().x; x += 64)
                draw_texture_rect_region(y >= 320 && y < 384 ? dirt : grass, {{x, y}, {64, 64}}, {{0, 0}, {64, 64}});
        draw_texture_rect_region(t.load("art/battlefield/castle.png"), {{20, 120}, {256, 256}}, {{0, 0}, {256, 256}});
        const engine::TextureId pine = t.load("art/town/tree_pine.png"), birch = t.load("art/town/tree_birch.png");
        for (float x : {420.0f, 610.0f, 830.0f, 960.0f})
            draw_texture_rect_region(x > 700 ? birch : pine, {{x, 150}, {96, 96}}, {{0, 0}, {96, 96}});
    }
};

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
    tree.root()->make_child<TownBackdrop>();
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

    platform::FrameCallbacks frame;
    frame.step = [&](double dt) { tree.step(dt); };
    engine::CanvasCollector collector;
    frame.draw = [&](engine::DrawList& list) { collector.collect(tree, list); };
    plat->run_offscreen(frame, 2);
    return plat->save_png(png, error);
}

}  // namespace

bool write_popup_gallery(const std::string& choices_png, const std::string& confirm_png, std::string& error) {
    return render(choices_png, true, error) && render(confirm_png, false, error);
}

}  // namespace app

#endif  // TOLVANE_HAS_PLATFORM
