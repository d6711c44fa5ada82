#pragma once
// The card collection of a scene: card pictures and in-battle card buttons. Empty until the
// card collection arrives.
#include "platform/core/Component.h"

class cartesManager : public engine::Component {};
