#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/battle/analyzer.hpp"
#include "game/ui/m.hpp"

namespace engine {
class Panel;
class Tween;
class VBoxContainer;
}  // namespace engine

namespace game {

class DamageInfoItem;

// The HUD panel that ranks the fighters of the current wave by the damage they dealt and the
// healing they gave. The player's raw_number setting picks which total it reads ("raw": with
// overkill, else "real") for the amounts, the bars and the order alike.
class DamageInfo : public M {
public:
    using Table = std::map<std::string, Analyzer::Sums, std::less<>>;
    static constexpr std::string_view UNKNOWN_KEY = "record %s damage";

    explicit DamageInfo(std::string name = "DamageInfo");

    // Rebuilds the rows and shows the panel (the background only when some row was made).
    void init(const Table& damages, const Table& heals);
    // Hides: fading out and then returning the rows to the pool when recycle, else at once,
    // freeing them. A hide still running is replaced.
    void hide_and_free(bool recycle);
    // Hides at once; the rows go back to the pool, or are freed.
    void hide_and_recycle(bool recycle = true);

    // A fade-out is running (the panel still shows, but is on its way out).
    bool hiding() const;
    std::vector<DamageInfoItem*> rows() const;
    engine::Panel* background() const { return bg_; }
    engine::VBoxContainer* list() const { return list_; }

private:
    void clear_rows(bool recycle);

    engine::Panel* bg_ = nullptr;
    engine::VBoxContainer* list_ = nullptr;
    std::shared_ptr<engine::Tween> hide_;
};

}  // namespace game
