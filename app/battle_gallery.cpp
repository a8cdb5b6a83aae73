/*
 * Stages a battle in a scene tree and saves a picture of it. The platform comes first, then the
 * tree and the services, then the battle is started, and only after that are heroes and monsters
 * handed to the castle, each built here with frames cut from the sprite manifest. Game time is run
 * between the stages, so the scene moves on before two last frames are drawn offscreen.
 */
#include "app/battle_gallery.hpp"

#ifdef TOLVANE_HAS_PLATFORM

#include <memory>

#include "app/gallery_backdrop.hpp"
#include "engine/core/scene_tree.hpp"
#include "engine/physics/shape2d.hpp"
#include "engine/render/canvas_collector.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/resources/sprite_frames.hpp"
#include "engine/resources/sprite_manifest.hpp"
#include "engine/resources/texture_table.hpp"
#include "engine/ui/control.hpp"
#include "game/battle/castle.hpp"
#include "game/battle/game.hpp"
#include "game/battle/monster_manager.hpp"
#include "game/battle/mouse_line.hpp"
#include "game/battle/mouse_tracker.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/heroes.hpp"
#include "game/progression/building_boosts.hpp"
#include "game/combat/monster.hpp"
#include "game/combat/status.hpp"
#include "game/core/global.hpp"
#include "game/services.hpp"
#include "platform/platform.hpp"

namespace app {

namespace {

// Grass with a road across the field.
class Ground : public engine::Control {
public:
    Ground() : engine::Control("Ground") {
        set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
        set_mouse_filter(engine::MouseFilter::Ignore);
    }

protected:
    void draw_control() override {
        engine::TextureTable& t = engine::textures();
        const engine::TextureId grass = t.load("art/town/grass.png"), dirt = t.load("art/town/dirt.png");
        // y takes multiples of 64, so the road is the single row of tiles at 256.
        for (float y = 0; y < size().y; y += 64)
            for (float x = 0; x < size().x; x += 64)
                draw_texture_rect_region(y >= 256 && y < 320 ? dirt : grass, {{x, y}, {64, 64}}, {{0, 0}, {64, 64}});
    }
};

// Builds a fresh set of frames for one manifest entry. An unknown name gives an empty set and not
// null, so the callers need no test.
std::shared_ptr<engine::SpriteFrames> frames_of(const engine::SpriteManifest& manifest, const char* name) {
    auto frames = std::make_shared<engine::SpriteFrames>();
    const engine::SpriteInfo* info = manifest.find(name);
    if (!info) return frames;
    const engine::TextureId tex = engine::textures().load(info->file);
    for (const engine::SpriteAnimation& a : info->animations) {
        // The last argument is true for every animation but die and attack, which are told apart
        // by name.
        frames->add_animation(a.name, static_cast<float>(a.fps), a.name != "die" && a.name != "attack");
        for (int f = 0; f < a.frames; ++f) frames->add_frame(a.name, tex, info->frame_rect(a, f));
    }
    return frames;
}

}  // namespace

bool write_battle_gallery(const std::string& png, std::string& error) {
    auto plat = start_offscreen(error);
    if (!plat) return false;
    const engine::SpriteManifest manifest = engine::SpriteManifest::load(engine::resource_path("art/manifest.csv"));

    // Locals go in reverse order: the services before the tree they were given, and both before
    // the platform.
    engine::SceneTree tree;
    game::Services services(tree);
    tree.root()->make_child<Ground>();
    auto* game = tree.root()->make_child<game::Game>();
    // Steps the new nodes once without moving the clock, before the battle state is set.
    tree.step(0.0);
    services.global.in_battle = true;
    // Takes up to three heroes from the front of the table; the second bound covers a shorter
    // table.
    for (std::size_t k = 0; k < 3 && k < services.heroes.HEROES.size(); ++k)
        services.heroes.add(services.heroes.HEROES[k].key, 1, false);
    services.building_boosts.set_value("hero_count", 3);
    game->to_battle();
    game->start_game();
    game->castle().move_camera(false, 0.01);
    tree.run_for(0.1);

    for (const char* kind : {"hero_rat", "hero_dwarf", "hero_axe_rat"}) {
        auto h = std::make_unique<game::Hero>();
        h->set_frames(frames_of(manifest, kind));
        h->character_key = kind;
        // Skips the five characters of "hero_": "hero_axe_rat" becomes "axe_rat".
        h->hero_name = kind + 5;
        // put_hero takes over the ownership, so this pointer is kept to show the hero and start
        // its animation afterwards.
        game::Hero* placed = h.get();
        game->castle().put_hero(std::move(h));
        placed->set_visible(true);
        placed->play("idle");
    }
    const char* kinds[] = {"monster_slime", "monster_skeleton", "monster_crab", "monster_cobra", "monster_slime"};
    int i = 0;
    for (const char* kind : kinds) {
        auto m = std::make_unique<game::Monster>();
        m->set_frames(frames_of(manifest, kind));
        m->set_hit_shape(engine::Shape2D::circle(16.0f));
        m->type = "enemy";
        m->moveable = false;
        auto s = std::make_unique<game::Status>(1.0, 100.0);
        s->set_type(game::C::TYPE::MONSTER);
        s->parent_type = "enemy";
        m->set_status(std::move(s));
        // The five monsters get 0, 1, 2, 0 and 1 in turn. Each one is handed to the manager first,
        // and what hold returns goes to the castle.
        game->castle().add_monster(services.monster_manager.hold(std::move(m)), i++ % 3);
    }
    tree.run_for(0.5);
    game::MouseLine& line = services.mouse_tracker.line();
    // Twelve positions from (420, 140) to (750, 272) make the trail. They come last, so only the
    // steps of the two drawn frames pass after them.
    for (int p = 0; p < 12; ++p) line.pointer_moved({420.0f + 30.0f * p, 140.0f + 12.0f * p});

    platform::FrameCallbacks frame;
    frame.step = [&](double dt) { tree.step(dt); };
    engine::CanvasCollector collector;
    frame.draw = [&](engine::DrawList& list) { collector.collect(tree, list); };
    plat->run_offscreen(frame, 2);
    return plat->save_png(png, error);
}

}  // namespace app

#endif  // TOLVANE_HAS_PLATFORM
