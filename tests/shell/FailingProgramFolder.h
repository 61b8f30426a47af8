#pragma once
// A program folder whose Gem.cfg names a pack that is not there, so the 3D start-up fails, with the
// two texts of the box the manager then shows. The process's program file points into it while the
// object lives.
#include <string>

#include "fixtures/TableWriter.h"
#include "platform/win32/Module.h"
#include "support/TempDir.h"
#include "tables/CTextTable.h"

namespace shelltest {

class FailingProgramFolder {
public:
    static constexpr const char* kText = "The 3D engine could not start";
    static constexpr const char* kCaption = "Start-up";

    FailingProgramFolder() {
        m_Folder.Write("Gem.cfg", "data = missing.pak\n");
        testsupport::TableWriter texts(CTextTable::kTextRecordSize);
        texts.AppendRecord(testsupport::tables::TextRecord(1905263, kText));
        texts.AppendRecord(testsupport::tables::TextRecord(1905264, kCaption));
        texts.WriteTo(m_Folder.Join("data/Text.bin"));
        win32::SetModuleFileNameForTesting(m_Folder.Join("zerav"));
    }
    ~FailingProgramFolder() { win32::SetModuleFileNameForTesting(""); }
    FailingProgramFolder(const FailingProgramFolder&) = delete;
    FailingProgramFolder& operator=(const FailingProgramFolder&) = delete;

    std::string DataFolder() const { return m_Folder.Join("data"); }

private:
    testsupport::TempDir m_Folder;
};

}  // namespace shelltest
