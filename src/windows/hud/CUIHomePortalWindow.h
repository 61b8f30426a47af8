#pragma once
// The home portal window (252): a used home-portal scroll lists the home portals the player's race may use;
// OK uses the scroll towards the picked one. The staff's animation list borrows the same list (mode 1). The
// scroll is held by its key, as the inventory may drop it while the window is open.
#include <cstdint>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class HalixItem;

class CUIHomePortalWindow : public CUIBase {
public:
    static constexpr int32_t kWindowId = 252;
    static constexpr int kControlCount = 4;
    enum Control : int { kDragBar = 0, kList = 1, kOk = 2, kClose = 3 };
    enum Mode : uint8_t { kPortalMode = 0, kAnimationMode = 1 };

    struct Entry {
        int32_t id = 0;
        std::string name;
    };

    explicit CUIHomePortalWindow(CUIWindowMgr* windows);

    static CUIHomePortalWindow* Find();

    void SetItem(const HalixItem* item);
    const HalixID2& GetItemKey() const { return m_ItemKey; }
    int32_t GetChosenId() const { return m_ChosenId; }
    const std::vector<Entry>& GetPortals() const { return m_Portals; }
    uint8_t GetMode() const { return m_Mode; }
    // The staff's list: entries added, then the mode set and the window opened by the caller.
    void AddAnimationEntry(int32_t id, const std::string& name);
    void SetMode(uint8_t mode) { m_Mode = mode; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    void FillList();
    void Close();

    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    int32_t m_ChosenId = 0;
    HalixID2 m_ItemKey;
    std::vector<Entry> m_Portals;
    uint8_t m_Picked = 0;
    uint8_t m_Mode = kPortalMode;
    std::vector<Entry> m_Animations;
};

// A used home-portal scroll: the window keeps it and opens; false without the window.
bool TakeHomePortalItem(HalixItem* item);
