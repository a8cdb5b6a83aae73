#pragma once
#include <string>

namespace app {

// The store-art tools as command-line modes: `--icon-maker [options]` renders the game icon, one
// of its layers, the banner or an achievement picture; `--cut-saver PICTURE OUT.png [options]`
// writes one cell of a sprite sheet. `argv` starts after the mode's own word. Returns the exit
// code: 0 written, 1 not written, 2 bad options.
int icon_maker_main(int argc, char** argv);
int cut_saver_main(int argc, char** argv);
// `--screenshot-tool PICTURE OUT.png [--text CAPTION]`: the picture with a store caption band.
int screenshot_tool_main(int argc, char** argv);
// `--capsule-maker OUT.png`: the store capsule art.
int capsule_maker_main(int argc, char** argv);
// `--upcoming-timeline [OUT.png]`: the announcement card, written to OUT or shown full screen.
int upcoming_timeline_main(int argc, char** argv);
// `--make-sprite-frames TEMPLATE SHEET OUT.csv`: a new set of frame animations (a manifest row).
int make_sprite_frames_main(int argc, char** argv);
// `--tree-editor TREE.json [--set FIELD VALUE]...`: lists or edits a tree file's slot fields.
int tree_editor_main(int argc, char** argv);

// "W" or "WxH" given to --rule: width and height from 1 to 10000; false, with the reason, else.
bool parse_rule(const char* text, int& width, int& height, std::string& error);

}  // namespace app
