/*
 * Builds the status window layouts in memory, writes them as .ui files and paints the pictures
 * their records point to. Each layout function fills a UiLayout through the small record helpers,
 * and WriteHudStatusLayouts turns the results into files. WriteHudStatusTextures works from
 * functions that give a colour for each pixel. The two writers share only the ids in
 * HudStatusTextureIds, so an id used in a layout needs a picture listed under the same number. A
 * control's index is its place in the push order, so inserting one in the middle shifts those
 * after it.
 */
#include "support/HudStatusLayouts.h"

#include <functional>
#include <vector>

#include "fixtures/TextureWriter.h"
#include "platform/win32/Paths.h"
#include "support/ListedPictures.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using Ids = HudStatusTextureIds;

UiRecord Image(int x, int y, int w, int h, int32_t texture) {
    return fixtures::UiPictureRecord(x, y, w, h, texture);
}

// Takes a picture record with texture 0 and swaps its type, which leaves little more than a
// rectangle.
UiRecord Box(int x, int y, int w, int h) {
    UiRecord r = Image(x, y, w, h, 0);
    r.type = fixtures::kUiBox;
    return r;
}

// The text starts out empty with id 0. The align key is set afterwards because the record function
// is not given one here.
UiRecord Text(int x, int y, int w, int h, int alignKey) {
    UiRecord r = fixtures::UiTextBoxRecord(0, x, y, w, h, "");
    r.alignKey = alignKey;
    return r;
}

// Puts one panel picture under the whole window and leaves the controls empty for the caller.
// Layouts that need no panel fill a UiLayout directly instead.
fixtures::UiLayout Window(int width, int height, int anchorKind) {
    fixtures::UiLayout layout;
    layout.width = width;
    layout.height = height;
    layout.anchorKind = anchorKind;
    layout.background.push_back(Image(0, 0, width, height, Ids::kPanel));
    return layout;
}

}  // namespace

fixtures::UiLayout CharacterMiniStatusLayout() {
    fixtures::UiLayout layout = Window(297, 60, 0);
    std::vector<UiRecord> c;
    // The four race pictures take indices 0 to 3 and cover the same square, as does the face box
    // further down, so the position cannot tell them apart.
    for (int32_t race : Ids::kRacePictures) c.push_back(Image(4, 4, 48, 48, race));  // CO_HUMAN..CO_DAN
    c.push_back(fixtures::UiCaptionButton(270, 1, 24, 13, Ids::kButton, "PvP"));     // CO_PVPUI
    c.push_back(fixtures::UiCaptionButton(56, 0, 210, 14, Ids::kTitle, ""));         // CO_TITLEBAR
    c.push_back(Image(200, 31, 10, 10, Ids::kMoney));                                // CO_MONEY
    c.push_back(Image(56, 52, 180, 4, Ids::kExpBar));                                // CO_EXPIMAGE
    c.push_back(Text(200, 16, 95, 12, 1));                                           // CO_MONSTERKILLTEXT
    c.push_back(Text(212, 30, 82, 12, 1));                                           // CO_MONEYTEXT
    c.push_back(Image(56, 17, 140, 10, Ids::kHPBar));                                // CO_HPIMAGE
    c.push_back(Image(56, 30, 140, 10, Ids::kMPBar));                                // CO_MPIMAGE
    c.push_back(Text(80, 1, 180, 12, 1));                                            // CO_NAMETEXT
    c.push_back(Text(240, 45, 55, 12, 1));                                           // CO_EXPTEXT
    c.push_back(Box(4, 4, 48, 48));                                                  // CO_FACEIMAGERGN
    // Markers are 16 wide with a gap of 2: the first starts at 56 and the tenth at 56 + 18 * 9 =
    // 218, ending at 234, just inside the experience bar's right edge at 236.
    for (int i = 0; i < 10; ++i) c.push_back(Image(56 + 18 * i, 45, 16, 4, Ids::kMarker));  // CO_EXP10..
    c.push_back(Box(0, 0, 297, 60));                                                        // CO_IMAGE
    c.push_back(Text(58, 1, 20, 12, 1));                                                    // CO_LEVELTEXT
    // The numbers are centred on their bars: this text spans y 16 to 28 and the HP bar 17 to 27,
    // so both have their middle at 22. Move a bar and its text together.
    c.push_back(Text(56, 16, 140, 12, 5));                                                  // CO_HPTEXT
    c.push_back(Text(56, 29, 140, 12, 5));                                                  // CO_MPTEXT
    layout.controls = c;
    return layout;
}

fixtures::UiLayout TargetWindowLayout() {
    fixtures::UiLayout layout = Window(198, 42, 1);
    layout.controls = {fixtures::UiCaptionButton(182, 2, 14, 12, Ids::kButton, "x"),
                       fixtures::UiCaptionButton(0, 0, 180, 14, Ids::kTitle, ""),
                       Text(26, 1, 150, 12, 1),
                       Image(26, 18, 166, 8, Ids::kHPBar),
                       Image(26, 30, 166, 8, Ids::kMPBar),
                       Text(2, 18, 22, 18, 5)};
    return layout;
}

// Both buttons fill the same square and have no panel behind them; index 0 is PvE and index 1 is
// PvP.
fixtures::UiLayout ModeLayout() {
    fixtures::UiLayout layout;
    layout.width = layout.height = 32;
    layout.controls = {fixtures::UiCaptionButton(0, 0, 32, 32, Ids::kButton, "PvE"),
                       fixtures::UiCaptionButton(0, 0, 32, 32, Ids::kButton, "PvP")};
    return layout;
}

fixtures::UiLayout RespawnLayout() {
    fixtures::UiLayout layout = Window(202, 110, 4);
    // The closing box at (6, 38) leaves a margin of 2 on every side of the tip text at (8, 40), so
    // the two rectangles must change together.
    layout.controls = {Text(4, 2, 194, 14, 5),
                       Text(4, 20, 194, 14, 5),
                       fixtures::UiCaptionButton(61, 86, 80, 18, Ids::kButton, "Revive"),
                       Text(8, 40, 186, 40, 1),
                       fixtures::UiCaptionButton(8, 86, 40, 18, Ids::kButton, "<"),
                       fixtures::UiCaptionButton(154, 86, 40, 18, Ids::kButton, ">"),
                       Box(6, 38, 190, 44)};
    return layout;
}

fixtures::UiLayout RevivePlaceLayout() {
    fixtures::UiLayout layout = Window(220, 200, 4);
    // The list box is a picture record with its type changed. Its children are placed from the
    // list's own corner: a row 188 wide, then the scroll bar at 188, which leaves it 12 of the
    // list's 200.
    UiRecord list = Image(10, 10, 200, 130, 0);
    list.type = fixtures::kUiListBox;
    list.id = 1;
    list.children = {Image(0, 0, 188, 14, Ids::kPanel), fixtures::UiScrollBarRecord(0, 188, 0, 130)};
    layout.controls = {list, Text(10, 148, 200, 14, 5),
                       fixtures::UiCaptionButton(70, 172, 80, 18, Ids::kButton, "OK")};
    return layout;
}

fixtures::UiLayout FaceBackLayout() {
    fixtures::UiLayout layout;
    layout.width = layout.height = 48;
    layout.controls = {Image(0, 0, 48, 48, Ids::kPortraitBack), Image(0, 0, 32, 32, Ids::kSmallPortraitBack),
                       Box(0, 0, 48, 48)};
    return layout;
}

// All images lie on top of each other at (0, 0) and differ only by index and texture. With 20
// images and 4 textures, image 5 gets firstTexture + 1. textureCount must not be 0 when count is
// positive, because it is the divisor.
fixtures::UiLayout PortraitSetLayout(int count, int size, int32_t firstTexture, int textureCount) {
    fixtures::UiLayout layout;
    layout.width = layout.height = size;
    for (int i = 0; i < count; ++i)
        layout.controls.push_back(Image(0, 0, size, size, firstTexture + i % textureCount));
    return layout;
}

void WriteHudStatusLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    win32::CreateDirectories(ui);
    WriteSampleFile(ui + "/CharacterMiniStatus.ui", fixtures::WriteUiLayout(CharacterMiniStatusLayout()));
    WriteSampleFile(ui + "/TargetWindow.ui", fixtures::WriteUiLayout(TargetWindowLayout()));
    WriteSampleFile(ui + "/Revive_Revive.ui", fixtures::WriteUiLayout(RespawnLayout()));
    WriteSampleFile(ui + "/Revive_Window.ui", fixtures::WriteUiLayout(RevivePlaceLayout()));
    WriteSampleFile(ui + "/Face_Back.ui", fixtures::WriteUiLayout(FaceBackLayout()));
    WriteSampleFile(ui + "/Mode.ui", fixtures::WriteUiLayout(ModeLayout()));
    // Both sets are serialised once, and the same bytes go into the files of every race and sex.
    const std::string faces = fixtures::WriteUiLayout(PortraitSetLayout(6, 48, Ids::kFirstFace, 6));
    const std::string hairs =
        fixtures::WriteUiLayout(PortraitSetLayout(20, 48, Ids::kFirstHair, Ids::kHairColours));
    // Each letter is one race, so seven letters times two sexes give 14 pairs and 28 files, such
    // as Face_kw_face.ui and Face_kw_hair.ui.
    for (char race : std::string("kwanged"))
        for (char sex : std::string("wm")) {
            // The braces matter: they make a string of the two letters, "kw". Parentheses would
            // read the first letter as a count and give 107 copies of 'w'.
            const std::string letters{race, sex};
            WriteSampleFile(ui + "/Face_" + letters + "_face.ui", faces);
            WriteSampleFile(ui + "/Face_" + letters + "_hair.ui", hairs);
        }
}

void WriteHudStatusTextures(const std::string& folder, fixtures::CitWriter& list) {
    const std::string dir = folder + "/bitmaps/hud";
    win32::CreateDirectories(dir);
    list.Folder("hud");
    auto add = [&](int32_t id, const std::string& file, int w, int h, const PixelFunction& pixel) {
        WriteListedPicture(list, dir, id, file, w, h, pixel);
    };
    // The inner function keeps its own copy of the colour, because it is called after solid has
    // returned and its parameter is gone.
    auto solid = [](uint32_t argb) { return [argb](int, int) { return argb; }; };
    add(Ids::kPanel, "status_panel.gtx", 320, 64, solid(0xC0182030));
    add(Ids::kWindow, "status_window.gtx", 256, 64, solid(HudStatusColours::kWindow));
    add(Ids::kTitle, "status_title.gtx", 256, 16, solid(0xFF344868));
    add(Ids::kButton, "status_button.gtx", 32, 16, solid(0xFF5070A0));
    // Bars: one 16-pixel tile with a lighter top line, repeated along the bar.
    auto bar = [](uint32_t argb) {
        // The OR raises each colour channel without carrying into the next one or touching alpha.
        // The HP colour 0xFFD02020 becomes 0xFFD06060 in the top row.
        return [argb](int, int y) { return y == 0 ? (argb | 0x00404040) : argb; };
    };
    add(Ids::kHPBar, "bar_hp.gtx", 16, 10, bar(HudStatusColours::kHPBar));
    add(Ids::kMPBar, "bar_mp.gtx", 16, 10, bar(HudStatusColours::kMPBar));
    add(Ids::kExpBar, "bar_exp.gtx", 16, 4, bar(HudStatusColours::kExpBar));
    add(Ids::kMarker, "exp_marker.gtx", 16, 4, solid(0xFFF0F0A0));
    // A disc around (5, 5) with squared radius 20: pixel (9, 7) gives 16 + 4 = 20 and is painted,
    // (9, 8) gives 25 and stays transparent.
    add(Ids::kMoney, "money.gtx", 10, 10,
        [](int x, int y) { return (x - 5) * (x - 5) + (y - 5) * (y - 5) <= 20 ? 0xFFE0B030u : 0u; });
    add(Ids::kPortraitBack, "portrait_back.gtx", 48, 48, solid(HudStatusColours::kPortraitBack));
    add(Ids::kSmallPortraitBack, "portrait_back_32.gtx", 32, 32, solid(HudStatusColours::kPortraitBack));
    const uint32_t raceColours[4] = {0xFF806040, 0xFF60A060, 0xFF8080C0, 0xFFA06080};
    for (int i = 0; i < 4; ++i)
        add(Ids::kRacePictures[i], "race_" + std::to_string(i) + ".gtx", 48, 48, solid(raceColours[i]));
    // Faces: an oval of six skin tones with two eyes and a mouth, transparent around it.
    const uint32_t skins[6] = {0xFFF0C8A0, 0xFFE0B090, 0xFFC89070, 0xFFA87050, 0xFFF8D8C0, 0xFF906048};
    for (int i = 0; i < 6; ++i)
        add(Ids::kFirstFace + i, "face_" + std::to_string(i) + ".gtx", 48, 48,
            [skin = skins[i]](int x, int y) {
                const int dx = x - 24, dy = y - 27;
                // An oval test in whole percent, with half-widths 15 and 18 around (24, 27). At
                // (39, 27) the sum is exactly 100 and the pixel is skin; at (40, 27) it is 113 and
                // transparent. The 0u keeps all return types alike, which the lambda's deduced
                // type requires.
                if (dx * dx * 100 / (15 * 15) + dy * dy * 100 / (18 * 18) > 100) return 0u;
                // Eyes and mouth are tested before the skin is returned, or they would be painted
                // over. The eyes are 3 x 3 squares centred 6 pixels either side of x = 24.
                if ((y >= 23 && y <= 25) && ((x >= 17 && x <= 19) || (x >= 29 && x <= 31)))
                    return 0xFF202020u;
                if (y == 36 && x >= 20 && x <= 28) return 0xFF802020u;
                return skin;
            });
    // Hair: a cap over the top of the face and down the sides.
    const uint32_t hairColours[Ids::kHairColours] = {0xFF302010, 0xFFC09030, 0xFF803010, 0xFF404040};
    // The count is shared with the hair sets written above, so every colour they refer to gets a
    // picture.
    for (int i = 0; i < Ids::kHairColours; ++i)
        add(Ids::kFirstHair + i, "hair_" + std::to_string(i) + ".gtx", 48, 48,
            [c = hairColours[i]](int x, int y) {
                const int dx = x - 24, dy = y - 22;
                // The upper part of a disc of radius 17 around (24, 22), cut off below y = 20. It
                // starts at y = 5, above the face's top at y = 9.
                const bool cap = y <= 20 && dx * dx + dy * dy <= 17 * 17;
                // Two strips 5 pixels wide, x 7 to 11 and 37 to 41, continue the cap down to y =
                // 33.
                const bool side = y > 20 && y < 34 && (x < 12 || x > 36) && (x > 6 && x < 42);
                return cap || side ? c : 0u;
            });
}

}  // namespace testsupport
