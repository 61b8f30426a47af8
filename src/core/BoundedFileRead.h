#pragma once
// A whole file of at most `limit` bytes through the packed-file layer (a loose file when the layer is
// not set up). Missing: kMissing; larger than the limit: kTooLarge and nothing read.
#include <cstddef>
#include <string>
#include <string_view>

enum class BoundedRead { kRead, kMissing, kTooLarge };

BoundedRead ReadBoundedFile(std::string_view path, size_t limit, std::string& out);
// The same, and when the packed-file layer does not have the file, the loose file at that path.
BoundedRead ReadBoundedFileOrLoose(std::string_view path, size_t limit, std::string& out);
