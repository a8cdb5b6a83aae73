/*
 * Looks up one field at a time in a JSON object and turns it into a C++ value or the caller's
 * default. Each reader goes through find, checks the stored kind without converting between kinds,
 * and reports a mismatch through wrong_kind, which logs via warn.
 */
#include "game/core/section_reader.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/log.hpp"

namespace game {

// Only a reference to the section is kept, so the Json must outlive the reader; the domain is
// copied.
SectionReader::SectionReader(const Json& section, std::string_view domain) : section_(section), domain_(domain) {}

const Json* SectionReader::find(std::string_view key) const {
    // A section that is not an object counts as having no fields, so reads fall back without a
    // warning. A stored null is found, though, and does warn.
    if (!section_.is_object()) return nullptr;
    auto it = section_.find(key);
    return it == section_.end() ? nullptr : &*it;
}

void SectionReader::warn(std::string_view what) const { log::warning(domain_ + ": " + std::string(what)); }

void SectionReader::wrong_kind(std::string_view key, const Json& value) const {
    warn("\"" + std::string(key) + "\" holds " + value.dump() + ", the default is used");
}

double SectionReader::real(std::string_view key, double def) const {
    const Json* v = find(key);
    if (!v) return def;
    if (v->is_number() && std::isfinite(v->get<double>())) return v->get<double>();
    wrong_kind(key, *v);
    return def;
}

int SectionReader::whole(std::string_view key, int def) const {
    const Json* v = find(key);
    if (!v) return def;
    if (!v->is_number() || !std::isfinite(v->get<double>())) {
        wrong_kind(key, *v);
        return def;
    }
    // The clamp runs on the double, because casting one beyond the range of int is undefined. 3.9
    // gives 3, -2.7 gives -2 and 5e9 gives 1073741824.
    return static_cast<int>(std::clamp(std::trunc(v->get<double>()), double(-kWholeLimit), double(kWholeLimit)));
}

std::int64_t SectionReader::whole64(std::string_view key, std::int64_t def) const {
    const Json* v = find(key);
    if (!v) return def;
    if (!v->is_number() || !std::isfinite(v->get<double>())) {
        wrong_kind(key, *v);
        return def;
    }
    // Beyond 2^53 a real no longer holds every whole number; the save never gets near it.
    return static_cast<std::int64_t>(std::clamp(std::trunc(v->get<double>()), -9.0e15, 9.0e15));
}

bool SectionReader::flag(std::string_view key, bool def) const {
    const Json* v = find(key);
    if (!v) return def;
    if (v->is_boolean()) return v->get<bool>();
    wrong_kind(key, *v);
    return def;
}

std::string SectionReader::text(std::string_view key, std::string_view def) const {
    const Json* v = find(key);
    if (!v) return std::string(def);
    if (v->is_string()) return v->get<std::string>();
    wrong_kind(key, *v);
    return std::string(def);
}

// The pointer leads into the section itself, so it lasts only as long as that Json stays
// unchanged.
const Json* SectionReader::list(std::string_view key) const {
    const Json* v = find(key);
    if (!v) return nullptr;
    if (v->is_array()) return v;
    wrong_kind(key, *v);
    return nullptr;
}

const Json* SectionReader::dict(std::string_view key) const {
    const Json* v = find(key);
    if (!v) return nullptr;
    if (v->is_object()) return v;
    wrong_kind(key, *v);
    return nullptr;
}

}  // namespace game
