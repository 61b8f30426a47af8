/*
 * Builds made-up window layouts, textures and card pictures for the card games and writes them
 * under a sample folder. Small helpers make single records, and the layout functions add them to a
 * Window in control order, so a record's place in the vector is its control number. The card
 * tables have too many scattered numbers for that, so they first fill a CardTableControls by
 * number and then turn it into a layout. Positions shared with other code come from the geometry
 * structs. The textures must be written with the same ids that the layout records carry.
 */
#include "support/CardGameLayouts.h"

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "support/ListedPictures.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using G = CardGameGeometry;

// Card corners by display seat, read together with kSeatYs: seat 0 is at the bottom, and 1 to 4
// run anticlockwise on the screen from the lower right to the lower left. Both table layouts hang
// their per-seat controls on these corners.
constexpr int kSeatXs[5] = {330, 600, 520, 140, 60};
constexpr int kSeatYs[5] = {380, 250, 60, 60, 250};
// The room chat's frame pieces are as large as their pictures, so tiles meet without overlapping.
constexpr int kChatPiece = 4;

// Takes the record by value and returns the changed copy. The absolute and offset positions get
// the same numbers, so a record placed here never has the two disagreeing.
UiRecord Placed(UiRecord r, int x, int y, int w, int h) {
    r.absX = r.offsetX = x;
    r.absY = r.offsetY = y;
    r.width = w;
    r.height = h;
    return r;
}

UiRecord Box(int x, int y, int w, int h) {
    UiRecord r;
    r.type = fixtures::kUiBox;
    return Placed(r, x, y, w, h);
}

UiRecord Text(int x, int y, int w, int h) {
    return fixtures::UiPlacedText(x, y, w, h);
}

UiRecord Button(int x, int y, int w, int h, const std::string& caption = "") {
    return Placed(fixtures::UiCaptionButton(x, y, w, h, CardGameTextureIds::kButton, caption), x, y, w, h);
}

UiRecord Image(int x, int y, int w, int h) {
    return Placed(fixtures::UiImageRecord(0, x, y, w, h, 0), x, y, w, h);
}

fixtures::UiLayout Window(int w, int h) {
    fixtures::UiLayout layout;
    layout.width = w;
    layout.height = h;
    layout.anchorKind = 4;
    // The panel is background entry 0. CardMakeRoomLayout counts it when it fills the background
    // up to its first label.
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, w, h, CardGameTextureIds::kPanel));
    return layout;
}

UiRecord RoomList() {
    // Starts as an image only to get a placed record; the type is then changed to a list box. The
    // edit, check and list helpers below do the same.
    UiRecord list = Image(G::kListX, G::kListY, G::kListWidth, G::kListHeight);
    list.type = fixtures::kUiItemListBox;
    list.rowGap = 2;
    list.topOffset = 0;
    list.columnFlags = {1, 0, 0};
    const int widths[] = {40, 200, 60};
    std::vector<UiRecord> header, columns;
    int x = 0;
    for (int i = 0; i < 3; ++i) {
        header.push_back(fixtures::UiButtonRecord(0, x, 0, ""));
        columns.push_back(fixtures::UiTextBoxRecord(0, x, 18, widths[i], 16, ""));
        // Running sum of the widths: the columns start at 0, 40 and 240. Header buttons and text
        // columns use the same x, so each heading stands over its column.
        x += widths[i];
    }
    // The selection bar is three pieces, left, middle and right, in that order.
    UiRecord selection = Box(0, 0, 0, 0);
    selection.children = {fixtures::UiImageRecord(0, 0, 0, 4, 16, CardGameTextureIds::kSelection),
                          fixtures::UiImageRecord(0, 0, 0, 8, 16, CardGameTextureIds::kSelection),
                          fixtures::UiImageRecord(0, 0, 0, 4, 16, CardGameTextureIds::kSelection)};
    UiRecord head = Box(0, 0, G::kListWidth, 18);
    head.children = header;
    UiRecord cells = Box(0, 0, 0, 0);
    cells.children = columns;
    // The children are told apart by position, so keep this order: selection, scroll bar, header,
    // columns.
    list.children = {selection, fixtures::UiScrollBarRecord(0, G::kListWidth - 14, 0, G::kListHeight), head,
                     cells};
    return list;
}

// The bet buttons show their index in the bet row.
std::string TableCaption(int control) {
    // Position in this array is the bet index, so control 6 is captioned "Bet 2". SutdaTableLayout
    // places the buttons from an equal array; change both together or captions and places drift
    // apart.
    const int bets[7] = {7, 9, 6, 8, 10, 68, 5};
    for (int i = 0; i < 7; ++i)
        if (bets[i] == control) return "Bet " + std::to_string(i);
    return control == 40 ? "Leave" : "";
}

UiRecord AmountEdit(int x, int y, int w) {
    UiRecord edit = Image(x, y, w, 18);
    edit.type = fixtures::kUiEditBox;
    // Left cap, middle and right cap, counted from the edit's own corner. They fill the width
    // exactly: for w = 160 they are 4 + 152 + 4. A width under 8 would make the middle negative.
    edit.children = {Image(0, 0, 4, 18), Image(4, 0, w - 8, 18), Image(w - 4, 0, 4, 18)};
    return edit;
}

// Buttons everywhere but the listed controls, which the callback makes.
template <typename Make>
fixtures::UiLayout MoneyWindow(int controls, Make make) {
    fixtures::UiLayout layout = Window(G::kMoneyWidth, G::kMoneyHeight);
    for (int i = 0; i < controls; ++i) {
        UiRecord r;
        // The callback returns true once it has filled r. On false, whatever it left in r is
        // replaced by the default button.
        if (!make(i, r)) r = Button(G::MoneyButtonX(i), G::kMoneyButtonY, 28, 24);
        layout.controls.push_back(r);
    }
    return layout;
}

}  // namespace

fixtures::UiLayout CardExchangeMoneyLayout() {
    // Buttons are left at 1, 6 and 8. Texts 5 and 7 come out at y 60 and 80 through the (i - 5) *
    // 10 step.
    return MoneyWindow(9, [](int i, UiRecord& r) {
        if (i == 0 || i == 2 || i == 3)
            r = Box(0, 0, 1, 1);
        else if (i == 4)
            r = AmountEdit(20, 40, 160);
        else if (i == 5 || i == 7)
            r = Text(20, 60 + (i - 5) * 10, 200, 16);
        else
            return false;
        return true;
    });
}

fixtures::UiLayout CardFreeRechargeLayout() {
    // Controls 1 to 5 stay buttons.
    return MoneyWindow(8, [](int i, UiRecord& r) {
        if (i == 0)
            r = Box(0, 0, 1, 1);
        else if (i == 6)
            r = Text(20, 100, 200, 16);
        else if (i == 7) {
            r = Image(10, 10, 280, 80);
            r.type = fixtures::kUiListBox;
            // One row record, 14 high and as wide as the list, serves as the list box's only
            // child.
            r.children = {Image(0, 0, 280, 14)};
        } else
            return false;
        return true;
    });
}

fixtures::UiLayout CardWebRechargeLayout() {
    // Controls 1, 4 and 5 stay buttons.
    return MoneyWindow(6, [](int i, UiRecord& r) {
        if (i == 0)
            r = Box(0, 0, 1, 1);
        else if (i == 2)
            r = Text(20, 20, 200, 16);
        else if (i == 3)
            r = AmountEdit(20, 40, 160);
        else
            return false;
        return true;
    });
}

// The seat must be 0 to 4; neither this nor SeatY checks it.
int CardGameGeometry::SeatX(int s) {
    return kSeatXs[s];
}

int CardGameGeometry::SeatY(int s) {
    return kSeatYs[s];
}

fixtures::UiLayout RoomChatLayout(int controls) {
    constexpr int w = 300, h = 150;
    fixtures::UiLayout layout = Window(w, h);
    auto& c = layout.controls;
    UiRecord list = Image(8, 8, w - 24, h - 40);
    list.type = fixtures::kUiListBox;
    list.children = {Image(0, 0, w - 24, 14)};
    c.push_back(list);
    c.push_back(AmountEdit(8, h - 26, w - 16));  // input line
    c.push_back(Box(2, 2, w - 4, h - 4));        // frame place
    // The nine frame pieces: corners and edges a border, the centre a dark pane.
    for (int i = 0; i < 9; ++i) {
        // The pieces are all left at the corner with only their size set; the frame place pushed
        // before them gives the area they belong to.
        UiRecord piece = Image(0, 0, kChatPiece, kChatPiece);
        piece.textureId = i == 4 ? CardGameTextureIds::kChatPane : CardGameTextureIds::kChatBorder;
        c.push_back(piece);
    }
    // The list, input line, frame place and nine pieces make 12 controls. A larger count is filled
    // up with 1x1 images; a smaller one cuts controls off the end.
    c.resize(static_cast<size_t>(controls), Image(0, 0, 1, 1));
    return layout;
}

fixtures::UiLayout CardGameChannelLayout(int controls) {
    fixtures::UiLayout layout = Window(G::kChannelWidth, G::kChannelHeight);
    for (int i = 0; i < controls; ++i) {
        // The numbers with a special role are picked out first and the rest become buttons.
        // Control 0 and the other boxes are 1x1 fillers that only keep the later numbers in place.
        if (i == 16)
            layout.controls.push_back(Text(20, 260, 200, 16));
        else if (i == 0 || i == 2 || i == 5 || i == 8 || i == 15)
            layout.controls.push_back(Box(0, 0, 1, 1));
        else
            layout.controls.push_back(Button(G::ChannelButtonX(i), G::ChannelButtonY(i), 64, 40,
                                             i == 3   ? "Sutda"
                                             : i == 1 ? "Leave"
                                                      : ""));
    }
    return layout;
}

fixtures::UiLayout CardGameLobbyLayout(int controls) {
    fixtures::UiLayout layout = Window(G::kLobbyWidth, G::kLobbyHeight);
    // The count chooses the lobby variant: 25 stops after text 24, while 36 adds box 25, the
    // member buttons 26 to 30 and five plain buttons.
    for (int i = 0; i < controls; ++i) {
        // Tests on single numbers and ranges must all come before the final else, which makes a
        // button of whatever is left. Text positions follow from the number: control 17 lands at x
        // 20 + 2 * 100 = 220 and y 250 + 5 * 6 = 280.
        if (i == 6)
            layout.controls.push_back(RoomList());
        else if ((i >= 7 && i <= 9) || (i >= 12 && i <= 15) || i == 17 || i == 18 || i == 24)
            layout.controls.push_back(Text(20 + (i % 3) * 100, 250 + (i / 3) * 6, 96, 16));
        else if (i == 16) {
            UiRecord members = Image(340, 250, 140, 100);
            members.type = fixtures::kUiListBox;
            layout.controls.push_back(members);
        } else if (i == 19)
            layout.controls.push_back(Image(0, 0, 16, 16));
        else if (i == 25)
            layout.controls.push_back(Box(20, 300, 300, 90));
        else if (i == 0)
            layout.controls.push_back(Box(0, 0, 1, 1));
        else
            layout.controls.push_back(Button(G::LobbyButtonX(i), G::LobbyButtonY(i), 72, 22,
                                             i == 3               ? "Join"
                                             : i >= 26 && i <= 30 ? "Member"
                                                                  : ""));
    }
    return layout;
}

fixtures::UiLayout CardGameHighLobbyLayout() {
    fixtures::UiLayout layout = CardGameLobbyLayout(36);
    // The tier buttons follow the 36 lobby controls, so they are numbers 36 to 40. Changing the
    // count passed above would renumber them.
    for (int i = 0; i < 5; ++i) layout.controls.push_back(Button(20 + i * 64, 470, 60, 22, "Tier"));
    return layout;
}

fixtures::UiLayout CardGameMallLayout() {
    fixtures::UiLayout layout = Window(G::kMallWidth, G::kMallHeight);
    const char* const captions[5] = {"", "Close", "Exchange", "Web", "Buy"};
    // A shop slot n from 0 to 13 owns three controls: button 18 + n, text 32 + n just under it,
    // and box 46 + n inside it. Slot 3 is therefore 21, 35 and 49. Subtracting the start of each
    // range gives the slot back for the geometry calls.
    for (int i = 0; i < 61; ++i) {
        UiRecord r;
        if (i == 0) {
            r = Box(0, 0, 1, 1);
        } else if (i >= 1 && i <= 4) {
            // captions is indexed by the control number itself, which is why its first entry is an
            // empty one for control 0.
            r = Button(G::MallButtonX(i), G::kMallButtonY, 84, 26, captions[i]);
        } else if (i == 5 || i == 6) {
            r = Text(380 + (i - 5) * 110, 330, 100, 16);
        } else if (i >= 7 && i <= 17) {
            r = Button(G::MallTabX(i - 7), G::kMallTabY, 48, 24, "Tab" + std::to_string(i - 7));
        } else if (i >= 18 && i <= 31) {
            r = Button(G::MallSlotX(i - 18), G::MallSlotY(i - 18), G::kMallSlotWidth, G::kMallSlotHeight);
        } else if (i >= 32 && i <= 45) {
            r = Text(G::MallSlotX(i - 32), G::MallSlotY(i - 32) + G::kMallSlotHeight + 2, G::kMallSlotWidth,
                     16);
        } else if (i >= 46 && i <= 59) {
            r = Box(G::MallSlotX(i - 46) + 20, G::MallSlotY(i - 46) + 20, 32, 32);
        } else {
            // Only control 60 gets here, the button in the top right corner.
            r = Button(G::kMallWidth - 30, 6, 24, 24, "X");
        }
        layout.controls.push_back(r);
    }
    return layout;
}

namespace {

// A card table's controls by role and rectangle, built into a layout in control order.
struct CardTableControls {
    enum Role { X, T, B, I };

    // Every control starts as a 1x1 box at the origin, so a number that a table never mentions
    // still yields a record. One that gets a role but no rectangle, such as button 39 of the Sutda
    // table, keeps the 1x1 size.
    explicit CardTableControls(int count) : controls(count), role(count, X), rect(count, {0, 0, 1, 1}) {}

    void Set(Role r, std::initializer_list<int> indexes) {
        // Numbers past the count are skipped, which lets one list serve both the shorter and the
        // longer variant of a table. If a number is set twice, the later role wins.
        for (int i : indexes)
            if (i < controls) role[i] = r;
    }
    // Per display seat s, from its card corner.
    void Seat(std::initializer_list<int> indexes, int dx, int dy, int w, int h) {
        int s = 0;
        for (int i : indexes) {
            if (i < controls) rect[i] = {G::SeatX(s) + dx, G::SeatY(s) + dy, w, h};
            // Counts skipped numbers too, so the remaining entries keep their own seats. A list
            // must name its controls in display seat order and hold no more than five.
            ++s;
        }
    }
    fixtures::UiLayout Layout(std::string (*caption)(int)) const {
        fixtures::UiLayout layout = Window(G::kTableWidth, G::kTableHeight);
        // Goes by number and not by role, so the pushed position equals the control number. The
        // caption function is asked for buttons only.
        for (int i = 0; i < controls; ++i) {
            const auto& r = rect[i];
            switch (role[i]) {
                case T:
                    layout.controls.push_back(Text(r[0], r[1], r[2], r[3]));
                    break;
                case B:
                    layout.controls.push_back(Button(r[0], r[1], r[2], r[3], caption(i)));
                    break;
                case I:
                    layout.controls.push_back(Image(r[0], r[1], r[2], r[3]));
                    break;
                default:
                    layout.controls.push_back(Box(r[0], r[1], r[2], r[3]));
                    break;
            }
        }
        return layout;
    }

    int controls;
    std::vector<Role> role;
    std::vector<std::array<int, 4>> rect;
};

}  // namespace

// Several rectangles below are written straight into rect without a range check, the highest being
// 131, so controls must be at least 132. Only 157 and 158 are guarded, because the 157-control
// variant ends at 156.
fixtures::UiLayout SutdaTableLayout(int controls) {
    CardTableControls table(controls);
    using enum CardTableControls::Role;
    auto& rect = table.rect;
    // Roles come first and rectangles after, but the two are independent. Controls that appear
    // only in the rectangle part, such as the cards and chips, stay plain boxes.
    table.Set(T, {0,  27, 28, 29, 30, 31, 32,  36,  34,  33,  83,  35,  88,  86,  84,  85,  87, 93,
                  91, 89, 90, 92, 94, 95, 102, 120, 118, 119, 121, 151, 149, 147, 148, 150, 158});
    table.Set(B, {1,  7,  9,  6,  8,  10, 68, 5,  37, 38, 39, 40, 70, 69,
                  71, 72, 76, 73, 75, 77, 80, 74, 79, 81, 78, 82, 157});
    for (int i = 41; i <= 62; ++i) table.Set(B, {i});
    table.Set(
        I, {16, 13, 12, 14, 15, 21, 19, 17, 18, 20, 67, 65, 63, 64, 66, 100, 101, 146, 144, 142, 143, 145});

    // Where each role sits: per display seat s, from its card corner (sx, sy).
    table.Seat({36, 34, 33, 83, 35}, 0, -40, 150, 16);     // labels
    table.Seat({93, 91, 89, 90, 92}, 0, -22, 150, 16);     // money
    // The two cards of a seat are 50 apart and 32 wide, which leaves a gap of 18 between them.
    table.Seat({140, 136, 132, 134, 138}, 0, 0, 32, 32);   // card 0
    table.Seat({141, 137, 133, 135, 139}, 50, 0, 32, 32);  // card 1
    table.Seat({102, 120, 118, 119, 121}, 0, 70, 150, 16);
    table.Seat({88, 86, 84, 85, 87}, 110, 0, 24, 16);
    table.Seat({151, 149, 147, 148, 150}, 0, 88, 150, 16);
    table.Seat({16, 13, 12, 14, 15}, -20, -40, 16, 16);
    table.Seat({21, 19, 17, 18, 20}, -20, -22, 16, 16);
    table.Seat({26, 24, 22, 23, 25}, -4, -44, 160, 140);
    table.Seat({67, 65, 63, 64, 66}, -24, 0, 16, 16);
    table.Seat({146, 144, 142, 143, 145}, -24, 20, 16, 16);
    table.Seat({107, 105, 103, 104, 106}, 100, 20, 32, 32);
    table.Seat({112, 110, 108, 109, 111}, 100, -40, 32, 32);
    table.Seat({117, 115, 113, 114, 116}, 0, 0, 90, 60);
    // Seat 0 has no such button, so the array starts at seat 1 and is read with s - 1. For s = 1,
    // control 70 lands at (690, 188).
    const int banish[4] = {70, 69, 71, 72};
    for (int s = 1; s <= 4; ++s) rect[banish[s - 1]] = {G::SeatX(s) + 90, G::SeatY(s) - 62, 40, 18};
    rect[0] = {300, 10, 200, 16};
    rect[2] = {10, 420, 300, 130};
    rect[11] = {330, 180, 140, 60};
    // Two rows of three texts, 27 to 29 above the box of control 11 and 30 to 32 below it. That
    // box spans y 180 to 240; the rows are at 160 and 246.
    for (int i = 0; i < 3; ++i) {
        rect[27 + i] = {330 + i * 44, 160, 44, 16};
        rect[30 + i] = {330 + i * 44, 246, 44, 16};
    }
    // The same order as in TableCaption, so "Bet 0" is the leftmost entry by index.
    const int bets[7] = {7, 9, 6, 8, 10, 68, 5};
    for (int i = 0; i < 7; ++i) rect[bets[i]] = {G::BetButtonX(i), G::kBetButtonY, 60, 24};
    // Controls 78 and 82 lie exactly on the first two bet buttons, 7 and 9. A point there hits
    // both rectangles, so which one answers depends on what is shown.
    rect[78] = {G::BetButtonX(0), G::kBetButtonY, 60, 24};
    rect[82] = {G::BetButtonX(1), G::kBetButtonY, 60, 24};
    // The two buttons sit over seat 0's cards but 16 higher, at y 364 against 380, so their lower
    // half covers the top of the cards.
    rect[37] = {G::SeatX(0), G::SeatY(0) - 16, 32, 32};
    rect[38] = {G::SeatX(0) + 50, G::SeatY(0) - 16, 32, 32};
    rect[40] = {720, 530, 70, 24};
    // All 22 buttons share one rectangle.
    for (int i = 41; i <= 62; ++i) rect[i] = {480, 390, 120, 20};
    rect[94] = {10, 400, 150, 16};
    rect[95] = {650, 20, 140, 16};
    rect[97] = {380, 150, 32, 32};
    rect[98] = {300, 150, 64, 32};
    rect[99] = {480, 360, 32, 32};
    // Two rows of five, 26 apart, inside the box of control 11. Entry 7, control 127, gets x 336 +
    // 2 * 26 = 388 and y 190 + 26 = 216. Array order gives the place, not the control number.
    const int chips[10] = {124, 123, 126, 122, 125, 131, 128, 127, 130, 129};
    for (int i = 0; i < 10; ++i) rect[chips[i]] = {336 + (i % 5) * 26, 190 + (i / 5) * 26, 24, 24};
    if (controls > 157) rect[157] = {720, 500, 70, 24};
    if (controls > 158) rect[158] = {720, 480, 70, 16};

    return table.Layout(TableCaption);
}

// Badugi tables and the lobby's small windows.

namespace {

UiRecord CardCheck(int x, int y) {
    UiRecord check = Image(x, y, 14, 14);
    check.type = fixtures::kUiCheckBox;
    // Four pictures of the same size on the same spot, one on top of the other.
    for (int k = 0; k < 4; ++k) check.children.push_back(Image(0, 0, 14, 14));
    return check;
}

UiRecord CardList(int x, int y, int w, int h) {
    UiRecord list = Image(x, y, w, h);
    list.type = fixtures::kUiListBox;
    return list;
}

std::string BadugiCaption(int control) {
    // Differs from the Sutda list only in its sixth entry, 44 in place of 68. BadugiTableLayout
    // repeats it for the positions, so keep both equal.
    const int bets[7] = {7, 9, 6, 8, 10, 44, 5};
    for (int i = 0; i < 7; ++i)
        if (bets[i] == control) return "Bet " + std::to_string(i);
    if (control == 92) return "Swap";
    if (control == 93) return "Pass";
    return control == 38 ? "Leave" : "";
}

}  // namespace

// A kind of 3 gives the three-card table; other values give four cards. controls must be at least
// 166, since rectangles up to 165 are written without a range check; 181 and 182 exist only in the
// longer variant.
fixtures::UiLayout BadugiTableLayout(int kind, int controls) {
    using BG = BadugiTableGeometry;
    CardTableControls table(controls);
    using enum CardTableControls::Role;
    auto& rect = table.rect;
    table.Set(T, {0,  27, 28, 29, 30, 31, 32,  36,  34,  33,  49,  35,  54,  52,  50,  51,  53, 59,
                  57, 55, 56, 58, 60, 61, 115, 133, 131, 132, 134, 175, 173, 171, 172, 174, 182});
    for (int i = 77; i <= 91; ++i) table.Set(T, {i});
    table.Set(B, {1, 7, 9, 6, 8, 10, 44, 5, 37, 38, 46, 45, 47, 48, 92, 93, 95, 96, 97, 98, 181});
    for (int i = 99; i <= 106; ++i) table.Set(B, {i});
    table.Set(I, {16, 13, 12,  14,  15,  21,  19,  17,  18,  20,  43,  41, 39,
                  40, 42, 112, 113, 114, 110, 111, 170, 168, 166, 167, 169});
    for (int i = 62; i <= 76; ++i) table.Set(I, {i});

    // The texts run down below the cards, which take y 0 to 32 from the seat corner: 36, 52, 70
    // and 88, each 16 high, so no two of them overlap.
    table.Seat({36, 34, 33, 49, 35}, 0, 36, 140, 16);       // labels
    table.Seat({59, 57, 55, 56, 58}, 0, 52, 140, 16);       // money
    table.Seat({115, 133, 131, 132, 134}, 0, 70, 140, 16);  // hand names
    table.Seat({175, 173, 171, 172, 174}, 0, 88, 140, 16);  // bet amounts
    // Fits the column right of the cards: the three labels placed further down end at 48, this
    // text takes 52 to 68, and the next box starts at 70.
    table.Seat({54, 52, 50, 51, 53}, 150, 52, 24, 16);
    table.Seat({16, 13, 12, 14, 15}, -20, 36, 16, 16);
    table.Seat({21, 19, 17, 18, 20}, -20, 52, 16, 16);
    table.Seat({26, 24, 22, 23, 25}, -4, -4, 180, 110);
    table.Seat({43, 41, 39, 40, 42}, -24, 0, 16, 16);
    table.Seat({170, 168, 166, 167, 169}, -24, 18, 16, 16);
    table.Seat({120, 118, 116, 117, 119}, 150, 70, 32, 32);
    table.Seat({125, 123, 121, 122, 124}, 150, -30, 32, 32);
    table.Seat({130, 128, 126, 127, 129}, 0, 0, 144, 32);
    // One row per seat, three texts stacked 16 apart. Seat 0 has 89, 90 and 91 at x 480 and y 380,
    // 396 and 412.
    const int labels[5][3] = {{89, 90, 91}, {83, 84, 85}, {77, 78, 79}, {80, 81, 82}, {86, 87, 88}};
    for (int s = 0; s < 5; ++s)
        for (int l = 0; l < 3; ++l) rect[labels[s][l]] = {G::SeatX(s) + 150, G::SeatY(s) + l * 16, 24, 16};
    // Cards: the three-card table takes the last three boxes of each seat; its first is static.
    const int boxes[5][4] = {{164, 163, 162, 161},
                             {156, 155, 154, 153},
                             {148, 147, 146, 145},
                             {152, 151, 150, 149},
                             {160, 159, 158, 157}};
    const int shift = kind == 3 ? 1 : 0;
    for (int s = 0; s < 5; ++s)
        for (int j = 0; j < 4; ++j) {
            // For three cards every box moves one place left. At seat 0, box 164 gets k = -1 and
            // is parked at 1x1, while 163 takes the seat corner that 164 has with four cards.
            const int k = j - shift;
            rect[boxes[s][j]] =
                k < 0 ? std::array<int, 4>{0, 0, 1, 1}
                      : std::array<int, 4>{G::SeatX(s) + k * BG::kCardStep, G::SeatY(s), 32, 32};
        }
    for (int j = 0; j < 4; ++j) {
        // Buttons 95 to 98 follow seat 0's card boxes with the same shift, raised by kSelectRise.
        // With three cards, 95 is skipped and keeps its 1x1 default, and 96 stands over the first
        // card.
        const int k = j - shift;
        if (k >= 0) rect[95 + j] = {G::SeatX(0) + k * BG::kCardStep, G::SeatY(0) - BG::kSelectRise, 32, 32};
    }
    // As in the Sutda table, seat 0 is left out and the array is read with s - 1; seat 1 has 46
    // and seat 2 has 45.
    const int banish[4] = {46, 45, 47, 48};
    for (int s = 1; s <= 4; ++s) rect[banish[s - 1]] = {G::SeatX(s) + 100, G::SeatY(s) - 24, 40, 18};
    rect[0] = {300, 10, 200, 16};
    rect[2] = {10, 420, 300, 130};
    rect[11] = {330, 180, 140, 60};
    for (int i = 0; i < 3; ++i) {
        rect[27 + i] = {330 + i * 44, 160, 44, 16};
        rect[30 + i] = {330 + i * 44, 246, 44, 16};
    }
    const int bets[7] = {7, 9, 6, 8, 10, 44, 5};
    for (int i = 0; i < 7; ++i) rect[bets[i]] = {G::BetButtonX(i), G::kBetButtonY, 60, 24};
    rect[92] = {BG::kConfirmX, BG::kExchangeY, 60, 24};
    rect[93] = {BG::kPassX, BG::kExchangeY, 60, 24};
    rect[38] = {720, 530, 70, 24};
    rect[60] = {10, 400, 150, 16};
    rect[61] = {650, 20, 140, 16};
    rect[107] = {380, 150, 32, 32};
    rect[108] = {300, 150, 64, 32};
    rect[109] = {480, 360, 32, 32};
    // Five images share one rectangle.
    for (int i : {112, 113, 114, 110, 111}) rect[i] = {330, 120, 140, 24};
    rect[165] = {480, 150, 64, 24};
    const int chips[10] = {137, 136, 139, 135, 138, 144, 141, 140, 143, 142};
    for (int i = 0; i < 10; ++i) rect[chips[i]] = {336 + (i % 5) * 26, 190 + (i / 5) * 26, 24, 24};
    if (controls > 181) rect[181] = {720, 500, 70, 24};
    if (controls > 182) rect[182] = {720, 480, 70, 16};

    return table.Layout(BadugiCaption);
}

// The checks form two rows of four that do not follow the numbering: 12, 6, 7, 8 above and 9, 10,
// 11, 13 below. The default column at 260 holds 8 and 13.
int CardMakeRoomGeometry::CheckX(int control) {
    switch (control) {
        case 12:
        case 9:
            return 20;
        case 6:
        case 10:
            return 100;
        case 7:
        case 11:
            return 180;
        default:
            return 260;
    }
}

int CardMakeRoomGeometry::CheckY(int control) {
    return control == 12 || (control >= 6 && control <= 8) ? 110 : 150;
}

fixtures::UiLayout CardMakeRoomLayout(bool high) {
    using MG = CardMakeRoomGeometry;
    fixtures::UiLayout layout = Window(MG::kWidth, MG::kHeight);
    // Background: the panel, boxes up to the stake labels (40-42 lower, 43-50 high).
    while (layout.background.size() < (high ? 43u : 40u)) layout.background.push_back(Box(0, 0, 1, 1));
    // Labels stand 16 right of the lower row of checks. The fourth column has to ask for control
    // 13, because 12 is in the upper row. For the high window, i = 7 gives x 260 + 16 = 276 and y
    // 150 + 18 = 168.
    for (int i = 0; i < (high ? 8 : 3); ++i)
        layout.background.push_back(Text(MG::CheckX(high ? (i % 4 == 3 ? 13 : 9 + i % 4) : 9 + i) + 16,
                                         MG::CheckY(9) + (i / 4) * 18, 60, 16));
    // Control 13, the fourth check of the lower row, exists only in the high window. From 6 on,
    // all controls are checks.
    for (int i = 0; i < (high ? 14 : 13); ++i) {
        if (i == 0)
            layout.controls.push_back(Box(0, 0, 1, 1));
        else if (i == 1 || i == 2 || i == 3)
            layout.controls.push_back(Button(MG::ButtonX(i), i == 1 ? 8 : MG::kButtonY, i == 1 ? 24 : 80, 24,
                                             i == 2   ? "Make"
                                             : i == 3 ? "Close"
                                                      : "X"));
        else if (i == 4)
            layout.controls.push_back(AmountEdit(MG::kTitleX, MG::kTitleY, 300));
        else if (i == 5)
            layout.controls.push_back(AmountEdit(MG::kPasswordX, MG::kPasswordY, 120));
        else
            layout.controls.push_back(CardCheck(MG::CheckX(i), MG::CheckY(i)));
    }
    return layout;
}

fixtures::UiLayout CardHelpLayout() {
    fixtures::UiLayout layout = Window(400, 400);
    // List order is the control number here and in the two small windows that follow.
    layout.controls = {Box(0, 0, 1, 1), Button(360, 8, 32, 24, "X"), CardList(20, 40, 360, 340)};
    return layout;
}

fixtures::UiLayout CardPassLayout() {
    using MG = CardMakeRoomGeometry;
    fixtures::UiLayout layout = Window(MG::kPassWidth, MG::kPassHeight);
    layout.controls = {AmountEdit(MG::kPassEditX, MG::kPassEditY, 120),
                       Button(MG::kPassOkX, MG::kPassButtonY, 80, 24, "OK"),
                       Button(MG::kPassCancelX, MG::kPassButtonY, 80, 24, "Cancel")};
    return layout;
}

fixtures::UiLayout CardBanishLayout() {
    fixtures::UiLayout layout = Window(240, 120);
    layout.controls = {Button(20, 80, 80, 24, "OK"), Button(120, 80, 80, 24, "Cancel"), Box(0, 0, 1, 1)};
    return layout;
}

// The layouts refer to these pictures only by id, so the ids here must stay the ones used in the
// records. Entries are added to the caller's list; writing that list out is left to the caller.
void WriteCardGameTextures(const std::string& folder, fixtures::CitWriter& list) {
    const std::string dir = folder + "/bitmaps/cardgame";
    std::filesystem::create_directories(dir);
    list.Folder("cardgame");
    // The inner lambda copies the colour, so it stays valid after solid has returned. It ignores
    // the pixel position and gives one flat colour.
    auto solid = [](uint32_t argb) { return [argb](int, int) { return argb; }; };
    WriteListedPicture(list, dir, CardGameTextureIds::kPanel, "card_panel.gtx", 16, 16,
                       solid(CardGameColours::kPanel));
    WriteListedPicture(list, dir, CardGameTextureIds::kButton, "card_button.gtx", 16, 16,
                       solid(CardGameColours::kButton));
    WriteListedPicture(list, dir, CardGameTextureIds::kSelection, "card_selection.gtx", 16, 16,
                       solid(CardGameColours::kSelection));
    // The two chat pictures use kChatPiece for their size, as the frame records do.
    WriteListedPicture(list, dir, CardGameTextureIds::kChatBorder, "card_chat_border.gtx", kChatPiece,
                       kChatPiece, solid(CardGameColours::kChatBorder));
    WriteListedPicture(list, dir, CardGameTextureIds::kChatPane, "card_chat_pane.gtx", kChatPiece, kChatPiece,
                       solid(CardGameColours::kChatPane));
}

void WriteCardMoneyLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI/";
    // An existing folder is left as it is, so this and WriteCardGameLayouts can run in either
    // order or alone.
    std::filesystem::create_directories(ui);
    WriteSampleFile(ui + "07_Card_Ping.ui", fixtures::WriteUiLayout(CardExchangeMoneyLayout()));
    WriteSampleFile(ui + "07_ChildDlg.ui", fixtures::WriteUiLayout(CardFreeRechargeLayout()));
    WriteSampleFile(ui + "07_Card_Ping_Take.ui", fixtures::WriteUiLayout(CardWebRechargeLayout()));
}

void WriteCardGameLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI/";
    std::filesystem::create_directories(ui);
    WriteSampleFile(ui + "07_Card_MiniGame_new.ui", fixtures::WriteUiLayout(CardGameChannelLayout()));
    WriteSampleFile(ui + "Bakara_Chat.ui", fixtures::WriteUiLayout(RoomChatLayout()));
    WriteSampleFile(ui + "07_Card_MiniGame_new_plus.ui", fixtures::WriteUiLayout(CardGameChannelLayout()));
    // The lobbies differ only in name between the three games, so one layout is written under
    // three names. The same holds for the room windows further down.
    for (const char* file : {"07_Card_Stand_1.ui", "07_Card_Dog_1.ui", "07_Card_20Dog_1.ui"})
        WriteSampleFile(ui + file, fixtures::WriteUiLayout(CardGameLobbyLayout(25)));
    for (const char* file : {"07_Card_Stand_1_New.ui", "07_Card_Dog_1_New.ui", "07_Card_20Dog_1_New.ui"})
        WriteSampleFile(ui + file, fixtures::WriteUiLayout(CardGameLobbyLayout(36)));
    for (const char* file :
         {"07_Card_Stand_1_New_h.ui", "07_Card_Dog_1_New_h.ui", "07_Card_20Dog_1_New_h.ui"})
        WriteSampleFile(ui + file, fixtures::WriteUiLayout(CardGameHighLobbyLayout()));
    WriteSampleFile(ui + "07_Card_Moll.ui", fixtures::WriteUiLayout(CardGameMallLayout()));
    // Each table comes in two lengths; the _New file has two more controls, a button and a text at
    // the end.
    WriteSampleFile(ui + "07_Card_Stand_Game.ui", fixtures::WriteUiLayout(SutdaTableLayout(157)));
    WriteSampleFile(ui + "07_Card_Stand_Game_New.ui", fixtures::WriteUiLayout(SutdaTableLayout(159)));
    // The first argument picks the card count: 2 gives the four-card table for the Dog files and 3
    // the three-card table for the 20Dog files.
    WriteSampleFile(ui + "07_Card_Dog_Game.ui", fixtures::WriteUiLayout(BadugiTableLayout(2, 181)));
    WriteSampleFile(ui + "07_Card_Dog_Game_New.ui", fixtures::WriteUiLayout(BadugiTableLayout(2, 183)));
    WriteSampleFile(ui + "07_Card_20Dog_Game.ui", fixtures::WriteUiLayout(BadugiTableLayout(3, 181)));
    WriteSampleFile(ui + "07_Card_20Dog_Game_New.ui", fixtures::WriteUiLayout(BadugiTableLayout(3, 183)));
    for (const char* file : {"07_Card_Stand_2.ui", "07_Card_Dog_2.ui", "07_Card_20Dog_2.ui"})
        WriteSampleFile(ui + file, fixtures::WriteUiLayout(CardMakeRoomLayout(false)));
    for (const char* file : {"07_Card_Stand_2_h.ui", "07_Card_Dog_2_h.ui", "07_Card_20Dog_2_h.ui"})
        WriteSampleFile(ui + file, fixtures::WriteUiLayout(CardMakeRoomLayout(true)));
    WriteSampleFile(ui + "07_Card_Help.ui", fixtures::WriteUiLayout(CardHelpLayout()));
    WriteSampleFile(ui + "07_Card_Pass.ui", fixtures::WriteUiLayout(CardPassLayout()));
    WriteSampleFile(ui + "07_Card_Ban1.ui", fixtures::WriteUiLayout(CardBanishLayout()));

    const std::string cards = folder + "/bitmaps/interface4/bakara";
    static const char* const kPrefixes[4] = {"Card_C", "Card_H", "Card_D", "Card_S"};
    static const char* const kNumbers[13] = {"A", "2", "3",  "4", "5", "6", "7",
                                             "8", "9", "10", "J", "Q", "K"};
    // Writes 52 faces, from Card_C_A.gtx to Card_S_K.gtx, in one and the same colour. The pictures
    // tell a face from the back but not one card from another.
    for (const char* prefix : kPrefixes)
        for (const char* number : kNumbers)
            WriteIconPicture(cards, std::string(prefix) + "_" + number + ".gtx", CardGameColours::kFace);
    WriteIconPicture(cards, "Card_B_0.gtx", CardGameColours::kBack);
}

}  // namespace testsupport
