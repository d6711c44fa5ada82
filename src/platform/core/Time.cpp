#include "platform/core/Time.h"

#include "platform/core/Runtime.h"

namespace engine {

Time::State& Time::state() { return Runtime::current().time(); }

}  // namespace engine
