#pragma once
#include <string_view>

namespace game {

// The hidden dice game behind the wish pool.
class WishPoolIncremental {
public:
    static constexpr std::string_view SECTION = "Wish Pool Incremental";
};

}  // namespace game
