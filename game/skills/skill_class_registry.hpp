#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class Skill;

// Skill classes by the name a catalogue row gives as its "res". Rows may name classes that are not
// registered yet; building such a row makes nothing.
class SkillClassRegistry {
public:
    using Maker = std::function<std::unique_ptr<Skill>()>;

    // False when the name is taken; the first registration stays.
    bool add(std::string name, Maker make);
    template <class T>
    bool add(std::string name) {
        return add(std::move(name), [] { return std::make_unique<T>(); });
    }
    bool remove(std::string_view name);
    bool contains(std::string_view name) const;
    // A new object of the class, or nullptr when the name is not registered.
    std::unique_ptr<Skill> make(std::string_view name) const;

private:
    std::map<std::string, Maker, std::less<>> makers_;
};

}  // namespace game
