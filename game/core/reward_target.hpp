#pragma once

namespace game {

// What a wave's reward card does to the run: the run controller is the target of every card's
// effect (the cards themselves are WaveReward's table).
class RewardTarget {
public:
    virtual ~RewardTarget() = default;
    virtual void add_exp(double amount) = 0;
    virtual void gain_level(int levels) = 0;
    virtual void restore(double ratio) = 0;
    // The cards that lead to a second pick.
    virtual void offer_hero() = 0;
    virtual void offer_relic() = 0;
};

}  // namespace game
