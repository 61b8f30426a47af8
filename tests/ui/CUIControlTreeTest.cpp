/*
 * Tests a tree control that lays out its expanded items as a flat list of visible rows, each 18
 * pixels high. AddItem links an item to its parent by id, with 0 for a root, and positions and the
 * visible list are up to date when it returns. Collapsing, scrolling and clearing all change that
 * visible list, so most tests compare the ids it holds. Clicks are a press and a release at a
 * position taken from the laid-out items.
 */
#include <gtest/gtest.h>

#include "ui/CUIControlBox.h"
#include "ui/CUIControlTree.h"
#include "ui/CUITreeItem.h"
#include "ui/UiControlBuilders.h"
#include "ui/UiControlTestEnv.h"

namespace {

class TreeTest : public ::testing::Test {
protected:
    // A tree at (100, 50), 200 wide and height high: selection frame box, the two button templates
    // (10 wide), a scroll bar on the right.
    std::unique_ptr<CUIControlTree> MakeTree(int height) {
        // The control finds its parts by position: frame, two button templates, then the scroll
        // bar. The bar's offset of 188 = 200 - 12 places it at the right edge.
        auto tree = std::make_unique<CUIControlTree>();
        auto* frame = new CUIControlBox();
        for (int32_t t : {130, 131, 132}) frame->AddChild(uitest::NewImage(t, 6, 18));
        tree->AddChild(frame);
        tree->AddChild(uitest::NewButton(10, 10, 133));
        tree->AddChild(uitest::NewButton(10, 10, 134));
        CUIControlScrollBar* bar = uitest::NewScrollBar(1, 12, height);
        bar->m_OffsetX = 188;
        tree->AddChild(bar);
        tree->Arrange();
        tree->SetRect(100, 50, 200, height);
        return tree;
    }
    // Lists the ids from top to bottom, so one comparison checks both which rows show and their
    // order.
    std::vector<int32_t> VisibleIds(const CUIControlTree& tree) {
        std::vector<int32_t> ids;
        for (int i = 0; i < tree.GetVisibleCount(); ++i) ids.push_back(tree.GetVisibleItem(i)->m_ItemId);
        return ids;
    }
    void Click(CUIControlTree& tree, int x, int y) {
        env.MoveMouse(x, y);
        tree.OnLButtonDown();
        tree.OnLButtonUp();
    }

    uitest::UiEnv env;
};

TEST_F(TreeTest, IdsDepthsAndIndentation) {
    auto tree = MakeTree(180);
    CUITreeItem* root = tree->AddItem(0, "root", 0xFFFFFFFF, false);
    CUITreeItem* child = tree->AddItem(root->m_ItemId, "child", 0xFFFFFFFF, false);
    CUITreeItem* grandchild = tree->AddItem(child->m_ItemId, "abc", 0xFFFF0000, true);
    CUITreeItem* second = tree->AddItem(0, "second", 0xFFFFFFFF, false);
    EXPECT_EQ(root->m_ItemId, 1);
    EXPECT_EQ(child->m_ItemId, 2);
    EXPECT_EQ(grandchild->m_ItemId, 3);
    EXPECT_EQ(second->m_ItemId, 4);
    // No item has id 99, so the call returns null and adds nothing. The next root then gets 5,
    // which shows that a refused item uses up no id.
    EXPECT_EQ(tree->AddItem(99, "orphan", 0, false), nullptr);
    EXPECT_EQ(tree->AddItem(0, "next", 0, false)->m_ItemId, 5);  // no id taken by the refused item
    EXPECT_EQ(tree->FindItem(3), grandchild);
    EXPECT_EQ(grandchild->m_Depth, 2);

    // A root is indented by 12 pixels and each level below adds 12 more, so depth 2 lies at 112 +
    // 24 = 136.
    EXPECT_EQ(root->m_X, 100 + 12);
    EXPECT_EQ(grandchild->m_X, root->m_X + 24);
    EXPECT_EQ(grandchild->m_Width, 3 * uitest::kCharWidth);
    EXPECT_EQ(grandchild->m_Height, 18);
    // Only roots have buttons, just left of them.
    ASSERT_NE(root->m_pFirstButton, nullptr);
    // The 10-pixel button ends where its root's text begins, inside the root's indentation.
    EXPECT_EQ(root->m_pFirstButton->m_X, root->m_X - 10);
    EXPECT_EQ(child->m_pFirstButton, nullptr);
    EXPECT_EQ(VisibleIds(*tree), (std::vector<int32_t>{1, 2, 3, 4, 5}));
}

TEST_F(TreeTest, CollapsingARootHidesItsSubtree) {
    auto tree = MakeTree(180);
    CUITreeItem* root = tree->AddItem(0, "root", 0xFFFFFFFF, false);
    tree->AddItem(1, "a", 0xFFFFFFFF, false);
    tree->AddItem(2, "b", 0xFFFFFFFF, false);
    CUITreeItem* next = tree->AddItem(0, "next", 0xFFFFFFFF, false);
    // Three rows stand above it, which puts it at y 104. Once the first root is collapsed only one
    // is left, and it moves up to 68.
    EXPECT_EQ(next->m_Y, 50 + 3 * 18);
    // While expanded the first button takes the click.
    Click(*tree, root->m_pFirstButton->m_X + 2, root->m_Y + 2);
    EXPECT_EQ(root->m_Expanded, 0);
    // Item 3 hangs below item 2, not directly below the root, and has to vanish with it.
    EXPECT_EQ(VisibleIds(*tree), (std::vector<int32_t>{1, 4}));
    EXPECT_EQ(next->m_Y, 50 + 18);
    // A collapsed root answers to its second button, which brings the whole subtree back in its
    // old order.
    Click(*tree, root->m_pSecondButton->m_X + 2, root->m_Y + 2);
    EXPECT_EQ(root->m_Expanded, 1);
    EXPECT_EQ(VisibleIds(*tree), (std::vector<int32_t>{1, 2, 3, 4}));
}

TEST_F(TreeTest, PagingKeepsTheLastPageFull) {
    auto tree = MakeTree(90);  // five rows
    for (int i = 0; i < 8; ++i) tree->AddItem(0, "item", 0xFFFFFFFF, false);
    ASSERT_NE(tree->m_pScrollBar, nullptr);
    // Writing the field directly skips the bar's own clamping. Eight items in five rows allow a
    // highest position of 3, so Relayout must pull the 6 back, or the last page would show only
    // items 7 and 8.
    tree->m_pScrollBar->m_Position = 6;
    tree->Relayout();
    EXPECT_EQ(tree->m_pScrollBar->m_Position, 3);
    EXPECT_EQ(VisibleIds(*tree), (std::vector<int32_t>{4, 5, 6, 7, 8}));
    EXPECT_EQ(tree->GetVisibleItem(0)->m_Y, 50);
    EXPECT_EQ(tree->GetVisibleItem(4)->m_Y, 50 + 4 * 18);

    // The wheel pages up; an empty tree has nothing to show.
    env.MoveMouse(150, 60);
    // Two wheel steps up move the position from 3 to 1, so the view starts at item 2.
    EXPECT_TRUE(tree->OnMouseWheel(2));
    EXPECT_EQ(VisibleIds(*tree), (std::vector<int32_t>{2, 3, 4, 5, 6}));
    tree->Clear();
    EXPECT_EQ(tree->GetVisibleCount(), 0);
    EXPECT_EQ(tree->m_pSelected, nullptr);
}

TEST_F(TreeTest, ASecondClickDeselectsAndTheFrameMarksTheSelection) {
    auto tree = MakeTree(180);
    CUITreeItem* first = tree->AddItem(0, "first", 0xFFFFFFFF, false);
    tree->AddItem(0, "second", 0xFFFFFFFF, false);
    Click(*tree, first->m_X + 1, first->m_Y + 1);
    EXPECT_EQ(tree->m_pSelected, first);
    env.batcher.Clear();
    // Moves the mouse off the tree, so the frame found below comes from the selection and not from
    // hovering.
    env.MoveMouse(0, 0);
    tree->Draw();
    // Looks for the frame's left piece, image 130, at the item's own corner. Other sprites may be
    // drawn too, so one match is enough.
    bool left = false;
    for (const uitest::Sprite& s : env.batcher.sprites)
        left |= env.IdOf(s.texture) == 130 && s.x == first->m_X && s.y == first->m_Y;
    EXPECT_TRUE(left);
    ASSERT_GE(env.batcher.texts.size(), 2u);
    EXPECT_EQ(env.batcher.texts[0].text, "first");

    // The same click on the selected item works as a toggle and leaves no item selected.
    Click(*tree, first->m_X + 1, first->m_Y + 1);
    EXPECT_EQ(tree->m_pSelected, nullptr);
}

TEST_F(TreeTest, WithoutItsFourChildrenTheTreeHasNoScrollBar) {
    CUIControlTree tree;
    // One child instead of four fails the integrity check and leaves the scroll bar pointer null,
    // so the layout must work without it: 36 / 18 = 2 of the four items are visible.
    tree.AddChild(uitest::NewButton(10, 10));
    tree.Arrange();
    EXPECT_FALSE(tree.CheckIntegrity());
    EXPECT_EQ(tree.m_pScrollBar, nullptr);
    tree.SetRect(0, 0, 100, 36);
    for (int i = 0; i < 4; ++i) tree.AddItem(0, "x", 0xFFFFFFFF, false);
    EXPECT_EQ(tree.GetVisibleCount(), 2);
}

}  // namespace
