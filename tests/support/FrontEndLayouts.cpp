/*
 * Builds sample layouts for the front end and the main interface, and the pictures they show, and
 * writes both under one folder. Small helpers make the records, the layout functions arrange them
 * into windows, and the two Write functions at the end save everything, calling the writers of the
 * other windows on the way. Layouts and pictures are joined only by texture id: a record holds an
 * id, and the texture list ties that id to a file. The order inside the control and child lists is
 * part of each layout.
 */
#include "support/FrontEndLayouts.h"

#include <vector>

#include "fixtures/CitWriter.h"
#include "fixtures/TextureWriter.h"
#include "platform/win32/Paths.h"
#include "support/AreaWarLayouts.h"
#include "support/AutoPlayLayouts.h"
#include "support/BaccaratFixtures.h"
#include "support/CardGameLayouts.h"
#include "support/CharacterWindowLayouts.h"
#include "support/ChatLayouts.h"
#include "support/ChatSample.h"
#include "support/CompositionFixtures.h"
#include "support/FishingLayouts.h"
#include "support/GuildLayouts.h"
#include "support/HudStatusLayouts.h"
#include "support/InteractionLayouts.h"
#include "support/MapLayouts.h"
#include "support/NpcMenuLayouts.h"
#include "support/NpcShopLayouts.h"
#include "support/OptionWindowLayouts.h"
#include "support/PvPLayouts.h"
#include "support/QuickSlotLayouts.h"
#include "support/SampleFiles.h"
#include "support/SampleQuests.h"
#include "support/SkillWindowLayouts.h"
#include "support/SmallWindowLayouts.h"
#include "support/StrikeNumberTextures.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using Ids = FrontEndTextureIds;

UiRecord FrontEndImage(int x, int y, int w, int h, int32_t texture) {
    return fixtures::UiImageRecord(0, x, y, w, h, texture);
}

// UiButtonRecord has to supply at least three children, since their pictures are replaced without
// a check. The second and third share the hover picture. A fourth child, if there is one, is the
// caption text, stretched to the button's 80 x 22. Both size pairs are set together here, and code
// that resizes a button later does the same.
UiRecord FrontEndButton(int32_t id, int x, int y, const std::string& caption) {
    UiRecord button = fixtures::UiButtonRecord(id, x, y, caption);
    button.width = button.width2 = 80;
    button.height = button.height2 = 22;
    const int32_t textures[] = {Ids::kButton, Ids::kButtonHover, Ids::kButtonHover};
    for (int i = 0; i < 3; ++i)
        button.children[static_cast<size_t>(i)] = FrontEndImage(0, 0, 80, 22, textures[i]);
    if (button.children.size() > 3) {
        UiRecord& text = button.children[3];
        text.width = text.width2 = 80;
        text.height = text.height2 = 22;
        text.alignKey = 5;
    }
    return button;
}

// Starts as an image with texture 0 and is then retyped, so the position and size are filled in
// the same way as for pictures. Types made of parts, such as lists and edit boxes, get their
// children from the caller.
UiRecord FrontEndOfType(int32_t type, int32_t id, int x, int y, int w, int h) {
    UiRecord r = FrontEndImage(x, y, w, h, 0);
    r.type = type;
    r.id = id;
    return r;
}

UiRecord FrontEndEdit(int32_t id, int x, int y) {
    UiRecord edit = FrontEndOfType(fixtures::kUiEditBox, id, x, y, 160, 18);
    // Left end, middle and right end: 4 + 152 + 4 fill the 160 of the box exactly. A new width has
    // to change the middle piece and the x of the right one.
    edit.children = {FrontEndImage(0, 0, 4, 18, Ids::kField), FrontEndImage(4, 0, 152, 18, Ids::kField),
                     FrontEndImage(156, 0, 4, 18, Ids::kField)};
    return edit;
}

UiRecord FrontEndText(int32_t id, int x, int y, int w, const std::string& text) {
    UiRecord box = fixtures::UiTextBoxRecord(id, x, y, w, 18, text);
    box.alignKey = 4;
    return box;
}

// The panel is the first background entry, and callers append their fixed labels after it. Labels
// kept in the background take no place among the controls.
fixtures::UiLayout FrontEndWindow(int width, int height) {
    fixtures::UiLayout layout;
    layout.width = width;
    layout.height = height;
    layout.anchorKind = 4;
    layout.background.push_back(FrontEndImage(0, 0, width, height, Ids::kPanel));
    return layout;
}

}  // namespace

fixtures::UiLayout LoginLayout() {
    fixtures::UiLayout layout = FrontEndWindow(400, 220);
    layout.background.push_back(FrontEndText(0, 20, 40, 70, "ID"));
    layout.background.push_back(FrontEndText(0, 20, 70, 70, "Password"));
    UiRecord check = FrontEndOfType(fixtures::kUiCheckBox, 1, 100, 100, 14, 14);
    // Four pictures for the check box, all the same one, so its states look alike on the screen.
    for (int i = 0; i < 4; ++i) check.children.push_back(FrontEndImage(0, 0, 14, 14, Ids::kCheck));
    // The ids run from 1 in list order, so a control's id is its index plus one. The check box is
    // therefore first in the list although it stands below both edit boxes.
    layout.controls = {check,
                       FrontEndButton(2, 290, 40, "Login"),
                       FrontEndButton(3, 290, 170, "Exit"),
                       FrontEndEdit(4, 100, 40),
                       FrontEndEdit(5, 100, 70),
                       FrontEndButton(6, 20, 170, "Home"),
                       FrontEndButton(7, 110, 170, "Join")};
    return layout;
}

fixtures::UiLayout LoginCodeLayout() {
    fixtures::UiLayout layout = FrontEndWindow(400, 180);
    layout.background.push_back(FrontEndText(0, 20, 40, 70, "Code"));
    // Text 4 starts empty and sits between the edit box and the last button; without it "New code"
    // would no longer be the fifth control.
    layout.controls = {FrontEndButton(1, 290, 40, "Send"), FrontEndButton(2, 290, 140, "Back"),
                       FrontEndEdit(3, 100, 40), FrontEndText(4, 100, 80, 160, ""),
                       FrontEndButton(5, 20, 140, "New code")};
    return layout;
}

fixtures::UiLayout ServerSelectLayout() {
    fixtures::UiLayout layout = FrontEndWindow(420, 300);
    UiRecord list = FrontEndOfType(fixtures::kUiListBox, 3, 20, 20, 380, 220);
    // The selection strip comes first and the scroll bar second. The strip is 368 wide and the bar
    // starts at x 368, which leaves the bar the last 12 of the list's 380.
    list.children = {FrontEndImage(0, 0, 368, 14, Ids::kSelection),
                     fixtures::UiScrollBarRecord(0, 368, 0, 220)};
    layout.controls = {FrontEndButton(1, 230, 260, "Connect"), FrontEndButton(2, 320, 260, "Back"), list};
    return layout;
}

fixtures::UiLayout ServerSelectNewLayout() {
    fixtures::UiLayout layout = FrontEndWindow(520, 300);
    UiRecord items = FrontEndOfType(fixtures::kUiItemListBox, 3, 20, 20, 480, 220);
    items.rowGap = 2;
    items.topOffset = 0;
    // One flag for each of the four columns; a column added below needs a flag, a header button
    // and a text box.
    items.columnFlags = {0, 0, 0, 0};
    auto box = [](std::vector<UiRecord> children) {
        UiRecord r = FrontEndOfType(fixtures::kUiBox, 0, 0, 0, 8, 8);
        r.children = std::move(children);
        return r;
    };
    // Header buttons and column texts share their x values 0, 70, 190 and 390. Each column starts
    // where the one before ends: the third is 190 + 200 = 390. The last ends at 460, just before
    // the scroll bar at 466.
    UiRecord header =
        box({fixtures::UiButtonRecord(0, 0, 0, "Type"), fixtures::UiButtonRecord(0, 70, 0, "Server"),
             fixtures::UiButtonRecord(0, 190, 0, "About"), fixtures::UiButtonRecord(0, 390, 0, "State")});
    header.height = 20;
    UiRecord columns = box({fixtures::UiTextBoxRecord(0, 0, 20, 70, 16, ""),
                            fixtures::UiTextBoxRecord(0, 70, 20, 120, 16, ""),
                            fixtures::UiTextBoxRecord(0, 190, 20, 200, 16, ""),
                            fixtures::UiTextBoxRecord(0, 390, 20, 70, 16, "")});
    // The order of the children is fixed: the three pieces of the selection, the scroll bar, the
    // header, then the columns.
    items.children = {
        box({FrontEndImage(0, 0, 4, 16, Ids::kSelection), FrontEndImage(0, 0, 8, 16, Ids::kSelection),
             FrontEndImage(0, 0, 4, 16, Ids::kSelection)}),
        fixtures::UiScrollBarRecord(0, 466, 0, 220), header, columns};
    layout.controls = {FrontEndButton(1, 330, 260, "Connect"), FrontEndButton(2, 420, 260, "Back"), items};
    return layout;
}

fixtures::UiLayout ChildDialogLayout() {
    fixtures::UiLayout layout;
    // Nine frame pieces of 8 x 8, all at 0, 0. The layout itself is given no width, height or
    // anchor, unlike those that start from FrontEndWindow.
    for (int i = 0; i < 9; ++i) {
        UiRecord piece = FrontEndImage(0, 0, 8, 8, Ids::kPanel);
        piece.width2 = piece.height2 = 8;
        layout.background.push_back(piece);
    }
    // Holds the sixth place, so that the "Max" button with id 7 is the seventh control. The three
    // images before it are the ends and the middle of a field.
    UiRecord spare = FrontEndOfType(fixtures::kUiBox, 0, 0, 0, 8, 8);
    layout.controls = {FrontEndButton(1, 0, 0, "OK"),           FrontEndButton(2, 90, 0, "Cancel"),
                       FrontEndImage(0, 0, 4, 24, Ids::kField), FrontEndImage(0, 0, 8, 24, Ids::kField),
                       FrontEndImage(0, 0, 4, 24, Ids::kField), spare,
                       FrontEndButton(7, 0, 0, "Max")};
    return layout;
}

fixtures::UiLayout SelectPlayerLayout() {
    fixtures::UiLayout layout = FrontEndWindow(640, 120);
    // Along the bottom edge, under the characters' feet: their names and heads stay in sight.
    layout.anchorKind = 7;
    layout.anchorY = 10;
    layout.background.push_back(FrontEndText(0, 20, 10, 60, "Name"));
    layout.background.push_back(FrontEndText(0, 20, 32, 60, "Level"));
    layout.background.push_back(FrontEndText(0, 20, 54, 60, "Class"));
    layout.background.push_back(FrontEndText(0, 20, 76, 60, "Place"));
    // Built apart from the list because it is the one button here whose text field is set after it
    // is made.
    UiRecord exit = FrontEndButton(4, 540, 88, "Exit");
    exit.text = "Leave the game";
    // The empty texts 5 to 8 stand on the same heights as the background labels, 10, 32, 54 and
    // 76, so each value lines up with its label. A label moved above needs its text moved too.
    layout.controls = {FrontEndButton(1, 540, 10, "Start"),  FrontEndButton(2, 440, 10, "Create"),
                       FrontEndButton(3, 440, 40, "Delete"), exit,
                       FrontEndText(5, 90, 10, 200, ""),     FrontEndText(6, 90, 32, 200, ""),
                       FrontEndText(7, 90, 54, 200, ""),     FrontEndText(8, 90, 76, 200, ""),
                       FrontEndButton(9, 440, 70, "Seal")};
    return layout;
}

fixtures::UiLayout CreateCharacterLooksLayout() {
    fixtures::UiLayout layout = FrontEndWindow(760, 420);
    // Two columns, 90 apart, in rows of 30. Look 5 falls in column 1, row 2, which gives x 110, y
    // 80 and id 105.
    auto look = [](int index) {
        const int column = index % 2;
        const int row = index / 2;
        return FrontEndButton(100 + index, 20 + column * 90, 20 + row * 30, "");
    };
    // The pictures share one rectangle and lie on top of each other; only the ids, from 50 up,
    // tell them apart.
    auto picture = [](int index) {
        UiRecord image = FrontEndImage(220, 20, 300, 300, Ids::kPanel);
        image.id = 50 + index;
        return image;
    };
    // The list is not sorted by kind: looks 0 to 7 take places 0 to 7, the buttons 8 and 9,
    // pictures 0 to 3 places 10 to 13, looks 8 and 9 places 14 and 15, pictures 4 and 5 places 16
    // and 17, looks 10 to 13 places 18 to 21, and picture 6 place 22. Joining the loops would
    // renumber the controls.
    for (int i = 0; i < 8; ++i) layout.controls.push_back(look(i));
    layout.controls.push_back(FrontEndButton(8, 560, 380, "Back"));
    layout.controls.push_back(FrontEndButton(9, 660, 380, "Next"));
    for (int i = 0; i < 4; ++i) layout.controls.push_back(picture(i));
    layout.controls.push_back(look(8));
    layout.controls.push_back(look(9));
    layout.controls.push_back(picture(4));
    layout.controls.push_back(picture(5));
    for (int i = 10; i < 14; ++i) layout.controls.push_back(look(i));
    layout.controls.push_back(picture(6));
    return layout;
}

fixtures::UiLayout CreateCharacterZoomLayout() {
    fixtures::UiLayout layout = FrontEndWindow(300, 520);
    UiRecord description = FrontEndOfType(fixtures::kUiListBox, 8, 20, 130, 260, 120);
    description.children = {FrontEndImage(0, 0, 248, 14, Ids::kSelection),
                            fixtures::UiScrollBarRecord(0, 248, 0, 120)};
    UiRecord places = FrontEndOfType(fixtures::kUiComboBox, 9, 20, 270, 260, 18);
    // The drop list starts at y 18, directly below the 18 high combo box, and is as wide as the
    // box.
    UiRecord drop = FrontEndOfType(fixtures::kUiListBox, 0, 0, 18, 260, 200);
    drop.children = {FrontEndImage(0, 0, 248, 14, Ids::kSelection),
                     fixtures::UiScrollBarRecord(0, 248, 0, 200)};
    UiRecord dropButton = FrontEndButton(0, 240, 0, "v");
    // FrontEndButton makes 80 x 22, so both size pairs are cut to the 20 x 18 left of the field:
    // 240 + 20 is the combo box's 260.
    dropButton.width = dropButton.width2 = 20;
    dropButton.height = dropButton.height2 = 18;
    places.children = {FrontEndImage(0, 0, 240, 18, Ids::kField), dropButton, drop};
    // Ids follow the list order from 1 to 13, so the description and the places have to stay
    // eighth and ninth, between the name edit box and the camera buttons.
    layout.controls = {FrontEndButton(1, 20, 20, "<"),
                       FrontEndButton(2, 200, 20, ">"),
                       FrontEndButton(3, 20, 50, "<"),
                       FrontEndButton(4, 200, 50, ">"),
                       FrontEndButton(5, 20, 480, "Back"),
                       FrontEndButton(6, 200, 480, "Create"),
                       FrontEndEdit(7, 70, 90),
                       description,
                       places,
                       FrontEndButton(10, 20, 440, "Left"),
                       FrontEndButton(11, 110, 440, "In"),
                       FrontEndButton(12, 110, 410, "Out"),
                       FrontEndButton(13, 200, 440, "Right")};
    return layout;
}

// Like ChildDialogLayout it sets no window size and puts both buttons at 0, 0. The nine frame
// pieces carry their own texture, which lets a message box be told from a panel by colour.
fixtures::UiLayout MessageBoxLayout() {
    fixtures::UiLayout layout;
    for (int i = 0; i < 9; ++i) {
        UiRecord piece = FrontEndImage(0, 0, 8, 8, Ids::kMsgBoxFrame);
        piece.width2 = piece.height2 = 8;
        layout.background.push_back(piece);
    }
    layout.controls = {FrontEndButton(1, 0, 0, "OK"), FrontEndButton(2, 0, 0, "Cancel"),
                       FrontEndOfType(fixtures::kUiBox, 0, 0, 0, 8, 8)};
    return layout;
}

fixtures::UiLayout LoadingSheetLayout() {
    fixtures::UiLayout layout;
    layout.width = 1024;
    layout.height = 768;
    layout.background.push_back(FrontEndImage(0, 0, 1024, 768, Ids::kLoadingBackground));
    // Sixteen frames in one place, going round the four pictures: frame 6 shows picture 2. They
    // fill controls 0 to 15, so the two boxes are 16 and 17 and the text is 18.
    for (int i = 0; i < 16; ++i)
        layout.controls.push_back(FrontEndImage(312, 600, 400, 40, Ids::kLoadingFrames[i % 4]));
    layout.controls.push_back(FrontEndOfType(fixtures::kUiBox, 0, 0, 0, 8, 8));
    layout.controls.push_back(FrontEndOfType(fixtures::kUiBox, 0, 0, 0, 8, 8));
    layout.controls.push_back(FrontEndText(0, 212, 660, 600, ""));
    return layout;
}

fixtures::UiLayout InfoFrameLayout() {
    // Borrows the nine-piece frame of the message box and replaces its controls with a single box,
    // so a change to that frame shows here too.
    fixtures::UiLayout layout = MessageBoxLayout();
    layout.controls = {FrontEndOfType(fixtures::kUiBox, 0, 0, 0, 8, 8)};
    return layout;
}

fixtures::UiLayout GaugeLayout() {
    fixtures::UiLayout layout = FrontEndWindow(220, 40);
    UiRecord bar = FrontEndImage(10, 8, 200, 10, Ids::kSelection);
    bar.width2 = 20;
    // The same bar twice, one exactly over the other, as controls 0 and 1; the text below them is
    // control 2.
    layout.controls = {bar, bar, FrontEndText(0, 10, 20, 200, "")};
    return layout;
}

fixtures::UiLayout MainMenuBarLayout() {
    fixtures::UiLayout layout;
    layout.width = 540;
    layout.height = 36;
    layout.anchorKind = 6;
    // Unlike FrontEndButton, this takes the size and pictures from the caller and has no caption,
    // so any text child is left as it was built.
    auto button = [](int x, int y, int w, int h, int32_t normal, int32_t hover) {
        UiRecord r = fixtures::UiButtonRecord(0, x, y, "");
        r.width = r.width2 = w;
        r.height = r.height2 = h;
        const int32_t textures[] = {normal, hover, hover};
        for (int i = 0; i < 3; ++i)
            r.children[static_cast<size_t>(i)] = FrontEndImage(0, 0, w, h, textures[i]);
        return r;
    };
    // The start button covers x 0 to 40, the strip 40 to 524 and the close button 524 to 540,
    // which adds up to the bar's width.
    layout.controls.push_back(FrontEndImage(40, 0, 484, 36, Ids::kMenuStrip));
    layout.controls.push_back(button(0, 0, 40, 36, Ids::kMenuStart, Ids::kButtonHover));
    layout.controls.push_back(button(524, 0, 16, 36, Ids::kMenuClose, Ids::kButtonHover));
    // Controls 3 to 17. Button i starts at 45 + 32 * i, so the last, the exit with its own
    // pictures, runs from 493 to 523 and still ends on the strip.
    for (int i = 0; i < 15; ++i) {
        const bool exit = i == 14;
        layout.controls.push_back(button(45 + 32 * i, 3, 30, 30, exit ? Ids::kMenuExit : Ids::kMenuButton,
                                         exit ? Ids::kMenuExitHover : Ids::kMenuButtonHover));
    }
    // Added last so that the fifteen buttons keep their places; it is control 18 and lies over the
    // left end of the strip.
    layout.controls.push_back(button(40, 0, 16, 36, Ids::kMenuOpen, Ids::kButtonHover));
    return layout;
}

namespace {

// Colours are ARGB, so a half given as 0 is fully transparent.
struct InfoSpritePicture {
    int width, height;
    uint32_t top, bottom;  // colours of the upper and lower half
};

// Read by both ChatBubbleLayout and WriteFrontEndTextures, so a control and its picture have the
// same size. The two fills of 64 x 8 each colour one half and leave the other clear: laid over
// each other, hit points show in the upper four rows and mana in the lower four.
const InfoSpritePicture kInfoSpritePictures[10] = {
    {80, 24, 0xB0202830, 0xB0202830},
    {120, 24, 0xB0202830, 0xB0202830},
    {160, 24, 0xB0202830, 0xB0202830},
    {200, 24, 0xB0202830, 0xB0202830},
    {240, 40, 0xB0202830, 0xB0202830},
    {64, 8, 0xFF181818, 0xFF181818},
    {64, 8, FrontEndColours::kHpFill, 0},
    {64, 8, 0, FrontEndColours::kMpFill},
    {16, 16, FrontEndColours::kNameBackground, FrontEndColours::kNameBackground},
    {120, 20, 0xC0604020, 0xC0604020},
};

}  // namespace

// Control i shows texture kInfoSprite + i, the same sum WriteFrontEndTextures uses when it lists
// the pictures.
fixtures::UiLayout ChatBubbleLayout() {
    fixtures::UiLayout layout;
    for (int i = 0; i < 10; ++i) {
        const InfoSpritePicture& p = kInfoSpritePictures[i];
        layout.controls.push_back(FrontEndImage(0, 0, p.width, p.height, Ids::kInfoSprite + i));
    }
    return layout;
}

// Writes layouts only; the pictures need WriteFrontEndTextures on the same folder. The fishing
// layouts are not among these, although their pictures are written there, so a caller that wants
// them also calls WriteFishingLayouts.
void WriteFrontEndLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    win32::CreateDirectories(ui);
    WriteSampleFile(ui + "/Login_safe.ui", fixtures::WriteUiLayout(LoginLayout()));
    WriteSampleFile(ui + "/Login_2.ui", fixtures::WriteUiLayout(LoginCodeLayout()));
    WriteSampleFile(ui + "/SeverSelect.ui", fixtures::WriteUiLayout(ServerSelectLayout()));
    WriteSampleFile(ui + "/SeverSelect_new.ui", fixtures::WriteUiLayout(ServerSelectNewLayout()));
    // The child dialog goes into Trade_Window.ui, while ChildDlg.ui below gets the info frame.
    WriteSampleFile(ui + "/Trade_Window.ui", fixtures::WriteUiLayout(ChildDialogLayout()));
    WriteSampleFile(ui + "/SelectPlayer_1.ui", fixtures::WriteUiLayout(SelectPlayerLayout()));
    WriteSampleFile(ui + "/CreateCharacter4.ui", fixtures::WriteUiLayout(CreateCharacterLooksLayout()));
    WriteSampleFile(ui + "/CreateCharacter1_Zoom.ui", fixtures::WriteUiLayout(CreateCharacterZoomLayout()));
    WriteSampleFile(ui + "/MSGBOX.UI", fixtures::WriteUiLayout(MessageBoxLayout()));
    WriteSampleFile(ui + "/LoadingSheet.ui", fixtures::WriteUiLayout(LoadingSheetLayout()));
    WriteSampleFile(ui + "/ChildDlg.ui", fixtures::WriteUiLayout(InfoFrameLayout()));
    WriteSampleFile(ui + "/Center_Bar_Collate.ui", fixtures::WriteUiLayout(GaugeLayout()));
    WriteSampleFile(ui + "/MainMenuBar.ui", fixtures::WriteUiLayout(MainMenuBarLayout()));
    WriteHudStatusLayouts(folder);
    WriteQuickSlotLayouts(folder);
    WriteSkillWindowLayouts(folder);
    WriteNpcMenuLayouts(folder);
    WriteNpcShopLayouts(folder);
    WriteCharacterWindowLayouts(folder);
    WriteOptionWindowLayouts(folder);
    WriteSmallWindowLayouts(folder);
    WriteMapLayouts(folder);
    WriteAutoPlayLayouts(folder);
    WriteChatLayouts(folder);
    WriteChannelChatLayouts(folder);
    WriteSampleFile(ui + "/ChatBubble.ui", fixtures::WriteUiLayout(ChatBubbleLayout()));
}

// One texture list is passed through all the writers and saved at the end, so the pictures of
// every window land in a single InterfaceTexture.cit.
void WriteFrontEndTextures(const std::string& folder) {
    struct Solid {
        int32_t id;
        const char* file;
        uint32_t argb;
    };
    const Solid solids[] = {
        {Ids::kLoginBackground, "login_back.gtx", 0xFF203050},
        {Ids::kPanel, "panel.gtx", 0xFF304878},
        {Ids::kButton, "button.gtx", FrontEndColours::kButton},
        {Ids::kButtonHover, "button_hover.gtx", 0xFF80A0D0},
        {Ids::kField, "field.gtx", 0xFF101820},
        {Ids::kCheck, "check.gtx", 0xFFD0D0D0},
        {Ids::kMsgBoxFrame, "msgbox.gtx", FrontEndColours::kMsgBoxFrame},
        {Ids::kLoadingBackground, "loading_back.gtx", FrontEndColours::kLoadingBackground},
        {Ids::kLoadingFrames[0], "loading_1.gtx", FrontEndColours::kLoadingFrames[0]},
        {Ids::kLoadingFrames[1], "loading_2.gtx", FrontEndColours::kLoadingFrames[1]},
        {Ids::kLoadingFrames[2], "loading_3.gtx", FrontEndColours::kLoadingFrames[2]},
        {Ids::kLoadingFrames[3], "loading_4.gtx", FrontEndColours::kLoadingFrames[3]},
        {Ids::kMenuStrip, "menu_strip.gtx", FrontEndColours::kMenuStrip},
        {Ids::kMenuStart, "menu_start.gtx", 0xFFB08830},
        {Ids::kMenuClose, "menu_close.gtx", 0xFF806040},
        {Ids::kMenuOpen, "menu_open.gtx", 0xFF80A060},
        {Ids::kMenuButton, "menu_button.gtx", 0xFF5A7090},
        {Ids::kMenuButtonHover, "menu_button_hover.gtx", 0xFF7890B0},
        {Ids::kMenuExit, "menu_exit.gtx", FrontEndColours::kMenuExit},
        {Ids::kMenuExitHover, "menu_exit_hover.gtx", FrontEndColours::kMenuExitHover},
    };
    win32::CreateDirectories(folder + "/data");
    win32::CreateDirectories(folder + "/bitmaps/frontend");
    fixtures::CitWriter list;
    list.Folder("frontend");
    for (const Solid& solid : solids) {
        // The listed name and the file written below must match, since the id reaches the picture
        // only through this entry.
        list.Texture(static_cast<uint32_t>(solid.id), solid.file);
        const std::vector<uint32_t> pixels(16 * 16, solid.argb);
        WriteSampleFile(folder + "/bitmaps/frontend/" + solid.file,
                        fixtures::GtxFromTga(fixtures::Tga32(16, 16, pixels)));
    }
    // The cursor images: 32 x 32, a solid square with a transparent lower right half.
    win32::CreateDirectories(folder + "/bitmaps/cursor");
    list.Folder("cursor");
    for (int kind = 0; kind < 14; ++kind) {
        // Kind 1 alone has its own colour, so a screen test can tell it from the other thirteen.
        const uint32_t colour = kind == 1 ? FrontEndColours::kCursor : FrontEndColours::kOtherCursor;
        std::vector<uint32_t> pixels(32 * 32, colour);
        // Row y clears its last y pixels: row 0 stays whole, and row 31 keeps only the pixel at x
        // 0.
        for (int y = 0; y < 32; ++y)
            for (int x = 32 - y; x < 32; ++x) pixels[static_cast<size_t>(y * 32 + x)] = 0;
        const std::string file = "cursor" + std::to_string(kind) + ".gtx";
        list.Texture(static_cast<uint32_t>(Ids::kFirstCursor + kind), file);
        WriteSampleFile(folder + "/bitmaps/cursor/" + file,
                        fixtures::GtxFromTga(fixtures::Tga32(32, 32, pixels)));
    }
    // These writers may select a folder of their own in the list, as WriteFishingTextures does, so
    // the current folder is not known after them.
    WriteHudStatusTextures(folder, list);
    WriteQuickSlotTextures(folder, list);
    WriteSkillWindowTextures(folder, list);
    WriteNpcMenuTextures(folder, list);
    WriteNpcShopTextures(folder, list);
    WriteSampleQuestPages(folder, list);
    WriteCharacterWindowTextures(folder, list);
    WriteChatTextures(folder, list);
    WriteGuildTextures(folder, list);
    WriteStrikeNumberTextures(folder, list);
    WriteInteractionTextures(folder, list);
    WriteCompositionTextures(folder, list);
    WriteCardGameTextures(folder, list);
    WriteAreaWarTextures(folder, list);
    WritePvPTextures(folder, list);
    WriteBaccaratTextures(folder, list);
    WriteFishingTextures(folder, list);
    // The pictures over the entities, at their controls' sizes.
    list.Folder("frontend");
    // The folder is selected again just above because the writers before have moved it; the files
    // go beside the solid pictures, in the directory made at the start.
    for (int i = 0; i < 10; ++i) {
        const InfoSpritePicture& p = kInfoSpritePictures[i];
        std::vector<uint32_t> pixels(static_cast<size_t>(p.width * p.height));
        // Rows before height / 2 take the top colour: with a height of 8, rows 0 to 3 are top and
        // 4 to 7 bottom.
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                pixels[static_cast<size_t>(y * p.width + x)] = y < p.height / 2 ? p.top : p.bottom;
        const std::string file = "info_sprite" + std::to_string(i) + ".gtx";
        list.Texture(static_cast<uint32_t>(Ids::kInfoSprite + i), file);
        WriteSampleFile(folder + "/bitmaps/frontend/" + file,
                        fixtures::GtxFromTga(fixtures::Tga32(p.width, p.height, pixels)));
    }
    // Has to stay last: an entry added to the list after this would be missing from the file.
    WriteSampleFile(folder + "/data/InterfaceTexture.cit", list.Bytes());
}

}  // namespace testsupport
