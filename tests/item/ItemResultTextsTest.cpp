#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ItemTextsKit.h"
#include "item/HalixItemManager.h"
#include "support/RecordingServices.h"

namespace {

using Show = void (HalixItemManager::*)(int32_t) const;

// The two empty forms differ: an empty list means that nothing is printed, while a list with one
// empty string means that a blank line is.
struct ResultCase {
    const char* table;
    Show show;
    int32_t code;
    std::vector<std::string> lines;
    std::vector<std::string> voices;
};

class ItemResultTextsTest : public ::testing::Test {
protected:
    // Declared first, so the texts are in place before the catalogue is built and go away after
    // it. The ids here decide which codes can print: a row that needs another text number must add
    // it to this list.
    itemtest::ScopedTexts texts{{1101,  1102, 1103, 3517, 705,  1105, 2106,    1400019, 3515, 70420,
                                 70425, 4330, 3522, 3301, 3303, 3305, 1900020, 2314,    9905, 6485,
                                 6510,  6470, 1101, 6499, 6525, 6511, 6524,    6534,    6538}};
    // The folder does not exist, so the expected lines cannot depend on data files.
    HalixItemManager catalogue{"no-such-data-folder"};
    testsupport::RecordingChat chat;
    testsupport::RecordingSound sound;
};

TEST_F(ItemResultTextsTest, EachTableTurnsItsCodesIntoLinesAndVoices) {
    const std::string v20 = "SystemVoice\\sys_voice20.wav", v23 = "SystemVoice\\sys_voice23.wav",
                      v27 = "SystemVoice\\sys_voice27.wav", v12 = "SystemVoice\\sys_voice12.wav";
    const Show item = &HalixItemManager::ShowItemError, use = &HalixItemManager::ShowUseItemError,
               local = &HalixItemManager::ShowItemTryError,
               processing = &HalixItemManager::ShowProcessingMessage,
               socket = &HalixItemManager::ShowSocketResult;
    // The item rows separate codes that are silent by design (0, 96, 116) from codes without an
    // entry, which print the code itself, even when it is negative. The use rows have a fallback
    // instead: 0 and 8 both give T3305. Codes such as 7 and 66 may share a text and a voice.
    const ResultCase cases[] = {
        {"item", item, 0, {}, {}},
        {"item", item, 96, {}, {}},
        {"item", item, 116, {}, {}},
        {"item", item, 97, {"Not Defined Error[EITEM] : 97\n"}, {}},
        {"item", item, 196, {"Not Defined Error[EITEM] : 196\n"}, {}},
        {"item", item, -3, {"Not Defined Error[EITEM] : -3\n"}, {}},
        {"item", item, 25, {"T1101"}, {}},
        {"item", item, 4, {"T1102"}, {v27}},
        {"item", item, 7, {"T1103"}, {v23}},
        {"item", item, 66, {"T1103"}, {v23}},
        {"item", item, 78, {"T3517"}, {v20}},
        {"item", item, 105, {"T1105"}, {}},
        {"item", item, 42, {"T2106"}, {}},
        {"item", item, 85, {"T1400019"}, {}},
        {"item", item, 90, {"T3515"}, {}},
        {"item", item, 179, {"T70420"}, {}},
        {"item", item, 184, {"T70425"}, {}},
        {"item", item, 185, {"T4330"}, {}},
        {"item", item, 195, {"T3522"}, {}},
        // A text the table does not hold prints nothing (and plays nothing).
        {"item", item, 9, {}, {}},
        {"use", use, 1, {"T3301"}, {v12}},
        {"use", use, 3, {"T3303"}, {v12}},
        {"use", use, 7, {"T1900020"}, {}},
        {"use", use, 0, {"T3305"}, {}},
        {"use", use, 8, {"T3305"}, {}},
        {"local", local, 20, {"T2314"}, {}},
        {"local", local, 37, {"T9905"}, {}},
        {"local", local, 21, {""}, {}},
        {"processing", processing, 11, {"T6485"}, {}},
        {"processing", processing, 13, {"T6485"}, {}},
        {"processing", processing, 21, {"T6510"}, {}},
        {"processing", processing, 0, {""}, {}},
        {"processing", processing, 22, {""}, {}},
        {"socket", socket, 1, {"T6470"}, {}},
        {"socket", socket, 4, {"T1101"}, {}},
        {"socket", socket, 21, {""}, {}},
        {"socket", socket, 22, {"T6499"}, {}},
        {"socket", socket, 23, {"T6525"}, {}},
        {"socket", socket, 24, {"T6511"}, {}},
        {"socket", socket, 37, {"T6524"}, {}},
        {"socket", socket, 38, {"T6534"}, {}},
        {"socket", socket, 42, {"T6538"}, {}},
        {"socket", socket, 43, {""}, {}},
    };
    for (const ResultCase& c : cases) {
        // The recorders last for the whole test, so they are emptied before each row; otherwise a
        // line from an earlier code would count against this one.
        chat.lines.clear();
        sound.voices.clear();
        (catalogue.*c.show)(c.code);
        // Comparing whole lists also fails on an extra or repeated line. The table name and code
        // in the message identify the row, since all rows share this assertion.
        EXPECT_EQ(chat.lines, c.lines) << c.table << " code " << c.code;
        EXPECT_EQ(sound.voices, c.voices) << c.table << " code " << c.code;
        // A row that prints nothing has no kinds to check. The list is emptied after the loop, so
        // the next row sees its own lines alone.
        for (int kind : chat.kinds) EXPECT_EQ(kind, HalixItemManager::kItemChatKind);
        chat.kinds.clear();
    }
}

}  // namespace
