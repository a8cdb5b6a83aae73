#pragma once
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/node.hpp"
#include "engine/memory/small_blocks.hpp"
#include "engine/math/vec2.hpp"
#include "engine/util/string_map.hpp"

namespace game {

// Keeps idle nodes per key to hand out again instead of making and freeing thousands of
// short-lived nodes a battle. Idle nodes are owned here, outside the tree; a handed-out node
// belongs to the caller until it comes back through recycle().
class Pool {
public:
    using Scene = std::function<std::unique_ptr<engine::Node>()>;

    enum class SHAPE { Circle, Rectangle };
    // A collision shape shared by every user of the same kind and size.
    struct Shape {
        SHAPE kind = SHAPE::Circle;
        float radius = 0.0f;        // circles: the size's x
        engine::Vec2 half_extents;  // rectangles: the size
    };

    static constexpr std::string_view MESSAGE_LABEL = "Message Label";
    static constexpr std::string_view MATERIAL_DROP = "Material Drop";
    static constexpr std::string_view CURRENCY_ICON = "Currency Icon";
    static constexpr std::string_view DAMAGE_INFO = "Damage Info";
    static constexpr std::string_view BUFF_ICON = "Buff Icon";
    static constexpr std::string_view NOTIFICATION = "Notification";
    static constexpr std::string_view ATTACH_EFFECT = "Attach Effect";
    static constexpr std::string_view CASTLE_EFFECT = "Castle Effect";
    static constexpr std::string_view BOOST_EFFECT = "Boost Effect";
    static constexpr std::string_view EXPLOSION = "Explosion";

    // The built-in pools are registered here, each with its cap and kept over wave-end cleans.
    // Their scenes are filled in by the subsystems that own those nodes (set_scene).
    Pool();
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // The first registration of a key wins; a later one with another scene or cap changes nothing.
    void register_pool(std::string_view key, Scene scene, int max_amount = 10, bool keep = false);
    bool is_registered(std::string_view key) const;
    // Gives a built-in pool its scene once its owner exists. Unregistered keys are refused.
    bool set_scene(std::string_view key, Scene scene);

    // The oldest idle node of the pool, else a new one from its scene. Nothing (and a warning)
    // for an unregistered key or a pool without a scene.
    std::unique_ptr<engine::Node> create(std::string_view key);
    template <class T>
    std::unique_ptr<T> create_as(std::string_view key) {
        auto node = create(key);
        if (auto* typed = dynamic_cast<T*>(node.get())) {
            node.release();
            return std::unique_ptr<T>(typed);
        }
        return nullptr;
    }

    // Takes a node back from the tree (or wherever its parent holds it). A node already idle or
    // queued for freeing is ignored; beyond the cap it is freed after its reset hook has run.
    void recycle(std::string_view key, engine::Node* node);
    // The same for a node the caller owns outright (never put into the tree).
    void recycle(std::string_view key, std::unique_ptr<engine::Node> node);

    // Frees the idle nodes (all pools, or only those not kept when all is false) and every held
    // extra.
    void clean(bool all = true);

    const Shape& get_shape(SHAPE kind, engine::Vec2 size);

    // Holds a node until the next clean frees it: a node still in the tree stays where it is, an
    // owned one is kept here.
    void add_extra(std::string_view key, engine::Node* node);
    void add_extra(std::string_view key, std::unique_ptr<engine::Node> node);

    // Observers, for the debug panel and tests.
    int idle_count(std::string_view key) const;
    int reuse_count(std::string_view key) const;
    int max_amount(std::string_view key) const;
    bool keeps(std::string_view key) const;
    int extra_count() const;
    bool clean_all() const { return clean_all_; }
    const std::vector<std::string>& keys() const { return order_; }

private:
    // Nodes go in and out of a pool all through a wave: the idle list and set keep their blocks
    // on the recycled lists instead of asking the heap per hand-out.
    struct Entry {
        Scene scene;
        std::deque<std::unique_ptr<engine::Node>, engine::SmallAllocator<std::unique_ptr<engine::Node>>> list;
        std::unordered_set<const engine::Node*, std::hash<const engine::Node*>, std::equal_to<const engine::Node*>,
                           engine::SmallAllocator<const engine::Node*>>
            idle;
        int recycle = 0;
        int max = 10;
        bool keep = false;
    };
    struct Extra {
        engine::Weak<engine::Node> in_tree;
        std::unique_ptr<engine::Node> owned;
    };
    struct ShapeKey {
        SHAPE kind;
        float x, y;
        friend bool operator<(const ShapeKey& a, const ShapeKey& b) {
            if (a.kind != b.kind) return a.kind < b.kind;
            if (a.x != b.x) return a.x < b.x;
            return a.y < b.y;
        }
    };

    Entry* find(std::string_view key);
    const Entry* find(std::string_view key) const;
    void take_back(std::string_view key, Entry& entry, std::unique_ptr<engine::Node> node);
    std::vector<Extra>& extras_of(std::string_view key);

    engine::StringMap<Entry> pool_;
    std::vector<std::string> order_;
    std::map<ShapeKey, std::unique_ptr<Shape>> shapes_;
    // Held extras by key, each key's in the order they came; freed by key order at a clean. A
    // clean empties the lists but keeps them, so a wave's fallen stat blocks cost no insertions.
    std::map<std::string, std::vector<Extra>, std::less<>> extras_;
    bool clean_all_ = true;
};

}  // namespace game
