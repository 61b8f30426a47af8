#pragma once
// The player finder (window 47, feature 8) with its three pages: the friend list (CFriendList), the block
// list (CInterception) and the player search (CPlayerFind). The server keeps the lists; the pages ask for
// them and change their copies only from the replies, which the friend, block and search messages hand to
// the manager through PlayerFinderLink. Chat from a blocked sender is dropped (IsBlocked).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "net/messages/SocialMessageHooks.h"
#include "ui/CUIBase.h"

class CPlayerFindMgr;
class CUIChildDlg;
class CUIControlListBox;
class CUIWindowMgr;

// What the three pages share: the manager, the list box rows, the selection and the column sorts.
class CPlayerFindPage : public CUIBase {
public:
    CPlayerFindPage(CPlayerFindMgr* manager, int listControl, int firstHeader, int columns);

    static constexpr int kClose = 1;

    bool OnLButtonDown() override;
    // The open dialog takes the click; else the list, else the first button that takes it (OnButton).
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    bool CanOpen() override { return m_Openable != 0; }

    int GetSelectedRow() const { return m_Selected; }
    void SelectRow(int row) { m_Selected = row; }
    // The rows as the list box shows them, each the column texts.
    const std::vector<std::vector<std::string>>& GetShownRows() const { return m_Shown; }

protected:
    using Row = std::vector<std::string>;
    // Column texts of row i of the page's own list.
    virtual Row RowTexts(size_t i) const = 0;
    virtual size_t RowCount() const = 0;
    // Sorts the page's own rows by the column; numeric compares the texts as integers.
    virtual void SortRows(int column, bool descending, bool numeric) = 0;
    // A button of the page after the click sound; false when the page closed or changed.
    virtual bool OnButton(int control) = 0;
    // The page's open dialog, which takes every click, and what its answer does.
    virtual CUIChildDlg* ActiveDialog() const { return nullptr; }
    virtual void CheckDialogs() {}
    void RebuildRows();
    void Sort(int column, bool numeric = false);
    // False with text 1626 and the voice when no row is selected.
    bool RequireSelection() const;
    // Common clicks: the list box selects; true when it took the click.
    bool TakeListClick();
    void DrawDialogs();
    bool m_DrawDialogs = false;

    CPlayerFindMgr* m_pManager;
    int m_ListControl;
    int m_FirstHeader;
    int m_Columns;
    int m_Selected = -1;
    std::array<bool, 5> m_Descending{};
    std::vector<Row> m_Shown;
    int m_DragX = 0;
    int m_DragY = 0;
};

class CFriendList : public CPlayerFindPage {
public:
    static constexpr int kControlCount = 21;
    static constexpr int kTitle = 0, kClose = 1, kToBlocks = 2, kToSearch = 3, kAdd = 4, kRemove = 5,
                         kTalk = 6, kInvite = 7, kWhisper = 8, kRefresh = 9, kList = 10, kFirstHeader = 11,
                         kFirstSort = 16;
    static constexpr size_t kMaxFriends = PlayerFinderLink::kMaxFriends;

    explicit CFriendList(CPlayerFindMgr* manager);

    void Update(float elapsedSeconds) override;
    void Show() override;

    void RequestList();
    void LoadList(const std::vector<FriendEntry>& friends);
    void AddFriend(const FriendEntry& entry);
    void RemoveFriend(uint32_t id);
    void RequestAddFriend(const std::string& name);
    void RequestAddFriendById(uint32_t id);
    void RemoveSelected();
    bool IsSelectedOnline() const;
    void TalkToSelected();
    void InviteSelectedToParty();
    void WhisperToSelected();
    void SortByLevel() { Sort(0, true); }
    void SortByName() { Sort(1); }
    void SortByClass() { Sort(2); }
    void SortByPlace() { Sort(3); }
    void SortByOnline() { Sort(4); }

    struct Friend {
        uint32_t id = 0;
        std::string level, name, className, place, online;
    };
    const std::vector<Friend>& GetFriends() const { return m_Friends; }

protected:
    Row RowTexts(size_t i) const override;
    size_t RowCount() const override { return m_Friends.size(); }
    void SortRows(int column, bool descending, bool numeric) override;
    bool OnButton(int control) override;
    CUIChildDlg* ActiveDialog() const override;
    void CheckDialogs() override;

private:
    Friend MakeRow(const FriendEntry& entry) const;
    std::vector<Friend> m_Friends;
};

class CInterception : public CPlayerFindPage {
public:
    static constexpr int kControlCount = 12;
    static constexpr int kTitle = 0, kClose = 1, kToFriends = 2, kToSearch = 3, kAdd = 4, kRemove = 5,
                         kMemo = 6, kList = 7, kFirstHeader = 8, kFirstSort = 10;
    static constexpr size_t kMaxBlocks = PlayerFinderLink::kMaxBlocks;

    explicit CInterception(CPlayerFindMgr* manager);

    void Update(float elapsedSeconds) override;

    bool IsBlocked(uint32_t id) const;
    void LoadList(const std::vector<BlockEntry>& blocks);
    void AddBlock(const BlockEntry& entry);
    void RemoveBlock(uint32_t id);
    void RequestBlock(const std::string& name);
    void RemoveSelected();
    void EditSelectedMemo();
    void SetSelectedMemo(const std::string& memo);
    void SortByName() { Sort(0); }
    void SortByMemo() { Sort(1); }
    const std::vector<BlockEntry>& GetBlocks() const { return m_Blocks; }

protected:
    Row RowTexts(size_t i) const override;
    size_t RowCount() const override { return m_Blocks.size(); }
    void SortRows(int column, bool descending, bool numeric) override;
    bool OnButton(int control) override;
    CUIChildDlg* ActiveDialog() const override;
    void CheckDialogs() override;

private:
    std::vector<BlockEntry> m_Blocks;
};

class CPlayerFind : public CPlayerFindPage {
public:
    static constexpr int kControlCount = 21;
    static constexpr int kTitle = 0, kClose = 1, kToBlocks = 2, kToFriends = 3, kAddFriend = 4, kBlock = 5,
                         kWhisper = 6, kTalk = 7, kList = 8, kFirstHeader = 9, kSearch = 12, kOption = 13,
                         kCountText = 14, kNameEdit = 15, kClassEdit = 16, kThirdEdit = 17, kFirstSort = 18;
    static constexpr size_t kMaxResults = PlayerFinderLink::kMaxSearchResults;
    static constexpr size_t kRequestSize = 56;

    explicit CPlayerFind(CPlayerFindMgr* manager);

    void Show() override;
    void Draw() override;

    void SetOptionFlag(bool flag);
    void ToggleOptionFlag();
    void OnOptionFlagChanged(bool flag);
    void Search();
    void OnSearchResult(const std::vector<SearchResultEntry>& results);
    void AddSelectedAsFriend();
    void BlockSelected();
    void WhisperSelected();
    void TalkSelected();
    void SortByName() { Sort(0); }
    void SortByClass() { Sort(1); }
    void SortByPlace() { Sort(2); }
    bool GetOptionFlag() const { return m_OptionFlag; }
    // The class code a class text names (-1: none).
    static int32_t ClassCodeOf(const std::string& text);

    struct Result {
        uint32_t id = 0;
        std::string name, className, place;
    };
    const std::vector<Result>& GetResults() const { return m_Results; }

protected:
    Row RowTexts(size_t i) const override;
    size_t RowCount() const override { return m_Results.size(); }
    void SortRows(int column, bool descending, bool numeric) override;
    bool OnButton(int control) override;

private:
    // False with text 7830 for the local player's own row.
    bool SelectedIsOther() const;
    std::string TakeEditText(int control, size_t limit);
    std::vector<Result> m_Results;
    bool m_OptionFlag = false;
};

class CPlayerFindMgr : public CUIBase, public PlayerFinderLink {
public:
    static constexpr int32_t kWindowId = 47;
    static constexpr int32_t kDialogWindow = 131;
    enum Page { kFriends = 0, kBlocks = 1, kSearch = 2 };

    explicit CPlayerFindMgr(CUIWindowMgr* windows);
    ~CPlayerFindMgr() override;
    static CPlayerFindMgr* Find();

    void SelectPage(int page);
    // Closes window 47, selects the page and opens the window again (so the page's Show runs).
    void SwitchPage(int page);
    void Close();
    void OpenInputDialog(int32_t promptText);
    void OpenMemoDialog();
    void CloseDialogs();
    CUIChildDlg* GetNameDialog() const { return m_pNameDialog.get(); }
    CUIChildDlg* GetMemoDialog() const { return m_pMemoDialog.get(); }
    CUIBase* GetCurrentPage() const { return m_pCurrent; }
    CFriendList& Friends() { return *m_pFriends; }
    CInterception& Blocks() { return *m_pBlocks; }
    CPlayerFind& Search() { return *m_pSearch; }
    static void ShowResultError(uint8_t code);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    void SetRect(int x, int y, int width, int height) override;
    bool IsMouseOver() override;

    // PlayerFinderLink: the replies of the friend, block and search messages.
    void PrintError(uint8_t code) override { ShowResultError(code); }
    void SetFriendList(const std::vector<FriendEntry>& friends) override { m_pFriends->LoadList(friends); }
    void AddFriend(const FriendEntry& entry) override { m_pFriends->AddFriend(entry); }
    void RemoveFriend(uint32_t id) override { m_pFriends->RemoveFriend(id); }
    void CloseFriendInviteBox() override;
    void ShowFriendInvite(uint32_t id, const std::string& name) override;
    void SetBlockList(const std::vector<BlockEntry>& blocks) override { m_pBlocks->LoadList(blocks); }
    void AddBlock(const BlockEntry& entry) override { m_pBlocks->AddBlock(entry); }
    void RemoveBlock(uint32_t id) override { m_pBlocks->RemoveBlock(id); }
    void SetSearchOption(uint8_t flag, bool announce) override;
    void SetSearchResults(uint32_t value, const std::vector<SearchResultEntry>& results) override;
    bool IsBlocked(uint32_t id) const override { return m_pBlocks->IsBlocked(id); }

private:
    CUIWindowMgr* m_pWindows;
    std::unique_ptr<CFriendList> m_pFriends;
    std::unique_ptr<CInterception> m_pBlocks;
    std::unique_ptr<CPlayerFind> m_pSearch;
    CUIBase* m_pCurrent = nullptr;
    std::unique_ptr<CUIChildDlg> m_pNameDialog;
    std::unique_ptr<CUIChildDlg> m_pMemoDialog;
};
