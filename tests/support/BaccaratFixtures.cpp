/*
 * Serves the baccarat tests with two kinds of data: message bodies as byte strings, and the
 * table's and card window's layouts and pictures. Each message function joins its fields in wire
 * order with no padding, through one little-endian writer. The layouts place their controls by
 * index from the shared geometry, and the picture writer uses the same texture ids as the card
 * layout, so the two must change together.
 */
#include "support/BaccaratFixtures.h"

#include <filesystem>

#include "support/BaccaratSample.h"
#include "support/ListedPictures.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using G = BaccaratGeometry;

// Sets the absolute position and the offset to the same point, and leaves the record's other
// fields as they came in.
UiRecord BaccaratPlaced(UiRecord r, int x, int y, int w, int h) {
    r.absX = r.offsetX = x;
    r.absY = r.offsetY = y;
    r.width = w;
    r.height = h;
    return r;
}

// Each target takes 24 bytes, so the three add 72 to a message; that puts the chips of a bet reply
// at 1 + 4 + 72 = 77.
std::string Targets(const BaccaratTargets& targets) {
    std::string out;
    for (const BaccaratTarget& t : targets)
        out += BaccaratLe(static_cast<uint64_t>(t.total), 8) + BaccaratLe(static_cast<uint64_t>(t.other), 8) +
               BaccaratLe(static_cast<uint64_t>(t.limit), 8);
    return out;
}

}  // namespace

// Byte i is the value shifted right by 8 * i, lowest byte first: 1000 in 4 bytes gives E8 03 00
// 00. Higher bytes that don't fit are dropped. bytes must be 0 to 8, as a shift by 64 or more is
// undefined.
std::string BaccaratLe(uint64_t value, int bytes) {
    std::string out(static_cast<size_t>(bytes), '\0');
    for (int i = 0; i < bytes; ++i) out[static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
    return out;
}

std::string BaccaratEnterReply(uint8_t result, const std::array<int32_t, 6>& values, int64_t chips) {
    std::string out = BaccaratLe(result, 1);
    for (int32_t v : values) out += BaccaratLe(static_cast<uint32_t>(v), 4);
    return out + BaccaratLe(static_cast<uint64_t>(chips), 8);
}

// A loss is a negative result. The cast to unsigned keeps its two's complement bits, so -500 is
// written as 0C FE followed by six FF bytes.
std::string BaccaratGameMoney(uint8_t kind, int64_t result, int64_t chips) {
    return BaccaratLe(kind, 1) + BaccaratLe(static_cast<uint64_t>(result), 8) +
           BaccaratLe(static_cast<uint64_t>(chips), 8);
}

std::string BaccaratExchangeReply(uint8_t result, int64_t amount, int64_t money, int64_t chips) {
    return BaccaratLe(result, 1) + BaccaratLe(static_cast<uint64_t>(amount), 8) +
           BaccaratLe(static_cast<uint64_t>(money), 8) + BaccaratLe(static_cast<uint64_t>(chips), 8);
}

std::string BaccaratCountdown(uint32_t countdownMs, const BaccaratTargets& targets) {
    return BaccaratLe(countdownMs, 4) + Targets(targets);
}

std::string BaccaratCardsMessage(uint8_t winner, uint8_t scoreA, uint8_t scoreB, const BaccaratCards& a,
                                 const BaccaratCards& b) {
    std::string out = BaccaratLe(winner, 1) + BaccaratLe(scoreA, 1) + BaccaratLe(scoreB, 1);
    // Goes through pointers so that the hands aren't copied; all of hand a must come before hand
    // b.
    for (const BaccaratCards* hand : {&a, &b})
        for (const BaccaratCard& c : *hand) out += BaccaratLe(c.suit, 1) + BaccaratLe(c.number, 1);
    return out;
}

std::string BaccaratEnterChannelReply(uint8_t result, uint8_t state) {
    return BaccaratLe(result, 1) + BaccaratLe(state, 1);
}

std::string BaccaratBetReply(uint8_t result, uint32_t countdownMs, const BaccaratTargets& targets,
                             int64_t chips) {
    return BaccaratLe(result, 1) + BaccaratLe(countdownMs, 4) + Targets(targets) +
           BaccaratLe(static_cast<uint64_t>(chips), 8);
}

// Lays the controls on a grid of 11 columns, 70 by 40 apart, and picks each one's kind by its
// index. Control 37 is at column 4 of row 3, which is x = 290, y = 130. A smaller count cuts
// controls off the end; any beyond 43 become plain boxes.
fixtures::UiLayout BaccaratTableLayout(int controls) {
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    layout.anchorKind = 4;
    auto& c = layout.controls;
    for (int i = 0; i < controls; ++i) {
        const int x = G::ControlX(i), y = G::ControlY(i);
        const bool button = i == 1 || i == 2 || (i >= 3 && i <= 10) || (i >= 33 && i <= 35) || i == 37;
        const bool text = (i >= 19 && i <= 32) || i == 36 || i == 41;
        if (button) {
            c.push_back(fixtures::UiPictureButton(x, y, 60, 30, 100 + i));
        } else if (text) {
            c.push_back(fixtures::UiPlacedText(x, y, 60, 30));
        } else {
            // Everything that is neither button nor text lands here: 0, 11-18, 38-40, 42 and 43.
            // Box 18 starts at x = 500, so its width of 300 ends exactly at the window's edge.
            UiRecord box;
            box.type = fixtures::kUiBox;
            // The history box is 50 columns of 6 and three rows of 10.
            c.push_back(i == 18 ? BaccaratPlaced(box, x, y, 300, 30) : BaccaratPlaced(box, x, y, 60, 30));
        }
    }
    return layout;
}

// All cards lie at 0, 0 and differ only in their texture, 1000 for control 0 up to 1148 for
// control 148.
fixtures::UiLayout BaccaratCardLayout(int controls) {
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    layout.anchorKind = 4;
    for (int i = 0; i < controls; ++i)
        layout.controls.push_back(
            fixtures::UiPlacedPicture(0, 0, G::kCardW, G::kCardH, G::kCardTextureBase + i));
    return layout;
}

// WriteBaccaratSampleLayouts uses these same two paths, so one folder can't hold both versions of
// the table.
void WriteBaccaratLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI/";
    std::filesystem::create_directories(ui);
    WriteSampleFile(ui + "Bakara_Game.ui", fixtures::WriteUiLayout(BaccaratTableLayout()));
    WriteSampleFile(ui + "Bakara_Card.ui", fixtures::WriteUiLayout(BaccaratCardLayout()));
}

void WriteBaccaratTextures(const std::string& folder, fixtures::CitWriter& list) {
    const std::string dir = folder + "/bitmaps/baccarat";
    std::filesystem::create_directories(dir);
    list.Folder("baccarat");
    // The inner function captures by value because it outlives this call's arguments. A border of
    // 2 leaves 36 by 52 of face on a 40 by 56 card.
    auto framed = [](uint32_t argb, int w, int h) {
        return [argb, w, h](int x, int y) {
            return x < 2 || y < 2 || x >= w - 2 || y >= h - 2 ? 0xFF202020u : argb;
        };
    };
    // The count must match the default of BaccaratCardLayout, or some card controls would name a
    // texture that isn't listed here.
    for (int i = 0; i < 149; ++i)
        WriteListedPicture(list, dir, G::kCardTextureBase + i, "card" + std::to_string(i) + ".gtx", G::kCardW,
                           G::kCardH, framed(BaccaratColours::kFace, G::kCardW, G::kCardH));
    WriteBaccaratSampleTextures(folder, list);
}

}  // namespace testsupport
