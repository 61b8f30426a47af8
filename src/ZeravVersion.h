#pragma once
// The client's version: CMakeLists.txt reads these lines for the project, the package and the file version.
#define ZERAV_VERSION_MAJOR 0
#define ZERAV_VERSION_MINOR 1
#define ZERAV_VERSION_PATCH 0
#define ZERAV_VERSION_TWEAK 0
