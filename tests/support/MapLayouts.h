#pragma once
// The map windows' layouts: the minimap (MiniMap.ui, 59 controls over a 256 x 256 window, the 128 x 128
// render box at (64, 40)), the tile map windows of the world map (700 x 600) and the tutorial map.
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

fixtures::UiLayout MiniMapLayout();
// A tile map window's layout with that many controls: title bar, close, map box (512 x 512 at (20, 40)),
// return, overview and hover label from index `first`, the caption, store-search and town button where
// given (-1: none), plain pictures elsewhere.
fixtures::UiLayout WorldMapTileLayout(int controls, int first, int caption, int storeSearch, int town);
// The tutorial area's map (WorldMap_T.ui, 17 controls): title bar, close, the 512 x 512 map box at
// (20, 40), a click-only button, the name box and the store-search button 7.
fixtures::UiLayout TutorialMapLayout();
// The whole-world page (WorldMap_1.ui, 41 controls): the tile layout with the memo, party and NPC
// templates, region buttons 13-22 (90 x 90 from (40, 60), five a row) and the store-search button 33.
fixtures::UiLayout WorldMapOverviewLayout();
// The memo window (4 controls: delete, cancel, a 180 x 48 edit box at (10, 10), save), 200 x 90.
fixtures::UiLayout WorldMapMemoLayout();
// The store search (town and kind combo boxes, search and close), 300 x 120.
fixtures::UiLayout WorldMapStoreSearchLayout();
void WriteMapLayouts(const std::string& folder);

}  // namespace testsupport
