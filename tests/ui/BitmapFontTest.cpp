/*
 * Follows strike numbers from the marker row of an atlas to the sprites on screen, without a
 * graphics device. BuildCells cuts the first pixel row into cells, and DrawText turns characters
 * into sprites that the recording batcher keeps for inspection. In the font, AddStrikeInfo takes a
 * record from a fixed pool into the active list, Update ages the records and fills the draw list,
 * and Draw sends that list out, so the calls have to come in this order. The fake scene answers
 * from a map in the fixture, which lets a test move, hide or remove an entity between two updates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/HalixTexture.h"
#include "support/BugReportScope.h"
#include "support/Recording2DBatcher.h"
#include "ui/BitmapFont.h"
#include "ui/BitmapGlyphAtlas.h"

namespace bitmap_font_test {

using Presence = BitmapFontScene::Presence;
using Sprite = testsupport::Recording2DBatcher::Sprite;

// The fixture names kMe as the local player, whose hits use other textures. Boar and wolf share
// their first number, so they are told apart by the second.
constexpr HalixID2 kMe{0x30101, 1};
constexpr HalixID2 kBoar{0x40001, 7};
constexpr HalixID2 kWolf{0x40001, 8};

// A first row with markers at the given x positions, as an atlas texture carries them.
std::vector<uint32_t> MarkerRow(const std::vector<int>& markers, int width) {
    std::vector<uint32_t> row(static_cast<size_t>(width), 0x00FFFFFFu);
    // The position indexes the row unchecked, so each marker must lie from 0 to width - 1.
    for (int x : markers) row[static_cast<size_t>(x)] = BitmapGlyphAtlas::kMarker;
    return row;
}

// Cells of the given widths, one after another.
std::vector<uint32_t> RowOfWidths(const std::vector<int>& widths) {
    std::vector<int> markers;
    int x = 0;
    // The running sum puts a marker at the column that ends each cell: widths 10 and 11 give
    // markers at 10 and 21.
    for (int w : widths) markers.push_back(x += w);
    // One pixel more than the sum of the widths makes room for the last marker, without which the
    // last cell would not be closed.
    return MarkerRow(markers, x + 1);
}

// Holds pointers to the fixture's map and player id, not copies, so a change made in a test is
// seen by the next query. Both pointers must be set before the first call.
class FakeScene : public BitmapFontScene {
public:
    struct Entry {
        Presence presence = Presence::kReady;
        bool box = true;
        int x = 0, y = 0;
        bool inView = true;
    };
    std::map<HalixID2, Entry>* entries;
    HalixID2* local;

    Presence Find(const HalixID2& e) override {
        // Asks count first because operator[] on a map inserts a missing key, and a mere question
        // would make the entity exist.
        return entries->count(e) ? (*entries)[e].presence : Presence::kAbsent;
    }
    bool BoxTopOnScreen(const HalixID2& e, int* x, int* y) override {
        // On failure x and y stay untouched, so the caller may use them after true and not
        // otherwise.
        if (!entries->count(e) || !(*entries)[e].box) return false;
        *x = (*entries)[e].x;
        *y = (*entries)[e].y;
        return true;
    }
    bool Exists(const HalixID2& e) override { return entries->count(e) != 0; }
    bool InView(const HalixID2& e) override { return entries->count(e) && (*entries)[e].inView; }
    HalixID2 LocalPlayer() override { return *local; }
};

TEST(BitmapGlyphAtlasTest, MarkersCloseCellsFromTheFirstRow) {
    BitmapGlyphAtlas atlas(nullptr, 32);
    const std::vector<uint32_t> row = MarkerRow({9, 20, 35}, 40);
    atlas.BuildCells(row.data(), 40);
    ASSERT_EQ(atlas.GetCells().size(), 3u);
    // A cell runs from the previous marker to its own: 9, 20 and 35 give 0-9, 9-20 and 20-35. The
    // top is 1 to leave out the marker row, and the bottom is the height 32 less 1.
    const RECT expected[] = {{0, 1, 9, 31}, {9, 1, 20, 31}, {20, 1, 35, 31}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(atlas.GetCells()[i].left, expected[i].left);
        EXPECT_EQ(atlas.GetCells()[i].top, expected[i].top);
        EXPECT_EQ(atlas.GetCells()[i].right, expected[i].right);
        EXPECT_EQ(atlas.GetCells()[i].bottom, expected[i].bottom);
    }
    int height = 0;
    EXPECT_EQ(atlas.MeasureText("012", &height), 9 + 11 + 15);
    EXPECT_EQ(height, 32);
}

class BitmapGlyphAtlasDrawTest : public ::testing::Test {
protected:
    testsupport::Recording2DBatcher batcher;
    HalixTexture texture;
};

TEST_F(BitmapGlyphAtlasDrawTest, DigitsBlanksAndTheEnd) {
    BitmapGlyphAtlas atlas(&texture, 32);
    // Cell n is 10 + n pixels wide, so a wrong cell shows up in any sum of widths.
    const std::vector<uint32_t> row = RowOfWidths({10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23});
    atlas.BuildCells(row.data(), static_cast<int>(row.size()));
    atlas.DrawText(&texture, "30 1x5", 100, 50, 1, 2.0f, 200);
    // The measure counts every digit, also the one after the character that ends the drawing.
    const int width = atlas.MeasureText("30 1x5");
    // '3', '0', '1' and '5' give 49. The blank and the x add nothing to the measure.
    ASSERT_EQ(width, 13 + 10 + 11 + 15);
    // The factor 1.0f is the scale 2 less 1: the text moves left and up by half of what scaling
    // adds. With width 49 that is 100 - 24.5, cut to 75, and 50 - 16 = 34 for the row.
    const int x0 = static_cast<int>(100 - 1.0f * width * 0.5f);
    const int y0 = static_cast<int>(50 - 1.0f * 32 * 0.5f);
    ASSERT_EQ(batcher.sprites.size(), 3u);  // '3', '0', '1'; the x ends the text
    EXPECT_EQ(batcher.sprites[0].source.left, atlas.GetCells()[3].left);
    EXPECT_EQ(batcher.sprites[0].x, x0);
    EXPECT_EQ(batcher.sprites[0].y, y0);
    // The advance is scaled too: '3' is 13 wide and moves the next digit by 26.
    EXPECT_EQ(batcher.sprites[1].x, x0 + 26);
    EXPECT_EQ(batcher.sprites[2].x, x0 + 26 + 20 + 26);  // the blank advances 13 * scale
    EXPECT_EQ(batcher.sprites[2].source.left, atlas.GetCells()[1].left);
    for (const Sprite& s : batcher.sprites) {
        EXPECT_EQ(s.texture, &texture);
        EXPECT_EQ(s.alpha, 200);
        EXPECT_FLOAT_EQ(s.scale, 2.0f);
        EXPECT_EQ(s.layer, 1);
    }
    // The stored width is unscaled and covers the digits drawn, so neither the blank nor the '5'
    // after the x is in it.
    EXPECT_EQ(atlas.GetLastDrawnWidth(), 13 + 10 + 11);
}

TEST_F(BitmapGlyphAtlasDrawTest, MinusSignAndMissingCellsStayInsideTheAtlas) {
    struct Case {
        int cells;
        size_t sprites;  // for "-12"
    };
    // The sign is drawn from cell 35, so it is missing with 14 cells and present with 36. With two
    // cells just '1' has a picture, since '2' would need cell 2. A missing cell skips the sprite
    // and does not end the text.
    for (const Case& c : {Case{14, 2}, Case{36, 3}, Case{2, 1}}) {
        SCOPED_TRACE(c.cells);
        batcher.Clear();
        BitmapGlyphAtlas atlas(&texture, 32);
        const std::vector<uint32_t> row = RowOfWidths(std::vector<int>(static_cast<size_t>(c.cells), 10));
        atlas.BuildCells(row.data(), static_cast<int>(row.size()));
        atlas.DrawText(&texture, "-12", 0, 0, 1, 1.0f, 255);
        EXPECT_EQ(batcher.sprites.size(), c.sprites);
        if (c.cells == 36) {
            EXPECT_EQ(batcher.sprites[0].source.left, atlas.GetCells()[35].left);
        }
        if (c.cells >= 14) {
            // The sign advances by 10 even when it has no picture of its own: '1' lands at 10 and
            // '2' at 20. At scale 1 there is no centring shift.
            EXPECT_EQ(batcher.sprites.back().x, 20);  // the sign advances by cell 10's width
        }
    }
}

class BitmapFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        entries[kMe] = {Presence::kReady, true, 500, 400, true};
        entries[kBoar] = {Presence::kReady, true, 300, 200, true};
        entries[kWolf] = {Presence::kReady, true, 700, 250, true};
        local = kMe;
        const std::vector<uint32_t> row = RowOfWidths(std::vector<int>(14, 10));
        // All slots get the same fourteen cells, 10 pixels wide, but each has its own texture, so
        // a sprite's texture tells which slot drew it.
        for (int slot = 0; slot < BitmapFont::kSlotCount; ++slot) {
            font.GetAtlas(slot).SetTexture(&textures[slot]);
            font.GetAtlas(slot).BuildCells(row.data(), static_cast<int>(row.size()));
        }
    }

    std::vector<float> Delays() const {
        std::vector<float> out;
        for (const StrikeInfo* r : font.GetActiveList()) out.push_back(r->m_Delay);
        return out;
    }

    testsupport::Recording2DBatcher batcher;
    std::map<HalixID2, FakeScene::Entry> entries;
    HalixID2 local;
    HalixTexture textures[BitmapFont::kSlotCount];
    // Declared after the map, the player id and the textures because members are destroyed in
    // reverse order: the font goes first, while everything it points to is still alive.
    BitmapFont font{Scene()};

private:
    // The font takes ownership of the scene, while the scene merely borrows the fixture's members.
    std::unique_ptr<BitmapFontScene> Scene() {
        auto scene = std::make_unique<FakeScene>();
        scene->entries = &entries;
        scene->local = &local;
        return scene;
    }
};

TEST_F(BitmapFontTest, HitsOnOneEntityRiseOneAfterAnother) {
    for (int i = 0; i < 3; ++i) font.AddStrikeInfo(kBoar, "10", 0, 0.12f, 0);
    font.AddStrikeInfo(kWolf, "10", 1, 0.12f, 0);
    // Kinds above 2 are never staggered.
    font.AddStrikeInfo(kBoar, "10", 4, 0.12f, 0);
    font.AddStrikeInfo(kBoar, "10", 7, 0.12f, 0);
    const std::vector<float> delays = Delays();
    // The three boar hits wait 0.12 longer each time. The wolf's hit starts again at 0.12, because
    // the stagger is counted per entity.
    const float expected[] = {0.12f, 0.24f, 0.36f, 0.12f, 0.12f, 0.12f};
    ASSERT_EQ(delays.size(), 6u);
    for (size_t i = 0; i < 6; ++i) EXPECT_NEAR(delays[i], expected[i], 1e-5f) << i;
    // No update has run yet, so the base position was taken from the scene when the hit was added.
    EXPECT_EQ(font.GetActiveList().front()->m_BaseX, 300);
    EXPECT_EQ(font.GetActiveList().front()->m_BaseY, 200);
}

TEST_F(BitmapFontTest, EntitiesThatCannotShowANumber) {
    testsupport::BugReportScope reports;
    entries[kWolf].presence = Presence::kNoActor;
    entries[kBoar].presence = Presence::kLoading;
    font.AddStrikeInfo(kWolf, "1", 0, 0.12f, 0);
    font.AddStrikeInfo(kBoar, "1", 0, 0.12f, 0);
    font.AddStrikeInfo(HalixID2(0x40001, 99), "1", 0, 0.12f, 0);
    EXPECT_TRUE(font.GetActiveList().empty());
    // Three hits are refused, but one report is made. The check covers the total and not which
    // entity caused it.
    EXPECT_EQ(reports.reporter.GetReportCount(), 1);
}

TEST_F(BitmapFontTest, TheHundredAndFirstHitIsNotShownAndRecordsComeBack) {
    // The pool holds 100 records. When it is empty the new hit is dropped and no older one gives
    // way. Kind 3 is not staggered, so all records age together.
    for (int i = 0; i < 101; ++i) font.AddStrikeInfo(kWolf, "5", 3, 0.0f, 0);
    EXPECT_EQ(font.GetActiveList().size(), 100u);
    EXPECT_EQ(font.GetFreeCount(), 0);
    font.Update(0.6);
    font.Update(0.4);
    EXPECT_EQ(font.GetActiveList().size(), 100u);  // elapsed is exactly 1.0: still there
    // A record is removed once its elapsed time is greater than 1.0, so this small step is what
    // ends all of them.
    font.Update(0.01);
    EXPECT_TRUE(font.GetActiveList().empty());
    EXPECT_EQ(font.GetFreeCount(), 100);
}

TEST_F(BitmapFontTest, DelayAgingCullingAndRemoval) {
    font.AddStrikeInfo(kBoar, "7", 0, 0.12f, 0);
    font.AddStrikeInfo(kWolf, "8", 0, 0.0f, 0);
    font.AddStrikeInfo(kMe, "9", 0, 0.0f, 0);
    entries[kWolf].inView = false;
    font.Update(0.1);
    // Copies the record pointers, so the indexes keep their meaning after a later update takes the
    // wolf's record out of the active list.
    const std::vector<StrikeInfo*> active(font.GetActiveList().begin(), font.GetActiveList().end());
    // The step of 0.1 is taken from the delay of 0.12, and the elapsed time does not start before
    // the delay is used up.
    EXPECT_NEAR(active[0]->m_Delay, 0.02f, 1e-5f);
    EXPECT_EQ(active[0]->m_Elapsed, 0.0f);
    // Out of view: aging, not drawn.
    EXPECT_NEAR(active[1]->m_Elapsed, 0.1f, 1e-6f);
    EXPECT_EQ(active[1]->m_bVisible, 0);
    ASSERT_EQ(font.GetDrawList().size(), 1u);
    EXPECT_EQ(font.GetDrawList()[0], active[2]);
    // The first animation step ran at t = 0: the number starts small at its base.
    EXPECT_EQ(active[2]->m_DrawY, 400);
    EXPECT_NEAR(active[2]->m_Scale, 0.3f, 1e-6f);

    font.Update(0.1);
    // An update animates the time reached before its own step, here t = 0.1 and not 0.2:
    // sin(0.39267) * 50 is 19.1, cut to 19, so the row is 381.
    EXPECT_EQ(active[2]->m_DrawY, 400 - static_cast<int>(std::sin(3.9267 * 0.1) * 50.0));
    // An entity gone from the scene takes its number with it at the next update, well before the
    // second is over.
    entries.erase(kWolf);
    font.Update(0.05);
    EXPECT_EQ(font.GetActiveList().size(), 2u);
    // Drawn from the top of the screen down.
    ASSERT_EQ(font.GetDrawList().size(), 2u);
    EXPECT_LE(font.GetDrawList()[0]->m_DrawY, font.GetDrawList()[1]->m_DrawY);
}

TEST_F(BitmapFontTest, LateFrameMotionAndFading) {
    font.AddStrikeInfo(kBoar, "7", 4, 0.0f, 0);
    font.AddStrikeInfo(kWolf, "7", 2, 0.0f, 0);
    for (int i = 0; i < 5; ++i) font.Update(0.1);  // the last step animates t = 0.4
    const StrikeInfo* big = font.GetActiveList().front();
    const StrikeInfo* plain = font.GetActiveList().back();
    // Kind 4 is at its peak here: 3.9267 * 0.4 is close to a quarter turn, so the sine is about 1
    // and the rise is the full 70.
    EXPECT_EQ(big->m_DrawY, 200 - 70);
    EXPECT_GE(big->m_Alpha, 254);  // fully opaque at the top of the rise
    EXPECT_GE(big->m_Scale, 0.7f);
    // Kind 2 moves on a slower curve: sin(0.4488) * 140 is 60.7, cut to 60, giving row 190. The
    // cosine of the same angle fades the alpha to 229.
    EXPECT_EQ(plain->m_DrawY, 250 - static_cast<int>(std::sin(1.122 * 0.4) * 140.0));
    EXPECT_EQ(plain->m_Alpha, static_cast<int>(std::cos(1.122 * 0.4) * 255.0));
}

TEST_F(BitmapFontTest, AtlasesFollowTheKindAndWhoIsHit) {
    struct Case {
        HalixID2 entity;
        int kind;
        int bonus;
        std::vector<int> slots;  // texture slot of each sprite
    };
    // A hit on the local player uses the slot six above the one for others: 0 and 6, 1 and 7, 3
    // and 9. Kinds 1 and 6 draw one sprite in place of the two digits, and kind 2 draws none.
    // Whether 32773 adds a bonus depends on who is hit: it does for kMe and not for the boar.
    const Case cases[] = {
        {kBoar, 0, 0, {0, 0}},
        {kMe, 0, 0, {6, 6}},
        {kBoar, 4, 0, {1, 1}},
        {kMe, 4, 0, {7, 7}},
        {kBoar, 7, 0, {3, 3}},
        {kMe, 7, 0, {9, 9}},
        {kBoar, 1, 0, {0}},
        {kMe, 6, 0, {6}},
        {kBoar, 2, 0, {}},
        {kBoar, 0, 19074, {0, 0, 3, 3}},  // the bonus mark, then the bonus amount
        {kMe, 0, 32773, {6, 6, 10, 10}},
        {kBoar, 0, 32773, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.bonus << (c.entity == kMe ? " me" : ""));
        batcher.Clear();
        font.AddStrikeInfo(c.entity, "12", "3", c.kind, 0.0f, c.bonus);
        font.Update(0.05);
        // The first update animates t = 0, when nothing is drawn yet, so a second one is needed
        // before Draw.
        font.Update(0.05);
        font.Draw();
        std::vector<int> slots;
        // The distance from the start of the texture array is the slot number.
        for (const Sprite& s : batcher.sprites) slots.push_back(static_cast<int>(s.texture - textures));
        EXPECT_EQ(slots, c.slots);
        // Takes the record past its lifetime of one second, so the next case starts with an empty
        // active list.
        font.Update(2.0);
    }
}

TEST_F(BitmapFontTest, BonusMarkFollowsTheNumber) {
    font.AddStrikeInfo(kBoar, "12", "34", 4, 0.0f, 19073);
    font.Update(0.0);
    font.Update(0.0);  // elapsed stays 0: nothing is drawn yet
    font.Draw();
    EXPECT_TRUE(batcher.sprites.empty());
    font.Update(0.3);
    // The step of 0.3 just adds to the elapsed time; this update is the one that animates t = 0.3.
    font.Update(0.1);
    font.Draw();
    // Two digits, the bonus mark and two bonus digits, in that order.
    ASSERT_EQ(batcher.sprites.size(), 5u);
    const StrikeInfo* r = font.GetActiveList().front();
    const float scale = r->m_Scale;
    const int x = 300;
    const int w = 20;
    // The mark starts at the right edge of the unscaled number, 300 + 20, and moves left by half
    // the change in its own width of 10. The absolute value keeps that shift to the left also for
    // a scale below 1.
    EXPECT_EQ(batcher.sprites[2].x, x + w - static_cast<int>(std::fabs((scale - 1.0f) * 10 / 2.0f)));
    // With cells 10 wide, column 120 is the start of cell 12, the picture of the mark.
    EXPECT_EQ(batcher.sprites[2].source.left, 120);
    const int bonusWidth = 20;
    // The bonus amount follows the mark's 10 pixels but is pulled back by 7, which gives 323
    // before the shift for scaling.
    const int bx = x + w + 10 - 7;
    EXPECT_EQ(batcher.sprites[3].x, static_cast<int>(static_cast<float>(bx) -
                                                     (scale - 1.0f) * static_cast<float>(bonusWidth) * 0.5f));
}

}  // namespace bitmap_font_test

// The draw order compares the current screen rows only; rows above the screen's top are negative.
TEST(BitmapFontOrderTest, CompareScreenYPutsTheHigherRowFirst) {
    const struct {
        int first, second;
        bool before;
    } cases[] = {{10, 20, true}, {20, 10, false}, {15, 15, false}, {-30, 2, true}, {0, -1, false}};
    // Equal rows must give false, since a comparison used for sorting may not put two equal items
    // before each other. The pair -30 and 2 shows that rows compare as signed numbers.
    for (const auto& c : cases) {
        StrikeInfo a, b;
        a.m_DrawY = c.first;
        b.m_DrawY = c.second;
        a.m_DrawX = 500;  // the column plays no part
        EXPECT_EQ(BitmapFont::CompareScreenY(&a, &b), c.before) << c.first << " " << c.second;
    }
}
