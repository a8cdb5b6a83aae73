#pragma once
#include "engine/scene/node2d.hpp"

namespace game {

// The town's tree groups, which appear one by one as the castle building grows. The wish pool
// stands in one of them and shows with it.
class Trees : public engine::Node2D {
public:
    static constexpr double FADE_DURATION = 0.5;
    static constexpr int GROUPS = 8;

    // With art: the default groups of tree sprites; without, the caller adds its own groups.
    explicit Trees(bool with_groups = true);

    // Shows the first `level` groups; a group that appears fades in, one already shown stays.
    void show_tree(int level);
    // Group i (0 first), nullptr past the last.
    engine::Node2D* group(int i) const;

protected:
    void enter_tree() override;
};

}  // namespace game
