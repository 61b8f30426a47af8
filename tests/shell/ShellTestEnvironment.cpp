#include <gtest/gtest.h>

#include "shell/CGameOptionStore.h"
#include "support/TempDir.h"

namespace {

// Keeps the client managers the tests build from reading or writing Option.cfg beside the test binary.
class ShellOptionFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override { CGameOptionStore::SetFolderForTesting(m_Dir.Path()); }
    void TearDown() override { CGameOptionStore::SetFolderForTesting(""); }

private:
    testsupport::TempDir m_Dir;
};

[[maybe_unused]] ::testing::Environment* const g_ShellOptionFolderEnvironment =
    ::testing::AddGlobalTestEnvironment(new ShellOptionFolderEnvironment);

}  // namespace
