#pragma once
#include <map>
#include <string>
#include <string_view>

namespace game {

// The codex: which monsters and traits the player has met.
class MagicDictionary {
public:
    static constexpr std::string_view ENEMIES = "Enemies";
    static constexpr std::string_view TRAITS = "Traits";
    static constexpr std::string_view SECTION = "MagicDictionary";

    struct Entry {
        int count = 0;
        bool read = false;
        bool unlocked = false;
    };

    // Both create a missing entry first.
    void unlock(std::string_view type, std::string_view key);
    void count(std::string_view type, std::string_view key);
    const Entry* entry(std::string_view type, std::string_view key) const;

private:
    Entry& slot(std::string_view type, std::string_view key);

    std::map<std::string, std::map<std::string, Entry, std::less<>>, std::less<>> sections_;
};

}  // namespace game
