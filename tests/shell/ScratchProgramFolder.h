#pragma once
// The test binary's folder seen through a scratch folder: every entry is linked, so the sample data
// reads as before, while what the client writes into its program folder (ID.dat) lands in the scratch
// folder and not beside the test binary. The process's program file points into it while it lives.
#include <filesystem>
#include <string>

#include "platform/win32/Module.h"
#include "support/TempDir.h"

namespace shelltest {

class ScratchProgramFolder {
public:
    ScratchProgramFolder() : m_BinaryFolder(win32::GetModuleFolder()) {
        namespace fs = std::filesystem;
        std::error_code error;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_BinaryFolder, error)) {
            const std::string name = entry.path().filename().string();
            if (name == "ID.dat") continue;
            fs::create_symlink(entry.path(), fs::path(m_Folder.Path()) / name, error);
        }
        win32::SetModuleFileNameForTesting(m_Folder.Join("zerav"));
    }
    ~ScratchProgramFolder() { win32::SetModuleFileNameForTesting(""); }
    ScratchProgramFolder(const ScratchProgramFolder&) = delete;
    ScratchProgramFolder& operator=(const ScratchProgramFolder&) = delete;

    const std::string& Path() const { return m_Folder.Path(); }
    // The folder the test binary really lies in.
    const std::string& BinaryFolder() const { return m_BinaryFolder; }

private:
    std::string m_BinaryFolder;
    testsupport::TempDir m_Folder;
};

}  // namespace shelltest
