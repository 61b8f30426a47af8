/*
 * Writes window layout files in their supported versions, loads them into windows and checks the
 * resulting controls, positions, texts and log lines. Layouts are mostly described as records and
 * turned into bytes by a writer, then damaged where a case needs it, by changed counts, cuts or
 * overwritten bytes. The fixture gives each loaded layout a file in a temporary environment and
 * gathers the client log in memory. Version-dependent fields are checked in both directions: the
 * stored value where the version carries it, a default where it does not.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "fixtures/UiLayoutWriter.h"
#include "tables/CTextTable.h"
#include "ui/CUIBase.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlItemListBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlTextBox.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"

namespace {

using fixtures::UiLayout;
using fixtures::UiRecord;

class UiLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetClientLogToStderr(false);
        // The sink captures this fixture and appends to its log, so TearDown has to remove it
        // before the fixture is destroyed.
        SetClientLogSink([this](std::string_view line) { log.emplace_back(line); });
        // Lines that are logged just once would otherwise be missing in a test that runs after
        // another one has caused them.
        ResetClientLogOnceForTesting();
    }
    void TearDown() override {
        SetClientLogSink(nullptr);
        SetClientLogToStderr(true);
    }
    bool Load(CUIBase& window, const std::string& bytes) {
        // The counter gives each call a new file name, so several loads within one test neither
        // overwrite each other nor share a path in the log.
        return window.LoadUIFile(env.dir.Write("layout" + std::to_string(++files) + ".ui", bytes).c_str());
    }

    uitest::UiEnv env;
    std::vector<std::string> log;
    int files = 0;
};

// A record of the kind with a value in every field its type data can carry; the pair hides it.
UiRecord FullRecord(int32_t type, float version) {
    UiRecord r;
    r.type = type;
    r.version = version;
    r.id = 40 + type;
    // The absolute position is far from the one the offsets give, so a reader that used it would
    // fail the position checks.
    r.absX = 9999;
    r.absY = -9999;
    r.width = 80;
    r.height = 60;
    r.offsetX = 7;
    r.offsetY = 9;
    r.width2 = 33;
    r.height2 = 22;
    r.visible = 0;
    r.enabled = 1;
    r.text = "label";
    // The values here differ from the defaults that the version test expects for missing fields,
    // such as row gap 3, margins 2, orientation 1 and alignment 3. A field that was skipped by
    // mistake therefore shows up.
    r.textId = type == fixtures::kUiButton ? 77 : 55;
    r.textureId = 123;
    r.orientation = 3;
    r.rowGap = type == fixtures::kUiItemListBox ? 4 : 5;
    r.topOffset = type == fixtures::kUiItemListBox ? 9 : 4;
    r.leftMargin = 6;
    r.rightMargin = 7;
    r.layoutFlag = 1;
    r.editStyle = 4;
    r.colour = 0x11223344;
    r.hoverColour = 0x55667788;
    r.pressedColour = 0x99AABBCC;
    r.fontSize = 12;
    r.firstFlag = 1;
    r.boldFlag = 1;
    r.thirdFlag = 1;
    r.style = 2;
    r.alignKey = 7;
    r.layoutValue1 = 11;
    r.layoutValue2 = 12;
    // The clear flag in the middle tells a per-column lookup from one that treats the columns
    // alike.
    r.columnFlags = {1, 0, 1};
    return r;
}

// Whether a record of the type and effective version carries the visibility pair.
bool HasPair(int32_t type, float v) {
    switch (type) {
        case fixtures::kUiButton:
        case fixtures::kUiScrollBar:
        case fixtures::kUiEditBox:
            return v >= 1.2f;
        case fixtures::kUiListBox:
        case fixtures::kUiTextBox:
            return v >= 1.4f;
        // The pair does not depend on the version for this kind, so it is read even in a 1.2 file,
        // where the effective version is 0.
        case fixtures::kUiItemListBox:
            return true;
        default:
            return v >= 1.1f;
    }
}

TEST_F(UiLayoutTest, EveryKindInEveryFileAndRecordVersionKeepsItsFields) {
    for (float fileVersion : {1.2f, 1.3f, 1.4f}) {
        for (float recordVersion : {1.1f, 1.2f, 1.3f, 1.4f, 1.5f}) {
            for (int32_t type = 0; type <= 11; ++type) {
                SCOPED_TRACE(testing::Message()
                             << "file " << fileVersion << " record " << recordVersion << " type " << type);
                UiLayout layout;
                layout.fileVersion = fileVersion;
                layout.anchorX = 100;
                layout.anchorY = 50;
                layout.width = 300;
                layout.height = 200;
                layout.flags = 0x55;
                layout.controls.push_back(FullRecord(type, recordVersion));
                CUIBase window(1);
                ASSERT_TRUE(Load(window, fixtures::WriteUiLayout(layout)));
                ASSERT_EQ(window.GetControlCount(), 1);
                // Controls from a 1.2 file report record version 0 whatever the record was given,
                // so their version-dependent fields fall back to defaults. For example, an edit
                // box written with version 1.5 has edit style 0 in a 1.2 file and 4 in a 1.3 file.
                const float v = fileVersion == 1.2f ? 0.0f : recordVersion;
                CUIControlBase* c = window.GetControl(0);
                EXPECT_EQ(c->m_Type, type);
                EXPECT_EQ(c->m_RecordVersion, v);
                EXPECT_EQ(c->m_Id, 40 + type);
                EXPECT_EQ(c->m_OffsetX, 7);
                EXPECT_EQ(c->m_OffsetY, 9);
                EXPECT_EQ(c->m_Width2, 33);
                EXPECT_EQ(c->m_Height2, 22);
                // The window's anchor plus the record's offset: 100 + 7 across, and 50 + 9 = 59
                // down.
                EXPECT_EQ(c->m_X, 107);  // from the offsets, never from the absolute values
                EXPECT_EQ(c->m_Y, 59);
                // Without the pair a control starts visible. A list box of version 1.3 therefore
                // shows (1), while one of version 1.4 takes the stored 0.
                EXPECT_EQ(c->m_Visible, HasPair(type, v) ? 0 : 1);
                EXPECT_EQ(c->m_Enabled, 1);
                EXPECT_EQ(window.m_LayoutVersion, fileVersion);
                EXPECT_EQ(window.m_LayoutFlags, 0x55);

                switch (type) {
                    case fixtures::kUiButton: {
                        auto* b = dynamic_cast<CUIControlButton*>(c);
                        ASSERT_NE(b, nullptr);
                        EXPECT_EQ(b->m_ToolTip, "label");  // no text table here: the inline text
                        EXPECT_EQ(b->m_ToolTipTextId, v >= 1.1f ? 77 : 0);
                        break;
                    }
                    case fixtures::kUiImage:
                        EXPECT_EQ(c->GetImageTextureId(), 123);
                        break;
                    case fixtures::kUiScrollBar:
                        EXPECT_EQ(dynamic_cast<CUIControlScrollBar*>(c)->m_Orientation, v >= 1.1f ? 3 : 1);
                        break;
                    case fixtures::kUiListBox: {
                        auto* l = dynamic_cast<CUIControlListBox*>(c);
                        // The spacing fields arrive together at 1.2 and the layout flag at 1.3, so
                        // a record of version 1.2 has gap 5 but still flag 0.
                        EXPECT_EQ(l->m_RowGap, v >= 1.2f ? 5 : 3);
                        EXPECT_EQ(l->m_TopOffset, v >= 1.2f ? 4 : 2);
                        EXPECT_EQ(l->m_LeftMargin, v >= 1.2f ? 6 : 2);
                        EXPECT_EQ(l->m_RightMargin, v >= 1.2f ? 7 : 2);
                        EXPECT_EQ(l->m_LayoutFlag, v >= 1.3f ? 1 : 0);
                        break;
                    }
                    case fixtures::kUiEditBox:
                        EXPECT_EQ(dynamic_cast<CUIControlEditBox*>(c)->m_EditStyle, v >= 1.1f ? 4u : 0u);
                        break;
                    case fixtures::kUiTextBox: {
                        auto* t = dynamic_cast<CUIControlTextBox*>(c);
                        // The three flags depend on the version of the file, not of the record: a
                        // 1.3 file carries them even for a record of version 1.1.
                        const bool flags = fileVersion != 1.2f;
                        EXPECT_EQ(t->GetText(), "label");
                        EXPECT_EQ(t->m_Colour, 0x11223344u);
                        EXPECT_EQ(t->m_HoverColour, 0x55667788u);
                        EXPECT_EQ(t->m_PressedColour, 0x99AABBCCu);
                        EXPECT_EQ(t->m_FontSize, 12);
                        EXPECT_EQ(t->m_FirstFlag, flags);
                        EXPECT_EQ(t->m_BoldFlag, flags);
                        EXPECT_EQ(t->m_ThirdFlag, flags);
                        // The font is chosen from both size and boldness, so the missing flag of a
                        // 1.2 file also changes the expected index.
                        EXPECT_EQ(t->m_FontIndex, FontClass::GetFontIndexBySize(12, flags));
                        EXPECT_EQ(t->m_Style, v >= 1.1f ? 2 : 1);
                        EXPECT_EQ(t->m_TextId, v >= 1.3f ? 55 : 0);
                        EXPECT_EQ(t->m_AlignKey, v >= 1.5f ? 7 : 3);
                        break;
                    }
                    case fixtures::kUiItemListBox: {
                        auto* l = dynamic_cast<CUIControlItemListBox*>(c);
                        EXPECT_EQ(l->m_RowGap, 4);
                        EXPECT_EQ(l->m_TopOffset, 9);
                        EXPECT_EQ(l->m_LayoutValue1, 11);
                        EXPECT_EQ(l->m_LayoutValue2, 12);
                        EXPECT_EQ(l->m_ColumnFlagCount, v >= 1.2f ? 3 : 0);
                        EXPECT_EQ(l->IsNumericColumn(0), v >= 1.2f);
                        // False for every version: either the stored flag is 0 or there are no
                        // flags at all.
                        EXPECT_FALSE(l->IsNumericColumn(1));
                        break;
                    }
                    default:
                        break;
                }
            }
        }
    }
}

// The bytes of a 1.2 file spelled out by hand: a short image and a text box.
TEST_F(UiLayoutTest, HandWrittenOldFileReads) {
    ByteWriter w;
    w.U32(0x3F99999A);                                  // 1.2
    w.I32(10).I32(20).I32(200).I32(100).I32(0).I32(3);  // anchor offsets, size, kind 0, flags
    w.I32(1);                                           // one short image
    // After the first value come id 5, absolute position 0,0, a size of 32x16, offset 4,6, the
    // second size and texture 150. With the window at 10,20 the image lands at 14,26.
    w.I32(0).I32(5).I32(0).I32(0).I32(32).I32(16).I32(4).I32(6).I32(32).I32(16).I32(150);
    w.I32(0).I32(0).I32(0);  // no old buttons, boxes, images
    w.I32(1);                // one control
    // The record has no version, visibility pair or text id. The absolute position 999,999 is
    // ignored; the offset 5 puts the box at 10 + 5 = 15.
    w.I32(10).I32(7).I32(999).I32(999).I32(80).I32(16).I32(5).I32(6).I32(80).I32(16);
    // The text is a length followed by that many bytes, with no terminator.
    w.I32(2).Bytes("hi", 2);  // inline text
    w.U32(0xFF00FF00).U32(0xFFFF0000).U32(0xFF0000FF).I32(0);
    w.I32(0);  // no children
    CUIBase window(1);
    ASSERT_TRUE(Load(window, w.Str()));
    EXPECT_EQ(window.m_X, 10);
    EXPECT_EQ(window.m_Width, 200);
    ASSERT_EQ(window.GetBackControlCount(), 1);
    auto* image = dynamic_cast<CUIControlImage*>(window.GetBackControl(0));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->m_Id, 5);
    EXPECT_EQ(image->m_TextureId, 150);
    EXPECT_EQ(image->m_X, 14);
    EXPECT_EQ(image->m_Y, 26);
    ASSERT_EQ(window.GetControlCount(), 1);
    auto* text = dynamic_cast<CUIControlTextBox*>(window.GetControl(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "hi");
    EXPECT_EQ(text->m_Colour, 0xFF00FF00u);
    EXPECT_EQ(text->m_X, 15);
    EXPECT_EQ(text->m_Width, 80);
}

TEST_F(UiLayoutTest, HeaderAnchorsTheWindowAndChildrenFollowTheirParents) {
    UiLayout layout;
    layout.anchorX = 20;
    layout.anchorY = 30;
    layout.width = 200;
    layout.height = 100;
    layout.anchorKind = 8;  // bottom right
    UiRecord box = FullRecord(fixtures::kUiBox, 1.5f);
    UiRecord child = fixtures::UiImageRecord(3, 5, 6, 10, 10, 101);
    child.children.push_back(fixtures::UiImageRecord(4, 1, 2, 4, 4, 102));
    box.children.push_back(child);
    layout.controls.push_back(box);
    layout.background.push_back(fixtures::UiImageRecord(9, 0, 0, 200, 100, 103));
    CUIBase window(1);
    ASSERT_TRUE(Load(window, fixtures::WriteUiLayout(layout)));
    // For this anchor the offsets are distances inward from the right and bottom edges, so the
    // window's own size has to be subtracted as well.
    EXPECT_EQ(window.m_X, g_UIScreenWidth - 20 - 200);
    EXPECT_EQ(window.m_Y, g_UIScreenHeight - 30 - 100);
    ASSERT_EQ(window.GetBackControlCount(), 1);
    CUIControlBase* parent = window.GetControl(0);
    // The full record carries a visibility of 0, which makes this parent hidden.
    EXPECT_FALSE(parent->m_Visible);
    CUIControlBase* c = parent->GetChild(0);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->m_Visible);  // a hidden record hides none of its children
    EXPECT_EQ(c->m_X, parent->m_X + 5);
    ASSERT_NE(c->GetChild(0), nullptr);
    // Offsets add up through the levels: 5 for the child plus 1 for its own child, and 6 + 2
    // vertically.
    EXPECT_EQ(c->GetChild(0)->m_X, parent->m_X + 6);
    EXPECT_EQ(c->GetChild(0)->m_Y, parent->m_Y + 6 + 2);
}

TEST_F(UiLayoutTest, PositionsAndSizesBeyondAnyScreenAreClamped) {
    // Offsets near INT_MAX at every level: adding a child's offset to its parent's position overflowed.
    constexpr int32_t kMax = 1 << 16;
    UiLayout layout;
    // The window, a control, its child and two list boxes all get extreme values, since each of
    // them takes part in a different sum later.
    layout.anchorX = 0x7FFFFF00;
    layout.anchorY = -0x7FFFFF00;
    layout.width = 0x7FFFFFFF;
    layout.height = 100;
    UiRecord box = fixtures::UiImageRecord(3, 0x7FFFFFF0, 5, 0x7FFFFFFF, -0x7FFFFFFF, 101);
    box.children.push_back(fixtures::UiImageRecord(4, 0x7FFFFFF0, -0x7FFFFFF0, 4, 4, 102));
    layout.controls.push_back(box);
    // List boxes whose gap, top offset and margins are near INT_MAX: the visible row count overflowed.
    for (int32_t type : {fixtures::kUiListBox, fixtures::kUiItemListBox}) {
        UiRecord list = FullRecord(type, 1.5f);
        list.rowGap = 0x7FFFFFFF;
        list.topOffset = 0x7FFFFFFF;
        list.leftMargin = -0x7FFFFFFF;
        list.rightMargin = 0x7FFFFFFF;
        layout.controls.push_back(list);
    }
    CUIBase window(1);
    ASSERT_TRUE(Load(window, fixtures::WriteUiLayout(layout)));
    ASSERT_EQ(window.GetControlCount(), 3);
    auto* list = dynamic_cast<CUIControlListBox*>(window.GetControl(1));
    ASSERT_NE(list, nullptr);
    // The list box values are limited one by one, with the sign kept: the left margin ends at
    // -65536 and the right one was given the opposite extreme.
    EXPECT_EQ(list->m_TopOffset, kMax);
    EXPECT_EQ(list->m_RowGap, kMax);
    EXPECT_EQ(list->m_LeftMargin, -kMax);
    // The exact count does not matter here. With a gap and a top offset larger than the box, the
    // row arithmetic must merely not turn negative.
    EXPECT_GE(list->GetVisibleRowCount(), 0);
    auto* items = dynamic_cast<CUIControlItemListBox*>(window.GetControl(2));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->m_TopOffset, kMax);
    EXPECT_GE(items->GetVisibleRowCount(), 0);
    EXPECT_EQ(window.m_X, kMax);
    EXPECT_EQ(window.m_Y, -kMax);
    EXPECT_EQ(window.m_Width, kMax);
    EXPECT_EQ(window.m_Height, 100);
    CUIControlBase* parent = window.GetControl(0);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->m_OffsetX, kMax);
    // The limit applies to each offset, not to the resulting position. Positions may therefore
    // exceed it, growing by at most 65536 a level: 131072 here and 196608 for the child, far below
    // the range of an int.
    EXPECT_EQ(parent->m_X, 2 * kMax);
    EXPECT_EQ(parent->m_Width, kMax);
    // A negative size keeps its sign and is limited to -65536, so drawing code cannot rely on
    // sizes being positive.
    EXPECT_EQ(parent->m_Height, -kMax);
    CUIControlBase* child = parent->GetChild(0);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->m_X, 3 * kMax);
    // The parent sits at -65536 + 5 = -65531, and the child's limited offset brings it to -131067.
    EXPECT_EQ(child->m_Y, -kMax + 5 - kMax);
    // Drawing has no expectation of its own; it runs the clamped numbers through the drawing
    // arithmetic, which has to finish without trouble.
    for (int i = 0; i < window.GetControlCount(); ++i) window.DrawControl(window.GetControl(i));
    // Many fields were out of range, but one load leaves a single line about it.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("clamped") != std::string::npos; }),
              1);
}

TEST_F(UiLayoutTest, TextIdsTakeTheirTextsFromTheTable) {
    CTextTable table(env.dir.Join("nodata").c_str());
    for (auto [id, text] : {std::pair<int32_t, const char*>{77, "from table"}, {55, "caption text"}}) {
        ByteWriter record;
        // A table record is the id followed by the text in a field of fixed size.
        record.I32(id).FixedString(text, CTextTable::kTextFieldSize);
        table.AddUITextRecord(record.Bytes().data(), record.Size());
    }
    CTextTable* saved = g_pTextTable;
    g_pTextTable = &table;
    UiLayout layout;
    UiRecord button = fixtures::UiButtonRecord(1, 0, 0, "");
    // Both an inline text and an id are given, so the result shows that the table wins.
    button.text = "inline";
    button.textId = 77;
    UiRecord text = fixtures::UiTextBoxRecord(2, 0, 0, 50, 10, "inline");
    text.textId = 55;
    UiRecord old = fixtures::UiTextBoxRecord(3, 0, 0, 50, 10, "inline", 1.2f);  // no text id before 1.3
    old.textId = 55;
    layout.controls = {button, text, old};
    CUIBase window(1);
    ASSERT_TRUE(Load(window, fixtures::WriteUiLayout(layout)));
    // The table is taken out of the global before the checks, so the texts they see must have been
    // fetched during the load.
    g_pTextTable = saved;
    auto* b = dynamic_cast<CUIControlButton*>(window.GetControl(0));
    EXPECT_EQ(b->m_ToolTip, "from table");
    EXPECT_EQ(b->m_ToolTipTextId, 77);
    auto* t = dynamic_cast<CUIControlTextBox*>(window.GetControl(1));
    EXPECT_EQ(t->GetText(), "caption text");
    EXPECT_EQ(t->m_TextId, 55);
    auto* o = dynamic_cast<CUIControlTextBox*>(window.GetControl(2));
    EXPECT_EQ(o->GetText(), "inline");
    // The id set on the 1.2 record never reaches the control, which keeps its inline text and text
    // id 0.
    EXPECT_EQ(o->m_TextId, 0);
}

TEST_F(UiLayoutTest, AlignmentOutsideTheKeysBecomesCentred) {
    // Three keys outside the range 1 to 8, then its two ends. 0, 9 and -1 become 3, while 1 and 8
    // are kept.
    for (int32_t key : {0, 9, -1, 1, 8}) {
        UiLayout layout;
        UiRecord r = fixtures::UiTextBoxRecord(1, 0, 0, 50, 10, "x");
        r.alignKey = key;
        layout.controls.push_back(r);
        CUIBase window(1);
        ASSERT_TRUE(Load(window, fixtures::WriteUiLayout(layout)));
        EXPECT_EQ(dynamic_cast<CUIControlTextBox*>(window.GetControl(0))->m_AlignKey,
                  key >= 1 && key <= 8 ? key : 3);
    }
}

TEST_F(UiLayoutTest, FormatFailuresKeepWhatWasRead) {
    CUIBase missing(1);
    EXPECT_FALSE(missing.LoadUIFile(env.dir.Join("none.ui").c_str()));
    EXPECT_EQ(missing.GetControlCount(), 0);

    UiLayout future;
    future.fileVersion = 1.5f;  // records may carry 1.5, files may not
    future.controls.push_back(fixtures::UiImageRecord(1, 0, 0, 1, 1, 100));
    CUIBase refused(1);
    EXPECT_FALSE(Load(refused, fixtures::WriteUiLayout(future)));
    // The version is stored before it is judged, so a refused window still tells which version the
    // file had.
    EXPECT_EQ(refused.m_LayoutVersion, 1.5f);
    EXPECT_EQ(refused.GetControlCount(), 0);

    UiLayout old;
    old.fileVersion = 1.3f;
    old.images.push_back({1, 8, 8, 0, 0, 8, 8, 100});
    // The short images come before the old boxes in the file. The image is therefore already a
    // background control when the non-zero box count ends the load, and the controls after it are
    // not reached.
    old.oldBoxes = 1;
    old.controls.push_back(fixtures::UiImageRecord(2, 0, 0, 1, 1, 100));
    CUIBase stale(1);
    EXPECT_FALSE(Load(stale, fixtures::WriteUiLayout(old)));
    EXPECT_EQ(stale.GetBackControlCount(), 1);
    EXPECT_EQ(stale.GetControlCount(), 0);

    UiLayout unknown;
    unknown.controls.push_back(fixtures::UiImageRecord(1, 0, 0, 1, 1, 100));
    UiRecord bad;
    // One past the highest kind, 11. Loading stops at this record: the control before it stays and
    // the valid one after it is not read.
    bad.type = 12;
    unknown.controls.push_back(bad);
    unknown.controls.push_back(fixtures::UiImageRecord(3, 0, 0, 1, 1, 100));
    CUIBase partial(1);
    EXPECT_FALSE(Load(partial, fixtures::WriteUiLayout(unknown)));
    EXPECT_EQ(partial.GetControlCount(), 1);

    // A second load replaces the first.
    ASSERT_TRUE(Load(partial, fixtures::WriteUiLayout(UiLayout{})));
    EXPECT_EQ(partial.GetControlCount(), 0);
}

// Builds one layout with a control of each kind, 0 to 11, for the cutting tests. Each control gets
// a text box as its child, so that every kind's own data is followed by a nested record and a
// wrongly sized field would shift what comes after it.
UiLayout EveryKindLayout(float fileVersion) {
    UiLayout layout;
    layout.fileVersion = fileVersion;
    layout.width = 400;
    layout.height = 300;
    // The short image section belongs to the older files, so it is filled just for those.
    if (fileVersion != 1.4f) layout.images.push_back({1, 8, 8, 0, 0, 8, 8, 100});
    for (int32_t type = 0; type <= 11; ++type) {
        UiRecord r = FullRecord(type, 1.5f);
        r.children.push_back(fixtures::UiTextBoxRecord(1, 1, 1, 20, 10, "child"));
        layout.controls.push_back(r);
    }
    return layout;
}

TEST_F(UiLayoutTest, EveryTruncationFailsCleanly) {
    for (float fileVersion : {1.2f, 1.3f, 1.4f}) {
        const std::string whole = fixtures::WriteUiLayout(EveryKindLayout(fileVersion));
        CUIBase full(1);
        // Loading the uncut bytes first shows that the failures below come from the cut and not
        // from the layout.
        ASSERT_TRUE(Load(full, whole));
        ASSERT_EQ(full.GetControlCount(), 12);
        const std::string path = env.dir.Join("cut.ui");
        // Every cut of the newest generation; every third byte of the older ones.
        const size_t stride = fileVersion == 1.4f ? 1 : 3;
        // Starts at 1 and stops before the full size, so each file here is a non-empty, incomplete
        // prefix. With stride 3 the lengths are 1, 4, 7 and so on.
        for (size_t n = 1; n < whole.size(); n += stride) {
            SCOPED_TRACE(n);
            env.dir.Write("cut.ui", whole.substr(0, n));
            CUIBase window(1);
            EXPECT_FALSE(window.LoadUIFile(path.c_str()));
            // Controls read before the cut may remain, so the count is bounded rather than
            // expected to be 0.
            EXPECT_LE(window.GetControlCount(), 12);
        }
    }
    EXPECT_FALSE(log.empty());
}

// Appends a control and, by recursion, its children as text, so that two trees can be compared as
// strings. The brackets enclose the children, which makes the same controls under different
// parents give different strings. Fields left out here, such as colours and textures, are not
// compared.
void DescribeControl(const CUIControlBase* c, std::string& out) {
    out += "[" + std::to_string(c->m_Type) + " " + std::to_string(c->m_Id) + " " + std::to_string(c->m_X) +
           "," + std::to_string(c->m_Y) + " " + std::to_string(c->m_Width) + "x" +
           std::to_string(c->m_Height) + " " + std::to_string(c->m_OffsetX) + "," +
           std::to_string(c->m_OffsetY) + " " + std::to_string(c->m_Width2) + "x" +
           std::to_string(c->m_Height2) + " v" + std::to_string(c->m_RecordVersion) + " " +
           std::to_string(c->m_Visible) + std::to_string(c->m_Enabled);
    if (const auto* text = dynamic_cast<const CUIControlTextBox*>(c)) out += " '" + text->GetText() + "'";
    for (int i = 0; i < c->GetChildCount(); ++i) DescribeControl(c->GetChild(i), out);
    out += "]";
}

// Puts the window's geometry and version before its two lists of controls. The labels between them
// keep a background control from being mistaken for an ordinary one.
std::string DescribeWindow(const CUIBase& w) {
    std::string out = std::to_string(w.m_X) + "," + std::to_string(w.m_Y) + " " + std::to_string(w.m_Width) +
                      "x" + std::to_string(w.m_Height) + " v" + std::to_string(w.m_LayoutVersion) + " back";
    for (int i = 0; i < w.GetBackControlCount(); ++i) DescribeControl(w.GetBackControl(i), out);
    out += " controls";
    for (int i = 0; i < w.GetControlCount(); ++i) DescribeControl(w.GetControl(i), out);
    return out;
}

// Bytes read once and loaded from memory give what the file gives: the same controls, result and log
// lines (named by the file's path), whole or cut anywhere.
TEST_F(UiLayoutTest, LayoutBytesLoadLikeTheirFile) {
    for (float fileVersion : {1.2f, 1.3f, 1.4f}) {
        UiLayout layout = EveryKindLayout(fileVersion);
        layout.anchorX = 0x7FFFFFF0;  // clamped, and logged per file
        const std::string whole = fixtures::WriteUiLayout(layout);
        const std::string path = env.dir.Join("shared.ui");
        UiLayout small;
        small.width = 64;
        small.controls.push_back(fixtures::UiButtonRecord(9, 1, 2, "earlier"));
        const std::string earlier = env.dir.Write("earlier.ui", fixtures::WriteUiLayout(small));
        // The lengths cover an empty file, cuts inside the four-byte version, one right after it,
        // one inside a later number, the middle, one byte short and the whole.
        for (size_t n : {size_t{0}, size_t{1}, size_t{3}, size_t{4}, size_t{9}, size_t{30}, whole.size() / 2,
                         whole.size() - 1, whole.size()}) {
            SCOPED_TRACE(testing::Message() << "file " << fileVersion << " cut " << n);
            env.dir.Write("shared.ui", whole.substr(0, n));
            // Both windows held an earlier layout, which a load replaces.
            CUIBase fromFile(1), fromMemory(1);
            ASSERT_TRUE(fromFile.LoadUIFile(earlier.c_str()));
            ASSERT_TRUE(fromMemory.LoadUIFile(earlier.c_str()));
            log.clear();
            // Reset again before the second load below: both use the same path, so a line logged
            // once per file would otherwise be missing from the second log.
            ResetClientLogOnceForTesting();
            const bool fileLoaded = fromFile.LoadUIFile(path.c_str());
            const std::vector<std::string> fileLog = log;

            // The leftover byte shows that reading replaces the buffer's contents instead of
            // appending. That holds for the empty file too, where the call returns false and the
            // buffer must end up empty.
            std::vector<uint8_t> bytes{0xEE};
            EXPECT_EQ(CUIBase::ReadUIFile(path.c_str(), bytes), n > 0);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), whole.substr(0, n));
            log.clear();
            ResetClientLogOnceForTesting();
            EXPECT_EQ(fromMemory.LoadUIFileFromMemory(bytes.data(), bytes.size(), path.c_str()), fileLoaded);
            EXPECT_EQ(log, fileLog);
            EXPECT_EQ(DescribeWindow(fromMemory), DescribeWindow(fromFile));
            // Ties the comparison to a known result, since two loads that both failed on the whole
            // file would also agree with each other.
            EXPECT_EQ(fileLoaded, n == whole.size());
        }
    }
}

TEST_F(UiLayoutTest, HostileCountsLengthsAndNestingFailCleanly) {
    struct Case {
        const char* name;
        UiLayout layout;
    };
    std::vector<Case> cases;
    // Each case starts from a valid layout with one button and changes one thing, so a failed load
    // can be put down to that change.
    auto add = [&](const char* name, auto change) {
        UiLayout layout;
        layout.controls.push_back(fixtures::UiButtonRecord(1, 0, 0, "caption"));
        change(layout);
        cases.push_back({name, layout});
    };
    // Changes the stored count while the list still holds one button, so the count promises far
    // more than the file contains.
    add("huge control count", [](UiLayout& l) { l.controlCount = 0x7FFFFFFF; });
    add("negative control count", [](UiLayout& l) { l.controlCount = -1; });
    add("huge child count", [](UiLayout& l) { l.controls[0].childCount = 100000000; });
    add("negative child count", [](UiLayout& l) { l.controls[0].childCount = -5; });
    // All 1024 bytes are really in the file, so this fails on the length itself and not on missing
    // data.
    add("string of 1024 bytes", [](UiLayout& l) { l.controls[0].text = std::string(1024, 'a'); });
    add("negative string length", [](UiLayout& l) { l.controls[0].textLength = -1; });
    // So close to the largest int that adding it to a read position in 32 bits could overflow and
    // slip past an end check.
    add("string longer than the file", [](UiLayout& l) { l.controls[0].textLength = 0x7FFFFFF0; });
    add("nesting 200 deep", [](UiLayout& l) {
        UiRecord deepest;
        // Builds from the inside out: each turn wraps the chain so far in a new parent, giving 201
        // records in the end. The data is complete and its counts are right, so the depth is what
        // makes the load fail.
        for (int i = 0; i < 200; ++i) {
            UiRecord parent;
            parent.children.push_back(deepest);
            deepest = parent;
        }
        l.controls.push_back(deepest);
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CUIBase window(1);
        EXPECT_FALSE(Load(window, fixtures::WriteUiLayout(c.layout)));
        // The nesting case has two top-level controls and the others have one.
        EXPECT_LE(window.GetControlCount(), 2);
    }

    // A column flag count the file cannot hold.
    UiLayout l;
    UiRecord r = FullRecord(fixtures::kUiItemListBox, 1.5f);
    l.controls.push_back(r);
    std::string bytes = fixtures::WriteUiLayout(l);
    // Counts back from the end: 4 bytes for the child count, 12 for the three flags and 4 for the
    // flag count itself, so 20 in all. This holds because the item list box is the last record,
    // has no children and ends with its flags.
    const size_t countAt = bytes.size() - 4 - 3 * 4 - 4;  // child count, three flags, flag count
    ByteWriter huge;
    // At four bytes a flag this is 2 to the power 32 bytes, which would come out as 0 in 32-bit
    // arithmetic and pass a careless size check.
    huge.I32(0x40000000);
    // Replaces four bytes by four, so everything after the count stays where it was.
    bytes.replace(countAt, 4, huge.Str());
    CUIBase window(1);
    EXPECT_FALSE(Load(window, bytes));
}

}  // namespace
