// The chat lines of item result codes: five code tables, each code a text id, a few after a voice.
#include <cstdio>
#include <iterator>

#include "core/ServiceHub.h"
#include "item/HalixItemManager.h"
#include "tables/CTextTable.h"

namespace {

constexpr const char* kVoice20 = "SystemVoice\\sys_voice20.wav";
constexpr const char* kVoice23 = "SystemVoice\\sys_voice23.wav";
constexpr const char* kVoice27 = "SystemVoice\\sys_voice27.wav";
constexpr const char* kVoice12 = "SystemVoice\\sys_voice12.wav";
constexpr const char* kVoice13 = "SystemVoice\\sys_voice13.wav";

// A row with text 0 is a known code that stays quiet: ShowItemError returns on it before any voice
// or line.
constexpr int32_t kSilent = 0;
// Never stands in a table row; it marks a failed lookup, so that an unknown code gets a diagnostic
// line while a silent one prints nothing.
constexpr int32_t kUndefined = -1;

// One result code with its text id and an optional voice; a null voice means the text comes
// without sound.
struct CodeText {
    int32_t code;
    int32_t text;
    const char* voice;
};

// The codes have gaps (35, 37 and 40 have no row), so rows are found by code and not by position.
// A new row may go anywhere, but its code must be unique, since the first match wins.
constexpr CodeText kItemResults[] = {
    {0, kSilent, nullptr},   {1, 1101, nullptr},      {2, 1101, nullptr},      {3, 1101, nullptr},
    {4, 1102, kVoice27},     {5, 2106, nullptr},      {6, 2329, nullptr},      {7, 1103, kVoice23},
    {8, 705, nullptr},       {9, 1104, nullptr},      {10, 1105, nullptr},     {11, 2312, nullptr},
    {12, 1106, nullptr},     {13, 706, nullptr},      {14, 2321, nullptr},     {15, 3502, nullptr},
    {16, 3101, nullptr},     {17, 3103, nullptr},     {18, 707, nullptr},      {19, 2319, nullptr},
    {20, 708, nullptr},      {21, 1101, nullptr},     {22, 1101, nullptr},     {23, 709, nullptr},
    {24, 710, nullptr},      {25, 1101, nullptr},     {26, 711, nullptr},      {27, 1013, nullptr},
    {28, 712, nullptr},      {29, 713, nullptr},      {30, 710, nullptr},      {31, 714, nullptr},
    {32, 715, nullptr},      {33, 716, nullptr},      {34, 3520, nullptr},     {36, 3504, nullptr},
    {38, 3505, nullptr},     {39, 4514, nullptr},     {41, 2102, nullptr},     {42, 2106, nullptr},
    {44, 3506, nullptr},     {46, 3503, nullptr},     {47, 3501, nullptr},     {48, 3502, nullptr},
    {49, 3504, nullptr},     {51, 3521, nullptr},     {52, 3507, nullptr},     {55, 1106, nullptr},
    {66, 1103, kVoice23},    {68, 1400019, nullptr},  {69, 3509, nullptr},     {70, 3510, nullptr},
    {71, 3511, nullptr},     {72, 3513, nullptr},     {73, 3512, nullptr},     {74, 3514, nullptr},
    {75, 1400013, nullptr},  {78, 3517, kVoice20},    {80, 1899993, nullptr},  {81, 3516, nullptr},
    {82, 2804, nullptr},     {83, 3515, nullptr},     {84, 1400018, nullptr},  {85, 1400019, nullptr},
    {86, 2134, nullptr},     {87, 1400001, nullptr},  {88, 1400002, nullptr},  {89, 1633, nullptr},
    {90, 3515, nullptr},     {91, 1400003, nullptr},  {92, 1400017, nullptr},  {93, 1600024, nullptr},
    {94, 1600025, nullptr},  {95, 5012, nullptr},     {96, kSilent, nullptr},  {98, 3518, nullptr},
    {99, 3519, nullptr},     {100, 108, nullptr},     {101, 1400025, nullptr}, {102, 1400024, nullptr},
    {103, 1400023, nullptr}, {104, kSilent, nullptr}, {105, 1105, nullptr},    {106, 1902014, nullptr},
    {107, 70394, nullptr},   {108, kSilent, nullptr}, {109, kSilent, nullptr}, {110, 1902015, nullptr},
    {111, kSilent, nullptr}, {112, 1902005, nullptr}, {113, kSilent, nullptr}, {114, kSilent, nullptr},
    {115, kSilent, nullptr}, {116, kSilent, nullptr}, {117, 1902002, nullptr}, {118, 1902004, nullptr},
    {119, 1902013, nullptr}, {120, 1902012, nullptr}, {121, 1902011, nullptr}, {122, 1902009, nullptr},
    {123, 1902010, nullptr}, {127, 70266, nullptr},   {128, 70294, nullptr},   {129, 70294, nullptr},
    {134, 5610, nullptr},    {135, 5618, nullptr},    {143, 1400039, nullptr}, {144, 1400040, nullptr},
    {154, 1702001, nullptr}, {156, 4328, nullptr},    {157, 4329, nullptr},    {161, 4330, nullptr},
    {163, 7769, nullptr},    {164, 8011, nullptr},    {170, 70443, nullptr},   {171, 7768, nullptr},
    {172, 70444, nullptr},   {175, 4509, nullptr},    {176, 4506, nullptr},    {179, 70420, nullptr},
    {180, 70421, nullptr},   {181, 70422, nullptr},   {182, 70423, nullptr},   {183, 70424, nullptr},
    {184, 70425, nullptr},   {185, 4330, nullptr},    {187, 6544, nullptr},    {188, 6546, nullptr},
    {189, 6545, nullptr},    {190, 6547, nullptr},    {194, 6549, nullptr},    {195, 3522, nullptr},
};

// There is no row for 0, so ShowUseItemError treats 0 like any unlisted code and prints text 3305.
constexpr CodeText kUseItemResults[] = {
    {1, 3301, kVoice12}, {2, 3302, kVoice13}, {3, 3303, kVoice12},   {4, 3304, kVoice13},
    {5, 103, nullptr},   {6, 9901, nullptr},  {7, 1900020, nullptr},
};

// Item-pet result codes 1-60 in order; three codes print their own name instead of a text.
constexpr int32_t kPetResultTexts[] = {
    2320,    5014,    2308,    2309,    2307,    5015, 5016,    5017, 5018,    5019,    5020,    5008,
    5021,    5022,    2314,    5045,    5023,    5024, 5051,    5013, 5039,    5009,    5079,    5080,
    5081,    5082,    5083,    5084,    5065,    5071, 1900041, 5085, 1400038, 1400027, 1400028, 1400029,
    1400030, 1400031, 1400031, 1400031, 1400032, 0,    0,       0,    1400033, 1400034, 5086,    5087,
    5088,    5089,    5090,    5610,    3305,    5094, 1609,    5097, 5100,    5621,    5622,    5816,
};

// Linear search that returns a pointer into the static table, or null when no row has the code.
const CodeText* FindCode(const CodeText* first, const CodeText* last, int32_t code) {
    for (const CodeText* row = first; row != last; ++row)
        if (row->code == code) return row;
    return nullptr;
}

// The chat decides what an empty line shows; only the item results skip it themselves.
void PrintText(int32_t textId) {
    // An id of 0 or less is not looked up; it still sends an empty line to the chat.
    Services().Chat().AddSystemMessage(textId > 0 ? GameText(textId) : "", HalixItemManager::kItemChatKind);
}

void PlayVoice(const char* voice) {
    if (voice) Services().Sound().PlaySystemVoice(voice);
}

}  // namespace

// Wraps the table search so that callers need no null test: a missing row comes back as kUndefined
// without a voice. The voice points to a string constant and stays valid.
HalixItemManager::ResultText HalixItemManager::ItemResultText(int32_t code) {
    const CodeText* row = FindCode(std::begin(kItemResults), std::end(kItemResults), code);
    return row ? ResultText{row->text, row->voice} : ResultText{kUndefined, nullptr};
}

// Four outcomes: a silent code does nothing, an unknown one prints its number, a code whose text
// is empty does nothing, and the rest play their voice and print. Code 7 plays kVoice23 and prints
// text 1103; code 35 prints "Not Defined Error[EITEM] : 35".
void HalixItemManager::ShowItemError(int32_t code) const {
    const ResultText result = ItemResultText(code);
    // Both markers must be sorted out before GameText below, because neither 0 nor -1 is a text
    // id.
    if (result.text == kSilent) return;
    if (result.text == kUndefined) {
        char line[64];
        std::snprintf(line, sizeof(line), "Not Defined Error[EITEM] : %d\n", static_cast<int>(code));
        Services().Chat().AddSystemMessage(line, kItemChatKind);
        return;
    }
    const char* text = GameText(result.text);
    // Tested before the voice, so that a missing text does not leave a sound without a line.
    if (text[0] == '\0') return;
    PlayVoice(result.voice);
    Services().Chat().AddSystemMessage(text, kItemChatKind);
}

// Static entry for the reply handlers, which may pass their result byte unchecked: 0 returns at
// once, and without a catalogue instance nothing is shown.
void HalixItemManager::ShowItemErrorCode(int32_t code) {
    if (code == 0) return;
    if (const HalixItemManager* catalogue = GetInstance()) catalogue->ShowItemError(code);
}

// Every code prints something here, 0 included. Code 2 plays kVoice13 and prints 3302; code 8 has
// no row and prints 3305 without a voice.
void HalixItemManager::ShowUseItemError(int32_t code) const {
    const CodeText* row = FindCode(std::begin(kUseItemResults), std::end(kUseItemResults), code);
    if (!row) return PrintText(3305);
    PlayVoice(row->voice);
    PrintText(row->text);
}

// Only codes 20 and 37 have a text; the others reach PrintText as 0.
void HalixItemManager::ShowItemTryError(int32_t code) const {
    PrintText(code == 20 ? 2314 : code == 37 ? 9905 : 0);
}

// Codes count from 1, so code 14 reads index 13 and prints 6531. The range test keeps 0, negative
// codes and codes above 21 out of the array; they pass 0 on.
void HalixItemManager::ShowProcessingMessage(int32_t code) const {
    static constexpr int32_t kTexts[] = {6527, 6528, 6479, 6480, 6529, 2134, 2312, 6530, 6483, 6484, 6485,
                                         1007, 6485, 6531, 6432, 6433, 2308, 6498, 85,   6500, 6510};
    constexpr int32_t count = static_cast<int32_t>(std::size(kTexts));
    PrintText(code >= 1 && code <= count ? kTexts[code - 1] : 0);
}

// Codes 1 to 23 come from the list, and two runs of consecutive text ids follow: 24 to 37 give
// 6511 to 6524, and 38 to 42 give 6534 to 6538. Code 30, for example, gives 6511 + 6 = 6517. Code
// 21 and codes outside 1 to 42 leave the text at 0.
void HalixItemManager::ShowSocketResult(int32_t code) const {
    static constexpr int32_t kTexts[] = {6470, 6471, 1101, 1101, 6477, 6478, 6472, 6473,
                                         6474, 2102, 6492, 5014, 2310, 6493, 6494, 6495,
                                         2312, 1105, 6496, 6497, 0,    6499, 6525};
    // Taken from the array, but the first run below starts at a fixed 24, so a longer list would
    // hide the start of that run.
    constexpr int32_t listed = static_cast<int32_t>(std::size(kTexts));
    int32_t text = 0;
    if (code >= 1 && code <= listed)
        text = kTexts[code - 1];
    else if (code >= 24 && code <= 37)
        text = 6511 + (code - 24);
    else if (code >= 38 && code <= 42)
        text = 6534 + (code - 38);
    PrintText(text);
}

// Codes 42 to 44 lie inside the table's range, where their entries are 0, so they must be tested
// before the table is read. Code 45 reads index 44 and prints 1400033; 0 and 61 fall through to
// the undefined line.
void ReportItemPetResult(int32_t code) {
    constexpr int32_t count = static_cast<int32_t>(std::size(kPetResultTexts));
    const char* line = nullptr;
    // Declared outside the branch that fills it, because line may point into it until the chat
    // call at the end.
    char undefined[64];
    if (code == 42)
        line = "E_FAILED_ADD_STACK";
    else if (code == 43)
        line = "E_FAILED_ALLOC";
    else if (code == 44)
        line = "E_FAILED_ADD_ITEM";
    else if (code >= 1 && code <= count)
        line = GameText(kPetResultTexts[code - 1]);
    else {
        std::snprintf(undefined, sizeof(undefined), "Undefined Error EPET : [%d]", static_cast<int>(code));
        line = undefined;
    }
    Services().Chat().AddSystemMessage(line, HalixItemManager::kItemChatKind);
}
