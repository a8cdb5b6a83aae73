#pragma once
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/core/signal.hpp"
#include "engine/scene/node2d.hpp"
#include "engine/time/task.hpp"
#include "game/combat/hitable.hpp"

namespace engine {
class CPUParticles2D;
class Sprite2D;
class Timer;
class Tween;
}  // namespace engine

namespace game {

class WishPool;
class BuildingNode;
class Character;
class PortalGate;
class QuarnLogo;
class GrassAndSand;
class Trees;
class Wanderer;
class Mysterious;
class SeekRange;
class HitRange;
class Hero;
class HeroSpots;
class Monster;
class Mob;
class Portal;
class Status;

// The castle: the player's wall that monsters attack, and the battlefield around it. As a
// target it takes hits in a fixed order (reflection, invincibility, armour, miss, gold robbing,
// shake, percent damage, reduction, the bribe), repairs, has one emergency repair a run and ends
// the run when it falls. As the battlefield it holds the three portals, the hero line with its
// formation, the experience kills pay, the move between the town and the battle view, the
// day-night clock and the timed trait checks. When it enters the tree it registers itself with
// the hub, which reads its edges and heroes for the fighters' bounds and the reward screens.
class Castle : public Hitable {
public:
    static constexpr std::string_view CHARACTER_KEY = "Castle";
    static constexpr std::array<std::string_view, 10> TALK = {
        "SMALL_TALK_1", "SMALL_TALK_2", "SMALL_TALK_3", "SMALL_TALK_4", "SMALL_TALK_5",
        "SMALL_TALK_6", "SMALL_TALK_7", "SMALL_TALK_8", "SMALL_TALK_9", "SMALL_TALK_10"};
    static constexpr double DAY_NIGHT_TIME = 80.0;
    static constexpr float HERO_Y_OFFSET = 40.0f;
    static constexpr float HERO_LINE_X = 20.0f;
    // The field's vertical extent the formation spreads the heroes over.
    static constexpr float FORMATION_HEIGHT = 550.0f;
    static constexpr float PORTAL_GAP = Hitable::ICON_X * 12.0f;  // 192: a third of the field
    static constexpr float MONSTER_PADDING = 20.0f;
    static constexpr double TRAIT_CHECK_INTERVAL = 2.0;
    static constexpr double TO_BATTLE_TIME_SCALE = 3.0;
    // Below this the first-hit hint's hand is moved away by the pointer (squared pixels).
    static constexpr float HINT_HIDE_MOTION = 200.0f;
    static constexpr float TEXT_BASE_Y = 288.0f;
    // Seconds between two draws of a town hero who might talk.
    static constexpr double SPEECH_INTERVAL = 4.0;

    Castle();
    ~Castle() override;

    // The battle scene's start: the town view, the season colours, the day-night clock and the
    // player's boosts as they stand. A castle used on its own (the cut-scene's) skips it.
    void start_scene();
    // The wall sprite (the screen shake flashes it).
    engine::Node2D& wall() const { return *wall_; }

    // The town's wish pool; none for a castle without one (the ascension cut-scene's).
    engine::Weak<WishPool> wish_pool;

    // ---- The wall as a target --------------------------------------------------------------
    std::string character_key = std::string(CHARACTER_KEY);
    std::string type = "player";
    // Emergency repairs left in this run.
    int revive = 1;
    int armor = 0;
    // The node that hit the wall last; floating texts rise at its height.
    engine::Weak<engine::Node> hitter;
    bool losing = false;
    std::vector<std::string> immune;
    double move_speed_scale = 1.0;
    bool freezed() const { return false; }
    bool paralyzed() const { return false; }
    bool stunned() const { return false; }
    // The stat block that hit the wall last.
    Status* last_hitter() const;

    void on_hit(engine::Node* area, std::span<const Elements::E> elements, double damage_scale = 1.0,
                double percent_damage = 0.0) override;
    // A new stat block at the given HP ratio (every run start).
    void recreate(double current_hp = 1.0);
    // Heals ratio x maximum HP; a curse blocks it unless forced. A negative ratio reads the
    // research's wave-end repair.
    void restore(double ratio = -1.0, bool forced = false);
    // The wave is over: the wave-end repair, and the trait checks stop.
    void wave_finished();
    void add_armor(int v);
    // The hit area monsters attack.
    engine::Weak<HitRange> hurt_area;
    HitRange& body() const { return *body_; }
    // The aim point: the hero line.
    engine::Vec2 real_global_position() const override;
    bool can_not_move() const { return true; }
    bool moving() const { return false; }
    // The shield icon (a stackable buff icon counting the armour).
    engine::TextureId armor_icon = 0;

    // The global x of the wall's two hit points.
    virtual float left_edge() const;
    virtual float right_edge() const;
    // Where the two hit points lie, in the castle's own coordinates.
    float left_hit_x = 40.0f;
    float right_hit_x = 955.0f;

    // ---- Heroes ----------------------------------------------------------------------------
    // The character keys of the heroes of the run, in order.
    virtual std::vector<std::string> hero_keys() const;
    // Whether hero_keys() holds `key`, without making the list.
    virtual bool has_hero(std::string_view key) const { return hero_of(key) != nullptr; }
    std::vector<Hero*> heroes() const;
    // The hero of that character key on the spots, or null.
    const Hero* hero_of(std::string_view key) const;
    // The stat block of the "Constructor" when it fights in this run.
    Status* bruno() const;
    void put_hero(std::unique_ptr<Hero> hero);
    void put_characters();
    // Every hero but the one whose block is exclude gains value experience.
    void gain_exp(double value, const Status* exclude = nullptr);
    void gain_level(int lv);
    // Slot s (0 = top) holds the hero with index position_array[s].
    const std::vector<int>& position_array() const { return position_array_; }
    // The y of the hero with index i for the current maximum of heroes.
    float hero_y(int index) const;
    HeroSpots& hero_spots() const { return *hero_spots_; }
    std::vector<std::string> hiding_wanderers;

    // The kill's experience, shared among the heroes (the manager's die signal).
    void monster_killed(Status* hitter, double exp_value);
    void on_boss_killed(Monster* boss);

    // ---- Monsters and mobs -----------------------------------------------------------------
    // Waits for the portal to open, then puts the monster on the field there; the boost that
    // closes portals sends everything through portal 0. A monster whose portal opens after the
    // field was cleared, or that is gone by then, is not placed.
    void add_monster(Monster* monster, int index = 0);
    void add_mob(std::unique_ptr<Mob> mob, const Status* owner);
    // A summoned minion of the given side (the summoner's); returns it, or nullptr for none.
    Mob* add_mob(std::unique_ptr<Mob> mob, std::string_view side);
    int portal_count() const { return static_cast<int>(portals_.size()); }
    Portal& portal(int i) const { return *portals_.at(static_cast<std::size_t>(i)); }
    // Closes the portals one after another, in random order.
    void end_summon();
    void stop_portals();
    engine::Node2D& monster_spot() const { return *monster_spot_; }
    engine::Node2D& mob_spot() const { return *mob_spot_; }
    engine::Node2D& hero_line() const { return *hero_line_; }

    // ---- Waves and runs --------------------------------------------------------------------
    void start_wave();
    // Ends the battle: heroes, labels, effects, bullets, buffs and characters removed, the
    // stat block dropped, the portals closed.
    void clear();
    bool cleaning() const { return cleaning_; }
    void stop_check_traits();
    bool checking_traits() const;

    // ---- Views and weather -----------------------------------------------------------------
    void move_camera(bool left, double duration = -1.0);
    // The view is on its way between the town and the field: the town takes no presses then.
    bool camera_moving() const;
    void change_day_night();
    void change_color(double d = 2.0, bool add_index = true, bool lose = false, bool force_change = false);
    void change_tile_map(int seed);
    int tile_seed() const { return tile_seed_; }
    // ---- Town -----------------------------------------------------------------------------
    // The ground under the town (with the wanderers' walking area) and its tree groups.
    GrassAndSand& ground() const { return *ground_; }
    Trees& trees() const { return *trees_; }
    // The town's buildings and statues, one node per row of the building table (group
    // "buildings"), at their spots of the town's layout.
    engine::Node2D& buildings() const { return *buildings_; }
    std::vector<BuildingNode*> building_nodes() const;
    BuildingNode* building_node(std::string_view key) const;
    QuarnLogo& logo() const { return *logo_; }
    // The flat ring on the ground under portal i.
    PortalGate& portal_gate(int i) const { return *portal_gates_.at(static_cast<std::size_t>(i)); }
    // The small talk: every tick of the speech timer a hero of the catalogue is drawn, and when
    // it strolls in the town it says something.
    engine::Timer& speech_timer() const { return *speech_timer_; }
    void on_speech_timer();
    // A town hero talks (outside a battle only): a hint when dragged, else a hint or a line of
    // small talk, half and half.
    void say(Character& character, bool is_drag);
    // The line of small talk of a hero, translated and filled in: its name, the time of day and
    // the season.
    std::string small_talk(std::string_view key, std::string_view line) const;
    // The wanderer of an owned hero, nullptr when it has none.
    Wanderer* wanderer(std::string_view key) const;
    std::vector<std::string> wanderer_keys() const;
    // Rebuilds the wanderers: one per owned hero, added one after another.
    void refresh_character();
    void clear_wanderers();
    // The view is back in town: every wanderer shows its hero again.
    void show_all_wanderers();
    // Sends the wanderers of these heroes out of town or back.
    void move_wanderers(bool out, const std::vector<std::string>& keys);
    engine::Timer& day_night_timer() const { return *day_night_timer_; }
    // The sweep across the field of the full-screen swipe.
    void show_swipe_all();
    bool hint_showing() const { return hint_showing_; }
    // The pointer moved: a big enough move hides the first-hit hint.
    void pointer_moved(engine::Vec2 relative);

    // The shared target search of a side ("player" or "enemy"), handed to every fighter of that
    // side; covers the whole field.
    SeekRange* seek_range(std::string_view side) const;

    // The castle's running effects (burns and curses of enemy hits, the castle effects of casts).
    engine::Node2D& attach_holder() const { return *attach_holder_; }
    engine::Node* effect_holder() override { return attach_holder_; }

    // ---- The mysterious figure and the ending -----------------------------------------------
    // Set by the ascension cut-scene, whose castle copy shows no figure.
    bool hide_mysterious = false;
    // The figure stands in the town while the player may ascend or once the world is saved; its
    // hint shows until the ending has been watched, its staff once the world is saved.
    void check_show_mysterious();
    Mysterious& mysterious() const { return *mysterious_; }
    engine::CPUParticles2D& fireworks() const { return *fireworks_; }

    // ---- Signals ---------------------------------------------------------------------------
    engine::Signal<double, double> hp_changed;  // HP, HP ratio
    engine::Signal<> game_over;
    engine::Signal<double> shake_screen;  // force
    engine::Signal<std::string> building_pressed;
    engine::Signal<std::string> show_hero;

protected:
    void enter_tree() override;
    void ready() override;
    engine::Vec2 text_base_position() const override;
    engine::Node* label_holder() override { return label_holder_; }
    engine::Node* icons() override;
    engine::Vec2 icons_scale() const override { return {24.0f, 24.0f}; }

private:
    void on_status_changed();
    void on_castle_hp_boost_changed();
    void refresh_position_array();
    void start_check_traits();
    void on_trait_check();
    void start_day_night_timer();
    void show_hint();
    void hide_hint();
    void remove_armor();
    engine::Task place_monster(engine::Weak<Monster> monster, int index);
    engine::Task close_portals(std::vector<int> order, int wave);
    void add_wanderer(const std::string& key);
    void build_town();
    engine::Task add_wanderers(std::vector<std::string> keys, int generation);
    void on_mission(const std::string& hero, bool out);

    engine::Node2D* attach_holder_ = nullptr;
    engine::Node2D* label_holder_ = nullptr;
    engine::Node2D* hero_line_ = nullptr;
    engine::Node2D* monster_spot_ = nullptr;
    engine::Node2D* mob_spot_ = nullptr;
    engine::Node2D* wall_ = nullptr;
    engine::Node2D* hint_ = nullptr;
    engine::Node2D* sweep_ = nullptr;
    HeroSpots* hero_spots_ = nullptr;
    Mysterious* mysterious_ = nullptr;
    engine::CPUParticles2D* fireworks_ = nullptr;
    HitRange* body_ = nullptr;
    SeekRange* player_seek_ = nullptr;
    SeekRange* enemy_seek_ = nullptr;
    std::vector<Portal*> portals_;
    engine::Timer* day_night_timer_ = nullptr;
    engine::Timer* trait_timer_ = nullptr;
    engine::Timer* speech_timer_ = nullptr;
    engine::Node2D* buildings_ = nullptr;
    QuarnLogo* logo_ = nullptr;
    std::vector<PortalGate*> portal_gates_;
    std::vector<int> position_array_;
    engine::Weak<Status> last_hitter_;
    std::shared_ptr<engine::Tween> camera_move_tween_;
    std::shared_ptr<engine::Tween> swipe_tween_;
    std::shared_ptr<engine::Tween> hint_tween_;
    bool cleaning_ = false;
    // Counts wave starts: a close of the portals still running from the last wave stops when the
    // next wave begins, so it never shuts the portals the new wave comes out of.
    int summon_wave_ = 0;
    bool fallen_ = false;
    bool hint_showing_ = false;
    int tile_seed_ = 0;
    GrassAndSand* ground_ = nullptr;
    Trees* trees_ = nullptr;
    std::vector<std::pair<std::string, engine::Weak<Wanderer>>> wanderers_;
    // Bumped by every rebuild, so an earlier rebuild still adding stops.
    int wanderer_generation_ = 0;
    std::vector<engine::ScopedConnection> links_;
};

}  // namespace game
