/*
 * Builds the chat and game master windows' layouts in memory, then writes them and their solid
 * pictures into a sample folder. The helpers shape single records, and a composite control carries
 * its parts as children placed from its own corner. Control order matters along with the ids: in
 * the chat window and its popups an id is one more than the position, while in the game master
 * windows the two agree. The pictures are found by texture id, so layouts and texture list must
 * draw on the same id constants.
 */
#include "support/ChatLayouts.h"

#include <fstream>
#include <vector>

#include "fixtures/TextureWriter.h"
#include "platform/win32/Paths.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using Ids = ChatTextureIds;

UiRecord ChatImage(int x, int y, int w, int h, int32_t texture) {
    return fixtures::UiImageRecord(0, x, y, w, h, texture);
}

// Takes the stock button and replaces its pictures: child 0 gets the normal one, children 1 and 2
// both get the hover one. The size is set twice because a record carries a second width and
// height, and the two are kept equal.
UiRecord ChatButton(int32_t id, int x, int y, int w, int h, const std::string& caption) {
    UiRecord button = fixtures::UiButtonRecord(id, x, y, caption);
    button.width = button.width2 = w;
    button.height = button.height2 = h;
    const int32_t textures[] = {Ids::kButton, Ids::kButtonHover, Ids::kButtonHover};
    for (int i = 0; i < 3 && i < static_cast<int>(button.children.size()); ++i)
        button.children[static_cast<size_t>(i)] = ChatImage(0, 0, w, h, textures[i]);
    // The fourth child is the caption; it is stretched over the whole button so that its alignment
    // works on the full area.
    if (button.children.size() > 3) {
        UiRecord& text = button.children[3];
        text.width = text.width2 = w;
        text.height = text.height2 = h;
        text.alignKey = 5;
    }
    return button;
}

// The docking area lies under the first tab: a button without pictures.
UiRecord ChatDockArea(int32_t id, int x, int y, int w, int h) {
    UiRecord dock = fixtures::UiButtonRecord(id, x, y, "");
    dock.width = dock.width2 = w;
    dock.height = dock.height2 = h;
    // The children stay in place and keep a size; only their texture is cleared, so the record has
    // the same structure as other buttons.
    for (UiRecord& image : dock.children) {
        image.textureId = 0;
        image.width = image.width2 = w;
        image.height = image.height2 = h;
    }
    return dock;
}

// Starts from a picture with texture 0 and changes type and id, for controls that are an area or
// get their pictures as children.
UiRecord ChatOfType(int32_t type, int32_t id, int x, int y, int w, int h) {
    UiRecord r = ChatImage(x, y, w, h, 0);
    r.type = type;
    r.id = id;
    return r;
}

// Child 0 is a 14 pixel high row picture. The scroll bar, when wanted, has to follow it as child
// 1.
UiRecord ChatList(int32_t id, int x, int y, int w, int h, bool scrollBar) {
    UiRecord list = ChatOfType(fixtures::kUiListBox, id, x, y, w, h);
    list.children = {ChatImage(0, 0, w, 14, Ids::kField)};
    if (scrollBar) list.children.push_back(fixtures::UiScrollBarRecord(0, 0, 0, h));
    return list;
}

// Binary mode keeps line-feed bytes in the data from being expanded on Windows. The stream does
// not create folders, so the writers below make the directory first.
void WriteChatBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteChatFile(const std::string& path, const fixtures::UiLayout& layout) {
    WriteChatBytes(path, fixtures::WriteUiLayout(layout));
}

}  // namespace

// Ids 1-12 belong to positions 0-11. The nine frame pieces keep id 0 but take positions 12-20,
// which is why the guild tab at position 21 has id 22. The panel starts at y 22, leaving the tab
// row above it uncovered, and the notice strip at y -20 stands above the window's own top edge.
fixtures::UiLayout ChatCommonLayout() {
    fixtures::UiLayout layout;
    layout.width = 330;
    layout.height = 180;
    layout.anchorKind = 6;  // bottom left
    layout.anchorY = 40;
    layout.background.push_back(ChatImage(0, 22, 330, 158, Ids::kPanel));
    UiRecord input = ChatOfType(fixtures::kUiEditBox, 10, 24, 158, 300, 18);
    // Left end, middle and right end: 4 + 292 + 4 fills the 300 pixel line, so a new width has to
    // go into the middle piece and the right end's x.
    input.children = {ChatImage(0, 0, 4, 18, Ids::kField), ChatImage(4, 0, 292, 18, Ids::kField),
                      ChatImage(296, 0, 4, 18, Ids::kField)};
    layout.controls = {ChatButton(1, 4, 2, 50, 18, "All"),
                       ChatButton(2, 58, 2, 50, 18, "Party"),
                       ChatButton(3, 112, 2, 50, 18, "Rank"),
                       ChatButton(4, 166, 2, 50, 18, "Ally"),
                       ChatButton(5, 220, 2, 24, 18, "1:1"),
                       ChatButton(6, 4, 140, 18, 16, "F"),
                       ChatButton(7, 248, 2, 24, 18, "#"),
                       ChatList(8, 24, 26, 300, 128, true),
                       ChatList(9, 0, -20, 330, 18, false),
                       input,
                       ChatDockArea(11, 4, 2, 50, 18),
                       ChatOfType(fixtures::kUiBox, 12, 2, 22, 326, 156)};
    for (int i = 0; i < 9; ++i) {
        UiRecord piece = ChatImage(0, 0, 8, 8, Ids::kFrame);
        piece.width2 = piece.height2 = 8;
        layout.controls.push_back(piece);
    }
    layout.controls.push_back(ChatButton(22, 276, 2, 50, 18, "Guild"));
    layout.controls.push_back(ChatButton(23, 4, 158, 18, 16, "?"));
    return layout;
}

fixtures::UiLayout ChatFilterLayout() {
    fixtures::UiLayout layout;
    layout.width = 120;
    // Eleven rows of 18 plus a margin of 4 above and below, 206 in all; the last box starts at 4 +
    // 10 * 18 = 184.
    layout.height = 11 * 18 + 8;
    layout.background.push_back(ChatImage(0, 0, layout.width, layout.height, Ids::kPanel));
    for (int i = 0; i < 11; ++i) {
        UiRecord check = ChatOfType(fixtures::kUiCheckBox, i + 1, 6, 4 + i * 18, 14, 14);
        // The check box takes four pictures, and all four are the same here, so its states look
        // alike.
        for (int k = 0; k < 4; ++k) check.children.push_back(ChatImage(0, 0, 14, 14, Ids::kCheck));
        layout.controls.push_back(check);
    }
    return layout;
}

fixtures::UiLayout ChatSizeWindowLayout() {
    fixtures::UiLayout layout;
    layout.width = 40;
    layout.height = 5 * 20 + 4;
    layout.background.push_back(ChatImage(0, 0, layout.width, layout.height, Ids::kPanel));
    const char* captions[] = {"20", "15", "10", "5", "1"};
    // Button i gets id i + 1 and its caption from the same index, so the captions' order decides
    // which id stands for which line count.
    for (int i = 0; i < 5; ++i) layout.controls.push_back(ChatButton(i + 1, 2, 2 + i * 20, 36, 18, captions[i]));
    return layout;
}

fixtures::UiLayout GmNoticeLayout(int controls) {
    fixtures::UiLayout layout;
    layout.width = 300;
    layout.height = 160;
    layout.background.push_back(ChatImage(0, 0, layout.width, layout.height, Ids::kPanel));
    std::vector<UiRecord> all = {ChatImage(0, 0, 280, 16, Ids::kFrame), ChatList(1, 6, 20, 288, 110, true),
                                 ChatButton(2, 282, 0, 16, 16, "x")};
    // Cuts or extends the list to the requested count: 2 drops the close button, 3 changes
    // nothing, and 5 adds two small filler pictures. The count must not be negative, as the cast
    // would turn it into a huge size.
    all.resize(static_cast<size_t>(controls), ChatImage(0, 140, 10, 10, Ids::kField));
    layout.controls = all;
    return layout;
}

fixtures::UiLayout GmScoreLayout() {
    fixtures::UiLayout layout;
    layout.width = 320;
    layout.height = 200;
    layout.background.push_back(ChatImage(0, 0, layout.width, layout.height, Ids::kPanel));
    UiRecord reasons = ChatOfType(fixtures::kUiComboBox, 7, 10, 90, 280, 18);
    // Lies directly under the 18 pixel high field and is as wide as field and arrow button
    // together (260 + 20). Opened, it reaches from y 108 to 198 in the 200 high window.
    UiRecord drop = ChatList(0, 0, 18, 280, 90, true);
    reasons.children = {ChatImage(0, 0, 260, 18, Ids::kField), ChatButton(0, 260, 0, 20, 18, "v"), drop};
    UiRecord points = ChatOfType(fixtures::kUiEditBox, 8, 10, 120, 120, 18);
    points.children = {ChatImage(0, 0, 4, 18, Ids::kField), ChatImage(4, 0, 112, 18, Ids::kField),
                       ChatImage(116, 0, 4, 18, Ids::kField)};
    // The list order matches the ids 0-8, so the combo box and the edit box, built beforehand,
    // must stay last.
    layout.controls = {ChatImage(0, 0, 320, 16, Ids::kFrame),
                       ChatButton(1, 300, 0, 16, 16, "x"),
                       ChatButton(2, 10, 160, 80, 20, "Send"),
                       ChatButton(3, 100, 160, 80, 20, "Cancel"),
                       fixtures::UiTextBoxRecord(4, 10, 20, 120, 18, ""),
                       fixtures::UiTextBoxRecord(5, 10, 40, 200, 18, ""),
                       fixtures::UiTextBoxRecord(6, 10, 60, 200, 18, ""),
                       reasons,
                       points};
    return layout;
}

fixtures::UiLayout GmHelpLayout() {
    fixtures::UiLayout layout;
    layout.width = 400;
    layout.height = 300;
    layout.background.push_back(ChatImage(0, 0, layout.width, layout.height, Ids::kPanel));
    // Leaves 10 pixels free at the left, right and bottom of the 400 by 300 window.
    UiRecord page = ChatOfType(fixtures::kUiBox, 2, 10, 30, 380, 260);
    layout.controls = {ChatImage(0, 0, 380, 16, Ids::kFrame), ChatButton(1, 382, 0, 16, 16, "x"), page};
    return layout;
}

void WriteChatLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    win32::CreateDirectories(ui);
    WriteChatFile(ui + "/Chatting_common.ui", ChatCommonLayout());
    WriteChatFile(ui + "/Chatting_Filter.ui", ChatFilterLayout());
    WriteChatFile(ui + "/SizeWindow.ui", ChatSizeWindowLayout());
    WriteChatFile(ui + "/GM_Messege.ui", GmNoticeLayout());
    WriteChatFile(ui + "/Gm_Score.ui", GmScoreLayout());
    WriteChatFile(ui + "/GM_Help.ui", GmHelpLayout());
}

// Each table row supplies both the list entry and the file, so the listed name and the written
// name cannot drift apart. The list's folder is set before the entries, and it matches the
// directory the files go to.
void WriteChatTextures(const std::string& folder, fixtures::CitWriter& list) {
    struct Solid {
        int32_t id;
        const char* file;
        uint32_t argb;
    };
    const Solid solids[] = {
        {Ids::kPanel, "chat_panel.gtx", ChatColours::kPanel},
        {Ids::kButton, "chat_button.gtx", ChatColours::kButton},
        {Ids::kButtonHover, "chat_button_hover.gtx", ChatColours::kButtonHover},
        {Ids::kField, "chat_field.gtx", ChatColours::kField},
        {Ids::kCheck, "chat_check.gtx", ChatColours::kCheck},
        {Ids::kFrame, "chat_frame.gtx", ChatColours::kFrame},
    };
    win32::CreateDirectories(folder + "/bitmaps/chat");
    list.Folder("chat");
    for (const Solid& solid : solids) {
        list.Texture(static_cast<uint32_t>(solid.id), solid.file);
        // One colour for all 256 pixels; the layouts stretch the small picture to whatever size a
        // record asks for.
        const std::vector<uint32_t> pixels(16 * 16, solid.argb);
        WriteChatBytes(folder + "/bitmaps/chat/" + solid.file, fixtures::GtxFromTga(fixtures::Tga32(16, 16, pixels)));
    }
}

}  // namespace testsupport
