#include "support/SampleWorld.h"

#include "fixtures/TableWriter.h"
#include "platform/win32/Paths.h"
#include "tables/CTextTable.h"

namespace testsupport {
namespace {

// The texts the front-end shows: login errors, server list labels, the remove-login dialog.
constexpr std::pair<int32_t, const char*> kSampleTexts[] = {
    {57, "This account is still logged in."},
    {58, "Free it now?"},
    {59, "You can log in again afterwards."},
    {74, "Closed"},
    {75, "Crowded"},
    {81, "(recommended)"},
    {90, "Maintenance"},
    {92, "Open"},
    {93, "[Normal]"},
    {94, "[PvP]"},
    {95, "[Event]"},
    {96, "[New]"},
    {20001, "Wrong id or password."},
    {20002, "Wrong id or password."},
    {20005, "The login failed."},
    {20019, "The code has expired."},
    {20020, "The code is too long."},
    {20021, "Wrong code."},
    {20022, "Please wait before asking for a new code."},
    {20023, "A new code was sent."},
};

}  // namespace

void WriteSampleData(const std::string& folder) {
    win32::CreateDirectories(folder + "/data");
    TableWriter texts(CTextTable::kTextRecordSize);
    for (const auto& [id, text] : kSampleTexts) texts.AppendRecord(tables::TextRecord(id, text));
    texts.WriteTo(folder + "/data/Text.bin");
    TableWriter uiTexts(CTextTable::kUITextRecordSize);
    uiTexts.AppendRecord(tables::UITextRecord(1, "OK"));
    uiTexts.AppendRecord(tables::UITextRecord(2, "Cancel"));
    uiTexts.WriteTo(folder + "/data/UIText.bin");
}

SampleWorld::SampleWorld(const std::string& folder) : m_Folder(folder) {
    WriteSampleData(folder);
    win32::CreateDirectories(folder + "/certificates");
    m_Login = std::make_unique<ScriptedLoginServer>(folder + "/certificates");
    m_Login->AddAccount(SampleAccount::kId, SampleAccount::kPassword);
    ScriptedLoginServer::Server first;
    first.name = "Aurora";
    first.port = 7001;
    first.description = "sample";
    m_Login->AddServer(first);
    ScriptedLoginServer::Server second = first;
    second.name = "Borealis";
    second.port = 7002;
    second.groupNumber = second.serverNumber = 2;
    second.load = 70;
    m_Login->AddServer(second);
}

std::string SampleWorld::LauncherArgument() const {
    return m_Login->LoginAddress() + "&0&KR&0";
}

std::string SampleWorld::EnvironmentFile() const {
    return "ZERAV_ARGS=" + LauncherArgument() + "\nZERAV_CA_FILE=" + CaFile() +
           "\nZERAV_DRIVE_ROOT=" + m_Folder + "/drive\n";
}

}  // namespace testsupport
