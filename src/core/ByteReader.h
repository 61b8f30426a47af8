#pragma once
// The reader lives with the platform layer, which reads texture files with it too.
#include "platform/win32/ByteReader.h"
