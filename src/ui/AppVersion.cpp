#include "ui/AppVersion.h"

// Defined for this one file by the build, so that a new version recompiles nothing else.
const char* applicationVersion() { return KW_APP_VERSION; }
