#pragma once
// One item of a tree control: a button (its hit test and click state) with a text, a depth, a blink
// flag, a colour, its children and, for a root, two buttons left of it: the first is drawn while
// collapsed and takes the clicks while expanded, the second the other way round.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/CUIControlButton.h"

class CUIControlTree;

class CUITreeItem : public CUIControlButton {
public:
    static constexpr int kRowHeight = 18;
    static constexpr int kIndent = 12;

    CUITreeItem(CUIControlTree* tree, int32_t id, int32_t parentId, const char* text, int32_t depth);
    ~CUITreeItem() override;

    // Copies of the tree's button templates.
    void SetButtons(const CUIControlButton* first, const CUIControlButton* second);
    CUITreeItem* AddChild(std::unique_ptr<CUITreeItem> item);
    CUITreeItem* FindById(int32_t id);
    // Places the item (when listed or with children) at the tree's layout cursor, then its children.
    void Layout();
    bool HasChildren() const { return !m_Items.empty(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseHover() override;
    void Draw() override;
    void SetPosition(int x, int y) override;

    int32_t m_ItemId;
    int32_t m_ParentId;
    std::string m_Text;
    int32_t m_Reserved = 0;
    int32_t m_Depth;
    uint8_t m_Blink = 0;
    uint32_t m_Colour = 0xFFFFFFFF;
    CUIControlTree* m_pTree;
    uint8_t m_Expanded = 1;
    std::unique_ptr<CUIControlButton> m_pFirstButton;
    std::unique_ptr<CUIControlButton> m_pSecondButton;
    uint8_t m_Listed = 1;
    std::vector<std::unique_ptr<CUITreeItem>> m_Items;

private:
    void PlaceButtons();
    // The button that takes the clicks in the current state.
    CUIControlButton* ClickButton() const {
        return m_Expanded ? m_pFirstButton.get() : m_pSecondButton.get();
    }
};
