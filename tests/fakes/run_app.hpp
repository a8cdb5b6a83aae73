#pragma once
// Runs the game's own executable as a person would from a shell, with no window or audio device.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace fakes {

struct AppOutcome {
    int status = -1;     // the exit code; -1 when it did not exit by itself
    std::string output;  // stdout and stderr together
};

// `args` are shell words; `env` is an environment prefix ("NAME='value' ...").
inline AppOutcome run_app(const std::string& args, const std::string& env = "") {
    AppOutcome r;
    const std::string command = env + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" TOLVANE_APP "' " + args + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe)) r.output += buffer.data();
    const int raw = ::pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

}  // namespace fakes
