/*
 * Lends out nodes by key and takes them back for reuse. create() moves an idle node out of its
 * entry or asks the scene for a new one, and both recycle() overloads end in take_back(), which
 * resets the node and stores it if there is room. An entry's list owns the idle nodes while its
 * idle set holds the same addresses for quick duplicate checks, so the two must change together.
 * clean() empties the entries and also frees the extras, which are held apart from the pools.
 */
#include "game/core/pool.hpp"

#include <algorithm>

#include "game/core/free_later.hpp"
#include "game/core/log.hpp"
#include "game/core/recyclable.hpp"
#include "game/services.hpp"
#include "game/core/test.hpp"

namespace game {

Pool::Pool() {
    struct BuiltIn {
        std::string_view key;
        int max;
    };
    static constexpr BuiltIn kBuiltIn[] = {
        {MESSAGE_LABEL, 3000}, {MATERIAL_DROP, 1000}, {CURRENCY_ICON, 200}, {DAMAGE_INFO, 10},
        {BUFF_ICON, 1000},     {NOTIFICATION, 50},    {ATTACH_EFFECT, 2000}, {CASTLE_EFFECT, 500},
        {BOOST_EFFECT, 500},   {EXPLOSION, 100},
    };
    // Registered with a null scene, so create() warns and returns nothing for these keys until
    // set_scene() supplies one.
    for (const auto& b : kBuiltIn) register_pool(b.key, nullptr, b.max, true);
}

Pool::~Pool() = default;

Pool::Entry* Pool::find(std::string_view key) {
    auto it = pool_.find(key);
    return it == pool_.end() ? nullptr : &it->second;
}

const Pool::Entry* Pool::find(std::string_view key) const {
    auto it = pool_.find(key);
    return it == pool_.end() ? nullptr : &it->second;
}

void Pool::register_pool(std::string_view key, Scene scene, int max_amount, bool keep) {
    if (find(key)) return;
    Entry entry;
    entry.scene = std::move(scene);
    // A negative cap becomes 0, which means every node handed back is freed instead of kept.
    entry.max = std::max(0, max_amount);
    entry.keep = keep;
    pool_.emplace(std::string(key), std::move(entry));
    // clean() looks up each key of order_ with at(), which throws on a missing key, so order_ and
    // pool_ must name the same keys.
    order_.emplace_back(key);
}

bool Pool::is_registered(std::string_view key) const { return find(key) != nullptr; }

bool Pool::set_scene(std::string_view key, Scene scene) {
    Entry* entry = find(key);
    if (!entry) return false;
    // A pool that already has a scene keeps it, and the call still returns true: the result tells
    // only that the key is registered.
    if (!entry->scene) entry->scene = std::move(scene);
    return true;
}

std::unique_ptr<engine::Node> Pool::create(std::string_view key) {
    Entry* entry = find(key);
    if (!entry) {
        log::warning(std::string(key) + " not registerd in Pool");
        return nullptr;
    }
    if (!entry->list.empty()) {
        std::unique_ptr<engine::Node> node = std::move(entry->list.front());
        entry->list.pop_front();
        // Without this the node's next recycle would look like a duplicate and be ignored.
        entry->idle.erase(node.get());
        ++entry->recycle;
        return node;
    }
    if (!entry->scene) {
        log::warning("Pool " + std::string(key) + " has no scene to make nodes from");
        return nullptr;
    }
    return entry->scene();
}

void Pool::recycle(std::string_view key, engine::Node* node) {
    if (!node) return;
    Entry* entry = find(key);
    // Tested before the parent check, because an idle node has no parent and a repeated recycle
    // would otherwise log a warning.
    if (entry && entry->idle.contains(node)) return;
    if (node->is_queued_for_deletion()) return;
    if (!node->parent()) {
        // Nobody in the tree owns it and it is not one of ours: there is nothing we may free.
        log::warning("Pool " + std::string(key) + ": " + node->name() + " has no parent to take it from");
        return;
    }
    // From here the node is out of the tree and owned locally, so each path below must store it or
    // free it.
    std::unique_ptr<engine::Node> owned = node->detach();
    if (!entry) {
        log::warning(std::string(key) + " not registerd in Pool " + owned->name());
        free_later(std::move(owned));
        return;
    }
    take_back(key, *entry, std::move(owned));
}

void Pool::recycle(std::string_view key, std::unique_ptr<engine::Node> node) {
    if (!node) return;
    Entry* entry = find(key);
    if (!entry) {
        log::warning(std::string(key) + " not registerd in Pool " + node->name());
        free_later(std::move(node));
        return;
    }
    if (entry->idle.contains(node.get())) {
        // The list already owns this node, so letting the second pointer destroy it would free it
        // twice.
        node.release();  // already ours; the caller handed back a second owner of the same node
        return;
    }
    if (node->parent()) {
        engine::Node* raw = node.release();  // its parent owns it
        recycle(key, raw);
        return;
    }
    take_back(key, *entry, std::move(node));
}

void Pool::take_back(std::string_view key, Entry& entry, std::unique_ptr<engine::Node> node) {
    if (auto* hook = dynamic_cast<Recyclable*>(node.get())) hook->recycle();
    // The cap counts idle nodes only, not those handed out. With a cap of 10 and 10 already idle,
    // the next one returned is freed.
    if (static_cast<int>(entry.list.size()) >= entry.max) {
        log::warning(std::string(key) + " exceeds pool size");
        free_later(std::move(node));
        return;
    }
    // A new life: handles and connections bound to the node's last use go stale.
    node->renew_identity();
    // The address is taken before the move on the next line empties the pointer.
    entry.idle.insert(node.get());
    entry.list.push_back(std::move(node));
}

void Pool::clean(bool all) {
    clean_all_ = all;
    int count = 0;
    for (const std::string& key : order_) {
        Entry& entry = pool_.at(key);
        if (!all && entry.keep) continue;
        // Counts idle nodes only; the extras freed below are not part of the logged number.
        count += static_cast<int>(entry.list.size());
        entry.list.clear();
        entry.idle.clear();
    }
    for (auto& [key, held] : extras_) {
        // By index: a freeing that holds another node appends to the list being walked.
        for (std::size_t i = 0; i < held.size(); ++i) {
            Extra& extra = held[i];
            // An extra is either owned here or watched through a weak handle. A watched node that
            // is already gone or has no parent is skipped.
            if (extra.owned) {
                free_later(std::move(extra.owned));
            } else if (engine::Node* n = extra.in_tree.get(); n && n->parent()) {
                n->queue_free();
            }
        }
        held.clear();
    }
    if (has_services()) svc().test.p("Cleaning", count, "nodes in pool, clean all", all ? "true" : "false");
}

const Pool::Shape& Pool::get_shape(SHAPE kind, engine::Vec2 size) {
    // The key uses both components even for circles: sizes (5, 0) and (5, 3) give two separate
    // shapes, each of radius 5.
    ShapeKey k{kind, size.x, size.y};
    auto it = shapes_.find(k);
    if (it != shapes_.end()) return *it->second;
    auto shape = std::make_unique<Shape>();
    shape->kind = kind;
    if (kind == SHAPE::Circle) shape->radius = size.x;
    else shape->half_extents = size;
    // The map holds pointers and clean() leaves it alone, so a returned reference stays valid for
    // the pool's lifetime.
    return *shapes_.emplace(k, std::move(shape)).first->second;
}

std::vector<Pool::Extra>& Pool::extras_of(std::string_view key) {
    // The key need not be a registered pool. A string is built only when the key is new.
    auto it = extras_.find(key);
    if (it == extras_.end()) it = extras_.emplace(std::string(key), std::vector<Extra>{}).first;
    return it->second;
}

void Pool::add_extra(std::string_view key, engine::Node* node) {
    if (!node) return;
    extras_of(key).push_back(Extra{engine::Weak<engine::Node>(node), nullptr});
}

void Pool::add_extra(std::string_view key, std::unique_ptr<engine::Node> node) {
    if (!node) return;
    extras_of(key).push_back(Extra{{}, std::move(node)});
}

int Pool::idle_count(std::string_view key) const {
    const Entry* e = find(key);
    return e ? static_cast<int>(e->list.size()) : 0;
}

int Pool::reuse_count(std::string_view key) const {
    const Entry* e = find(key);
    return e ? e->recycle : 0;
}

int Pool::max_amount(std::string_view key) const {
    const Entry* e = find(key);
    return e ? e->max : 0;
}

bool Pool::keeps(std::string_view key) const {
    const Entry* e = find(key);
    return e && e->keep;
}

int Pool::extra_count() const {
    std::size_t n = 0;
    // Counts entries, including watched nodes that have been freed since they were added.
    for (const auto& [key, held] : extras_) n += held.size();
    return static_cast<int>(n);
}

}  // namespace game
