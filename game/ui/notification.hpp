#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/control.hpp"
#include "game/core/recyclable.hpp"

namespace engine {
class Label;
class Panel;
class Tween;
}  // namespace engine

namespace game {

class Pool;

// One toast of the notification list: a panel with a text that rises into its place, stays a
// while (longer the more toasts are ahead of it) and leaves. Pooled under "Notification".
class Notification : public engine::Control, public Recyclable {
public:
    static constexpr float START_Y = 450.0f;
    static constexpr double DELAY = 0.2;
    static constexpr float WIDTH = 360.0f;
    static constexpr float HEIGHT = 40.0f;

    explicit Notification(std::string name = "Notification");

    static void register_scene(Pool& pool);

    // position: the toast's place in the list (1 for the first).
    void show_notification(std::string_view text, bool instant, int position);
    void start_recycle();

    // Game seconds from show_notification until the toast returns itself.
    double lifetime() const { return lifetime_; }
    engine::Control* box() const { return box_; }
    engine::Panel* panel() const { return panel_; }
    engine::Label* label() const { return label_; }

    void recycle() override;

private:
    engine::Control* box_ = nullptr;
    engine::Panel* panel_ = nullptr;
    engine::Label* label_ = nullptr;
    std::shared_ptr<engine::Tween> tween_;
    double lifetime_ = 0.0;
};

}  // namespace game
