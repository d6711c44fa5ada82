/*
 * Loads the MainMenu scene directly when letsGoBack() is called.
 */
#include "ui/fourretout.h"

#include "platform/engine/Engine.h"

void fourretout::letsGoBack() { engine::Engine::current().scenes().loadScene("MainMenu"); }
