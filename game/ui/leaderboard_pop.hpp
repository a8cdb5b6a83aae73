#pragma once
#include <array>

#include "game/core/leaderboards.hpp"
#include "game/ui/pop.hpp"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace game {

class LeaderboardItem;

// The downloaded high scores, ten to a page, with the player's own entry in a row beneath.
class LeaderboardPop : public Pop {
public:
    static constexpr int PER_PAGE = 10;
    static constexpr int PAGE_MIN = 0;
    static constexpr int PAGE_MAX = 9;  // ten pages of ten hold the hundred downloaded entries

    LeaderboardPop();

    // Opens on the first page.
    void pop() override;
    // Shows page p, kept within the pages that exist.
    void show_page(int p);
    // The last page that the entries fill (0 without entries).
    int last_page() const;

    Leaderboards::ScoreBoard scores;
    int page = 0;

    LeaderboardItem* row(int r) const { return rows_[static_cast<std::size_t>(r)]; }
    LeaderboardItem* self_row() const { return self_; }
    engine::Label* page_label() const { return page_label_; }
    engine::Button* left() const { return left_; }
    engine::Button* right() const { return right_; }

protected:
    void do_hide_over() override;

private:
    std::array<LeaderboardItem*, PER_PAGE> rows_{};
    LeaderboardItem* self_ = nullptr;
    engine::Label* page_label_ = nullptr;
    engine::Button* left_ = nullptr;
    engine::Button* right_ = nullptr;
};

}  // namespace game
