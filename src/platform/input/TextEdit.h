#pragma once
// A keyboard edit for the selected text field: typed text, or a backspace.
#include <string>

namespace engine {

struct TextEdit {
    std::string typed;  // UTF-8; empty for a backspace
    bool backspace = false;
};

}  // namespace engine
