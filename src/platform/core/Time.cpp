#include "platform/core/Time.h"

namespace engine {

Time::State& Time::state() {
    static State s;
    return s;
}

}  // namespace engine
