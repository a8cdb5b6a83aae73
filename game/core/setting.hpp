#pragma once
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace game {

class Global;

// The value of any player setting, for the settings screen that assigns them by name.
using SettingValue = std::variant<bool, int, std::string, std::vector<std::string>>;

// One player setting of the hub. It reads like the plain field it stands for, and assigning it
// runs the setting's effect (the hub binds the effect from its settings table), so a direct
// assignment and an assignment by name behave the same.
template <class T>
class Setting {
public:
    using Effect = void (*)(Global&);

    Setting() = default;
    Setting(const Setting&) = delete;
    Setting& operator=(const Setting&) = delete;

    Setting& operator=(T value) {
        value_ = std::move(value);
        if (effect_ && owner_) effect_(*owner_);
        return *this;
    }

    const T& get() const { return value_; }
    operator const T&() const { return value_; }  // NOLINT(google-explicit-constructor)

    friend bool operator==(const Setting& a, const T& b) { return a.value_ == b; }
    friend std::ostream& operator<<(std::ostream& out, const Setting& s)
        requires requires(std::ostream& o, const T& v) { o << v; }
    {
        return out << s.value_;
    }

private:
    friend class Global;
    // Binding and defaults are the hub's: neither runs the effect.
    void bind(Global* owner, Effect effect) {
        owner_ = owner;
        effect_ = effect;
    }
    void set_quietly(T value) { value_ = std::move(value); }

    T value_{};
    Global* owner_ = nullptr;
    Effect effect_ = nullptr;
};

}  // namespace game
