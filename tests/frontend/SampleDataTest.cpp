// The runnable sample is written into the release build's folder at every start: a second start into the
// same folder must leave the same files (no table listing its items twice).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "support/SampleWorld.h"
#include "support/TempDir.h"

namespace {

std::map<std::string, std::string> FilesUnder(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[std::filesystem::relative(entry.path(), folder).string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

TEST(SampleData, ASecondStartIntoTheSameFolderLeavesTheSameFiles) {
    testsupport::TempDir dir;
    testsupport::WriteSampleData(dir.Path());
    const std::map<std::string, std::string> first = FilesUnder(dir.Path());
    ASSERT_FALSE(first.empty());
    testsupport::WriteSampleData(dir.Path());
    const std::map<std::string, std::string> second = FilesUnder(dir.Path());
    ASSERT_EQ(first.size(), second.size());
    for (const auto& [name, bytes] : first) {
        const auto again = second.find(name);
        ASSERT_NE(again, second.end()) << name;
        EXPECT_EQ(again->second.size(), bytes.size()) << name;
        EXPECT_TRUE(again->second == bytes) << name;
    }
}

}  // namespace
