/*
 * Shows one cell of a sprite sheet as a control exactly as large as that cell. The static check
 * judges a cut and its output name without building anything; the constructor doesn't repeat it,
 * so callers run it first. After that the child icon holds the cut, and its texture size sets the
 * size of both.
 */
#include "game/devtools/cut_saver.hpp"

#include <filesystem>

#include "engine/io/paths.hpp"
#include "engine/resources/resource_root.hpp"
#include "game/core/cut_texture_rect.hpp"

namespace game {

std::optional<std::string> CutSaver::check(const Cut& cut, const std::string& output) {
    if (!engine::is_contained_name(cut.picture)) return "the picture must be a path inside the resources: " + cut.picture;
    // The error code keeps a failing file lookup from throwing; it simply counts as no picture.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(engine::resource_path(cut.picture), ec))
        return "no picture " + cut.picture + " in the resources";
    if (cut.hframes < 1 || cut.vframes < 1) return "a cut has at least one column and one row";
    if (cut.frame < 0) return "the cell is counted from 0";
    if (std::filesystem::path(output).extension() != ".png") return "the output must be a .png file: " + output;
    return std::nullopt;
}

CutSaver::CutSaver(Cut cut, std::string name) : engine::Control(std::move(name)), cut_(std::move(cut)) {
    icon_ = make_child<CutTextureRect>("CutTextureRect");
    // The cut must be set before cell_size() is asked, because the size is read back from the
    // icon. It reads cut_, since the parameter has been moved from.
    icon_->show_cut({{"res", cut_.picture}, {"h", cut_.hframes}, {"v", cut_.vframes}, {"f", cut_.frame}});
    const engine::Vec2 s = cell_size();
    icon_->set_rect({{0.0f, 0.0f}, s});
    set_rect({{0.0f, 0.0f}, s});
}

CutSaver::~CutSaver() = default;

engine::Vec2 CutSaver::cell_size() const {
    return icon_->texture_size();
}

}  // namespace game
