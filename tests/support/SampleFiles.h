#pragma once
// Writes one file of the sample's data, replacing what was there (its folder must exist).
#include <string>

namespace testsupport {

void WriteSampleFile(const std::string& path, const std::string& bytes);

}  // namespace testsupport
