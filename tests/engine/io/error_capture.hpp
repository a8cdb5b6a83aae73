#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/error_report.hpp"

// Collects the errors the engine reports while it lives, in place of printing them.
struct ErrorCapture {
    std::vector<std::string> errors;
    engine::ErrorSink previous;
    ErrorCapture() {
        previous = engine::set_error_sink([this](std::string_view m) { errors.emplace_back(m); });
    }
    ~ErrorCapture() { engine::set_error_sink(previous); }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;
};
