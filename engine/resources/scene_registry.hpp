#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.hpp"

namespace engine {

// Builds the subtree of a scene.
using SceneFactory = std::function<std::unique_ptr<Node>()>;

// Scenes by name: each a factory that builds a fresh subtree ("Hero", "Bullet", ...).
class SceneRegistry {
public:
    // False (and one logged error) when the name is taken or the factory is empty; the first
    // registration stays.
    bool add(std::string name, SceneFactory factory);
    bool has(std::string_view name) const;
    void remove(std::string_view name);
    void clear() { factories_.clear(); }
    std::vector<std::string> names() const;  // sorted

    // A new instance; its root is named after the scene unless the factory named it. Unknown
    // names and factories that build nothing give nullptr and one logged error.
    std::unique_ptr<Node> make(std::string_view name) const;
    template <class T>
    std::unique_ptr<T> make_as(std::string_view name) const {
        std::unique_ptr<Node> n = make(name);
        if (auto* t = dynamic_cast<T*>(n.get())) {
            n.release();
            return std::unique_ptr<T>(t);
        }
        return nullptr;
    }

private:
    std::map<std::string, SceneFactory, std::less<>> factories_;
};

SceneRegistry& scenes();

}  // namespace engine
