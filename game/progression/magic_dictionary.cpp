/*
 * Keeps the codex records in three in-memory maps and turns them into one JSON object for the save
 * service and back. A section name picks the map; the changing and querying calls then share one
 * find-or-create step, while entry() only looks. Loading replaces all three maps, so a pointer
 * taken from entry() before a load must not be used after it.
 */
#include "game/progression/magic_dictionary.hpp"

#include <algorithm>
#include <cmath>

#include "game/core/saves.hpp"
#include "game/services.hpp"

namespace game {
namespace {

Json records_json(const MagicDictionary::Records& records) {
    Json out = Json::object();
    for (const auto& [key, e] : records) out[key] = Json{{"count", e.count}, {"read", e.read}, {"unlocked", e.unlocked}};
    return out;
}

bool flag_of(const Json& record, std::string_view field) {
    auto it = record.find(std::string(field));
    return it != record.end() && it->is_boolean() && it->get<bool>();
}

// A saved counter: whole and not negative; anything that is not a number reads 0.
int count_of(const Json& record) {
    auto it = record.find(std::string(MagicDictionary::COUNT));
    if (it == record.end() || !it->is_number()) return 0;
    const double d = it->get<double>();
    if (!std::isfinite(d) || d <= 0.0) return 0;
    // The cap comes before the cast because converting a double beyond int's range is undefined:
    // 5e9 reads as 2000000000, and 3.7 is cut to 3.
    return static_cast<int>(std::min(d, 2e9));
}

MagicDictionary::Records records_of(const Json& section, std::string_view part) {
    MagicDictionary::Records out;
    auto it = section.find(std::string(part));
    if (it == section.end() || !it->is_object()) return out;
    for (const auto& [key, record] : it->items()) {
        if (!record.is_object()) {
            // A key whose value is not an object stays as a blank entry, so the next save writes
            // it back as a full record.
            out.emplace(key, MagicDictionary::Entry{});
            continue;
        }
        out.emplace(key, MagicDictionary::Entry{count_of(record), flag_of(record, MagicDictionary::READ),
                                                flag_of(record, MagicDictionary::UNLOCKED)});
    }
    return out;
}

}  // namespace

MagicDictionary::Records* MagicDictionary::section(std::string_view type) {
    if (type == ENEMIES) return &enemies_;
    if (type == TRAITS) return &traits_;
    if (type == RELICS) return &relics_;
    return nullptr;
}

const MagicDictionary::Records* MagicDictionary::section(std::string_view type) const {
    // The other overload only picks an address and writes nothing, so casting const away changes
    // no state.
    return const_cast<MagicDictionary*>(this)->section(type);
}

MagicDictionary::Entry& MagicDictionary::record(std::string_view type, std::string_view key) {
    Records* records = section(type);
    if (!records) {
        // Wiped on each use, so an unknown type does not read back an earlier write: unlock
        // followed by unlocked gives false.
        scratch_ = {};
        return scratch_;
    }
    auto it = records->find(key);
    // The map's transparent comparator means a std::string is built only on insertion. Map nodes
    // do not move, so the returned reference survives later insertions.
    if (it == records->end()) it = records->emplace(std::string(key), Entry{}).first;
    return it->second;
}

void MagicDictionary::unlock(std::string_view type, std::string_view key) { record(type, key).unlocked = true; }

void MagicDictionary::count(std::string_view type, std::string_view key) { ++record(type, key).count; }

void MagicDictionary::read(std::string_view type, std::string_view key) { record(type, key).read = true; }

bool MagicDictionary::unlocked(std::string_view type, std::string_view key) { return record(type, key).unlocked; }

int MagicDictionary::get_count(std::string_view type, std::string_view key) { return record(type, key).count; }

const MagicDictionary::Entry* MagicDictionary::entry(std::string_view type, std::string_view key) const {
    const Records* records = section(type);
    if (!records) return nullptr;
    auto it = records->find(key);
    return it == records->end() ? nullptr : &it->second;
}

void MagicDictionary::on_save_all() {
    svc().saves.s(SAVE_KEY, Json{{std::string(ENEMIES), records_json(enemies_)},
                                 {std::string(TRAITS), records_json(traits_)},
                                 {std::string(RELICS), records_json(relics_)}});
}

void MagicDictionary::on_load_all() {
    const Json s = svc().saves.l(SAVE_KEY);
    // Anything but an object counts as an empty save, which empties all three maps.
    const Json section = s.is_object() ? s : Json::object();
    enemies_ = records_of(section, ENEMIES);
    traits_ = records_of(section, TRAITS);
    relics_ = records_of(section, RELICS);
}

}  // namespace game
