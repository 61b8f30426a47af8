#pragma once
// The player shop layouts. The own shop (UserTrade_1.ui, 29 controls, 300 x 290): title bar, close, start,
// stop (on the start button's place), take out, 18 slots of 32 in rows of six, the owner name, the title
// edit box, the two state marks, the price and the guild rate. Another player's shop (UserTrade_2.ui, 26
// controls, 300 x 250): title bar, close, buy, close, 18 slots, owner name, a spare, price and shop title.
// Both stand on the trade window's panel colour.
#include <string>

namespace testsupport {

struct PlayerStoreGeometry {
    static constexpr int kWidth = 300, kOwnHeight = 290, kOtherHeight = 250;
    static int SlotX(int i) { return 20 + (i % 6) * 44; }
    static int SlotY(int i) { return 60 + (i / 6) * 40; }
};

// folder/bitmaps/interface4/UI/UserTrade_1.ui and UserTrade_2.ui, and the trade search's layouts.
void WritePlayerStoreLayouts(const std::string& folder);

// The trade search (Trade_Search.ui, 37 controls; 07_Trade_Search.ui, 43, with the ticket button and the
// row buttons), 440 x 300: title bar, close, two spares, the search box, search, a spare, the four column
// headers, five rows of icon, name, seller (a button in the ticket layout), place and price, the scroll bar.
// The consignment market's register page (Trade_Consignment_2.ui, 60 controls, 400 x 425: title, close, two
// tabs, the register slot, price box, fee, hours, register, nine rows of icon, name, value, price and time,
// the scroll bar, cancel, four spares) and storage page (Trade_Consignment_3.ui, 79 controls: title, close,
// two tabs, take all, 36 icons each with its time in rows of six, the money and withdraw).
// The search page (Trade_Consignment_1.ui, 72 controls, 440 x 425): title, close, two tabs, the name box, the
// places of the category tree and grade box (plain buttons here), the seller and level boxes, search, eight
// rows of icon, name, value, seller, price and time, the scroll bar, search, previous, next and last page,
// the page line, buy, five column headers, the coupon button.
struct ConsignmentGeometry {
    static constexpr int kWidth = 400, kHeight = 425;
    static int SearchRowY(int k) { return 100 + 34 * k; }
    static int RowY(int k) { return 110 + 32 * k; }
    static int EntryX(int k) { return 10 + 64 * (k % 6); }
    static int EntryY(int k) { return 50 + 50 * (k / 6); }
};

struct TradeSearchGeometry {
    static constexpr int kWidth = 440, kHeight = 300;
    static int RowY(int k) { return 80 + 36 * k; }
};

}  // namespace testsupport
