/*
 * Turns CSV text into sprite records and a list of problems. parse cuts the text into views, maps
 * the header's names to column positions, then checks a row completely before moving it into
 * sprites_, so a rejected row leaves no half-filled sprite. load hands the file's text to parse,
 * and a failed read gives a manifest with no sprites and one error.
 */
#include "engine/resources/sprite_manifest.hpp"
#include "engine/io/files.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <unordered_map>

namespace engine {

namespace {

// Empty parts are kept so that columns stay aligned: "a,,b" gives three parts and an empty text
// gives one. The loop runs one step past the end to push the last part. The parts are views into
// `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == sep) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return parts;
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::string_view w : split(text, ' '))
        if (!w.empty()) out.push_back(w);
    return out;
}

// The number must fill the whole string: "32px", " 32" and an empty string all fail, and so does a
// value too large for T.
template <class T>
bool to_number(std::string_view s, T& out) {
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// The order matters: parse refers to columns by index here, such as 6 for "cell" and 7 for
// "animations".
constexpr std::array<const char*, 9> kColumns{"name", "file", "kind", "icon", "fill",
                                              "accent", "cell", "animations", "patch"};

}  // namespace

int SpriteInfo::columns() const {
    int c = 0;
    for (const SpriteAnimation& a : animations) c = std::max(c, a.frames);
    return c;
}

const SpriteAnimation* SpriteInfo::animation(std::string_view wanted) const {
    for (const SpriteAnimation& a : animations)
        if (a.name == wanted) return &a;
    return nullptr;
}

// With 32x48 cells, an animation of 4 frames on row 1 and frame 9, the frame becomes 3 and the
// rectangle starts at (96, 48).
Rect2 SpriteInfo::frame_rect(const SpriteAnimation& a, int frame) const {
    frame = std::clamp(frame, 0, std::max(a.frames - 1, 0));
    return Rect2(float(frame * cell_width), float(a.row * cell_height), float(cell_width), float(cell_height));
}

SpriteManifest SpriteManifest::parse(std::string_view text, std::string_view file_name) {
    SpriteManifest m;
    const std::string file(file_name);
    std::vector<std::string_view> lines = split(text, '\n');
    std::array<int, kColumns.size()> column{};
    column.fill(-1);
    std::unordered_map<std::string, int> first_line;

    for (std::size_t index = 0; index < lines.size(); ++index) {
        std::string_view line = lines[index];
        // Files with CRLF line ends leave a '\r' here, which would become part of the last cell
        // and stop the last header name from matching.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const int line_number = static_cast<int>(index) + 1;
        auto report = [&](const std::string& what) {
            m.errors_.push_back(file + ":" + std::to_string(line_number) + ": " + what);
        };
        if (index == 0) {
            std::vector<std::string_view> head = split(line, ',');
            for (std::size_t c = 0; c < kColumns.size(); ++c) {
                auto it = std::find(head.begin(), head.end(), kColumns[c]);
                if (it != head.end()) column[c] = static_cast<int>(it - head.begin());
            }
            // Without name, file, cell or animations no row can be read, so parsing ends. The
            // other columns may be absent; they stay at -1 and read as empty.
            for (int c : {0, 1, 6, 7})
                if (column[static_cast<std::size_t>(c)] < 0) {
                    report(std::string("the header has no '") + kColumns[static_cast<std::size_t>(c)] + "' column");
                    return m;
                }
            continue;
        }
        if (line.empty()) continue;
        if (line.find('"') != std::string_view::npos) {
            report("quoted fields are not supported; the row is skipped");
            continue;
        }
        std::vector<std::string_view> cells = split(line, ',');
        // A column absent from the header and a row too short to reach it both give an empty view.
        auto cell = [&](std::size_t c) -> std::string_view {
            const int at = column[c];
            return at >= 0 && at < static_cast<int>(cells.size()) ? cells[static_cast<std::size_t>(at)] : std::string_view{};
        };

        SpriteInfo info;
        info.name = std::string(cell(0));
        info.file = std::string(cell(1));
        info.kind = std::string(cell(2));
        const std::string who = info.name.empty() ? std::string("row") : "'" + info.name + "'";
        if (info.name.empty() || info.file.empty()) {
            report("a row needs a name and a file; skipped");
            continue;
        }
        std::vector<std::string_view> size = split(cell(6), 'x');
        if (size.size() != 2 || !to_number(size[0], info.cell_width) || !to_number(size[1], info.cell_height) ||
            info.cell_width <= 0 || info.cell_height <= 0) {
            report(who + ": cell '" + std::string(cell(6)) + "' is not WIDTHxHEIGHT; skipped");
            continue;
        }
        // One bad animation rejects the whole row, because sheet rows follow list order: "walk:4:8
        // idle:2:3" puts walk on row 0 and idle on row 1, and dropping walk alone would shift
        // idle.
        bool ok = true;
        for (std::string_view part : words(cell(7))) {
            std::vector<std::string_view> f = split(part, ':');
            SpriteAnimation a;
            a.row = static_cast<int>(info.animations.size());
            // from_chars accepts "inf" and "nan", and a NaN would pass the test for negative
            // values, hence isfinite.
            if (f.size() != 3 || f[0].empty() || !to_number(f[1], a.frames) || !to_number(f[2], a.fps) ||
                a.frames < 1 || !std::isfinite(a.fps) || a.fps < 0) {
                report(who + ": animation '" + std::string(part) + "' is not name:frames:fps; skipped");
                ok = false;
                break;
            }
            a.name = std::string(f[0]);
            if (info.animation(a.name)) {
                report(who + ": animation '" + a.name + "' is listed twice; skipped");
                ok = false;
                break;
            }
            info.animations.push_back(std::move(a));
        }
        if (!ok) continue;
        // A sprite without listed animations gets a single one-frame row, so columns() and rows()
        // are at least 1 for each sprite stored.
        if (info.animations.empty()) info.animations.push_back(SpriteAnimation{"still", 0, 1, 1.0});
        if (std::vector<std::string_view> p = words(cell(8)); !p.empty()) {
            std::array<int, 4> margins{};
            bool good = p.size() == 4;
            // `good` starts false unless there are exactly four words, which keeps p[i] in range.
            for (std::size_t i = 0; good && i < 4; ++i) good = to_number(p[i], margins[i]) && margins[i] >= 0;
            // At least one pixel must remain between opposite margins: in a cell 16 wide, left 8
            // and right 7 pass, 8 and 8 do not.
            if (!good || margins[0] + margins[2] >= info.cell_width || margins[1] + margins[3] >= info.cell_height) {
                report(who + ": patch '" + std::string(cell(8)) + "' needs four margins that fit the cell; skipped");
                continue;
            }
            info.patch = margins;
        }
        // The name is claimed only after the other checks, so a rejected row does not block a
        // later row with the same name.
        if (auto [it, fresh] = first_line.emplace(info.name, line_number); !fresh) {
            report(who + ": the name is already used on line " + std::to_string(it->second) + "; skipped");
            continue;
        }
        m.sprites_.push_back(std::move(info));
    }
    return m;
}

SpriteManifest SpriteManifest::load(const std::string& path) {
    auto text = read_text(path);
    if (!text) {
        SpriteManifest m;
        m.errors_.push_back(text.error().message);
        return m;
    }
    return parse(*text, path);
}

const SpriteInfo* SpriteManifest::find(std::string_view name) const {
    for (const SpriteInfo& s : sprites_)
        if (s.name == name) return &s;
    return nullptr;
}

}  // namespace engine
