#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/signal.hpp"
#include "engine/physics/shape2d.hpp"
#include "engine/scene/node2d.hpp"

namespace engine {

class PhysicsWorld;

// A region that reports the other areas overlapping it: bodies, range sensors, bullet sensors,
// walls. A detects B when A is monitoring, B is monitorable and A's mask shares a bit with B's
// layer. Overlaps are found by the tree's PhysicsWorld at each physics step; every setting here
// takes effect at the next step. An area that leaves the tree, is freed or is recycled reports
// exits to everyone that saw it, and reports its own overlaps as exits while leaving.
class Area2D : public Node2D {
public:
    using Node2D::Node2D;
    ~Area2D() override;

    // The shape and where it sits in the area's local space (the area's global transform,
    // scale included, carries it into the world). An area without a shape meets nothing.
    void set_shape(std::shared_ptr<Shape2D> shape) {
        shape_ = std::move(shape);
        ++settings_version_;
    }
    const std::shared_ptr<Shape2D>& shape() const { return shape_; }
    void set_shape_offset(Vec2 offset) {
        shape_offset_ = offset;
        ++settings_version_;
    }
    Vec2 shape_offset() const { return shape_offset_; }
    void set_shape_rotation(float radians) {
        shape_rotation_ = radians;
        ++settings_version_;
    }
    float shape_rotation() const { return shape_rotation_; }
    Transform2D shape_global_transform() const;

    // Bit values: the layers this area is on, and the layers it scans.
    void set_collision_layer(std::uint32_t bits) {
        layer_ = bits;
        ++settings_version_;
    }
    std::uint32_t collision_layer() const { return layer_; }
    void set_collision_mask(std::uint32_t bits) {
        mask_ = bits;
        ++settings_version_;
    }
    std::uint32_t collision_mask() const { return mask_; }

    // Switching monitoring off reports the current overlaps as exits at the next step; switching
    // it on reports everything already inside as entries.
    void set_monitoring(bool on) {
        monitoring_ = on;
        ++settings_version_;
    }
    bool is_monitoring() const { return monitoring_; }
    void set_monitorable(bool on) {
        monitorable_ = on;
        ++settings_version_;
    }
    bool is_monitorable() const { return monitorable_; }

    // Emitted during the physics step, ordered by this area's instance id, then the other's.
    Signal<Area2D*> area_entered;
    Signal<Area2D*> area_exited;

    // What this area has reported as inside and not yet as gone, in instance id order.
    std::vector<Area2D*> overlapping_areas() const;
    bool overlaps_area(const Area2D* other) const;
    bool has_overlapping_areas() const { return !contacts_.empty(); }

protected:
    // Subclasses that redefine this must call it.
    void on_notification(int what) override;

private:
    friend class PhysicsWorld;
    struct Contact {
        Area2D* area;
        std::uint64_t id;  // the other's instance id: the sort key
    };

    std::shared_ptr<Shape2D> shape_;
    Vec2 shape_offset_;
    float shape_rotation_ = 0.0f;
    std::uint32_t layer_ = 1;
    std::uint32_t mask_ = 1;
    bool monitoring_ = true;
    bool monitorable_ = true;
    std::uint64_t settings_version_ = 0;  // counts the setter calls above

    // Kept by the world. Every area in these lists is alive and registered: leaving the world
    // takes an area out of all of them.
    PhysicsWorld* world_ = nullptr;
    std::size_t world_index_ = 0;
    std::vector<Contact> contacts_;   // the areas this one has reported, by instance id
    std::vector<Area2D*> watchers_;   // the areas that have reported this one
    // The CanvasItem ancestors, outermost first, fixed while the area is in the tree (moving any
    // of them takes the area out). Deeper chains keep the nearest ones, the first standing in
    // for everything above it.
    static constexpr std::size_t kChainMax = 8;
    std::array<const CanvasItem*, kChainMax> chain_{};
    std::uint8_t chain_size_ = 0;
    bool chain_cut_ = false;
    // Every item of the chain is a Node2D and the chain is whole: the sum of their transform
    // versions, the area's own and its settings' (all only ever grow) tells an area that did not
    // change without working out where it is.
    bool chain_versioned_ = false;
};

}  // namespace engine
