#pragma once
// Generated interface pictures: each written as a 32-bit .gtx file and listed under its texture id.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fixtures/CitWriter.h"

namespace testsupport {

using PixelFunction = std::function<uint32_t(int x, int y)>;

// The w x h pixels of the function, row by row.
std::vector<uint32_t> Picture(int w, int h, const PixelFunction& pixel);

// Writes dir/file and lists it under id (the list's current folder must be dir's).
void WriteListedPicture(fixtures::CitWriter& list, const std::string& dir, int32_t id, const std::string& file,
                        int w, int h, const PixelFunction& pixel);

// A 32 x 32 icon in one colour with a lighter two-pixel frame, written as dir/file (dir is created).
void WriteIconPicture(const std::string& dir, const std::string& file, uint32_t argb);

}  // namespace testsupport
