#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/ui/control.hpp"
#include "game/core/constants.hpp"
#include "game/core/save_json.hpp"

namespace engine {
class Timer;
class Tween;
}  // namespace engine

namespace game {

class SkillTree;
class TreeNode;
class TreeResource;

// The window onto a tree: hosts the layout of the shown tree's type, pans (drag), zooms (wheel,
// pinch) and slides the tree back into view after the player lets go. Learning is the host
// screen's business: the holder only reports which node was pressed.
class TreeHolder : public engine::Control {
public:
    static constexpr double MIN_SCALE = 0.4;
    static constexpr double MAX_SCALE = 1.0;
    static constexpr float MARGIN = 16.0f;
    static constexpr double SNAP_WAIT = 0.1;
    static constexpr double SNAP_TIME = 0.2;
    static constexpr double WHEEL_TIME = 0.1;
    static constexpr double FADE_IN = 1.0;
    // A press that moves this far becomes a drag, also when it began on a node.
    static constexpr float DRAG_START = 6.0f;

    explicit TreeHolder(std::string name = "TreeHolder");
    ~TreeHolder() override;

    // Shows a tree in the layout of its type (the layout file of that type unless one is given).
    // A tree of another type than "normal" or "global", or none, shows nothing.
    void set_boosts(TreeResource* boosts, const Json* layout = nullptr);
    TreeResource* boosts() const { return boosts_; }

    bool moveable = true;
    bool can_scale = false;
    double scale_factor() const { return scale_factor_; }

    void init_learned(const std::vector<std::string>& learned, std::function<bool(std::string_view)> can_afford);
    const std::vector<std::string>& learned() const { return learned_; }
    void show_default(std::string_view key);
    TreeNode* find_tree_node(std::string_view key) const;
    int node_count() const;
    void unchoose_all();
    // Sets the zoom at once (no pointer anchoring), slides to `pos` and fades in on first use.
    void move_on_start(engine::Vec2 pos = {}, double scale = -1.0);
    // Slides to `pos`, or back into bounds.
    void move_tree(bool change_start_position = false, engine::Vec2 pos = {});
    // Zooms by `factor` about a point of the holder (its centre when none is given).
    void zoom(double factor, std::optional<engine::Vec2> at = std::nullopt);
    // Moves the tree by `delta` and restarts the snap-back wait.
    void pan(engine::Vec2 delta);
    // Where the tree must stand to be in bounds at the current zoom.
    engine::Vec2 bounded_position() const;

    SkillTree* tree() const { return tree_; }
    engine::Control* empty_space() const { return empty_; }
    engine::Vec2 tree_position() const;

    engine::Signal<TreeNode*> try_learn;
    engine::Signal<> hide_node_info;

protected:
    void enter_tree() override;
    void gui_input(const engine::InputEvent& event) override;
    bool intercept_pointer(engine::Control* target, const engine::InputEvent& event) override;
    void on_resized() override;

    // A pan or a zoom set by the player (the research view keeps them).
    virtual void position_changed(engine::Vec2 /*pos*/) {}
    virtual void scale_changed(double /*scale*/) {}

private:
    bool takes_input() const { return moveable && is_visible_in_tree(); }
    void rebuild();
    void set_scale_at(double scale, engine::Vec2 at);
    void set_tree_position(engine::Vec2 pos);
    void restart_snap();
    void stop_drag();

    TreeResource* boosts_ = nullptr;
    Json layout_;
    bool own_layout_ = false;
    std::vector<engine::Connection> boosts_links_;
    SkillTree* tree_ = nullptr;
    engine::Control* empty_ = nullptr;
    engine::Timer* snap_ = nullptr;
    std::shared_ptr<engine::Tween> slide_, zoom_tween_, fade_;
    std::vector<std::string> learned_;
    std::function<bool(std::string_view)> can_afford_;
    double scale_factor_ = C::TREE_SCALE;
    bool dragging_ = false;
    bool pressing_ = false;
    engine::Vec2 press_at_;
    bool shown_once_ = false;
};

}  // namespace game
