#pragma once
#include <map>
#include <string>
#include <string_view>

namespace game {

// The codex: for every monster, trait and relic or material the player has met, whether its entry
// is unlocked, whether it has been read, and a counter (kills of a monster, picks of a trait).
// Owns the "MagicDictionary" save section; an ascension does not touch it.
class MagicDictionary {
public:
    static constexpr std::string_view SAVE_KEY = "MagicDictionary";
    static constexpr std::string_view SECTION = SAVE_KEY;
    static constexpr std::string_view ENEMIES = "Enemies";
    static constexpr std::string_view TRAITS = "Traits";
    static constexpr std::string_view RELICS = "Relics";
    static constexpr std::string_view COUNT = "count";
    static constexpr std::string_view READ = "read";
    static constexpr std::string_view UNLOCKED = "unlocked";

    struct Entry {
        int count = 0;
        bool read = false;
        bool unlocked = false;
    };
    using Records = std::map<std::string, Entry, std::less<>>;

    // Every operation, the queries too, first makes a missing record (count 0, not read, not
    // unlocked) and keeps it, so it is saved with the rest. A type that is none of the three
    // sections works on a scratch record and changes nothing.
    void unlock(std::string_view type, std::string_view key);
    void count(std::string_view type, std::string_view key);
    void read(std::string_view type, std::string_view key);
    bool unlocked(std::string_view type, std::string_view key);
    int get_count(std::string_view type, std::string_view key);
    // The record without making one; nothing when there is none.
    const Entry* entry(std::string_view type, std::string_view key) const;

    const Records& enemies() const { return enemies_; }
    const Records& traits() const { return traits_; }
    const Records& relics() const { return relics_; }

    void on_save_all();
    void on_load_all();

private:
    Records* section(std::string_view type);
    const Records* section(std::string_view type) const;
    Entry& record(std::string_view type, std::string_view key);

    Records enemies_, traits_, relics_;
    Entry scratch_;
};

}  // namespace game
