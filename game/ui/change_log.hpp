#pragma once
#include <span>
#include <string_view>
#include <vector>

// The release notes, newest first. Each entry is the version title in italic markup followed by
// its notes, one line each.
namespace game::ChangeLog {

using Entry = std::vector<std::string_view>;

// Every entry, newest first.
const std::vector<Entry>& LOG();
// True when there is no entry: the HUD then opens no change log.
bool empty();

}  // namespace game::ChangeLog
