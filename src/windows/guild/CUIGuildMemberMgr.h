#pragma once
// The member page (263) of the third-generation guild window: the client's view of the guild's member
// tree (1023 nodes in ten levels), the labels derived from it, the tree panel drawn inside the current
// view (a mini-map of every node and a zoom of the selected node with its parent and children), the
// placement and removal requests made on that panel, and the page's three confirmation dialogs.
// Nodes hold character ids: a later member message may remove any member.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ui/CUIBase.h"

struct GuildMemberRecord;

class CGuildWindowMgr3;
class CUIChildDlg;
class CUIGuildMaster;
class CUIGuildMemberMgr;
class CUIControlScrollBar;
class CUINewGuildRightMenu;
struct GuildLinkLayout;

// The member view (264): the page's face. It shows the guild name, the counts, the tree panel and its
// labels, and the sortable member list (rows hold character ids) with its offline filter and name search.
class CUIGuildMember : public CUIBase {
public:
    static constexpr int32_t kWindowId = 264;
    static constexpr int kControlCount = 69;
    static constexpr int kPanel = 9, kCounts = 16, kFirstZoomLabel = 48, kFirstLevelLabel = 56;
    static constexpr int kFirstSmallRank = 23, kMarker = 37, kFirstLargeRank = 38, kEmptySlot = 66;
    static constexpr int kSortBox = 11, kOfflineBox = 13, kSearchEdit = 15, kList = 17, kDragText = 18;
    static constexpr int kSortKeys = 6;
    CUIControlBase* GetPanelControl() const { return GetControl(kPanel); }
    // One sort state for every member view: key 0 level, 1 rank, 2 name, 3 class, 4 value, 5 grade.
    struct SortState {
        int key = 0;
        bool descending = false;
    };
    static SortState& Sorting();

    explicit CUIGuildMember(CUIGuildMemberMgr* owner);
    ~CUIGuildMember() override;
    void RefreshMemberList();
    void ClearMemberList();
    void SortMembers();
    void RemoveMember(uint32_t characterId);
    // The member's row first, then the others; the list scrolls to the top.
    void FillMemberListWith(uint32_t characterId);
    void FindInList();
    // A sort key chosen from the drop-down: the same key again flips the order.
    void ChooseSortKey(int key);
    std::string SortColumnText(const GuildMemberRecord& member) const;
    void SetSearchText(const std::string& text);
    std::string GetSearchText() const;
    bool IsShowingOffline() const { return m_ShowOffline; }
    void SetShowOffline(bool show);
    uint32_t GetSelectedRowMember() const;
    class CUIControlListBox* GetList() const;
    void SetGuildName(const std::string& name);
    void SetCounts(int online, int ranked);
    void SetZoomLabels(int slot, const std::string& name, const std::string& rank);
    void SetLevelLabels(int rank);
    std::string GetControlText(int index) const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    void AddMemberRow(const GuildMemberRecord& member);
    void FindOwnNode();
    void OnListControlClicked(int control);
    bool TakeSortChoice();

    CUIGuildMemberMgr* m_pOwner;
    bool m_Dragging = false;
    int m_GrabX = 0, m_GrabY = 0;
    bool m_ShowOffline = true;
    bool m_ListPressed = false;
    int m_SortColumn = 0;
    int m_SelectedRow = -1;
    std::string m_KeptName;
};

class CUIGuildMemberMgr : public CUIBase {
public:
    static constexpr int32_t kWindowId = 263;
    static constexpr int32_t kMasterView = 265;
    static constexpr int32_t kMemberView = 264;
    static constexpr int kNodes = 1023;
    static constexpr uint16_t kPlaceRequest = 0x2111;
    static constexpr uint16_t kNamedMemberRequest = 0x210F;
    static constexpr uint16_t kMasterRequest = 0x2102;
    // The zoom's four slots: parent, selected, left child, right child.
    static constexpr std::array<std::pair<int, int>, 4> kZoomSlots{
        {{95, 62}, {95, 139}, {24, 249}, {166, 249}}};
    static constexpr int kZoomSlotWidth = 86, kZoomSlotHeight = 35;
    static constexpr int kDotsX = 327, kDotsY = 2;

    struct NodeLabels {
        std::string first, second;
        uint32_t colour = 0xffffffff;
    };

    explicit CUIGuildMemberMgr(CGuildWindowMgr3* owner);
    ~CUIGuildMemberMgr() override;
    static CUIGuildMemberMgr* Find();

    // Tree numbering.
    static int DepthOf(int node);
    static int PositionOf(int node);
    static int IndexOf(int depth, int position);
    static int ParentOf(int node);
    static std::pair<int, int> DotOffset(int node);
    // The node under a point of the panel (dots, then zoom slots), or -1.
    int DotAt(int x, int y) const;
    int ZoomSlotAt(int x, int y) const;
    int ZoomSlotNode(int slot) const;

    void ShowView(int32_t viewId);
    void MoveGuildWindow(int x, int y);
    void RebuildTree();
    void ResetLevelLabels();
    void RefreshMemberList();
    void ClearMemberList();
    void ClearBoxLabels();
    void RemoveMember(uint32_t characterId);
    void RecountPermissionSlots();
    // Draws the tree panel in the rectangle of the calling view's panel control.
    void DrawTreePanel(const CUIControlBase* panel);

    bool OnTreePanelClick(int x, int y);
    bool OnTreePanelRightClick(int x, int y);
    bool OnTreePanelDoubleClick(int x, int y);
    // The member dragged from the list (character id, 0 for none); released by any drop on the panel.
    void SetHeldMember(uint32_t characterId) { m_HeldMember = characterId; }
    uint32_t GetHeldMember() const { return m_HeldMember; }

    void OpenMemberNameDialog();
    void OpenMemberConfirmDialog();
    void OpenMasterConfirmDialog();
    void CloseMemberNameDialog();
    void CloseMemberConfirmDialog();
    void CloseMasterConfirmDialog();
    // The views drive the dialogs every frame; the master view checks the area-war phase first.
    void UpdateDialogs(float elapsedSeconds, bool masterView);
    CUIChildDlg* GetOpenDialog() const;

    uint32_t GetNodeMember(int node) const { return node >= 0 && node < kNodes ? m_Nodes[node] : 0; }
    const NodeLabels& GetNodeLabels(int node) const { return m_Labels.at(static_cast<size_t>(node)); }
    int GetSelectedNode() const { return m_SelectedNode; }
    // The node the member search and the list's name search found (-1 for none).
    int GetSearchNode() const { return m_SearchNode; }
    void SetSearchNode(int node) { m_SearchNode = node >= 0 && node < kNodes ? node : -1; }
    void SelectNode(int node) { m_SelectedNode = node; }
    CUIGuildMember* GetMemberView() const { return m_pMemberView.get(); }
    CUIGuildMaster* GetMasterView() const { return m_pMasterView.get(); }
    CUIBase* GetCurrentView() const { return m_pCurrentView; }
    CGuildWindowMgr3* GetOwner() const { return m_pOwner; }

    // The node boxes (a master box for node 0), the member menu and its popup slot.
    CUIBase* GetNodeBox(int node) const;
    CUINewGuildRightMenu* GetMenu() const { return m_pMenu.get(); }
    CUIBase* GetPopup() const { return m_pPopup; }
    void ClosePopup();
    // The link view's entries, selection and scrolling.
    void PrepareLinkView(CUIControlScrollBar& scrollBar);
    void BuildLinkEntries();
    void DrawLinkView(const RECT& area, const RECT& column, const CUIControlScrollBar& scrollBar);
    int HitLinkEntry(int x, int y, const RECT& area, const CUIControlScrollBar& scrollBar) const;
    void SelectLinkNode(int node);
    void ScrollLinkViewToNode(int node, CUIControlScrollBar& scrollBar) const;
    const GuildLinkLayout& GetLinkLayout() const { return *m_pLinks; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnRButtonUp() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;

private:
    void CreateNodeBoxes();
    // The boxes show the labels the tree keeps.
    void SyncBoxLabels();
    bool BoxesTake(bool (CUIBase::*operation)());

    bool PanelRect(int& x, int& y, int& w, int& h) const;
    bool MouseAt(int& x, int& y) const;
    bool MouseOverOpenDialog() const;
    void FillNodes();

    CGuildWindowMgr3* m_pOwner;
    std::unique_ptr<CUIGuildMember> m_pMemberView;
    std::unique_ptr<CUIGuildMaster> m_pMasterView;
    CUIBase* m_pCurrentView = nullptr;
    std::array<uint32_t, kNodes> m_Nodes{};
    std::array<NodeLabels, kNodes> m_Labels{};
    int m_SelectedNode = 0;
    int m_SearchNode = -1;
    uint32_t m_HeldMember = 0;
    std::unique_ptr<CUIChildDlg> m_pNameDialog, m_pMemberConfirm, m_pMasterConfirm;
    std::string m_KeptName;
    std::vector<std::unique_ptr<CUIBase>> m_Boxes;
    std::unique_ptr<CUINewGuildRightMenu> m_pMenu;
    CUIBase* m_pPopup = nullptr;
    std::unique_ptr<GuildLinkLayout> m_pLinks;
};
