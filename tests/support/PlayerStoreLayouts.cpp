/*
 * Writes the layouts of the two player shops, the three consignment pages and the two trade search
 * windows, one after another in a single function. Each block fills a UiLayout with a panel and a
 * list of controls, then hands it to WriteStoreLayout. The control ids start at 1 and follow the
 * push order without a gap, so inserting a control means renumbering what comes after it,
 * including the base ids of the row loops. Places that tests may need to compute come from the
 * geometry structs, the rest are plain numbers here.
 */
#include "support/PlayerStoreLayouts.h"

#include <filesystem>

#include "fixtures/UiLayoutWriter.h"
#include "support/InteractionLayouts.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using G = PlayerStoreGeometry;
using Ids = InteractionTextureIds;

// Takes the record by value and returns the changed copy, so a builder's result can be wrapped
// directly. The absolute and the offset position get the same numbers; a caller that moves a
// control has to keep both pairs equal.
fixtures::UiRecord Placed(fixtures::UiRecord r, int x, int y, int w, int h) {
    r.width = w;
    r.height = h;
    r.absX = r.offsetX = x;
    r.absY = r.offsetY = y;
    return r;
}

// The button builder takes no size, so Placed supplies it.
fixtures::UiRecord Button(int id, int x, int y, int w, int h) {
    return Placed(fixtures::UiButtonRecord(id, x, y, ""), x, y, w, h);
}

// The caption builder takes no id, so it is set afterwards. All captioned buttons share the size
// 60 x 20, which is why callers give a position alone.
fixtures::UiRecord Caption(int id, int x, int y, const std::string& caption) {
    fixtures::UiRecord r =
        Placed(fixtures::UiCaptionButton(x, y, 60, 20, Ids::kTradeButton, caption), x, y, 60, 20);
    r.id = id;
    return r;
}

// One line of text, 16 high; in the rows of 32 pixel icons it is placed 8 lower than the icon,
// which centres it.
fixtures::UiRecord Text(int id, int x, int y, int w) {
    return Placed(fixtures::UiTextBoxRecord(id, x, y, w, 16, ""), x, y, w, 16);
}

// The slot frames belong to the background. The 18 slot buttons pushed later use the same SlotX
// and SlotY, so frame and button stay on top of each other when the geometry changes.
fixtures::UiLayout StorePanel(int height) {
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = height;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, G::kWidth, height, Ids::kTradePanel));
    for (int i = 0; i < 18; ++i)
        layout.background.push_back(
            fixtures::UiPlacedPicture(G::SlotX(i), G::SlotY(i), 32, 32, Ids::kTradeSlot));
    return layout;
}

void WriteStoreLayout(const std::string& folder, const char* file, const fixtures::UiLayout& layout) {
    // The folders are created first because the file is written into them; folders that exist
    // already are accepted, so the repeated calls for one target do no harm.
    const std::string path = folder + "/bitmaps/interface4/UI/" + file;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteSampleFile(path, fixtures::WriteUiLayout(layout));
}

}  // namespace

void WritePlayerStoreLayouts(const std::string& folder) {
    fixtures::UiLayout own = StorePanel(G::kOwnHeight);
    std::vector<fixtures::UiRecord>& c = own.controls;
    c.push_back(Button(1, 0, 0, G::kWidth - 24, 20));
    c.push_back(Button(2, G::kWidth - 20, 2, 16, 16));
    c.push_back(Caption(3, 20, 260, "Start"));
    // Same place as Start: the two share one spot, and nothing in the layout hides either of them.
    c.push_back(Caption(4, 20, 260, "Stop"));
    c.push_back(Caption(5, 100, 260, "Take"));
    // Ids 6 to 23. Slot 7, for example, has id 13 and stands at column 1, row 1: x = 20 + 44 = 64,
    // y = 60 + 40 = 100.
    for (int i = 0; i < 18; ++i) c.push_back(Button(6 + i, G::SlotX(i), G::SlotY(i), 32, 32));
    c.push_back(Text(24, 20, 24, 200));
    fixtures::UiRecord edit = Placed(fixtures::UiPictureRecord(20, 190, 260, 18, 0), 20, 190, 260, 18);
    edit.type = fixtures::kUiEditBox;
    edit.id = 25;
    // Left cap, middle and right cap, with positions counted from the box's own corner: 4 + 252 +
    // 4 fills the width of 260.
    edit.children = {fixtures::UiPictureRecord(0, 0, 4, 18, 0), fixtures::UiPictureRecord(4, 0, 252, 18, 0),
                     fixtures::UiPictureRecord(256, 0, 4, 18, 0)};
    c.push_back(edit);
    c.push_back(Button(26, 230, 40, 8, 8));
    c.push_back(Button(27, 240, 40, 8, 8));
    c.push_back(Text(28, 180, 220, 100));
    c.push_back(Text(29, 20, 220, 150));
    WriteStoreLayout(folder, "UserTrade_1.ui", own);

    fixtures::UiLayout other = StorePanel(G::kOtherHeight);
    std::vector<fixtures::UiRecord>& o = other.controls;
    o.push_back(Button(1, 0, 0, G::kWidth - 24, 20));
    o.push_back(Button(2, G::kWidth - 20, 2, 16, 16));
    o.push_back(Caption(3, 20, 220, "Buy"));
    o.push_back(Caption(4, 100, 220, "Close"));
    // This shop has one button fewer before the slots, so they take ids 5 to 22 instead of 6 to
    // 23.
    for (int i = 0; i < 18; ++i) o.push_back(Button(5 + i, G::SlotX(i), G::SlotY(i), 32, 32));
    o.push_back(Text(23, 20, 24, 120));
    // A spare of 4 x 4 in the corner. It holds id 24 so that the price and the shop title keep 25
    // and 26.
    o.push_back(Button(24, 290, 240, 4, 4));
    o.push_back(Text(25, 180, 190, 100));
    o.push_back(Text(26, 150, 24, 130));
    WriteStoreLayout(folder, "UserTrade_2.ui", other);

    using C = ConsignmentGeometry;
    // The same three-part edit box for any width: the caps take 4 pixels each and the middle w -
    // 8, so w has to be more than 8. For w = 40 the middle is 32 wide and the right cap starts at
    // 36.
    auto editBox = [](int id, int x, int y, int w) {
        fixtures::UiRecord box = Placed(fixtures::UiPictureRecord(x, y, w, 18, 0), x, y, w, 18);
        box.type = fixtures::kUiEditBox;
        box.id = id;
        box.children = {fixtures::UiPictureRecord(0, 0, 4, 18, 0),
                        fixtures::UiPictureRecord(4, 0, w - 8, 18, 0),
                        fixtures::UiPictureRecord(w - 4, 0, 4, 18, 0)};
        return box;
    };
    fixtures::UiLayout find;
    // The search page is 40 wider than the other two consignment pages, so its title bar and close
    // button add 40 to their usual places too.
    find.width = C::kWidth + 40;
    find.height = C::kHeight;
    find.background.push_back(fixtures::UiPictureRecord(0, 0, C::kWidth + 40, C::kHeight, Ids::kTradePanel));
    std::vector<fixtures::UiRecord>& f = find.controls;
    f.push_back(Button(1, 0, 0, C::kWidth + 16, 20));
    f.push_back(Button(2, C::kWidth + 20, 2, 16, 16));
    f.push_back(Caption(3, 10, 24, "Register"));
    f.push_back(Caption(4, 75, 24, "Storage"));
    f.push_back(editBox(5, 10, 48, 150));
    // The category tree: four rows of 18 pixels, its scroll bar on the right.
    fixtures::UiRecord tree = Placed(fixtures::UiPictureRecord(320, 22, 110, 64, 0), 320, 22, 110, 64);
    tree.type = fixtures::kUiTree;
    tree.id = 6;
    // The row frame is the tree's first child, followed by two small picture buttons and the
    // scroll bar. It is 98 wide and the bar starts at 98, which leaves 12 of the tree's 110 for
    // the bar.
    fixtures::UiRecord rowFrame = fixtures::UiPictureRecord(0, 0, 98, 18, 0);
    rowFrame.type = fixtures::kUiBox;
    rowFrame.children = {fixtures::UiPictureRecord(0, 0, 4, 18, Ids::kTradeSlot),
                         fixtures::UiPictureRecord(0, 0, 8, 18, Ids::kTradeSlot),
                         fixtures::UiPictureRecord(0, 0, 4, 18, Ids::kTradeSlot)};
    tree.children = {rowFrame, fixtures::UiPictureButton(0, 0, 10, 10, Ids::kTradeButton),
                     fixtures::UiPictureButton(0, 0, 10, 10, Ids::kTradeButton),
                     fixtures::UiScrollBarRecord(0, 98, 0, 64)};
    f.push_back(tree);
    f.push_back(Button(7, 300, 70, 4, 4));  // the grade box's place
    f.push_back(editBox(8, 170, 48, 100));
    f.push_back(editBox(9, 10, 70, 40));
    f.push_back(editBox(10, 60, 70, 40));
    f.push_back(Caption(11, 110, 70, "Search"));
    for (int k = 0; k < 8; ++k) {
        // Six ids a row: row 2 has y = 100 + 68 = 168 and id = 24, so its icon is 24 and its texts
        // are 25 to 29. The last row ends at 12 + 6 * 7 + 5 = 59, just before the scroll bar's 60.
        const int y = C::SearchRowY(k), id = 12 + 6 * k;
        f.push_back(Button(id, 10, y, 32, 32));
        f.push_back(Text(id + 1, 50, y + 8, 90));
        f.push_back(Text(id + 2, 145, y + 8, 30));
        f.push_back(Text(id + 3, 180, y + 8, 80));
        f.push_back(Text(id + 4, 265, y + 8, 80));
        f.push_back(Text(id + 5, 350, y + 8, 60));
    }
    // As high as the list: eight rows of 34 are 272, from y 100 to 372. Changing the row count or
    // step means changing this height as well.
    f.push_back(Placed(fixtures::UiScrollBarRecord(60, 420, 100, 272), 420, 100, 12, 272));
    f.push_back(Caption(61, 10, 390, "Search"));
    f.push_back(Button(62, 80, 390, 20, 20));
    f.push_back(Button(63, 105, 390, 20, 20));
    f.push_back(Button(64, 130, 390, 20, 20));
    f.push_back(Text(65, 160, 392, 120));
    f.push_back(Caption(66, 290, 390, "Buy"));
    // Ids 67 to 71, in a strip 8 high that ends at y 98, above the first row at 100. The step of
    // 75 leaves 5 pixels between two headers.
    for (int h = 0; h < 5; ++h) f.push_back(Button(67 + h, 50 + 75 * h, 90, 70, 8));
    f.push_back(Caption(72, 360, 390, "Coupon"));
    WriteStoreLayout(folder, "Trade_Consignment_1.ui", find);

    fixtures::UiLayout reg;
    reg.width = C::kWidth;
    reg.height = C::kHeight;
    reg.background.push_back(fixtures::UiPictureRecord(0, 0, C::kWidth, C::kHeight, Ids::kTradePanel));
    std::vector<fixtures::UiRecord>& r = reg.controls;
    r.push_back(Button(1, 0, 0, C::kWidth - 24, 20));
    r.push_back(Button(2, C::kWidth - 20, 2, 16, 16));
    r.push_back(Caption(3, 10, 24, "Search"));
    r.push_back(Caption(4, 75, 24, "Storage"));
    r.push_back(Button(5, 10, 50, 32, 32));
    fixtures::UiRecord price = Placed(fixtures::UiPictureRecord(60, 56, 150, 18, 0), 60, 56, 150, 18);
    price.type = fixtures::kUiEditBox;
    price.id = 6;
    // The middle part is 150 - 8 = 142 wide, so the right cap starts at 146.
    price.children = {fixtures::UiPictureRecord(0, 0, 4, 18, 0), fixtures::UiPictureRecord(4, 0, 142, 18, 0),
                      fixtures::UiPictureRecord(146, 0, 4, 18, 0)};
    r.push_back(price);
    r.push_back(Text(7, 220, 56, 80));
    r.push_back(Text(8, 310, 56, 40));
    r.push_back(Caption(9, 330, 84, "Register"));
    for (int k = 0; k < 9; ++k) {
        // Five ids a row, from 10 to 54; row 8 starts at id 50 and y = 110 + 256 = 366.
        const int y = C::RowY(k), id = 10 + 5 * k;
        r.push_back(Button(id, 10, y, 32, 32));
        r.push_back(Text(id + 1, 50, y + 8, 100));
        r.push_back(Text(id + 2, 155, y + 8, 40));
        r.push_back(Text(id + 3, 200, y + 8, 90));
        r.push_back(Text(id + 4, 295, y + 8, 80));
    }
    // Nine rows of 32 make the height of 288.
    r.push_back(Placed(fixtures::UiScrollBarRecord(55, 380, 110, 288), 380, 110, 12, 288));
    r.push_back(Caption(56, 330, 400, "Cancel"));
    // The spares are 2 x 2 buttons at x 0, 4, 8 and 12 near the bottom edge. They bring the page
    // to 60 controls.
    for (int spare = 57; spare <= 60; ++spare) r.push_back(Button(spare, 4 * (spare - 57), 420, 2, 2));
    WriteStoreLayout(folder, "Trade_Consignment_2.ui", reg);

    fixtures::UiLayout store;
    store.width = C::kWidth;
    store.height = C::kHeight;
    store.background.push_back(fixtures::UiPictureRecord(0, 0, C::kWidth, C::kHeight, Ids::kTradePanel));
    std::vector<fixtures::UiRecord>& st = store.controls;
    st.push_back(Button(1, 0, 0, C::kWidth - 24, 20));
    st.push_back(Button(2, C::kWidth - 20, 2, 16, 16));
    st.push_back(Caption(3, 10, 24, "Search"));
    st.push_back(Caption(4, 75, 24, "Register"));
    st.push_back(Caption(5, 320, 24, "All"));
    for (int k = 0; k < 36; ++k) {
        // Icon and time alternate, so entry k owns the ids 6 + 2k and 7 + 2k. Entry 35 has 76 and
        // 77 and stands at y 300; its time ends at 348, above the money line at 360.
        st.push_back(Button(6 + 2 * k, C::EntryX(k), C::EntryY(k), 32, 32));
        st.push_back(Placed(fixtures::UiTextBoxRecord(7 + 2 * k, C::EntryX(k), C::EntryY(k) + 34, 60, 14, ""),
                            C::EntryX(k), C::EntryY(k) + 34, 60, 14));
    }
    st.push_back(Text(78, 10, 360, 150));
    st.push_back(Caption(79, 200, 360, "Withdraw"));
    WriteStoreLayout(folder, "Trade_Consignment_3.ui", store);

    using T = TradeSearchGeometry;
    // Both trade search windows come from this one body. They agree in ids and places up to the
    // scroll bar, and the ticket layout adds its extra controls at the end so that the shared ids
    // do not move.
    for (bool tickets : {false, true}) {
        fixtures::UiLayout search;
        search.width = T::kWidth;
        search.height = T::kHeight;
        search.background.push_back(fixtures::UiPictureRecord(0, 0, T::kWidth, T::kHeight, Ids::kTradePanel));
        std::vector<fixtures::UiRecord>& t = search.controls;
        t.push_back(Button(1, 0, 0, T::kWidth - 24, 20));
        t.push_back(Button(2, T::kWidth - 20, 2, 16, 16));
        t.push_back(Button(3, 0, 290, 4, 4));
        t.push_back(Button(4, 8, 290, 4, 4));
        fixtures::UiRecord box = Placed(fixtures::UiPictureRecord(10, 26, 200, 18, 0), 10, 26, 200, 18);
        box.type = fixtures::kUiEditBox;
        box.id = 5;
        box.children = {fixtures::UiPictureRecord(0, 0, 4, 18, 0),
                        fixtures::UiPictureRecord(4, 0, 192, 18, 0),
                        fixtures::UiPictureRecord(196, 0, 4, 18, 0)};
        t.push_back(box);
        t.push_back(Caption(6, 220, 26, "Search"));
        t.push_back(Button(7, 16, 290, 4, 4));
        // The headers start at x 50, 145, 240 and 335, the same places as the four text columns of
        // the rows below.
        for (int h = 0; h < 4; ++h) t.push_back(Button(8 + h, 50 + 95 * h, 52, 90, 20));
        for (int k = 0; k < 5; ++k) {
            // Ids 12 to 36, five a row. The seller keeps the third place in both layouts, whether
            // it is a button or a text box.
            const int y = T::RowY(k), id = 12 + 5 * k;
            t.push_back(Button(id, 10, y, 32, 32));
            t.push_back(Text(id + 1, 50, y + 8, 90));
            if (tickets) {
                // The seller is the caption of the row's seller button.
                fixtures::UiRecord seller = Button(id + 2, 145, y + 8, 90, 16);
                // The text is a child of the button, at (0, 0) and with the button's size. Its id
                // 0 lies outside the numbering of the controls.
                seller.children.push_back(fixtures::UiTextBoxRecord(0, 0, 0, 90, 16, ""));
                t.push_back(seller);
            } else {
                t.push_back(Text(id + 2, 145, y + 8, 90));
            }
            t.push_back(Text(id + 3, 240, y + 8, 90));
            t.push_back(Text(id + 4, 335, y + 8, 90));
        }
        t.push_back(Placed(fixtures::UiScrollBarRecord(37, 425, 80, 176), 425, 80, 12, 176));
        if (tickets) {
            t.push_back(Caption(38, 360, 266, "Ticket"));
            // Narrow row buttons at the left edge, x 0 to 8, so that they do not cover the icons
            // that start at x 10. They take ids 39 to 43.
            for (int k = 0; k < 5; ++k) t.push_back(Button(39 + k, 0, T::RowY(k), 8, 32));
        }
        WriteStoreLayout(folder, tickets ? "07_Trade_Search.ui" : "Trade_Search.ui", search);
    }
}

}  // namespace testsupport
