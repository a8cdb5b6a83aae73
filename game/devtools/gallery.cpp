/*
 * Lays out the fighters of the game in rows, one row per group, under a fixed layer of buttons.
 * The constructor makes the camera, the buttons and the number samples; the characters come later,
 * from build(), which ready() runs first and the Refresh button and the elite switch run again.
 * build() takes the keys of a group, has make() create each figure, and records it in characters_,
 * the list that flipping, playing and shown() work through. Camera moves go through one shared
 * tween, except dragging, which sets the offset directly.
 */
#include "game/devtools/gallery.hpp"

#include "engine/input/input_event.hpp"
#include "engine/resources/scene_registry.hpp"
#include "engine/scene/camera_2d.hpp"
#include "engine/scene/canvas_layer.hpp"
#include "engine/time/tween.hpp"
#include "engine/ui/box_container.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/check_box.hpp"
#include "engine/ui/grid_container.hpp"
#include "engine/ui/label.hpp"
#include "game/battle/monsters.hpp"
#include "game/combat/character.hpp"
#include "game/combat/fighter_frames.hpp"
#include "game/combat/hero.hpp"
#include "game/combat/heroes.hpp"
#include "game/combat/mob.hpp"
#include "game/combat/mobs.hpp"
#include "game/combat/monster.hpp"
#include "game/combat/show_hit_range.hpp"
#include "game/combat/status.hpp"
#include "game/core/colors.hpp"
#include "game/core/global.hpp"
#include "game/core/pool.hpp"
#include "game/services.hpp"

namespace game {
namespace {

const Monsters::Catalogue* catalogue_of(Gallery::Group g) {
    switch (g) {
        case Gallery::Group::Monsters: return &Monsters::MONSTERS();
        case Gallery::Group::RareMonsters: return &Monsters::RARE_MONSTERS();
        case Gallery::Group::Bosses: return &Monsters::BOSSES();
        case Gallery::Group::SinBosses: return &Monsters::RARE_BOSSES();
        // Heroes and Mobs have no monster catalogue. keys_of() handles both before it dereferences
        // this result, and a new group without a catalogue needs a branch there too.
        default: return nullptr;
    }
}

// The order of the keys is the order of the figures in their row, and so also the order shown()
// returns.
std::vector<std::string> keys_of(Gallery::Group g) {
    std::vector<std::string> keys;
    if (g == Gallery::Group::Heroes) {
        for (const Heroes::HeroRow& r : svc().heroes.HEROES) keys.push_back(r.key);
    } else if (g == Gallery::Group::Mobs) {
        for (const Mobs::Row& r : Mobs::MOBS()) keys.emplace_back(r.key);
    } else {
        for (const Monsters::Entry& e : *catalogue_of(g)) keys.emplace_back(e.key);
    }
    return keys;
}

// The empty screen behind the buttons: a finger dragged over it moves the camera.
class DragArea : public engine::Control {
public:
    explicit DragArea(Gallery& gallery) : engine::Control("DragArea"), gallery_(gallery) {
        set_anchors_and_offsets_preset(engine::LayoutPreset::FullRect);
    }

protected:
    void gui_input(const engine::InputEvent& ev) override {
        // Drags are the one kind of event accepted here; anything else passes through unaccepted.
        if (const auto* d = ev.as<engine::DragEvent>()) {
            gallery_.drag(d->relative);
            accept_event();
        }
    }

private:
    Gallery& gallery_;
};

}  // namespace

Gallery::Gallery(std::string name) : engine::Node2D(std::move(name)) {
    holder_ = make_child<engine::Node2D>("Characters");
    camera_ = make_child<engine::Camera2D>("Camera");
    ui_ = make_child<engine::CanvasLayer>("UI");
    ui_->set_layer(5);
    // Added before the button bar, so that it lies behind the buttons and doesn't take their
    // presses.
    ui_->add(std::make_unique<DragArea>(*this));
    auto* bar = ui_->make_child<engine::HBoxContainer>("Buttons");
    bar->set_position({8.0f, 8.0f});
    // The text serves as both node name and label. The actions run long after this constructor has
    // returned, so they capture this and their own copies, never its locals by reference.
    auto button = [this, bar](std::string_view text, auto action) {
        auto* b = bar->make_child<engine::Button>(std::string(text), std::string(text));
        // The labels stay as written in any language: an animation button shows the very name it
        // plays.
        b->set_auto_translate(false);
        b->pressed.connect(this, action);
        return b;
    };
    for (std::string_view a : ANIMATIONS) {
        engine::Button* b = button(a, [this, name = std::string(a)] { play_all(name); });
        // The group holds the animation buttons alone; Flip, the zoom buttons and the rest stay
        // out of it.
        b->add_to_group(std::string(BUTTON_GROUP));
    }
    button("Flip", [this] { flip(); });
    button("Zoom out", [this] { zoom(ZOOM_OUT); });
    button("Zoom in", [this] { zoom(ZOOM_IN); });
    button("Reset", [this] { reset_camera(); });
    button("Refresh", [this] { build(); });
    elite_box_ = bar->make_child<engine::CheckBox>("Elite", "Elite");
    elite_box_->set_auto_translate(false);
    elite_box_->set_toggle_mode(true);
    elite_box_->toggled.connect(this, [this](bool on) { set_elite(on); });
    button("Exit", [this] { exit(); });

    // The damage-number styles: damage, critical damage and heal, each outlined in every element
    // colour.
    samples_ = ui_->make_child<engine::GridContainer>(static_cast<int>(Colors::ELEMENT_COLORS.size()), "Samples");
    samples_->set_position({8.0f, 460.0f});
    for (engine::Color font : {Colors::DAMAGE, Colors::DAMAGE_CRITICAL, Colors::HEAL}) {
        // The grid has one column per element colour, so this inner loop fills exactly one row,
        // and the three font colours make three rows.
        for (engine::Color outline : Colors::ELEMENT_COLORS) {
            auto* l = samples_->make_child<engine::Label>(std::string(SAMPLE));
            l->set_auto_translate(false);
            l->add_theme_color_override("font_color", font);
            l->add_theme_color_override("font_outline_color", outline);
            l->add_theme_constant_override("outline_size", 4);
        }
    }
}

Gallery::~Gallery() = default;

// The figures need the services, which are first read here and not in the constructor.
void Gallery::ready() {
    camera_->make_current();
    build();
}

// Returns a figure that has no parent yet; build() hands it to holder_. An unregistered key still
// gives a plain Hero, Mob or Monster, so a row keeps its place for it.
std::unique_ptr<Character> Gallery::make(Group group, const std::string& key) const {
    Services& s = svc();
    const SceneDescriptions& scenes = FighterFrames::descriptions();
    std::unique_ptr<Character> c;
    const FighterScene* scene = nullptr;
    if (group == Group::Heroes) {
        const Heroes::HeroRow* row = s.heroes.row(key);
        std::unique_ptr<Hero> h;
        // The scene is looked up before it is made, and a null result falls through to the plain
        // Hero below.
        if (row && engine::scenes().has(row->scene)) h = engine::scenes().make_as<Hero>(row->scene);
        if (!h) h = std::make_unique<Hero>();
        h->hero_name = s.heroes.show_name(key);
        h->type = "player";
        c = std::move(h);
        scene = scenes.hero(key);
    } else if (group == Group::Mobs) {
        if (s.pool.is_registered(key)) c = s.mobs.create(key);
        if (!c) c = std::make_unique<Mob>();
        c->type = "player";
        scene = scenes.minion(key);
    } else {
        std::unique_ptr<Monster> m = s.pool.is_registered(key) ? s.pool.create_as<Monster>(key) : nullptr;
        if (!m) m = std::make_unique<Monster>();
        m->type = "enemy";
        c = std::move(m);
        scene = scenes.monster(key);
    }
    c->character_key = key;
    c->can_recycle = false;  // the gallery's copies are freed with it, never pooled
    // Without a scene description, or without frames for it, the figure keeps whatever frames it
    // was created with.
    if (scene)
        if (auto frames = FighterFrames::frames(*scene)) c->set_frames(frames);
    return c;
}

void Gallery::build() {
    // The list is emptied right after the old figures are queued for deletion, so that flip(),
    // play_all() and shown() can't reach a pointer to one of them.
    for (auto& [group, c] : characters_) c->queue_free();
    characters_.clear();
    for (const Row& row : ROWS) {
        const bool hero = row.group == Group::Heroes;
        // The row's x origin doubles as the distance between figures. With elites on, Monsters
        // stand 80 * 1.5 = 120 apart, so the third one is at 80 + 2 * 120 = 320; Heroes stay 80
        // apart because they have no elite form here.
        const float spacing = row.origin.x * (elite_ && !hero ? ELITE_SPACING : 1.0f);
        int index = 0;
        for (const std::string& key : keys_of(row.group)) {
            std::unique_ptr<Character> made = make(row.group, key);
            // Set before the figure enters the tree and before init_and_start(), so both already
            // see the elite flag.
            if (!hero) made->elite = elite_;
            Character* c = holder_->add(std::move(made));
            if (!c->status.get()) c->set_status(std::make_unique<Status>(1.0, 100.0));
            c->set_position({row.origin.x + spacing * static_cast<float>(index), row.origin.y});
            if (!hero) {
                c->init_and_start();
                auto* range = c->make_child<ShowHitRange>("ShowHitRange");
                range->show = true;
                // The box is centred on the figure's position and rises from it: radius 20 and
                // height 50 give a corner at (-20, -50) and a size of 40 by 50.
                range->rect = {{-c->radius, -c->height}, {2.0f * c->radius, c->height}};
            }
            // Still figures that keep their collision areas.
            c->set_as_a_puppet(false);
            // The holder owns the figure; the list keeps a plain pointer, valid until the next
            // build().
            characters_.emplace_back(row.group, c);
            ++index;
        }
    }
}

std::vector<Character*> Gallery::shown(Group group) const {
    std::vector<Character*> out;
    for (const auto& [g, c] : characters_)
        if (g == group) out.push_back(c);
    return out;
}

void Gallery::set_elite(bool on) {
    elite_ = on;
    // The box is set without its signal, since toggled calls this method and would rebuild the
    // figures a second time. Code that calls set_elite() directly thus keeps the box in step as
    // well.
    elite_box_->set_pressed_no_signal(on);
    build();
}

void Gallery::flip() {
    for (auto& [group, c] : characters_) c->set_facing(-c->facing, true);
}

void Gallery::play_all(std::string_view animation) {
    for (auto& [group, c] : characters_) c->play(std::string(animation), true);
}

void Gallery::tween_camera(engine::Vec2 offset, engine::Vec2 zoom) {
    // A tween still running is stopped first, or two of them would write the same camera values in
    // the same frames.
    if (tween_) tween_->kill();
    tween_ = engine::create_tween(this);
    // Offset and zoom run side by side and end together, instead of one after the other.
    tween_->set_parallel(true);
    tween_->tween_property<engine::Vec2>([this] { return camera_->offset(); },
                                         [this](engine::Vec2 v) { camera_->set_offset(v); }, offset, CAMERA_TIME);
    tween_->tween_property<engine::Vec2>([this] { return camera_->zoom(); },
                                         [this](engine::Vec2 v) { camera_->set_zoom(v); }, zoom, CAMERA_TIME);
}

// The offset is scaled along with the zoom. The targets come from the camera's present values, so
// a press during a running tween starts from wherever the camera is. One step out and one in
// cancel out: 1.25 * 0.8 = 1.
void Gallery::zoom(float factor) { tween_camera(camera_->offset() * factor, camera_->zoom() * factor); }

void Gallery::reset_camera() { tween_camera({}, {1.0f, 1.0f}); }

// The camera moves against the finger, so the scene follows it: a drag of 10 to the right lowers
// the offset's x by 10.
void Gallery::drag(engine::Vec2 relative) { camera_->set_offset(camera_->offset() - relative); }

void Gallery::exit() { (void)svc().global.back_to_main(); }

}  // namespace game
