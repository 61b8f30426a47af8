/*
 * Builds the layouts of the minimap and world map windows in memory and writes them as .ui files
 * below a data folder, with a minimap picture and two NPC placement files. A control is known by
 * its index in the layout's list, so the order of insertion matters and unused indexes are filled
 * with tiny pictures. One builder serves the tile maps and the town maps and is also the base that
 * the overview map alters.
 */
#include "support/MapLayouts.h"

#include <cstdint>
#include <vector>

#include "fixtures/NpcFileWriter.h"
#include "fixtures/TextureWriter.h"
#include "platform/win32/Paths.h"
#include "support/FrontEndLayouts.h"
#include "support/MapLoginScript.h"
#include "support/SampleFiles.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"
#include "windows/maps/CWorldMapPages.h"

namespace testsupport {

fixtures::UiLayout MiniMapLayout() {
    using Ids = FrontEndTextureIds;
    using fixtures::UiCaptionButton;
    using fixtures::UiPlacedPicture;
    using fixtures::UiPlacedText;
    fixtures::UiLayout layout;
    layout.anchorKind = 2;  // top right
    layout.anchorX = 0;
    layout.anchorY = 0;
    layout.width = 256;
    layout.height = 256;
    // The numbers in the comments below are indexes into this list. Inserting or dropping an entry
    // shifts each control after it.
    std::vector<fixtures::UiRecord>& c = layout.controls;
    c.push_back(UiPlacedPicture(64, 20, 128, 18, Ids::kPanel));        // 0 title bar
    c.push_back(UiPlacedText(64, 22, 128, 14));                        // 1 region name
    c.push_back(UiCaptionButton(40, 40, 20, 20, Ids::kButton, "W"));   // 2 world map
    c.push_back(UiCaptionButton(40, 62, 20, 20, Ids::kButton, "+"));   // 3 zoom in
    c.push_back(UiCaptionButton(40, 84, 20, 20, Ids::kButton, "-"));   // 4 zoom out
    c.push_back(UiPlacedPicture(0, 0, 9, 9, Ids::kSelection));         // 5 arrow
    c.push_back(UiPlacedPicture(0, 0, 9, 9, Ids::kCheck));             // 6 arrow, blink frames
    c.push_back(fixtures::UiPictureButton(64, 40, 128, 128, 0));       // 7 render box: a click target
    c.push_back(UiCaptionButton(196, 40, 20, 20, Ids::kButton, "P"));  // 8 safe zone
    // Five entries, so the next control lands on 14.
    for (int i = 0; i < 5; ++i) c.push_back(UiPlacedPicture(0, 0, 6, 6, Ids::kCheck));  // 9-13 party
    // Has the same rectangle as control 8, just as 15 and 16 share theirs; a click position alone
    // does not tell the two of a pair apart.
    c.push_back(UiCaptionButton(196, 40, 20, 20, Ids::kButton, "C"));                   // 14 combat zone
    c.push_back(UiCaptionButton(196, 62, 20, 20, Ids::kButton, "S"));                   // 15 show players
    c.push_back(UiCaptionButton(196, 62, 20, 20, Ids::kButton, "H"));                   // 16 hide players
    c.push_back(UiCaptionButton(0, 0, 7, 7, Ids::kField, ""));                          // 17 NPC marker
    c.push_back(UiCaptionButton(0, 0, 7, 7, Ids::kMenuExit, ""));                       // 18 quest NPC marker
    c.push_back(UiPlacedText(0, 0, 120, 14));                                           // 19 tooltip
    c.push_back(UiCaptionButton(0, 0, 7, 7, Ids::kField, ""));                          // 20 detection marker
    c.push_back(UiCaptionButton(196, 84, 20, 20, Ids::kButton, "B"));                   // 21 baccarat
    c.push_back(UiCaptionButton(196, 106, 20, 20, Ids::kButton, "E"));                  // 22 event
    c.push_back(UiCaptionButton(196, 128, 20, 20, Ids::kButton, "J"));                  // 23 prison
    c.push_back(UiPlacedPicture(120, 170, 16, 16, Ids::kSelection));    // 24 direction pointer
    c.push_back(UiCaptionButton(196, 150, 20, 20, Ids::kButton, "M"));  // 25 mall event
    c.push_back(UiPlacedPicture(120, 170, 16, 16, Ids::kSelection));    // 26 alert pointer
    c.push_back(UiCaptionButton(0, 0, 8, 8, Ids::kButton, ""));         // 27
    c.push_back(UiCaptionButton(0, 0, 8, 8, Ids::kButton, ""));         // 28
    // Three more pictures with the rectangle and texture of the pointers 24 and 26.
    for (int i = 29; i <= 31; ++i) c.push_back(UiPlacedPicture(120, 170, 16, 16, Ids::kSelection));
    c.push_back(UiPlacedText(64, 172, 60, 14));   // 32 winner
    c.push_back(UiPlacedText(132, 172, 60, 14));  // 33 loser
    // These 25 pictures cover exactly the rectangle of the render box, control 7, and bring the
    // list to 59 controls.
    for (int i = 34; i <= 58; ++i) c.push_back(UiPlacedPicture(64, 40, 128, 128, Ids::kSelection));
    return layout;
}

// Six basic controls sit at consecutive indexes from first on, while caption, storeSearch and town
// are absolute indexes, with -1 for a control the map does not have. With first = 3 the title bar
// is control 3 and the name box control 8.
fixtures::UiLayout WorldMapTileLayout(int controls, int first, int caption, int storeSearch, int town) {
    using Ids = FrontEndTextureIds;
    fixtures::UiLayout layout;
    layout.anchorX = 100;
    layout.anchorY = 0;
    layout.width = 700;
    layout.height = 600;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, 700, 600, Ids::kPanel));
    for (int i = 0; i < controls; ++i) {
        // Negative for indexes before first; those match no role and fall through to the absolute
        // indexes or the filler. The roles are tested first, so they win if an absolute index
        // falls among them.
        const int role = i - first;
        if (role == 0)
            layout.controls.push_back(fixtures::UiCaptionButton(0, 0, 670, 20, Ids::kButton, "World map"));
        else if (role == 1)
            layout.controls.push_back(fixtures::UiCaptionButton(676, 0, 20, 20, Ids::kButton, "x"));
        else if (role == 2)
            layout.controls.push_back(fixtures::UiPlacedPicture(20, 40, 512, 512, Ids::kField));
        else if (role == 3)
            layout.controls.push_back(fixtures::UiCaptionButton(540, 40, 150, 20, Ids::kButton, "My map"));
        else if (role == 4)
            layout.controls.push_back(fixtures::UiCaptionButton(540, 64, 150, 20, Ids::kButton, "World"));
        else if (role == 5)
            layout.controls.push_back(fixtures::UiPlacedText(0, 0, 200, 14));
        else if (i == caption)
            layout.controls.push_back(fixtures::UiPlacedText(20, 22, 512, 14));
        else if (i == storeSearch)
            layout.controls.push_back(fixtures::UiCaptionButton(540, 88, 150, 20, Ids::kButton, "Search"));
        else if (i == town)
            layout.controls.push_back(fixtures::UiCaptionButton(540, 112, 150, 20, Ids::kButton, "Town"));
        else
            layout.controls.push_back(fixtures::UiPlacedPicture(540, 580, 4, 4, Ids::kCheck));
    }
    return layout;
}

// Written out by hand because its indexes differ from the shared tile layout: 3 is a plain click
// button and 4 is filler where the tile maps have their second map button. The rectangles are
// otherwise those of WorldMapTileLayout, so the same click positions work for the title bar, close
// button and search button of both.
fixtures::UiLayout TutorialMapLayout() {
    using Ids = FrontEndTextureIds;
    fixtures::UiLayout layout;
    layout.anchorX = 100;
    layout.anchorY = 0;
    layout.width = 700;
    layout.height = 600;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, 700, 600, Ids::kPanel));
    std::vector<fixtures::UiRecord>& c = layout.controls;
    c.push_back(fixtures::UiCaptionButton(0, 0, 670, 20, Ids::kButton, "Tutorial map"));  // 0 title bar
    c.push_back(fixtures::UiCaptionButton(676, 0, 20, 20, Ids::kButton, "x"));            // 1 close
    c.push_back(fixtures::UiPlacedPicture(20, 40, 512, 512, Ids::kField));                // 2 map box
    c.push_back(fixtures::UiCaptionButton(540, 40, 150, 20, Ids::kButton, "Map"));        // 3 click only
    c.push_back(fixtures::UiPlacedPicture(540, 580, 4, 4, Ids::kCheck));                  // 4
    c.push_back(fixtures::UiPlacedText(0, 0, 200, 14));                                   // 5 name box
    c.push_back(fixtures::UiPlacedPicture(540, 580, 4, 4, Ids::kCheck));                  // 6
    c.push_back(fixtures::UiCaptionButton(540, 88, 150, 20, Ids::kButton, "Search"));     // 7 store search
    // Fills indexes 8 to 16, for 17 controls in all.
    for (int i = 8; i < 17; ++i) c.push_back(fixtures::UiPlacedPicture(540, 580, 4, 4, Ids::kCheck));
    return layout;
}

fixtures::UiLayout WorldMapOverviewLayout() {
    using Ids = FrontEndTextureIds;
    // With first = 0 and no extra buttons, indexes 0 to 5 get the basic controls and the rest get
    // filler. The assignments below then replace entries in place, which keeps the count at
    // kControlCount. That count has to be at least 34, since operator[] does not check the highest
    // index used, 33.
    fixtures::UiLayout layout = WorldMapTileLayout(CUIWorldMapPartMain::kControlCount, 0, -1, -1, -1);
    std::vector<fixtures::UiRecord>& c = layout.controls;
    c[5] = fixtures::UiCaptionButton(0, 0, 10, 10, Ids::kCheck, "");  // memo marker
    // The name box moves here from index 5, which the memo marker takes on this map.
    c[6] = fixtures::UiPlacedText(0, 0, 200, 14);
    for (int i = 7; i <= 11; ++i)
        c[static_cast<size_t>(i)] = fixtures::UiPlacedPicture(0, 0, 8, 8, Ids::kCheck);
    // Region buttons in a 5 x 2 grid over the map; 21 is tile (1, 0), the teleport's reference cell.
    for (int i = 13; i <= 22; ++i)
        c[static_cast<size_t>(i)] = fixtures::UiCaptionButton(
            40 + (i - 13) % 5 * 100, 60 + (i - 13) / 5 * 100, 90, 90, Ids::kButton, "");
    // This control and the next repeat the size and textures of the minimap's NPC and quest NPC
    // markers, 17 and 18.
    c[28] = fixtures::UiCaptionButton(0, 0, 7, 7, Ids::kField, "");
    c[29] = fixtures::UiCaptionButton(0, 0, 7, 7, Ids::kMenuExit, "");
    c[33] = fixtures::UiCaptionButton(540, 88, 150, 20, Ids::kButton, "Search");
    return layout;
}

// The indexes are 0 delete, 1 cancel, 2 edit box and 3 save; the edit box is pushed before the
// save button to keep that order.
fixtures::UiLayout WorldMapMemoLayout() {
    using Ids = FrontEndTextureIds;
    fixtures::UiLayout layout;
    layout.width = 200;
    layout.height = 90;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, 200, 90, Ids::kPanel));
    layout.controls.push_back(fixtures::UiCaptionButton(10, 64, 56, 20, Ids::kButton, "Delete"));
    layout.controls.push_back(fixtures::UiCaptionButton(72, 64, 56, 20, Ids::kButton, "Cancel"));
    // Starts as a placed picture to get its rectangle, then changes type. Texture 0 is passed here
    // and the children carry the visible background.
    fixtures::UiRecord edit = fixtures::UiPlacedPicture(10, 10, 180, 48, 0);
    edit.type = fixtures::kUiEditBox;
    // Left edge, middle and right edge: 4 + 172 + 4 fills the box's width of 180, so a change of
    // width has to be made in the middle piece too.
    edit.children = {fixtures::UiPlacedPicture(0, 0, 4, 48, Ids::kField),
                     fixtures::UiPlacedPicture(4, 0, 172, 48, Ids::kField),
                     fixtures::UiPlacedPicture(176, 0, 4, 48, Ids::kField)};
    layout.controls.push_back(edit);
    layout.controls.push_back(fixtures::UiCaptionButton(134, 64, 56, 20, Ids::kButton, "Save"));
    return layout;
}

// The two combo boxes become controls 0 and 1, the search button 2 and the close button 3.
fixtures::UiLayout WorldMapStoreSearchLayout() {
    using Ids = FrontEndTextureIds;
    fixtures::UiLayout layout;
    layout.width = 300;
    layout.height = 120;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, 300, 120, Ids::kPanel));
    for (int y : {10, 40}) {
        fixtures::UiRecord combo = fixtures::UiPlacedPicture(10, y, 200, 18, 0);
        combo.type = fixtures::kUiComboBox;
        // Placed relative to the combo box, directly below its 18 high field. The first list
        // therefore spans y = 28 to 148 in the window, over the second combo box at 40 and past
        // the window's height of 120.
        fixtures::UiRecord drop = fixtures::UiPlacedPicture(0, 18, 200, 120, 0);
        drop.type = fixtures::kUiListBox;
        // The row picture is 188 wide and the scroll bar starts at 188, so the two do not overlap.
        // The row comes first and the scroll bar second.
        drop.children = {fixtures::UiPlacedPicture(0, 0, 188, 14, Ids::kSelection),
                         fixtures::UiScrollBarRecord(0, 188, 0, 120)};
        fixtures::UiRecord button = fixtures::UiCaptionButton(180, 0, 20, 18, Ids::kButton, "v");
        // The child order is field, drop button, list. The field's 180 and the button's 20 make up
        // the width of 200.
        combo.children = {fixtures::UiPlacedPicture(0, 0, 180, 18, Ids::kField), button, drop};
        layout.controls.push_back(combo);
    }
    layout.controls.push_back(fixtures::UiCaptionButton(220, 10, 70, 20, Ids::kButton, "Search"));
    layout.controls.push_back(fixtures::UiCaptionButton(220, 40, 70, 20, Ids::kButton, "Close"));
    return layout;
}

namespace {

// The minimap's picture of every tile: meadow green with a darker grid every 16 texels.
std::string MinimapTileImage() {
    std::vector<uint32_t> pixels(128 * 128, 0xFF3C8C3C);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            if (x % 16 == 0 || y % 16 == 0) pixels[static_cast<size_t>(y) * 128 + x] = 0xFF285A28;
    return fixtures::GtxFromDds(fixtures::DdsArgb(128, 128, pixels));
}

}  // namespace

// Takes the indexes for most world map layouts from the program's own tables, so the files written
// here follow when a table row changes. The minimap, tutorial, overview, memo and store search
// layouts have fixed indexes that must be kept in step by hand.
void WriteMapLayouts(const std::string& folder) {
    win32::CreateDirectories(folder + "/world/minimap");
    WriteSampleFile(folder + "/world/minimap/minimapnoimage.gtx", MinimapTileImage());
    // The innkeeper's place in region tile (1, 1), for the maps' NPC markers.
    PlacementFileRecord innkeeper;
    innkeeper.type = SampleCreatures::kInnkeeper.typeWord;
    // The file holds positions relative to the tile's corner. A tile is 512 cells of 512 units,
    // 262144 in all, so subtracting that once per axis takes the world position into tile (1, 1).
    // A default position on another tile would need another offset and another folder.
    innkeeper.position[0] =
        MapLoginScript::kDefaultPosition[0] + WorldScript::kInnkeeperOffset[0] - 262144.0f;
    // The offset has two entries, for x and z, so its second one belongs to position[2].
    // position[1] keeps the record's default.
    innkeeper.position[2] =
        MapLoginScript::kDefaultPosition[2] + WorldScript::kInnkeeperOffset[1] - 262144.0f;
    win32::CreateDirectories(folder + "/world/1-1");
    WriteSampleFile(folder + "/world/1-1/1-1.npc", BuildPlacementFile({innkeeper}));
    // The same NPC placed on tile (1, 0), the tile map the world map opens on, at cell (200, 300).
    PlacementFileRecord onTileMap = innkeeper;
    // The added 256 is half a cell and puts the NPC in the middle of it: cell 200 gives 102656,
    // and cell 300 below gives 153856. The type stays that of the copied innkeeper.
    onTileMap.position[0] = 200 * 512.0f + 256.0f;
    onTileMap.position[2] = 300 * 512.0f + 256.0f;
    win32::CreateDirectories(folder + "/world/1-0");
    WriteSampleFile(folder + "/world/1-0/1-0.npc", BuildPlacementFile({onTileMap}));
    const std::string ui = folder + "/bitmaps/interface4/UI";
    win32::CreateDirectories(ui);
    WriteSampleFile(ui + "/MiniMap.ui", fixtures::WriteUiLayout(MiniMapLayout()));
    WriteSampleFile(ui + "/WorldMap_T.ui", fixtures::WriteUiLayout(TutorialMapLayout()));
    size_t count = 0;
    // The table gives both the file name and the indexes for each tile map.
    const WorldMapTileRow* rows = CWorldMapManager::TileRows(&count);
    for (size_t i = 0; i < count; ++i) {
        const WorldMapTileRow& r = rows[i];
        WriteSampleFile(ui + "/" + r.layout,
                        fixtures::WriteUiLayout(WorldMapTileLayout(r.controlCount, r.first, r.caption,
                                                                   r.storeSearch, r.townButton)));
    }
    // Town maps have their basic controls from index 0 on. The region text takes the caption's
    // place, and the row's other button is built as the one labelled "Town".
    for (const WorldMapTownRow& r : kWorldMapTownRows)
        WriteSampleFile(ui + "/" + r.layout,
                        fixtures::WriteUiLayout(WorldMapTileLayout(r.controlCount, 0, r.regionText,
                                                                   r.storeSearch, r.otherButton)));
    WriteSampleFile(ui + "/WorldMap_1.ui", fixtures::WriteUiLayout(WorldMapOverviewLayout()));
    WriteSampleFile(ui + "/WorldMap_Memo.ui", fixtures::WriteUiLayout(WorldMapMemoLayout()));
    WriteSampleFile(ui + "/WorldMap_StoreSearch.ui", fixtures::WriteUiLayout(WorldMapStoreSearchLayout()));
}

}  // namespace testsupport
