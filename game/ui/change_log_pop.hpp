#pragma once
#include <string>

#include <vector>

#include "game/ui/change_log.hpp"
#include "game/ui/pop.hpp"

namespace engine {
class Button;
class RichTextLabel;
}  // namespace engine

namespace game {

// Pages through the release notes one version at a time, newest first. It keeps its page
// between openings.
class ChangeLogPop : public Pop {
public:
    // `log` must outlive the popup; the game shows its own release notes.
    explicit ChangeLogPop(const std::vector<ChangeLog::Entry>& log = ChangeLog::LOG());

    void pop() override;
    // Shows entry i (0 = newest); an index outside the log does nothing.
    void show_log(int i);
    int index() const { return index_; }
    // The entry's texts with every "*" made a dot, one line each.
    std::string entry_text(int i) const;

    engine::RichTextLabel* detail() const { return detail_; }
    engine::Button* left() const { return left_; }
    engine::Button* right() const { return right_; }

private:
    const std::vector<ChangeLog::Entry>& log_;
    int index_ = 0;
    engine::RichTextLabel* detail_ = nullptr;
    engine::Button* left_ = nullptr;
    engine::Button* right_ = nullptr;
};

}  // namespace game
