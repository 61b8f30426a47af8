#pragma once
// A fresh folder under /tmp for one test, removed with everything in it when the test ends (one never
// destroyed, at the exit of the process that made it).
#include <string>
#include <string_view>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_Path; }
    // path + "/" + relative; folders on the way are created.
    std::string Write(std::string_view relative, std::string_view bytes) const;
    std::string Join(std::string_view relative) const;

private:
    std::string m_Path;
};

std::string ReadWholeFile(const std::string& hostPath);

}  // namespace testsupport
