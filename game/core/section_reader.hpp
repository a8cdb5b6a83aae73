#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "game/core/save_json.hpp"

namespace game {

// Reads the fields of one stored save section with their defaults. A missing field gives the
// default quietly; a field of the wrong kind gives the default with a warning naming the section
// and the field, so one bad value never costs the rest of the section.
class SectionReader {
public:
    SectionReader(const Json& section, std::string_view domain);

    // whole() keeps a stored count within this, far above any real one and with room for the
    // sums and steps the game makes with it (a damaged or imported save may hold any number).
    static constexpr int kWholeLimit = 1 << 30;

    // Whole numbers come back from the save as reals: the whole part is used, kept within range.
    int whole(std::string_view key, int def) const;
    std::int64_t whole64(std::string_view key, std::int64_t def) const;
    double real(std::string_view key, double def) const;
    bool flag(std::string_view key, bool def) const;
    std::string text(std::string_view key, std::string_view def = {}) const;
    // The stored list or dictionary, or nullptr when absent or of another kind.
    const Json* list(std::string_view key) const;
    const Json* dict(std::string_view key) const;

    // A warning in the section's name ("<domain>: <what>").
    void warn(std::string_view what) const;
    const Json& section() const { return section_; }

private:
    const Json* find(std::string_view key) const;
    void wrong_kind(std::string_view key, const Json& value) const;

    const Json& section_;
    std::string domain_;
};

}  // namespace game
