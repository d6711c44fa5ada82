#pragma once
// Every connection is an open file: the soft limit goes up to the hard one before connecting.
#include <cstdint>

namespace kwload {

// The number of files this process may now have open.
std::uint64_t raiseOpenFileLimit();

}  // namespace kwload
