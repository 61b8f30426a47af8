/*
 * Declares four window classes and the table that tells the town pictures apart. The whole-world
 * page and the town page derive from CWorldMapParent, while the memo editor and the store search
 * are plain CUIBase windows; each takes the manager in its constructor. One town class serves
 * eight towns: an object receives a row of kWorldMapTownRows and holds its own copy of it.
 * Controls are addressed by index throughout, so the enums and the rows must agree with the
 * layouts.
 */
#pragma once
// The world map's own windows besides the tile maps: the whole-world page, the eight town pictures, the
// memo editor and the store-search form. The manager builds and owns them; none is registered with the
// window manager.
#include <cstdint>
#include <string>
#include <vector>

#include "windows/maps/CWorldMapManager.h"

class EditControlClass;
class CUIControlComboBox;

class CUIWorldMapMemo : public CUIBase {
public:
    // CUIWorldMapStoreSearch uses 253 as well, so the id alone cannot tell the two windows apart.
    static constexpr int32_t kWindowId = 253;
    static constexpr int kTextLimit = 30;
    // The values are control indexes, and kControlCount must stay last so that it counts them.
    enum Control : int { kDelete = 0, kCancel = 1, kEdit = 2, kSave = 3, kControlCount = 4 };

    explicit CUIWorldMapMemo(CWorldMapManager* manager);

    // An empty text leaves the input as it was.
    void SetMemoText(const std::string& text);
    std::string GetMemoText() const;
    EditControlClass* GetInput() const { return m_pInput; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return false; }
    void Draw() override;
    void SetRect(int x, int y, int width, int height) override;
    bool IsMouseOver() override;

    int32_t m_MemoX = 0;
    int32_t m_MemoY = 0;
    int32_t m_Mode = 1;  // 0 a new memo, 1 the memo stored at the point

private:
    CWorldMapManager* m_pManager;
    EditControlClass* m_pInput = nullptr;
};

// The whole-world page (map index 14): region buttons, the marker templates, the game master's teleport.
class CUIWorldMapPartMain : public CWorldMapParent {
public:
    static constexpr int kControlCount = 41;
    static constexpr int kTeleportCell = 21;
    static constexpr float kTileSize = 262144.0f;

    CUIWorldMapPartMain(CWorldMapManager* manager, int x, int y, int width, int height);

    void SetupMapOrigin() override;
    // The name label is control 6 here but 5 on the town pages, so code that handles both kinds of
    // page needs this override and not a fixed index.
    CUIControlBase* GetNameTextBox() override { return GetControl(6); }
    CUIControlBase* GetMapBox() override { return GetControl(2); }
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnRButtonDblClk() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void Update(float) override {}
    void SetRect(int x, int y, int width, int height) override;
    bool CanOpen() override { return m_Openable != 0; }

    // The world point (x, z) under the cursor through the reference cell; false when the cell has no size.
    static bool CursorToWorld(int cursorX, int cursorY, int cellX, int cellY, int cellW, int cellH, float& x,
                              float& z);

private:
    CWorldMapManager* m_pManager;
    int m_GrabX = 0;
    int m_GrabY = 0;
};

// The rows below fill this struct by position, so a field added or moved here shifts the values in
// all eight rows. Control indexes stay below controlCount: the 29-control Mont row names 28 as its
// highest.
struct WorldMapTownRow {
    const char* className;
    int32_t windowId;
    const char* layout;
    int controlCount;
    int page;
    int upPage;
    int originX, originY;
    int baseX, baseY;
    float rangeX, rangeY;
    float pictureW, pictureH;
    // scaleX is pictureW / rangeX in every row, for Einhorn 610 / 148, about 4.12 pixels per unit.
    // scaleZ cannot be derived from pictureH / rangeY: Einhorn, Kainon and Revdekar use the x
    // ratio for both axes, so the value has to be stored.
    float scaleX, scaleZ;
    int regionText;
    int storeSearch;
    // The two Mont rows point at each other: page 22 names page 23 and page 23 names page 22.
    int otherButton, otherPage;  // -1: none
    int hidden50;                // -1: none
    int hidden60[2];
    // The position in the array selects the feature condition and the value selects the control.
    // In the Einhorn row entry 0 is 22, so control 22 depends on feature 4, and entry 1 is 15, so
    // control 15 depends on feature 10.
    int gated[9];  // controls shown by features 4, 10, 43&!188, 53, 130&!188, 131, 136, 137, 138; -1 none
    int adjust;    // 0 none, 1 +13 x when da <= 54, 2 -10 y when y > 350
    int outside;   // 0 origin, 1 unchanged, 2 (-10000, -10000)
    bool dragAlone;
};

// clang-format off
inline constexpr WorldMapTownRow kWorldMapTownRows[8] = {
    {"CUIWorldMap_Town_E", 67, "WorldMap_Einhorn.ui", 28, 10, 1, 36, 79, 65, 309, 148, 97, 610, 421,
     610.0f / 148, 610.0f / 148, 14, 16, -1, -1, 16, {19, 24}, {22, 15, 18, 23, 27, 26, 19, 24, 25}, 1, 0, false},
    {"CUIWorldMap_Town_V", 68, "WorldMap_Vena.ui", 28, 11, 0, 181, 54, 269, 345, 86, 120, 386, 543,
     386.0f / 86, 543.0f / 120, 14, 16, -1, -1, 16, {19, 24}, {22, 15, 18, 23, 27, 26, 19, 24, 25}, 0, 1, false},
    {"CUIWorldMap_Town_K", 69, "WorldMap_Kainon.ui", 28, 12, 6, 68, 49, 269, 257, 109, 108, 529, 506,
     529.0f / 109, 529.0f / 109, 14, 16, -1, -1, 16, {19, 24}, {22, 15, 18, 23, 27, 26, 19, 24, 25}, 0, 1, false},
    {"CUIWorldMap_Town_P", 70, "WorldMap_Partaruka.ui", 27, 13, 9, 76, 59, 372, 343, 98, 92, 485, 473,
     485.0f / 98, 473.0f / 92, 12, 14, -1, -1, 14, {17, 23}, {21, 13, 16, 22, 26, 25, 17, 23, 24}, 2, 1, false},
    {"CUIWorldMap_Town_Eton", 71, "WorldMap_Etton.ui", 28, 17, 16, 93, 45, 20, 20, 149, 149, 512, 512,
     512.0f / 149, 512.0f / 149, 14, 16, -1, -1, 16, {17, 23}, {-1, -1, 15, -1, 27, 26, 17, 22, 25}, 1, 0, false},
    {"CUIWorldMap_Town_Deka", 72, "WorldMap_Revdekar.ui", 27, 18, 4, 92, 129, 0, 193, 143, 109, 571, 535,
     571.0f / 143, 571.0f / 143, 12, 14, -1, -1, 14, {17, 23}, {21, 13, 16, 22, 26, 25, 17, 23, 24}, 0, 0, false},
    {"CUIWorldMap_Town_M", 73, "WorldMap_Mont.ui", 29, 22, 21, 62, 2, 378, 340, 70, 70, 508, 491,
     508.0f / 70, 491.0f / 70, 12, 14, 25, 23, -1, {-1, -1}, {-1, -1, 16, -1, 28, 27, 17, 22, 26}, 0, 2, false},
    {"CUIWorldMap_Town_M_1", 74, "WorldMap_Mont_a.ui", 9, 23, 21, 62, 2, 415, 470, 20, 20, 508, 491,
     25.4f, 24.55f, 6, 7, 8, 22, -1, {-1, -1}, {-1, -1, -1, -1, -1, -1, -1, -1, -1}, 0, 0, true},
};
// clang-format on

class CUIWorldMapTown : public CWorldMapParent {
public:
    // These six indexes hold for each town; the ones that differ between towns come from the row
    // and start at 6.
    enum Role : int { kTitleBar = 0, kClose = 1, kMapBox = 2, kReturn = 3, kUp = 4, kNameLabel = 5 };
    static constexpr int32_t kVenaWindowId = 68;

    CUIWorldMapTown(CWorldMapManager* manager, const WorldMapTownRow& row, int x, int y, int width,
                    int height);

    const WorldMapTownRow& Row() const { return m_Row; }
    void SetupMapOrigin() override;
    void MapToScreen(int a, int b, int& x, int& y) override;
    CUIControlBase* GetNameTextBox() override { return GetControl(kNameLabel); }
    CUIControlBase* GetMapBox() override { return GetControl(kMapBox); }
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override;
    void Draw() override;
    // Show, Hide and Update are empty for towns, whereas the whole-world page has a Show and a
    // Hide of its own.
    void Show() override {}
    void Hide() override {}
    void Update(float) override {}
    void SetRect(int x, int y, int width, int height) override;
    bool CanOpen() override { return m_Openable != 0; }

    // These share their names with row fields but are separate from m_Row: changing one leaves the
    // copied row as it was.
    int32_t m_BaseX = 0, m_BaseY = 0;
    float m_RangeX = 0, m_RangeY = 0;
    float m_PictureW = 0, m_PictureH = 0;
    float m_ScaleX = 0, m_ScaleZ = 0;

private:
    bool IsGatedOff(int index) const;
    void WriteRegionText();

    CWorldMapManager* m_pManager;
    // Copied by value, but className and layout still point at the table's string literals, which
    // live as long as the program.
    WorldMapTownRow m_Row;
    int m_GrabX = 0;
    int m_GrabY = 0;
};

// The town maps are one class over the town rows.
using CUIWorldMap_Town_E = CUIWorldMapTown;
using CUIWorldMap_Town_Deka = CUIWorldMapTown;

struct StoreSearchEntry {
    std::string name;
    int value = 0;
};

class CUIWorldMapStoreSearch : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    enum Control : int { kTown = 0, kKind = 1, kSearch = 2, kClose = 3, kControlCount = 4 };

    explicit CUIWorldMapStoreSearch(CWorldMapManager* manager);

    void BuildLists();
    void FillComboBoxes();
    // Both accessors return the member itself, so a held reference sees later changes to the list
    // and ends with the form.
    const std::vector<StoreSearchEntry>& Towns() const { return m_Towns; }
    const std::vector<StoreSearchEntry>& Kinds() const { return m_Kinds; }
    CUIControlComboBox* Combo(int index) const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void SetRect(int x, int y, int width, int height) override;
    bool IsMouseOver() override;

private:
    CUIControlComboBox* OpenCombo() const;

    CWorldMapManager* m_pManager;
    std::vector<StoreSearchEntry> m_Towns;
    std::vector<StoreSearchEntry> m_Kinds;
};
