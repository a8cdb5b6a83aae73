/*
 * Keeps one factory per scene name and runs it each time an instance is asked for. Lookups take a
 * string_view and use the map's transparent comparator, so no key string is made. A refused
 * registration or a failed build is logged here, and the caller sees only false or nullptr.
 */
#include "engine/resources/scene_registry.hpp"
#include "engine/io/error_report.hpp"

#include <cstdio>

namespace engine {

bool SceneRegistry::add(std::string name, SceneFactory factory) {
    // Calling an empty std::function throws std::bad_function_call, so refusing one here lets make
    // call whatever it finds.
    if (!factory) {
        log_error("scene", "scene '" + name + "' registered without a factory");
        return false;
    }
    if (factories_.contains(name)) {
        log_error("scene", "scene '" + name + "' is already registered");
        return false;
    }
    factories_.emplace(std::move(name), std::move(factory));
    return true;
}

bool SceneRegistry::has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

void SceneRegistry::remove(std::string_view name) {
    if (auto it = factories_.find(name); it != factories_.end()) factories_.erase(it);
}

std::vector<std::string> SceneRegistry::names() const {
    std::vector<std::string> out;
    out.reserve(factories_.size());
    for (const auto& [name, f] : factories_) out.push_back(name);
    return out;
}

std::unique_ptr<Node> SceneRegistry::make(std::string_view name) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) {
        log_error("scene", "unknown scene '" + std::string(name) + "'");
        return nullptr;
    }
    std::unique_ptr<Node> node = it->second();
    if (!node) {
        log_error("scene", "scene '" + std::string(name) + "' built nothing");
        return nullptr;
    }
    if (node->name().empty()) node->set_name(std::string(name));
    return node;
}

// Created on the first call, so static initialisers in other files can already register scenes.
SceneRegistry& scenes() {
    static SceneRegistry registry;
    return registry;
}

}  // namespace engine
