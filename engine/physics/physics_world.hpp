#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/math/transform2d.hpp"
#include "engine/physics/shape2d.hpp"

namespace engine {

class Area2D;

// The tree's collision areas. Each physics step, after the nodes' physics_process, it places
// the areas that changed, finds the overlaps through a uniform grid (looking again only where
// something changed) and reports the changes as
// area_entered / area_exited, ordered by the monitoring area's instance id and then the other's.
// Handlers may free, disable, move or add areas while it reports: an area that leaves the world
// mid-report gets and causes no further reports of that step, and every other change shows at
// the next step.
class PhysicsWorld : public FrameServer {
public:
    static constexpr std::uint32_t kAllLayers = 0xffffffffu;
    static constexpr float kDefaultCellSize = 64.0f;

    // The tree's world, made on first use.
    static PhysicsWorld& of(SceneTree& tree);

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void physics_step(SceneTree& tree, double delta) override;

    // The grid's cell edge in pixels; about the size of the larger common shapes works best.
    // Very spread-out worlds get larger cells so that the grid stays small.
    void set_cell_size(float pixels);
    float cell_size() const { return cell_size_; }

    // Monitorable areas whose layer shares a bit with `mask` and whose shape meets the probe,
    // in instance id order. They answer from the positions of the last physics step; areas
    // added since are not seen yet, areas removed since are left out.
    std::vector<Area2D*> areas_at_point(Vec2 point, std::uint32_t mask = kAllLayers) const;
    std::vector<Area2D*> areas_in_circle(Vec2 centre, float radius, std::uint32_t mask = kAllLayers) const;
    std::vector<Area2D*> areas_in_shape(const Shape2D& shape, const Transform2D& transform,
                                        std::uint32_t mask = kAllLayers) const;

    std::size_t area_count() const { return live_count_; }  // areas in the world now
    bool is_reporting() const { return reporting_; }        // inside the step's signal emits

private:
    friend class Area2D;
    struct State;

    void add_area(Area2D* area);
    void remove_area(Area2D* area, bool report);
    void compact();
    // Returns whether any area changed since the last step.
    bool place_areas(bool fresh);
    void find_overlaps(bool fresh);
    void report();

    struct Event {
        Area2D* gone;         // an exit: the area reported before
        std::uint32_t found;  // an entry: the proxy of the area found
    };
    // What a leaving area reports to, held as handles because handlers may free any of them.
    // One per nesting level (a handler may take out another area), kept for their room.
    struct Leaving {
        std::vector<Weak<Area2D>> others;  // the areas it had reported
        std::vector<Weak<Area2D>> seers;   // the areas that had reported it, by instance id
    };

    std::unique_ptr<State> state_;
    // Registered areas in instance id order up to sorted_count_, newcomers after; a removed
    // area leaves a null until the next step compacts the list.
    std::vector<Area2D*> areas_;
    std::size_t sorted_count_ = 0;
    std::size_t live_count_ = 0;
    bool dirty_ = false;
    bool renumbered_ = false;  // the areas' indices moved since the last step
    bool reporting_ = false;
    std::vector<Event> events_;
    std::vector<Area2D*> spare_areas_;  // compact() merges into this and swaps it with areas_
    std::vector<std::unique_ptr<Leaving>> leaving_;
    std::size_t leaving_depth_ = 0;
    float cell_size_ = kDefaultCellSize;
};

}  // namespace engine
