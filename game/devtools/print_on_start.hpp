#pragma once

namespace game {

// The start banner of debug runs.
class PrintOnStart {
public:
    // In debug mode prints the banner with the version through the debug print.
    void print_on_start() const;
};

}  // namespace game
