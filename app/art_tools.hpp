#pragma once

namespace app {

// The store-art tools as command-line modes: `--icon-maker [options]` renders the game icon, one
// of its layers, the banner or an achievement picture; `--cut-saver PICTURE OUT.png [options]`
// writes one cell of a sprite sheet. `argv` starts after the mode's own word. Returns the exit
// code: 0 written, 1 not written, 2 bad options.
int icon_maker_main(int argc, char** argv);
int cut_saver_main(int argc, char** argv);

}  // namespace app
