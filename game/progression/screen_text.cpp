/*
 * Text and picture helpers that fall back to something visible when a translation or an image is
 * missing. format and fill build on replace_all, and fill_one is format with a single value.
 */
#include "game/progression/screen_text.hpp"

#include <cctype>

#include "engine/i18n/text_format.hpp"
#include "engine/io/files.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/resources/texture_table.hpp"

namespace game::ScreenText {

std::string capitalize_key(std::string_view key) {
    std::string out(key);
    bool start = true;
    for (char& c : out) {
        if (c == '_') {
            c = ' ';
            start = true;
        } else if (c == ' ') {
            start = true;
        } else {
            if (start) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            start = false;
        }
    }
    return out;
}

// The search goes on behind each hit in the source text, so inserted text is never searched:
// replacing "a" by "aa" in "aba" gives "aabaa" and ends. An empty `from` would match at every
// position without moving on, so it returns the text unchanged.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    std::string out;
    std::size_t at = 0;
    while (true) {
        const std::size_t hit = text.find(from, at);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(at, hit - at));
        out.append(to);
        at = hit + from.size();
    }
    out.append(text.substr(at));
    return out;
}

// Values are filled in one after another, so a value that contains a later "{name}" has that
// filled too.
std::string fill(std::string_view text, const std::vector<std::pair<std::string_view, std::string>>& values) {
    std::string out(text);
    for (const auto& [name, value] : values) out = replace_all(out, "{" + std::string(name) + "}", value);
    return out;
}

std::string format(std::string_view text, const std::vector<std::string>& values) {
    const std::string f = replace_all(text, "%d", "%s");
    std::size_t placeholders = 0;
    // Stepping by two passes over "%%" as a pair, so "100%%s" counts no placeholder.
    for (std::size_t at = f.find('%'); at != std::string::npos; at = f.find('%', at + 2))
        if (at + 1 < f.size() && f[at + 1] == 's') ++placeholders;
    if (placeholders == 0) {
        std::string out(text);
        for (const std::string& v : values) out += " " + v;
        return out;
    }
    std::vector<engine::FormatArg> args(values.begin(), values.end());
    return engine::format_text(f, args);
}

std::string fill_one(std::string_view text, std::string_view value) { return format(text, {std::string(value)}); }

std::uint32_t picture(std::string_view path) {
    const std::string full = path.empty() ? std::string() : engine::resource_path(path);
    if (full.empty() || !engine::file_exists(full)) return engine::textures().load("art/ui/logo.png");
    return engine::textures().load(path);
}

}  // namespace game::ScreenText
