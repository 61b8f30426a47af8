#pragma once
// A scrolling outline of text items in rows of 18 pixels, indented 12 per level. Children: 0 an image
// or a box of three selection-frame images, 1 and 2 the templates of the roots' buttons, 3 the scroll
// bar. Items are made in code; windows know them by the id the tree hands out (never reused).
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/CUIControlBase.h"

class CUIControlScrollBar;
class CUITreeItem;

class CUIControlTree : public CUIControlBase {
public:
    CUIControlTree();
    ~CUIControlTree() override;

    // Parent 0 makes a root; an unknown parent adds nothing (null).
    CUITreeItem* AddItem(int32_t parentId, const char* text, uint32_t colour, bool blink);
    CUITreeItem* FindItem(int32_t id) const;
    void Clear();
    void SetRect(int x, int y, int width, int height);
    void Relayout();
    void LayoutItems();
    void RepositionVisible();
    void DrawSelectionFrame(const CUITreeItem& item);
    // Called by items during a layout.
    void AppendVisible(CUITreeItem* item) { m_VisibleItems.push_back(item); }
    bool IsVisibleItem(const CUITreeItem* item) const;
    int GetVisibleCount() const { return static_cast<int>(m_VisibleItems.size()); }
    CUITreeItem* GetVisibleItem(int index) const;

    void Arrange() override;
    bool CheckIntegrity() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseHover() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void SetPosition(int x, int y) override { SetRect(x, y, m_Width, m_Height); }

    int32_t m_CursorX = 0;
    int32_t m_CursorY = 0;
    std::vector<std::unique_ptr<CUITreeItem>> m_Roots;
    std::vector<CUITreeItem*> m_VisibleItems;
    CUITreeItem* m_pSelected = nullptr;
    int32_t m_NextId = 1;
    CUIControlScrollBar* m_pScrollBar = nullptr;
};
