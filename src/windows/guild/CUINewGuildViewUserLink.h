#pragma once
// The link view (295): a scrollable picture of the whole member tree, seven nodes to a row, with a name
// search and a button that finds the local player. The member page keeps the entries and the selection;
// the view draws them clipped to its tree area.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/WinDefs.h"
#include "ui/CUIBase.h"

class CUIControlScrollBar;
class CUIControlTextBox;
class CUIGuildMemberMgr;
class CUIWindowMgr;
struct GuildMemberRecord;

// One node's place in the link view: its box's offset in the tree area, the member it was filled with
// (character id, 0 for none) and its two labels.
struct GuildLinkEntry {
    int node = 0;
    int x = 0, y = 0;
    uint32_t member = 0;
    std::unique_ptr<CUIControlTextBox> name, rank;
};

struct GuildLinkLayout {
    static constexpr int kColumns = 7, kPitchX = 96, kPitchY = 41;
    static constexpr int kDrawWidth = 85, kHitWidth = 86, kBoxHeight = 35;
    static constexpr int kMarkerX = -93;
    static constexpr int kRows = 154, kPage = 10;
    static constexpr int32_t kFirstMarkerTexture = 2458;
    static constexpr int kHighlightX = 5, kHighlightY = 6, kTopMargin = 10;
    static constexpr std::array<int, 10> kLevelStart{0, 41, 82, 123, 205, 328, 533, 943, 1722, 3239};

    // The scroll row that shows a node: the rows of the levels above plus its own row in its level.
    static int RowOf(int node);
    // The top of the tree at scroll position s, over an area whose top is areaTop.
    static int TopAt(int areaTop, int scroll) { return areaTop - kPitchY * scroll + kTopMargin; }

    std::vector<GuildLinkEntry> entries;
    std::vector<std::pair<int, int>> markers;  // one per level: (x, y) from the tree area
    std::array<int, 3> selection{-1, -1, -1};  // node, left child, right child
};

class CUINewGuildViewUserLink : public CUIBase {
public:
    static constexpr int32_t kWindowId = 295;
    static constexpr int kControlCount = 9;
    static constexpr int kTitle = 0, kClose = 1, kScrollBar = 2, kSearch = 3, kSearchEdit = 4, kFindSelf = 6,
                         kTreeArea = 7, kMarkerColumn = 8;
    static constexpr int kSearchLimit = 160;
    static constexpr int32_t kNotPlacedText = 17;

    explicit CUINewGuildViewUserLink(CUIWindowMgr* windows);
    ~CUINewGuildViewUserLink() override;
    static CUINewGuildViewUserLink* Find();
    // The views' link button: when the view exists and is not open, it shows the page and opens.
    static void OpenFor(CUIGuildMemberMgr* page);

    void SetMemberPage(CUIGuildMemberMgr* page);
    CUIGuildMemberMgr* GetMemberPage() const { return m_pPage; }
    void SetSearchText(const std::string& text);
    std::string GetSearchText() const;
    // Selects the member's node and scrolls to it; chat text 17 when the member is not on the tree.
    void ShowMemberNode(const GuildMemberRecord& member);
    CUIControlScrollBar* GetScrollBar() const;
    // Byte strings in code page 949: only single-byte letters fold, double-byte characters compare as they
    // are.
    static bool SameNameIgnoringCase(const std::string& a, const std::string& b);

    void Hide() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    bool AreaRects(RECT& area, RECT& column) const;

    CUIWindowMgr* m_pWindows;
    CUIGuildMemberMgr* m_pPage = nullptr;
    int32_t m_DragX = 0, m_DragY = 0;
};
