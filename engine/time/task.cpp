#include "engine/time/task.hpp"

#include <cstdio>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/scene_tree.hpp"
#include "engine/io/error_report.hpp"

namespace engine {
namespace {

void log_error(const std::string& message) { engine::log_error("coroutine", message); }

std::string owner_name(ObjectRef owner) {
    auto* node = static_cast<Node*>(owner.get());
    return node ? "'" + node->name() + "'" : "(freed node)";
}

// Every started task, by id and by the slot of its owner, so a freed or recycled owner ends its
// tasks at once.
class TaskRegistry {
public:
    struct Entry {
        Task::Handle handle;
        ObjectRef owner;
        bool running = false;    // inside a resume: destroy only once it suspends again
        bool finished = false;
        bool cancelled = false;
    };

    TaskRegistry() { object_registry::set_stale_listener(&TaskRegistry::on_stale); }
    ~TaskRegistry() {
        object_registry::set_stale_listener(nullptr);
        while (!entries_.empty()) destroy(entries_.begin()->first);
    }

    TaskId add(Task::Handle handle, ObjectRef owner) {
        const TaskId id = ++next_id_;
        entries_.emplace(id, Entry{handle, owner});
        by_slot_[owner.slot].push_back(id);
        return id;
    }

    bool alive(TaskId id) const {
        auto it = entries_.find(id);
        return it != entries_.end() && !it->second.cancelled && !it->second.finished;
    }

    void resume(TaskId id, std::coroutine_handle<> handle) {
        auto it = entries_.find(id);
        if (it == entries_.end() || it->second.cancelled || it->second.finished) return;
        if (it->second.running) {
            log_error("task of node " + owner_name(it->second.owner) + " resumed while running; ignored");
            return;
        }
        // The entry, not the iterator: the resume may start tasks and rehash the map, which keeps
        // its elements in place but not its iterators. Entries are never erased while running.
        Entry& e = it->second;
        e.running = true;
        handle.resume();
        e.running = false;
        if (e.finished || e.cancelled) destroy(id);
    }

    void finish(TaskId id) {
        auto it = entries_.find(id);
        if (it != entries_.end()) it->second.finished = true;
    }

    void cancel(TaskId id) {
        auto it = entries_.find(id);
        if (it == entries_.end()) return;
        if (it->second.running) it->second.cancelled = true;
        else destroy(id);
    }

    std::size_t size() const { return entries_.size(); }

    static TaskRegistry& get() {
        static TaskRegistry registry;
        return registry;
    }

private:
    static void on_stale(ObjectRef stale) {
        TaskRegistry& r = get();
        auto it = r.by_slot_.find(stale.slot);
        if (it == r.by_slot_.end()) return;
        // A copy: destroying a frame may free more nodes.
        const std::vector<TaskId, SmallAllocator<TaskId>> ids = it->second;
        for (TaskId id : ids) {
            auto e = r.entries_.find(id);
            if (e != r.entries_.end() && e->second.owner == stale) r.cancel(id);
        }
    }

    void destroy(TaskId id) {
        auto it = entries_.find(id);
        if (it == entries_.end()) return;
        Task::Handle handle = it->second.handle;
        const std::uint32_t slot = it->second.owner.slot;
        entries_.erase(it);
        if (auto s = by_slot_.find(slot); s != by_slot_.end()) {
            std::erase(s->second, id);
            if (s->second.empty()) by_slot_.erase(s);
        }
        // Last: the frame's destructors may start, cancel or free anything.
        handle.destroy();
    }

    template <class K, class V>
    using Map = std::unordered_map<K, V, std::hash<K>, std::equal_to<K>, SmallAllocator<std::pair<const K, V>>>;
    Map<TaskId, Entry> entries_;
    Map<std::uint32_t, std::vector<TaskId, SmallAllocator<TaskId>>> by_slot_;
    TaskId next_id_ = 0;
};

// The tree's clock for suspended tasks: timed waits, next frames and signal resumptions put off
// out of physics all resume here, in the order they began.
class TaskServer final : public FrameServer {
public:
    explicit TaskServer(SceneTree& tree) : tree_(tree) {
        physics_connection_ = tree.physics_frame.connect([this] { on_physics_frame(); });
    }

    void add_wait(const detail::Waker& waker, double seconds, detail::WaitClock clock) {
        waits_.push_back(Wait{waker, seconds, clock, tree_.frame_count()});
    }
    void add_physics_wait(const detail::Waker& waker) { physics_waits_.push_back(waker); }
    void defer(const detail::Waker& waker) { deferred_.push_back(waker); }

    void process_step(SceneTree& tree, double game_delta, double real_delta) override {
        WakerList due;
        due.swap(deferred_);
        const std::uint64_t frame = tree.frame_count();
        TaskRegistry& registry = TaskRegistry::get();
        std::size_t kept = 0;
        for (std::size_t i = 0; i < waits_.size(); ++i) {
            Wait& w = waits_[i];
            if (!registry.alive(w.waker.root)) continue;
            Node* owner = w.waker.owner_node();
            // A wait begun during this frame counts from the next one, wherever it began.
            const bool counts = w.frame != frame && owner && owner->tree() == &tree && owner->can_process();
            bool ready = false;
            if (counts) {
                if (w.clock == detail::WaitClock::Frame) {
                    ready = true;
                } else {
                    w.left -= w.clock == detail::WaitClock::Game ? game_delta : real_delta;
                    ready = w.left <= 1e-9;
                }
            }
            if (ready) due.push_back(w.waker);
            else waits_[kept++] = w;
        }
        waits_.resize(kept);
        for (const auto& waker : due) waker.resume();
    }

private:
    struct Wait {
        detail::Waker waker;
        double left;
        detail::WaitClock clock;
        std::uint64_t frame;
    };

    void on_physics_frame() {
        WakerList due;
        due.swap(physics_waits_);
        for (const auto& waker : due) waker.resume();
    }

    SceneTree& tree_;
    std::vector<Wait> waits_;
    // Swapped out whole every frame: the lists trade recycled blocks instead of heap ones.
    using WakerList = std::vector<detail::Waker, SmallAllocator<detail::Waker>>;
    WakerList physics_waits_;
    WakerList deferred_;
    ScopedConnection physics_connection_;
};

TaskServer& server_of(SceneTree& tree) {
    if (auto* s = tree.server<TaskServer>()) return *s;
    return tree.add_server(std::make_unique<TaskServer>(tree));
}

// The owner's tree, or nothing after cancelling the task with a clear error.
SceneTree* tree_for_wait(const detail::Waker& waker, const char* what) {
    Node* owner = waker.owner_node();
    if (owner && owner->tree()) return owner->tree();
    if (!TaskRegistry::get().alive(waker.root)) return nullptr;  // already ending with its owner
    log_error(std::string(what) + ": node " + owner_name(waker.owner) +
              " is not inside a scene tree; its task is cancelled");
    TaskRegistry::get().cancel(waker.root);
    return nullptr;
}

}  // namespace

namespace detail {

void Waker::resume() const { TaskRegistry::get().resume(root, handle); }

void Waker::wake() const {
    Node* node = owner_node();
    SceneTree* tree = node ? node->tree() : nullptr;
    if (tree && tree->in_physics_step()) server_of(*tree).defer(*this);
    else resume();
}

void task_finished(TaskId root) { TaskRegistry::get().finish(root); }

void task_sender_gone(TaskId root) { TaskRegistry::get().cancel(root); }

void task_failed(TaskId root, ObjectRef owner, std::exception_ptr error) {
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    log_error("task of node " + owner_name(owner) + " ended by an exception: " + what);
    TaskRegistry::get().finish(root);
}

bool add_timed_wait(const Waker& waker, double seconds, WaitClock clock) {
    SceneTree* tree = tree_for_wait(waker, "wait");
    if (!tree) return true;  // stays suspended; destroyed as soon as the resume returns
    server_of(*tree).add_wait(waker, seconds, clock);
    return true;
}

bool add_physics_wait(const Waker& waker) {
    SceneTree* tree = tree_for_wait(waker, "next_physics_frame");
    if (!tree) return true;
    server_of(*tree).add_physics_wait(waker);
    return true;
}

}  // namespace detail

bool TaskHandle::is_running() const { return id_ != 0 && TaskRegistry::get().alive(id_); }

void TaskHandle::cancel() {
    if (id_ != 0) TaskRegistry::get().cancel(id_);
}

TaskHandle start(Node* owner, Task task) {
    if (!task.valid()) return {};
    if (!owner) {
        log_error("start: a task needs an owner node; not started");
        return {};
    }
    Task::Handle handle = task.release();
    TaskRegistry& registry = TaskRegistry::get();
    const TaskId id = registry.add(handle, owner->object_ref());
    handle.promise().root = id;
    handle.promise().owner = owner->object_ref();
    registry.resume(id, handle);
    return TaskHandle(id);
}

std::size_t live_task_count() { return TaskRegistry::get().size(); }

}  // namespace engine
