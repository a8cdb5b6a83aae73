#include "game/progression/magic_dictionary.hpp"

namespace game {

MagicDictionary::Entry& MagicDictionary::slot(std::string_view type, std::string_view key) {
    auto section = sections_.find(type);
    if (section == sections_.end()) section = sections_.emplace(std::string(type), decltype(section->second){}).first;
    auto it = section->second.find(key);
    if (it == section->second.end()) it = section->second.emplace(std::string(key), Entry{}).first;
    return it->second;
}

void MagicDictionary::unlock(std::string_view type, std::string_view key) { slot(type, key).unlocked = true; }

void MagicDictionary::count(std::string_view type, std::string_view key) { ++slot(type, key).count; }

const MagicDictionary::Entry* MagicDictionary::entry(std::string_view type, std::string_view key) const {
    auto section = sections_.find(type);
    if (section == sections_.end()) return nullptr;
    auto it = section->second.find(key);
    return it == section->second.end() ? nullptr : &it->second;
}

}  // namespace game
