// The one place where skill result codes become chat lines (and, for some, a system voice).
#include <cstdio>
#include <string>

#include "core/ServiceHub.h"
#include "skill/CSkillSlotManager.h"
#include "tables/CTextTable.h"

namespace {

// Turns a numeric skill result into one system chat line and, for some codes, a voice clip. The
// code is searched in a constant table whose row gives a text id and perhaps a sound path, and the
// text id is then resolved through the global text table. A code without a row is printed as a
// bare number, so it still shows up in the chat. Nothing is remembered between calls.
constexpr int kResultChatKind = 10;
// Shown without a text: an empty line.
constexpr int32_t kNoText = -1;

// A null voice means the line appears silently; kNoText as text id means an empty line rather than
// no line.
struct SkillResultText {
    int32_t code;
    int32_t textId;
    const char* voice;
};

constexpr const char* kVoice07 = "SystemVoice\\sys_voice07.wav";
constexpr const char* kVoice08 = "SystemVoice\\sys_voice08.wav";
constexpr const char* kVoice10 = "SystemVoice\\sys_voice10.wav";
constexpr const char* kVoice11 = "SystemVoice\\sys_voice11.wav";
constexpr const char* kVoice32 = "SystemVoice\\sys_voice32.wav";

// Gaps are allowed: codes such as -49, 0 and 6 have no row and take the numeric line. Rows may
// share a text, as -96 and -95 do, but a repeated code would never get past its first row.
constexpr SkillResultText kResultTexts[] = {
    {-100, 9001, kVoice11},  {-99, 9005, kVoice10},   {-98, 9006, kVoice08},   {-97, 40010, kVoice08},
    {-96, 9007, kVoice08},   {-95, 9007, kVoice08},   {-94, kNoText, nullptr}, {-93, 9003, kVoice07},
    {-92, 9003, kVoice07},   {-91, 9030, nullptr},    {-90, 9029, kVoice32},   {-89, 9028, nullptr},
    {-88, 9027, nullptr},    {-87, 9026, nullptr},    {-86, 9025, nullptr},    {-85, 9024, nullptr},
    {-84, 9023, nullptr},    {-83, 9022, nullptr},    {-82, 9021, nullptr},    {-81, 9009, nullptr},
    {-80, 9010, nullptr},    {-79, 9011, nullptr},    {-78, 9012, nullptr},    {-77, 9057, nullptr},
    {-76, 9018, nullptr},    {-75, 9018, nullptr},    {-74, 9017, nullptr},    {-73, 9020, nullptr},
    {-72, 9019, nullptr},    {-71, 9032, nullptr},    {-70, 9033, nullptr},    {-69, 9034, nullptr},
    {-68, 9035, nullptr},    {-67, 9036, nullptr},    {-66, 9037, nullptr},    {-65, 1633, nullptr},
    {-64, 1635, nullptr},    {-63, 9039, nullptr},    {-62, 9040, nullptr},    {-61, 80004, nullptr},
    {-60, 9041, nullptr},    {-59, 2329, nullptr},    {-58, 80003, nullptr},   {-57, 9042, nullptr},
    {-56, 9043, nullptr},    {-55, 80001, nullptr},   {-54, 80002, nullptr},   {-53, 9044, nullptr},
    {-52, 9045, nullptr},    {-51, 9046, nullptr},    {-50, 9047, nullptr},    {-48, 80005, nullptr},
    {-47, 9048, nullptr},    {-46, 2600, nullptr},    {-45, 9050, nullptr},    {-44, 9055, nullptr},
    {-43, 9056, nullptr},    {-42, 40100, nullptr},   {-41, 9015, nullptr},    {-40, 1400006, nullptr},
    {-39, 9058, nullptr},    {-37, 9063, nullptr},    {-35, 9059, nullptr},    {-34, 9060, nullptr},
    {-33, 9061, nullptr},    {-32, 9062, nullptr},    {-28, 9028, nullptr},    {-27, 9066, nullptr},
    {-26, 9065, nullptr},    {-25, 9067, nullptr},    {-24, 9068, nullptr},    {-19, 9069, nullptr},
    {-18, 1900043, nullptr}, {-14, 1905185, nullptr}, {-13, 1905186, nullptr}, {-11, 9013, nullptr},
    {-9, 9077, nullptr},     {-8, 70312, nullptr},    {-7, 70313, nullptr},    {-6, 9073, nullptr},
    {-5, 9074, nullptr},     {-4, 9076, nullptr},     {-1, 9021, nullptr},     {1, 9904, nullptr},
    {2, 70396, nullptr},     {3, 1905191, nullptr},   {4, 619, nullptr},       {5, 620, nullptr},
    {7, 9906, nullptr},      {10, 7771, nullptr},     {11, 9907, nullptr},     {13, 1071, nullptr},
    {14, 1306, nullptr},     {15, 9078, nullptr},     {16, 9079, nullptr},     {17, 9080, nullptr},
    {18, 9081, nullptr},
};

// The result points into the constant table, so it stays valid and must not be freed; null means
// the code has no row.
const SkillResultText* FindResultText(int32_t code) {
    for (const SkillResultText& entry : kResultTexts)
        if (entry.code == code) return &entry;
    return nullptr;
}

}  // namespace

// Returns 0 when no chat is installed, and then the voice is skipped too; otherwise 1, even for an
// unknown code.
int CSkillSlotManager::ReportSkillError(int32_t code) {
    ServiceHub& hub = Services();
    if (hub.InstalledChat() == nullptr) return 0;
    std::string line;
    const SkillResultText* entry = FindResultText(code);
    if (entry == nullptr) {
        char buffer[32];
        // The longest result is 12 characters of prefix plus 11 for -2147483648 and the
        // terminator, 24 in all, which fits the 32 bytes.
        std::snprintf(buffer, sizeof(buffer), "skill err : %d", static_cast<int>(code));
        line = buffer;
    } else if (entry->textId != kNoText) {
        // A missing table or text leaves the line empty, yet it is still added and the voice still
        // plays.
        const char* text = g_pTextTable ? g_pTextTable->GetText(entry->textId) : nullptr;
        line = text ? text : "";
    }
    if (entry != nullptr && entry->voice != nullptr) hub.Sound().PlaySystemVoice(entry->voice);
    hub.Chat().AddSystemMessage(line.c_str(), kResultChatKind);
    return 1;
}
