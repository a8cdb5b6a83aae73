#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/scene_tree.hpp"

namespace {

void print_help() {
    std::puts(
        "Usage: tolvane [options]\n"
        "  --headless        run the game loop with no window and no audio\n"
        "  --frames N        stop after N frames (headless runs)\n"
        "  --help            show this text");
}

}  // namespace

int main(int argc, char** argv) {
    bool headless = false;
    long frames = -1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--help")) {
            print_help();
            return 0;
        } else if (!std::strcmp(argv[i], "--headless")) {
            headless = true;
        } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            frames = std::strtol(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "tolvane: unknown option '%s' (see --help)\n", argv[i]);
            return 2;
        }
    }
    (void)headless;
    engine::SceneTree tree;
    for (long f = 0; frames < 0 || f < frames; ++f) tree.step(1.0 / 60.0);
    return 0;
}
