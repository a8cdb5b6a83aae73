#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/error_report.hpp"

// Collects the warnings and errors reported while it lives, in place of printing them; prints
// go on to the sink that was there before.
struct ErrorCapture {
    std::vector<std::string> errors;
    engine::LogSink previous;
    ErrorCapture() {
        previous = engine::set_log_sink([this](engine::LogLevel level, std::string_view domain, std::string_view line) {
            if (level != engine::LogLevel::Print) errors.emplace_back(line);
            else if (previous) previous(level, domain, line);
        });
    }
    ~ErrorCapture() { engine::set_log_sink(previous); }
    // The lines so far, one a line, and forgets them.
    std::string take() {
        std::string text;
        for (const auto& e : errors) text += e + "\n";
        errors.clear();
        return text;
    }
    ErrorCapture(const ErrorCapture&) = delete;
    ErrorCapture& operator=(const ErrorCapture&) = delete;
};
