/*
 * Maps names to signals and forwards connects, emits and counts to the entry stored under the
 * name, either an untyped signal or a wrapper around a typed one. Entries get in only through add,
 * which refuses empty and duplicate names, and nothing here takes one out. Failures come back as
 * error values.
 */
#include "engine/core/signal_registry.hpp"

namespace engine {

namespace {
Error unknown(std::string_view name) {
    return make_error(ErrorCode::NotFound, "no signal named '" + std::string(name) + "'");
}
}  // namespace

Result<void> SignalRegistry::declare(std::string_view name) {
    // Only an untyped entry can be declared again; a name taken by expose is refused, since its
    // emits are held to fixed argument types.
    if (Entry* e = find(name)) {
        if (e->typed()) return make_error(ErrorCode::BadArgument, "signal '" + std::string(name) + "' is already a typed signal");
        return {};
    }
    return add(name, std::make_unique<Declared>());
}

Result<void> SignalRegistry::add(std::string_view name, std::unique_ptr<Entry> entry) {
    if (name.empty()) return make_error(ErrorCode::BadArgument, "a signal needs a name");
    if (find(name)) return make_error(ErrorCode::BadArgument, "signal '" + std::string(name) + "' already exists");
    entries_.emplace(std::string(name), std::move(entry));
    return {};
}

bool SignalRegistry::has(std::string_view name) const { return find(name) != nullptr; }

std::vector<std::string> SignalRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(entries_.size());
    // The map is ordered, so the names come out sorted, not in the order they were added.
    for (const auto& [name, entry] : entries_) out.push_back(name);
    return out;
}

Result<Connection> SignalRegistry::connect(std::string_view name, NamedSignalFunction fn, unsigned flags) {
    return connect_impl(name, std::move(fn), ObjectRef{}, false, flags);
}

Result<Connection> SignalRegistry::connect_impl(std::string_view name, NamedSignalFunction fn, ObjectRef receiver, bool bound,
                                                unsigned flags) {
    Entry* e = find(name);
    if (!e) return unknown(name);
    if (!fn) return make_error(ErrorCode::BadArgument, "signal '" + std::string(name) + "': nothing to connect");
    return e->connect(std::move(fn), receiver, bound, flags);
}

Result<void> SignalRegistry::emit(std::string_view name, const SignalArgs& args) {
    // Searches the map directly because the entry's emit wants a std::string, which the stored key
    // already is.
    auto it = entries_.find(name);
    if (it == entries_.end()) return unknown(name);
    return it->second->emit(it->first, args);
}

std::size_t SignalRegistry::connection_count(std::string_view name) const {
    // An unknown name counts as 0, like a signal without listeners; has tells the two apart.
    Entry* e = find(name);
    return e ? e->connection_count() : 0;
}

SignalRegistry::Entry* SignalRegistry::find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second.get();
}

}  // namespace engine
