#pragma once
// A keyboard edit meant for the focused text field.
#include <string>

namespace engine {

struct TextEdit {
    std::string typed;  // UTF-8; empty for a backspace
    bool backspace = false;
};

}  // namespace engine
