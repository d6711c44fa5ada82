#pragma once
// The application's version, as the build names it (the project's version in CMake).

const char* applicationVersion();
