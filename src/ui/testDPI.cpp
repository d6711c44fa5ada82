/*
 * Writes the backend's screen density into the label once at start, if there is one.
 */
#include "ui/testDPI.h"

#include <sstream>

#include "platform/backend/Backend.h"
#include "platform/engine/Engine.h"

void testDPI::start() {
    if (!label) return;
    std::ostringstream text;
    text << "PPI: " << engine::Engine::current().backend().screenDpi();
    label->text = text.str();
}
