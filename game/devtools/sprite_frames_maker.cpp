/*
 * Makes a manifest for a new sprite set by copying a template character's row and changing its
 * name and sheet. check() tests a request against the manifest text and the sheet's size and
 * returns a message for the first problem, or nothing when all tests pass. make() then builds the
 * text of a header and one row; it does not repeat those tests, so check() belongs before it. Both
 * work on the manifest text they are given, and neither writes a file.
 */
#include "game/devtools/sprite_frames_maker.hpp"

#include <filesystem>
#include <vector>

#include "engine/io/paths.hpp"
#include "engine/resources/resource_root.hpp"
#include "engine/resources/sprite_manifest.hpp"
#include "engine/resources/texture_table.hpp"
#include "game/devtools/console_command.hpp"

namespace game {
namespace {

// Splits at every comma with no regard for quotes. Empty fields are kept, so "a,,b" gives three
// fields and a trailing comma gives an empty last one; columns therefore hold their positions when
// the row is joined again.
std::vector<std::string> split_line(std::string_view line) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        out.emplace_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return out;
}

// The views point into `text`, which has to outlive them. A closing newline adds no empty line,
// while blank lines in between are kept.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Strips the carriage return of Windows line ends, which would otherwise stick to the last
        // column.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.push_back(line);
        start = end + 1;
    }
    return out;
}

// The template's own row, columns as written.
std::optional<std::vector<std::string>> template_row(std::string_view text, std::string_view name) {
    const std::vector<std::string_view> lines = lines_of(text);
    // Starts at 1 to pass over the header, whose first column is the word "name" and could match a
    // template of that name.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> row = split_line(lines[i]);
        if (!row.empty() && row[0] == name) return row;
    }
    return std::nullopt;
}

}  // namespace

std::string SpriteFramesMaker::name_of(const Request& r) { return std::filesystem::path(r.output).stem().string(); }

// The order matters: the header is tested before the text is parsed, and the template is found
// before its frame sizes are compared with the sheet.
std::optional<std::string> SpriteFramesMaker::check(const Request& r, const std::string& manifest_text) {
    if (!manifest_text.starts_with("name,file,")) return std::string("the art manifest does not start with its name,file,... header");
    const engine::SpriteManifest manifest = engine::SpriteManifest::parse(manifest_text, "art/manifest.csv");
    const engine::SpriteInfo* t = manifest.find(r.template_name);
    if (!t || t->animations.empty())
        return "no character \"" + r.template_name + "\" with animations in the art manifest";
    // Tested before the path is used to open anything, so a name that leads out of the resources
    // is never read.
    if (!engine::is_contained_name(r.sheet) || std::filesystem::path(r.sheet).extension() != ".png")
        return "the sheet must be a .png inside the resources: " + r.sheet;
    int w = 0, h = 0;
    if (!engine::read_png_size(engine::resource_path(r.sheet), w, h)) return "no PNG sheet " + r.sheet + " in the resources";
    // The copied row keeps the template's frame layout, so the sheet has to cover it. For a layout
    // of 512 x 256, a sheet of 600 x 256 passes and one of 512 x 200 is refused.
    if (w < t->sheet_width() || h < t->sheet_height())
        return "the sheet " + r.sheet + " is " + std::to_string(w) + " x " + std::to_string(h) + ", too small for the " +
               std::to_string(t->sheet_width()) + " x " + std::to_string(t->sheet_height()) + " frames of " +
               r.template_name;
    if (std::filesystem::path(r.output).extension() != ".csv") return "the output must be a .csv file: " + r.output;
    const std::string name = name_of(r);
    if (!ConsoleCommand::valid_name(name))
        return "the new set's name (the output's stem) is 1 to 64 letters, digits, '_' or '-', not '" + name + "'";
    if (manifest.find(name)) return "the art manifest already has a set named \"" + name + "\"";
    return std::nullopt;
}

// For the row "knight,a.png,64", the sheet "b.png" and the output "out/mage.csv", the new row is
// "mage,b.png,64"; the columns after the second are copied as written. A missing template or a row
// of fewer than two columns gives an empty string.
std::string SpriteFramesMaker::make(const Request& r, const std::string& manifest_text) {
    const std::vector<std::string_view> lines = lines_of(manifest_text);
    std::vector<std::string> row = template_row(manifest_text, r.template_name).value_or(std::vector<std::string>{});
    if (row.size() < 2) return {};
    row[0] = name_of(r);
    row[1] = r.sheet;
    std::string out = lines.empty() ? std::string() : std::string(lines[0]);
    out += "\n";
    for (std::size_t i = 0; i < row.size(); ++i) out += (i ? "," : "") + row[i];
    out += "\n";
    return out;
}

}  // namespace game
