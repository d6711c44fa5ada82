/*
 * Polls the back key on each update and asks the engine to quit.
 */
#include "ui/QuitOnEscapeOrBack.h"

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

void QuitOnEscapeOrBack::update() {
    if (engine::Input::getKeyDown(engine::Key::Back)) engine::Engine::current().requestQuit();
}
