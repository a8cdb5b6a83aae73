#pragma once
#include <span>
#include <string>
#include <string_view>

#include "engine/math/color.hpp"
#include "engine/math/vec2.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/scene/node2d.hpp"
#include "game/combat/elements.hpp"

namespace game {

class Status;

// Base of everything that can be hit: the castle and every fighter. Carries the resistances and
// flags that effects and hit pipelines read, shows floating numbers and texts over the target
// and keeps its row of buff icons. Its hit entry is redefined by the castle and the fighters.
class Hitable : public engine::Node2D {
public:
    static constexpr float ICON_X = 16.0f;

    Hitable();
    explicit Hitable(std::string name);

    std::string on_hit_sfx = "on_hit";
    double knock_back_resistance = 0.0;
    double control_resistance = 0.0;
    double speed_nerf_resistance = 0.0;
    double percent_damage_resistance = 0.0;
    double attach_resistance = 0.0;
    double taunt_resistance = 0.0;
    double x_speed_diff = 0.0;
    double damage_taken = 1.0;
    double double_chance = 0.0;
    double summon_mob_scale = 1.0;
    bool dead = false;
    bool dying = false;
    engine::Weak<Status> status;
    bool castle = false;
    bool floating = false;
    float default_scale = 1.0f;
    float height = 0.0f;
    float hit_radius = 0.0f;

    // A bullet, area or reflection strikes: area is the hitting object.
    virtual void on_hit(engine::Node* area, std::span<const Elements::E> elements, double damage_scale = 1.0,
                        double percent_damage = 0.0);

    // A pooled label over the target with the text s.
    void show_text(std::string_view s, engine::Color color, float label_scale = 1.0f,
                   engine::Color outline = engine::colors::kWhite);
    // The receiver of a stat block's show_number: a damage number, the immune text or a heal.
    void show_number(double v, engine::Color color, bool is_damage, bool critical, const std::string& extra = "");
    bool not_alive() const { return dying || dead; }
    // Where attackers aim: a fighter's sprite centre; the node's own position here.
    virtual engine::Vec2 real_global_position() const { return global_position(); }
    void invincible(bool b);

    // The buff icon row. A stackable texture already shown only changes that icon's count.
    void add_icon(engine::TextureId texture, bool stackable = false, double count = 1.0);
    // One icon per call: two effects showing the same plain icon keep one while the other runs.
    void remove_icon(engine::TextureId texture, bool stackable = false, double count = 1.0);

protected:
    virtual engine::Vec2 text_base_position() const { return {}; }
    virtual engine::Node* label_holder() { return this; }
    // Where the buff icons go; none by default.
    virtual engine::Node* icons() { return nullptr; }
    virtual engine::Vec2 icons_scale() const { return {16.0f, 16.0f}; }
};

}  // namespace game
