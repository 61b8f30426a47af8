/*
 * Builds the player interaction windows as .ui layouts and writes the solid pictures they wear.
 * Small helpers make records with an id, a position and a size; the layout functions collect them,
 * and WriteLayout serialises each window into bitmaps/interface4/UI. Positions mostly come from
 * the geometry structs in the header, so code that uses the same structs finds the controls where
 * they were written. Control ids count up from 1 in push order, which makes a control's index its
 * id minus 1; adding or moving a control means renumbering. WriteInteractionLayouts runs all the
 * layout writers, while WriteInteractionTextures has to be called separately for the pictures.
 */
#include "support/InteractionLayouts.h"

#include <filesystem>
#include <string>

#include "support/ListedPictures.h"
#include "support/PlayerStoreLayouts.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

// Overwrites size and position on a copy of the record and returns it. The offset and the absolute
// position get the same values, which suits records placed directly in a window. Children of list,
// edit and check boxes are built without it, with positions counted from their parent's corner.
fixtures::UiRecord Placed(fixtures::UiRecord r, int x, int y, int w, int h) {
    r.width = w;
    r.height = h;
    r.absX = r.offsetX = x;
    r.absY = r.offsetY = y;
    return r;
}

// UiButtonRecord is given no size here, so Placed supplies it. The button has no caption and names
// no texture.
fixtures::UiRecord Button(int id, int x, int y, int w, int h) {
    return Placed(fixtures::UiButtonRecord(id, x, y, ""), x, y, w, h);
}

// The fixture function is not given an id, so it is set afterwards. Without that step the control
// would break the numbering by push order.
fixtures::UiRecord CaptionButton(int id, int x, int y, int w, int h, int32_t texture,
                                 const std::string& caption) {
    fixtures::UiRecord r = Placed(fixtures::UiCaptionButton(x, y, w, h, texture, caption), x, y, w, h);
    r.id = id;
    return r;
}

using Ids = InteractionTextureIds;

}  // namespace

fixtures::UiLayout ClientTradeLayout() {
    using G = ClientTradeGeometry;
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, G::kWidth, G::kHeight, Ids::kTradePanel));
    // The slots' frames lie under the items' icons; the slot buttons themselves are drawn over them.
    for (int i = 0; i < 9; ++i)
        for (int x : {G::MySlotX(i), G::PartnerSlotX(i)})
            layout.background.push_back(fixtures::UiPlacedPicture(x, G::SlotY(i), 32, 32, Ids::kTradeSlot));
    // A reference, not a copy: the pushes below go straight into the layout that is returned.
    std::vector<fixtures::UiRecord>& c = layout.controls;
    c.push_back(Button(1, 0, 0, G::kWidth - 24, 20));   // title bar
    c.push_back(Button(2, G::kWidth - 20, 2, 16, 16));  // close
    c.push_back(Button(3, 0, 240, 10, 10));             // spare
    // My slots take ids 4 to 12 and the partner's 13 to 21, both filled row by row. For i = 4, my
    // slot is id 8 at (56, 96) and the partner's is id 17 at (206, 96). The frames in the
    // background use the same functions, so they stay under the buttons.
    for (int i = 0; i < 9; ++i) c.push_back(Button(4 + i, G::MySlotX(i), G::SlotY(i), 32, 32));
    for (int i = 0; i < 9; ++i) c.push_back(Button(13 + i, G::PartnerSlotX(i), G::SlotY(i), 32, 32));
    c.push_back(CaptionButton(22, 40, 220, 60, 20, Ids::kTradeButton, "Confirm"));
    c.push_back(CaptionButton(23, 190, 220, 60, 20, Ids::kTradeButton, "Cancel"));
    // The scroll bar's record function takes id, x, y and height; Placed adds the width of 12. The
    // height of 104 matches three slot rows: two steps of 36 plus a slot of 32.
    c.push_back(Placed(fixtures::UiScrollBarRecord(24, 130, 60, 104), 130, 60, 12, 104));
    c.push_back(Placed(fixtures::UiScrollBarRecord(25, 280, 60, 104), 280, 60, 12, 104));
    c.push_back(Button(26, 20, 40, 16, 16));   // my mark
    c.push_back(Button(27, 170, 40, 16, 16));  // partner's mark
    c.push_back(Placed(fixtures::UiTextBoxRecord(28, 40, 40, 100, 16, ""), 40, 40, 100, 16));
    c.push_back(Placed(fixtures::UiTextBoxRecord(29, 190, 40, 100, 16, ""), 190, 40, 100, 16));
    c.push_back(Placed(fixtures::UiTextBoxRecord(30, 20, 180, 120, 16, ""), 20, 180, 120, 16));
    // Ids 30 to 33 alternate between text boxes and tiny buttons, so grouping these lines by kind
    // would change their indices.
    c.push_back(Button(31, 0, 250, 4, 4));
    c.push_back(Placed(fixtures::UiTextBoxRecord(32, 170, 180, 120, 16, ""), 170, 180, 120, 16));
    c.push_back(Button(33, 4, 250, 4, 4));
    return layout;
}

namespace {

// Creates the target folder on each call, which does nothing if it already exists, so the writers
// can run alone and in any order. create_directories throws when the folder cannot be made.
void WriteLayout(const std::string& folder, const char* file, const fixtures::UiLayout& layout) {
    const std::string path = folder + "/bitmaps/interface4/UI/" + file;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteSampleFile(path, fixtures::WriteUiLayout(layout));
}

}  // namespace

void WriteClientTradeLayout(const std::string& folder) {
    WriteLayout(folder, "ClientTrade.ui", ClientTradeLayout());
}

fixtures::UiLayout PlayerMenuLayout() {
    using G = PlayerMenuGeometry;
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, G::kWidth, G::kHeight, Ids::kMenuPanel));
    const char* entries[9] = {"Visit store",  "Whisper",     "Trade",      "Follow", "Guild invite",
                              "Party invite", "Leave party", "Add friend", "Cancel"};
    // Each entry is one pixel shorter than its step of 18, which leaves a line of the panel
    // showing between entries. "Trade" (i = 2) gets id 3 and covers y 36 to 52. The bound must
    // match the length of the caption array.
    for (int i = 0; i < 9; ++i)
        layout.controls.push_back(CaptionButton(i + 1, 0, i * G::kEntryHeight, G::kWidth, G::kEntryHeight - 1,
                                                Ids::kMenuEntry, entries[i]));
    // The tenth button has no caption and uses the full step: it starts at 162 and ends at 180,
    // the menu's height.
    layout.controls.push_back(Button(10, 0, 9 * G::kEntryHeight, G::kWidth, G::kEntryHeight));
    return layout;
}

void WritePlayerMenuLayout(const std::string& folder) {
    WriteLayout(folder, "PlayerMenu.ui", PlayerMenuLayout());
}

void WriteBasicActionLayouts(const std::string& folder) {
    using G = BasicActionGeometry;
    // The manager layout has a size but no controls; the buttons are in the two page files.
    fixtures::UiLayout manager;
    manager.width = G::kWidth;
    manager.height = G::kHeight;
    WriteLayout(folder, "BasicAction_Move_Mgr.ui", manager);
    for (auto [file, controls] :
         {std::pair{"BasicAction_Move_1.ui", 24}, std::pair{"BasicAction_Move_2.ui", 23}}) {
        fixtures::UiLayout page;
        page.width = G::kWidth;
        page.height = G::kHeight;
        page.background.push_back(fixtures::UiPictureRecord(0, 0, G::kWidth, G::kHeight, Ids::kActionPanel));
        // The control count also tells the pages apart: 24 means the action page. If the counts
        // change, this test must change with them.
        const bool actions = controls == 24;
        page.controls.push_back(
            CaptionButton(1, 0, 0, G::kWidth - 24, 20, Ids::kMenuEntry, actions ? "Actions" : "Expressions"));
        page.controls.push_back(CaptionButton(2, G::kWidth - 20, 2, 16, 16, Ids::kTradeButton, "x"));
        // The page button (3 on the action page, 2 on the expression page) says where it leads.
        const int pageButton = actions ? 3 : 2;
        // i is the control index and starts at 2 because the title bar and close button are
        // already in. The grid cell is i - 2 and the id i + 1. On the action page the last
        // control, i = 23, falls in cell 21 at (118, 132) and ends at y = 162, inside the height
        // of 170.
        for (int i = 2; i < controls; ++i) {
            // Ordinary buttons show their id, so index 5 reads "6". The page button shows where it
            // leads and wears the menu entry picture to stand out.
            const std::string caption = i == pageButton ? (actions ? "Exp" : "Act") : std::to_string(i + 1);
            page.controls.push_back(CaptionButton(i + 1, G::ButtonX(i - 2), G::ButtonY(i - 2), 30, 30,
                                                  i == pageButton ? Ids::kMenuEntry : Ids::kActionButton,
                                                  caption));
        }
        WriteLayout(folder, file, page);
    }
}

void WriteNpcExchangeLayout(const std::string& folder) {
    using G = NpcExchangeGeometry;
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    // The slot is centred across the window: 84 plus half of 32 is 100, half of the width. Nothing
    // is put in the background.
    layout.controls = {Button(1, 0, 0, G::kWidth - 24, 20), Button(2, G::kWidth - 20, 2, 16, 16),
                       Button(3, 20, 110, 60, 20), Button(4, 120, 110, 60, 20),
                       Button(5, G::kSlotX, G::kSlotY, 32, 32)};
    WriteLayout(folder, "Npc_Exchange.ui", layout);
}

void WriteExchangeLayouts(const std::string& folder) {
    using G = ExchangeGeometry;
    fixtures::UiLayout offer;
    offer.width = G::kWidth;
    offer.height = G::kOfferHeight;
    offer.controls = {Button(1, 0, 0, G::kWidth - 24, 20), Button(2, G::kWidth - 20, 2, 16, 16)};
    // The five slots take ids 3 to 7, so the buttons after them start at 8. The receive window
    // uses the same slot functions with ten slots, and its next id is 13.
    for (int i = 0; i < 5; ++i) offer.controls.push_back(Button(3 + i, G::SlotX(i), G::SlotY(i), 32, 32));
    offer.controls.push_back(Button(8, 20, 90, 80, 20));
    offer.controls.push_back(Button(9, 160, 90, 80, 20));
    WriteLayout(folder, "08_Exchange_Inv_1.ui", offer);

    fixtures::UiLayout box;
    box.width = 240;
    box.height = 120;
    // The text box comes last in the list although it stands above the buttons on screen; the ids
    // follow the list.
    box.controls = {Button(1, 10, 90, 70, 20), Button(2, 85, 90, 70, 20), Button(3, 160, 90, 70, 20),
                    Placed(fixtures::UiTextBoxRecord(4, 10, 10, 220, 60, ""), 10, 10, 220, 60)};
    WriteLayout(folder, "08_MSGBOX.ui", box);

    fixtures::UiLayout receive;
    receive.width = G::kWidth;
    receive.height = G::kReceiveHeight;
    receive.controls = {Button(1, 0, 0, G::kWidth - 24, 20), Button(2, G::kWidth - 20, 2, 16, 16)};
    // Ten slots wrap into a second row after the fifth: i = 7 gives id 10 at (108, 80).
    for (int i = 0; i < 10; ++i) receive.controls.push_back(Button(3 + i, G::SlotX(i), G::SlotY(i), 32, 32));
    receive.controls.push_back(Button(13, 10, 170, 50, 20));
    receive.controls.push_back(Button(14, 70, 170, 50, 20));
    receive.controls.push_back(Button(15, 130, 170, 30, 20));
    receive.controls.push_back(Button(16, 200, 170, 30, 20));
    // The page counter sits between the previous and next buttons, with 5 pixels free on each
    // side, but keeps the last id, 17.
    receive.controls.push_back(Placed(fixtures::UiTextBoxRecord(17, 165, 170, 30, 20, ""), 165, 170, 30, 20));
    WriteLayout(folder, "08_Exchange_Inv_2.ui", receive);
}

namespace {

// Turns a picture record with texture 0 into another kind of control. Callers use it for edit,
// check and list boxes and add the children themselves.
fixtures::UiRecord OfType(int32_t type, int id, int x, int y, int w, int h) {
    fixtures::UiRecord r = Placed(fixtures::UiPictureRecord(x, y, w, h, 0), x, y, w, h);
    r.type = type;
    r.id = id;
    return r;
}

}  // namespace

void WriteBankLayout(const std::string& folder) {
    using G = BankGeometry;
    fixtures::UiLayout bank;
    bank.width = G::kWidth;
    bank.height = G::kHeight;
    bank.background.push_back(fixtures::UiPictureRecord(0, 0, G::kWidth, G::kHeight, Ids::kBankPanel));
    // One frame for each cell goes into the background, and the loop below puts a button on the
    // same spot. Both loops need the same count and cell functions, or frames and buttons drift
    // apart.
    for (int i = 0; i < 54; ++i)
        bank.background.push_back(
            fixtures::UiPlacedPicture(G::CellX(i), G::CellY(i), 32, 32, Ids::kTradeSlot));
    bank.controls = {Button(1, 0, 0, G::kWidth - 24, 20),
                     CaptionButton(2, G::kWidth - 20, 2, 16, 16, Ids::kTradeButton, "X")};
    // Cells take ids 3 to 56, nine to a row: i = 10 is id 13 at (48, 66). The controls after them
    // are numbered by hand from 57, so a different cell count means changing those ids too.
    for (int i = 0; i < 54; ++i) bank.controls.push_back(Button(3 + i, G::CellX(i), G::CellY(i), 32, 32));
    bank.controls.push_back(Button(57, 10, 260, 40, 20));
    bank.controls.push_back(Placed(fixtures::UiTextBoxRecord(58, 60, 262, 180, 16, ""), 60, 262, 180, 16));
    bank.controls.push_back(CaptionButton(59, 260, 260, 80, 20, Ids::kTradeButton, "Withdraw"));
    WriteLayout(folder, "Bank.ui", bank);
}

void WriteBankPageLayouts(const std::string& folder) {
    using G = BankGeometry;
    using P = BankPageGeometry;
    // The three pages differ in their number of cells; the controls below the grid keep their
    // positions and only their ids move.
    for (int cells : {18, 36, 54}) {
        fixtures::UiLayout page;
        page.width = P::kWidth;
        page.height = P::kHeight;
        page.background.push_back(fixtures::UiPictureRecord(0, 0, P::kWidth, P::kHeight, Ids::kBankPanel));
        for (int i = 0; i < cells; ++i)
            page.background.push_back(
                fixtures::UiPlacedPicture(G::CellX(i), G::CellY(i), 32, 32, Ids::kTradeSlot));
        page.controls = {Button(1, 0, 0, P::kWidth - 24, 20),
                         CaptionButton(2, P::kWidth - 20, 2, 16, 16, Ids::kTradeButton, "X")};
        for (int i = 0; i < cells; ++i)
            page.controls.push_back(Button(3 + i, G::CellX(i), G::CellY(i), 32, 32));
        // The ids after the cells depend on the cell count, so they are counted up here. With 18
        // cells the spare button is 21, the text box 22, the withdraw button 23, the tabs 24 and
        // 25 and the labels 26 to 28, which is N + 10.
        int id = 3 + cells;
        page.controls.push_back(Button(id++, 150, 280, 20, 16));
        page.controls.push_back(
            Placed(fixtures::UiTextBoxRecord(id, 60, 262, 180, 16, ""), 60, 262, 180, 16));
        // Steps past the text box's id; without it the withdraw button would get the same number.
        ++id;
        page.controls.push_back(CaptionButton(id++, 260, 258, 80, 20, Ids::kTradeButton, "Withdraw"));
        page.controls.push_back(Button(id++, P::kFirstTabX, P::kTabY, 60, 16));
        page.controls.push_back(Button(id++, P::kSecondTabX, P::kTabY, 60, 16));
        for (int i = 0; i < 3; ++i) {
            // All three labels share the rectangle at the window's origin and texture 0, so only
            // their ids and indices tell them apart.
            fixtures::UiRecord label = Placed(fixtures::UiPictureRecord(0, 0, 60, 16, 0), 0, 0, 60, 16);
            label.id = id++;
            page.controls.push_back(label);
        }
        // The joined name is a temporary string that lives until the call ends, so the pointer
        // from c_str() stays valid while WriteLayout uses it.
        WriteLayout(folder, ("07_Bank_" + std::to_string(cells) + ".ui").c_str(), page);
    }
}

namespace {

// The children are a left end, a middle and a right end: 4 + 152 + 4 fills the box's 160. Their x
// values count from the box's own corner. A new width means changing the middle piece and the
// right end's position as well.
fixtures::UiRecord PinEditBox(int id, int x, int y) {
    fixtures::UiRecord edit = OfType(fixtures::kUiEditBox, id, x, y, 160, 18);
    edit.children = {fixtures::UiPictureRecord(0, 0, 4, 18, 0), fixtures::UiPictureRecord(4, 0, 152, 18, 0),
                     fixtures::UiPictureRecord(156, 0, 4, 18, 0)};
    return edit;
}

}  // namespace

void WriteBankPinLayouts(const std::string& folder) {
    fixtures::UiLayout entry;
    entry.width = 220;
    entry.height = 100;
    // The panel takes its size from the layout, so width and height must be set before this line.
    entry.background.push_back(fixtures::UiPictureRecord(0, 0, entry.width, entry.height, Ids::kPinPanel));
    // These numbers are written out, while BankPinGeometry holds the middles separately. The edit
    // box at (30, 40) measures 160 x 18, so its middle is (110, 49), and OK has its middle at
    // (110, 80). Moving a control here means updating its constant there.
    entry.controls = {CaptionButton(1, 200, 2, 16, 16, Ids::kTradeButton, "X"), PinEditBox(2, 30, 40),
                      CaptionButton(3, 80, 70, 60, 20, Ids::kTradeButton, "OK")};
    WriteLayout(folder, "07_Pass.ui", entry);

    fixtures::UiLayout change;
    change.width = 260;
    change.height = 180;
    change.background.push_back(fixtures::UiPictureRecord(0, 0, change.width, change.height, Ids::kPinPanel));
    change.controls = {Button(1, 0, 0, 236, 20), CaptionButton(2, 240, 2, 16, 16, Ids::kTradeButton, "X"),
                       CaptionButton(3, 40, 150, 60, 20, Ids::kTradeButton, "OK"),
                       CaptionButton(4, 160, 150, 60, 20, Ids::kTradeButton, "Cancel")};
    for (int i = 0; i < 2; ++i) {
        // The boxes get ids 5 and 6 at x 30 and 130. The first one's middle is (37, 37), as
        // kPinOnX and kPinOnY say.
        fixtures::UiRecord check = OfType(fixtures::kUiCheckBox, 5 + i, 30 + 100 * i, 30, 14, 14);
        // Each check box has four pictures of the same size: the first two wear the slot colour
        // and the last two the button colour, so the two pairs look different in a capture.
        for (int k = 0; k < 4; ++k)
            check.children.push_back(
                fixtures::UiPictureRecord(0, 0, 14, 14, k < 2 ? Ids::kTradeSlot : Ids::kTradeButton));
        change.controls.push_back(check);
    }
    // The middles of these two boxes are (120, 79) and (120, 109), matching the new PIN and
    // confirmation constants.
    change.controls.push_back(PinEditBox(7, 40, 70));
    change.controls.push_back(PinEditBox(8, 40, 100));
    WriteLayout(folder, "07_Pass_Pass.ui", change);
}

void WriteMoneyExchangeLayouts(const std::string& folder) {
    fixtures::UiLayout main;
    main.width = 300;
    main.height = 240;
    // Ids do not follow the screen from left to right: button 6 stands at x 150, before button 5
    // at 230.
    main.controls = {Button(1, 0, 0, 276, 20),   Button(2, 280, 2, 16, 16),   Button(3, 10, 200, 60, 20),
                     Button(4, 80, 200, 60, 20), Button(5, 230, 200, 60, 20), Button(6, 150, 200, 60, 20)};
    // Three text boxes, ids 7 to 9, stand 20 apart: the last one (i = 2) is at y = 70. Position
    // and size appear twice because Placed overwrites what the record function was given.
    for (int i = 0; i < 3; ++i)
        main.controls.push_back(Placed(fixtures::UiTextBoxRecord(7 + i, 150, 30 + 20 * i, 140, 16, ""), 150,
                                       30 + 20 * i, 140, 16));
    main.controls.push_back(Button(10, 10, 170, 60, 20));
    fixtures::UiRecord help = OfType(fixtures::kUiListBox, 11, 10, 100, 280, 60);
    // A row picture 14 high and a scroll bar at x = 268, which leaves 12 of the list's 280 for the
    // bar.
    help.children = {fixtures::UiPictureRecord(0, 0, 268, 14, 0), fixtures::UiScrollBarRecord(0, 268, 0, 60)};
    main.controls.push_back(help);
    WriteLayout(folder, "Money_Exchange_1.ui", main);

    fixtures::UiLayout amount;
    amount.width = 240;
    amount.height = 140;
    amount.controls = {Button(1, 0, 0, 216, 20), Button(2, 220, 2, 16, 16), Button(3, 20, 110, 60, 20),
                       Button(4, 150, 110, 60, 20)};
    for (int i = 0; i < 2; ++i) {
        fixtures::UiRecord check = OfType(fixtures::kUiCheckBox, 5 + i, 20 + 100 * i, 30, 14, 14);
        // Four pictures as in the PIN window's check boxes, but all with texture 0.
        for (int k = 0; k < 4; ++k) check.children.push_back(fixtures::UiPictureRecord(0, 0, 14, 14, 0));
        amount.controls.push_back(check);
    }
    fixtures::UiRecord edit = OfType(fixtures::kUiEditBox, 7, 20, 70, 200, 18);
    // The same three-piece build as PinEditBox for a box of 200: 4 + 192 + 4.
    edit.children = {fixtures::UiPictureRecord(0, 0, 4, 18, 0), fixtures::UiPictureRecord(4, 0, 192, 18, 0),
                     fixtures::UiPictureRecord(196, 0, 4, 18, 0)};
    amount.controls.push_back(edit);
    WriteLayout(folder, "Money_Exchange_2.ui", amount);
}

void WriteInteractionLayouts(const std::string& folder) {
    WriteMoneyExchangeLayouts(folder);
    WriteClientTradeLayout(folder);
    WriteNpcExchangeLayout(folder);
    WriteExchangeLayouts(folder);
    WriteBankLayout(folder);
    WriteBankPageLayouts(folder);
    WriteBankPinLayouts(folder);
    WritePlayerMenuLayout(folder);
    WriteBasicActionLayouts(folder);
    WritePlayerStoreLayouts(folder);
}

// The layouts hold only ids, and these entries give each id its picture. A new id in
// InteractionTextureIds needs a call here as well.
void WriteInteractionTextures(const std::string& folder, fixtures::CitWriter& list) {
    const std::string dir = folder + "/bitmaps/interaction";
    std::filesystem::create_directories(dir);
    list.Folder("interaction");
    // The returned function copies the colour, since it outlives the call that made it. Each
    // picture is one flat colour, so 16 x 16 pixels are enough even for a panel of 360 x 300.
    auto solid = [](uint32_t argb) { return [argb](int, int) { return argb; }; };
    WriteListedPicture(list, dir, Ids::kTradePanel, "trade_panel.gtx", 16, 16,
                       solid(InteractionColours::kTradePanel));
    WriteListedPicture(list, dir, Ids::kTradeSlot, "trade_slot.gtx", 16, 16,
                       solid(InteractionColours::kTradeSlot));
    WriteListedPicture(list, dir, Ids::kTradeButton, "trade_button.gtx", 16, 16,
                       solid(InteractionColours::kTradeButton));
    WriteListedPicture(list, dir, Ids::kMenuPanel, "menu_panel.gtx", 16, 16,
                       solid(InteractionColours::kMenuPanel));
    WriteListedPicture(list, dir, Ids::kMenuEntry, "menu_entry.gtx", 16, 16,
                       solid(InteractionColours::kMenuEntry));
    WriteListedPicture(list, dir, Ids::kBankPanel, "bank_panel.gtx", 16, 16,
                       solid(InteractionColours::kBankPanel));
    WriteListedPicture(list, dir, Ids::kPinPanel, "pin_panel.gtx", 16, 16,
                       solid(InteractionColours::kPinPanel));
    WriteListedPicture(list, dir, Ids::kActionPanel, "action_panel.gtx", 16, 16,
                       solid(InteractionColours::kActionPanel));
    WriteListedPicture(list, dir, Ids::kActionButton, "action_button.gtx", 16, 16,
                       solid(InteractionColours::kActionButton));
}

}  // namespace testsupport
