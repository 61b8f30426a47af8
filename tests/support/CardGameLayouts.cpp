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

constexpr int kSeatXs[5] = {330, 600, 520, 140, 60};
constexpr int kSeatYs[5] = {380, 250, 60, 60, 250};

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
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, w, h, CardGameTextureIds::kPanel));
    return layout;
}

UiRecord RoomList() {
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
        x += widths[i];
    }
    UiRecord selection = Box(0, 0, 0, 0);
    selection.children = {fixtures::UiImageRecord(0, 0, 0, 4, 16, CardGameTextureIds::kSelection),
                          fixtures::UiImageRecord(0, 0, 0, 8, 16, CardGameTextureIds::kSelection),
                          fixtures::UiImageRecord(0, 0, 0, 4, 16, CardGameTextureIds::kSelection)};
    UiRecord head = Box(0, 0, G::kListWidth, 18);
    head.children = header;
    UiRecord cells = Box(0, 0, 0, 0);
    cells.children = columns;
    list.children = {selection, fixtures::UiScrollBarRecord(0, G::kListWidth - 14, 0, G::kListHeight), head,
                     cells};
    return list;
}

// The bet buttons show their index in the bet row.
std::string TableCaption(int control) {
    const int bets[7] = {7, 9, 6, 8, 10, 68, 5};
    for (int i = 0; i < 7; ++i)
        if (bets[i] == control) return "Bet " + std::to_string(i);
    return control == 40 ? "Leave" : "";
}

UiRecord AmountEdit(int x, int y, int w) {
    UiRecord edit = Image(x, y, w, 18);
    edit.type = fixtures::kUiEditBox;
    edit.children = {Image(0, 0, 4, 18), Image(4, 0, w - 8, 18), Image(w - 4, 0, 4, 18)};
    return edit;
}

// Buttons everywhere but the listed controls, which the callback makes.
template <typename Make>
fixtures::UiLayout MoneyWindow(int controls, Make make) {
    fixtures::UiLayout layout = Window(G::kMoneyWidth, G::kMoneyHeight);
    for (int i = 0; i < controls; ++i) {
        UiRecord r;
        if (!make(i, r)) r = Button(G::MoneyButtonX(i), G::kMoneyButtonY, 28, 24);
        layout.controls.push_back(r);
    }
    return layout;
}

}  // namespace

fixtures::UiLayout CardExchangeMoneyLayout() {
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
    return MoneyWindow(8, [](int i, UiRecord& r) {
        if (i == 0)
            r = Box(0, 0, 1, 1);
        else if (i == 6)
            r = Text(20, 100, 200, 16);
        else if (i == 7) {
            r = Image(10, 10, 280, 80);
            r.type = fixtures::kUiListBox;
            r.children = {Image(0, 0, 280, 14)};
        } else
            return false;
        return true;
    });
}

fixtures::UiLayout CardWebRechargeLayout() {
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
    for (int i = 0; i < 9; ++i) c.push_back(Image(0, 0, 4, 4));
    c.resize(static_cast<size_t>(controls), Image(0, 0, 1, 1));
    return layout;
}

fixtures::UiLayout CardGameChannelLayout(int controls) {
    fixtures::UiLayout layout = Window(G::kChannelWidth, G::kChannelHeight);
    for (int i = 0; i < controls; ++i) {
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
    for (int i = 0; i < controls; ++i) {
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
    for (int i = 0; i < 5; ++i) layout.controls.push_back(Button(20 + i * 64, 470, 60, 22, "Tier"));
    return layout;
}

fixtures::UiLayout CardGameMallLayout() {
    fixtures::UiLayout layout = Window(G::kMallWidth, G::kMallHeight);
    const char* const captions[5] = {"", "Close", "Exchange", "Web", "Buy"};
    for (int i = 0; i < 61; ++i) {
        UiRecord r;
        if (i == 0) {
            r = Box(0, 0, 1, 1);
        } else if (i >= 1 && i <= 4) {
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
            r = Button(G::kMallWidth - 30, 6, 24, 24, "X");
        }
        layout.controls.push_back(r);
    }
    return layout;
}

fixtures::UiLayout SutdaTableLayout(int controls) {
    enum Kind { X, T, B, I };
    std::vector<Kind> kind(controls, X);
    auto set = [&](Kind k, std::initializer_list<int> indexes) {
        for (int i : indexes)
            if (i < controls) kind[i] = k;
    };
    set(T, {0,  27, 28, 29, 30, 31, 32,  36,  34,  33,  83,  35,  88,  86,  84,  85,  87, 93,
            91, 89, 90, 92, 94, 95, 102, 120, 118, 119, 121, 151, 149, 147, 148, 150, 158});
    set(B, {1,  7,  9,  6,  8,  10, 68, 5,  37, 38, 39, 40, 70, 69,
            71, 72, 76, 73, 75, 77, 80, 74, 79, 81, 78, 82, 157});
    for (int i = 41; i <= 62; ++i) set(B, {i});
    set(I, {16, 13, 12, 14, 15, 21, 19, 17, 18, 20, 67, 65, 63, 64, 66, 100, 101, 146, 144, 142, 143, 145});

    // Where each role sits: per display seat s, from its card corner (sx, sy).
    std::vector<std::array<int, 4>> rect(controls, {0, 0, 1, 1});
    auto seat = [&](std::initializer_list<int> indexes, int dx, int dy, int w, int h) {
        int s = 0;
        for (int i : indexes) {
            if (i < controls) rect[i] = {G::SeatX(s) + dx, G::SeatY(s) + dy, w, h};
            ++s;
        }
    };
    seat({36, 34, 33, 83, 35}, 0, -40, 150, 16);     // labels
    seat({93, 91, 89, 90, 92}, 0, -22, 150, 16);     // money
    seat({140, 136, 132, 134, 138}, 0, 0, 32, 32);   // card 0
    seat({141, 137, 133, 135, 139}, 50, 0, 32, 32);  // card 1
    seat({102, 120, 118, 119, 121}, 0, 70, 150, 16);
    seat({88, 86, 84, 85, 87}, 110, 0, 24, 16);
    seat({151, 149, 147, 148, 150}, 0, 88, 150, 16);
    seat({16, 13, 12, 14, 15}, -20, -40, 16, 16);
    seat({21, 19, 17, 18, 20}, -20, -22, 16, 16);
    seat({26, 24, 22, 23, 25}, -4, -44, 160, 140);
    seat({67, 65, 63, 64, 66}, -24, 0, 16, 16);
    seat({146, 144, 142, 143, 145}, -24, 20, 16, 16);
    seat({107, 105, 103, 104, 106}, 100, 20, 32, 32);
    seat({112, 110, 108, 109, 111}, 100, -40, 32, 32);
    seat({117, 115, 113, 114, 116}, 0, 0, 90, 60);
    const int banish[4] = {70, 69, 71, 72};
    for (int s = 1; s <= 4; ++s) rect[banish[s - 1]] = {G::SeatX(s) + 90, G::SeatY(s) - 62, 40, 18};
    rect[0] = {300, 10, 200, 16};
    rect[2] = {10, 420, 300, 130};
    rect[11] = {330, 180, 140, 60};
    for (int i = 0; i < 3; ++i) {
        rect[27 + i] = {330 + i * 44, 160, 44, 16};
        rect[30 + i] = {330 + i * 44, 246, 44, 16};
    }
    const int bets[7] = {7, 9, 6, 8, 10, 68, 5};
    for (int i = 0; i < 7; ++i) rect[bets[i]] = {G::BetButtonX(i), G::kBetButtonY, 60, 24};
    rect[78] = {G::BetButtonX(0), G::kBetButtonY, 60, 24};
    rect[82] = {G::BetButtonX(1), G::kBetButtonY, 60, 24};
    rect[37] = {G::SeatX(0), G::SeatY(0) - 16, 32, 32};
    rect[38] = {G::SeatX(0) + 50, G::SeatY(0) - 16, 32, 32};
    rect[40] = {720, 530, 70, 24};
    for (int i = 41; i <= 62; ++i) rect[i] = {480, 390, 120, 20};
    rect[94] = {10, 400, 150, 16};
    rect[95] = {650, 20, 140, 16};
    rect[97] = {380, 150, 32, 32};
    rect[98] = {300, 150, 64, 32};
    rect[99] = {480, 360, 32, 32};
    const int chips[10] = {124, 123, 126, 122, 125, 131, 128, 127, 130, 129};
    for (int i = 0; i < 10; ++i) rect[chips[i]] = {336 + (i % 5) * 26, 190 + (i / 5) * 26, 24, 24};
    if (controls > 157) rect[157] = {720, 500, 70, 24};
    if (controls > 158) rect[158] = {720, 480, 70, 16};

    fixtures::UiLayout layout = Window(G::kTableWidth, G::kTableHeight);
    for (int i = 0; i < controls; ++i) {
        const auto& r = rect[i];
        switch (kind[i]) {
            case T:
                layout.controls.push_back(Text(r[0], r[1], r[2], r[3]));
                break;
            case B:
                layout.controls.push_back(Button(r[0], r[1], r[2], r[3], TableCaption(i)));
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

void WriteCardGameTextures(const std::string& folder, fixtures::CitWriter& list) {
    const std::string dir = folder + "/bitmaps/cardgame";
    std::filesystem::create_directories(dir);
    list.Folder("cardgame");
    auto solid = [](uint32_t argb) { return [argb](int, int) { return argb; }; };
    WriteListedPicture(list, dir, CardGameTextureIds::kPanel, "card_panel.gtx", 16, 16,
                       solid(CardGameColours::kPanel));
    WriteListedPicture(list, dir, CardGameTextureIds::kButton, "card_button.gtx", 16, 16,
                       solid(CardGameColours::kButton));
    WriteListedPicture(list, dir, CardGameTextureIds::kSelection, "card_selection.gtx", 16, 16,
                       solid(CardGameColours::kSelection));
}

void WriteCardMoneyLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI/";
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
    for (const char* file : {"07_Card_Stand_1.ui", "07_Card_Dog_1.ui", "07_Card_20Dog_1.ui"})
        WriteSampleFile(ui + file, fixtures::WriteUiLayout(CardGameLobbyLayout(25)));
    for (const char* file : {"07_Card_Stand_1_New.ui", "07_Card_Dog_1_New.ui", "07_Card_20Dog_1_New.ui"})
        WriteSampleFile(ui + file, fixtures::WriteUiLayout(CardGameLobbyLayout(36)));
    for (const char* file :
         {"07_Card_Stand_1_New_h.ui", "07_Card_Dog_1_New_h.ui", "07_Card_20Dog_1_New_h.ui"})
        WriteSampleFile(ui + file, fixtures::WriteUiLayout(CardGameHighLobbyLayout()));
    WriteSampleFile(ui + "07_Card_Moll.ui", fixtures::WriteUiLayout(CardGameMallLayout()));
    WriteSampleFile(ui + "07_Card_Stand_Game.ui", fixtures::WriteUiLayout(SutdaTableLayout(157)));
    WriteSampleFile(ui + "07_Card_Stand_Game_New.ui", fixtures::WriteUiLayout(SutdaTableLayout(159)));

    const std::string cards = folder + "/bitmaps/interface4/bakara";
    static const char* const kPrefixes[4] = {"Card_C", "Card_H", "Card_D", "Card_S"};
    static const char* const kNumbers[13] = {"A", "2", "3",  "4", "5", "6", "7",
                                             "8", "9", "10", "J", "Q", "K"};
    for (const char* prefix : kPrefixes)
        for (const char* number : kNumbers)
            WriteIconPicture(cards, std::string(prefix) + "_" + number + ".gtx", CardGameColours::kFace);
    WriteIconPicture(cards, "Card_B_0.gtx", CardGameColours::kBack);
}

}  // namespace testsupport
