#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/scene_registry.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/time/task.hpp"
#include "engine/ui/control.hpp"
#include "game/core/global.hpp"
#include "game/core/log.hpp"
#include "game/core/main_loader.hpp"
#include "game/core/run_start.hpp"
#include "game/core/sound_player.hpp"
#include "game/core/start.hpp"
#include "game/core/times.hpp"
#include "game/services.hpp"

namespace game::fakes {

// The main scene for tests of the start-up chain that need no run controller: the town's ground
// and the castle. It counts as the running game (the hub saves), plays the title when the loader
// hands over, and starts the daily clock when the title ends.
class MainStandIn : public engine::Control, public RunStart {
public:
    static constexpr std::string_view START_SCENE = MainLoader::START_SCENE;
    static constexpr double TITLE_FREE_DELAY = 1.0;

    MainStandIn();
    ~MainStandIn() override;

    void show_start() override;
    Start* title() const { return start_.get(); }

protected:
    void enter_tree() override;
    void draw_control() override;

private:
    engine::Task on_title_finished();
    engine::Weak<Start> start_;
};

// Registers the stand-in as the main scene unless one is registered already.
inline void register_main_stand_in() {
    engine::SceneRegistry& r = engine::scenes();
    if (!r.has(MainLoader::MAIN_SCENE))
        r.add(std::string(MainLoader::MAIN_SCENE), [] { return std::make_unique<MainStandIn>(); });
}


inline MainStandIn::MainStandIn() : engine::Control("Main") {
    set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    set_mouse_filter(engine::MouseFilter::Ignore);
}

inline MainStandIn::~MainStandIn() = default;

inline void MainStandIn::enter_tree() {
    engine::Control::enter_tree();
    Global& hub = svc().global;
    hub.main = this;
    // From now on the game is saved.
    hub.real_game = true;
}

inline void MainStandIn::draw_control() {
    engine::TextureTable& t = engine::textures();
    const engine::TextureId grass = t.load("art/town/grass.png");
    const engine::TextureId dirt = t.load("art/town/dirt.png");
    for (float y = 0; y < size().y; y += 64)
        for (float x = 0; x < size().x; x += 64)
            draw_texture_rect_region(y >= 256 && y < 384 ? dirt : grass, {{x, y}, {64, 64}}, {{0, 0}, {64, 64}});
    draw_texture_rect_region(t.load("art/battlefield/castle.png"), {{-60, 200}, {256, 256}}, {{0, 0}, {256, 256}});
}

inline void MainStandIn::show_start() {
    svc().sound_player.stop_bgm();
    if (Start* old = start_.get()) old->queue_free();
    std::unique_ptr<Start> title = engine::scenes().make_as<Start>(START_SCENE);
    if (!title) {
        log::error("the title scene cannot be made");
        return;
    }
    Start* added = add(std::move(title));
    start_ = added;
    added->animation_finished.connect(this, [this] { engine::start(this, on_title_finished()); }, engine::kOneShot);
}

inline engine::Task MainStandIn::on_title_finished() {
    // The daily clock counts from the first start on.
    svc().times.all_load_complete = true;
    co_await engine::wait(TITLE_FREE_DELAY);
    if (Start* title = start_.get()) title->queue_free();
}

}  // namespace game::fakes
