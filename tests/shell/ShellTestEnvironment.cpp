#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/CGameOptionStore.h"
#include "support/TempDir.h"

namespace {

// Keeps the client managers the tests build from reading or writing Option.cfg beside the test binary,
// and the game frames from keeping window layouts in the user's own state folder.
class ShellOptionFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        CGameOptionStore::Folder() = [this] { return m_Dir.Path(); };
        if (!std::getenv("ZERAV_DRIVE_ROOT"))
            setenv("ZERAV_DRIVE_ROOT", (m_Dir.Path() + "/drive").c_str(), 1);
    }
    void TearDown() override { CGameOptionStore::Folder() = nullptr; }

private:
    testsupport::TempDir m_Dir;
};

[[maybe_unused]] ::testing::Environment* const g_ShellOptionFolderEnvironment =
    ::testing::AddGlobalTestEnvironment(new ShellOptionFolderEnvironment);

}  // namespace
