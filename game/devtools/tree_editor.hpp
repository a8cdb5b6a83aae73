#pragma once
#include <string>
#include <utility>
#include <vector>

namespace game {

// The authoring side of the slot trees, for the command line: lists a tree file's editable slot
// fields with their values, choice lists and ranges, and writes fields kept to their ranges back
// into the file.
class TreeEditor {
public:
    using Sets = std::vector<std::pair<std::string, std::string>>;  // field name, value as text

    struct Outcome {
        int code = 0;        // 0 done, 1 the file could not be written, 2 a bad file or a bad value
        std::string output;  // the field list (with no sets) or the fields written
        std::string error;   // one line saying what went wrong
    };

    // With no sets, lists the fields. Otherwise applies every set in order and writes the file
    // once all of them fit; when one does not, nothing is written.
    static Outcome run(const std::string& file, const Sets& sets);
};

}  // namespace game
