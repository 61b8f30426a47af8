#pragma once
// Party matching (window 290, feature 129): a server-side list of players looking for a party. The
// manager owns and draws two pages (the search page and its help) and two popups (the registration
// comment and the invitation); at most one page and one popup are current. The answers of the matching
// messages (0x170F-0x1713, PartyMessages.h) reach the search page through the manager.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/CUIBase.h"

class CUIChildDlg;
class CUIPartyMatchingMgr;
class CUIWindowMgr;
class EditControlClass;

// One listed player of a 0x1710 answer.
struct PartyMatchingEntry {
    uint32_t id = 0;
    std::string name;
    uint32_t typeWord = 0;
    int16_t level = 0;
    std::string comment;
};

// The 0x1710 answer; entries holds at most kMaxEntries, however many the count claimed.
struct PartyMatchingAnswer {
    static constexpr size_t kSize = 728;
    static constexpr size_t kHeader = 8;
    static constexpr size_t kEntrySize = 72;
    static constexpr size_t kMaxEntries = 10;
    uint8_t result = 0;
    uint8_t band = 0;
    uint16_t page = 0;
    int16_t totalPages = 0;
    std::vector<PartyMatchingEntry> entries;
};

// The search page: level bands, the list, paging, whisper, invite, register and cancel registration.
class CUIPartyMatchingSystem : public CUIBase {
public:
    static constexpr int kControlCount = 25;
    static constexpr int kTitle = 0, kClose = 1, kWhisper = 2, kInvite = 3, kRegister = 4, kPrevious = 5,
                         kNext = 6, kList = 7, kPageText = 8, kFirstBand = 9, kLastBand = 18, kFirstPage = 19,
                         kLastPage = 20, kPageEdit = 21, kGoToPage = 22, kHelp = 23, kCancelRegistration = 24;
    static constexpr int kBands = 10;
    static constexpr float kClickInterval = 0.4999990f;
    static constexpr uint32_t kYellow = 0xFFFFFF00, kPlain = 0xFFC8C8C8, kWhite = 0xFFFFFFFF;
    static constexpr uint16_t kSearchRequest = 0x1710, kRegisterRequest = 0x170F, kCancelRequest = 0x1713;
    enum PageChange { kNextPage = 0, kPreviousPage = 1, kToFirst = 2, kToLast = 3, kTyped = 4 };
    enum Check { kCheckWhisper = 1, kCheckInvite = 2 };

    explicit CUIPartyMatchingSystem(CUIPartyMatchingMgr* manager);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    bool CanOpen() override { return m_Openable != 0; }

    // 0 when party matching may be used here, else the reason (a notice code).
    int32_t CheckRestrictions() const;
    static void ShowNotice(int32_t code);
    static void ShowError(int32_t code);
    void ResetToOwnLevel();
    void SelectBand(int band);
    void HighlightBandButton(int control, uint32_t colour);
    void SendSearch();
    void RefreshOnMemberJoin();
    void FillList(const PartyMatchingAnswer& answer);
    void UpdatePageText();
    void ChangePage(int kind);
    bool IsSelectionValid() const;
    bool ValidateSelection(int check) const;
    static bool CheckInParty();
    static bool CheckCanInvite();
    void WhisperSelected();
    void SendCancelRegistration();
    // The selected listed player; null without a valid selection.
    const PartyMatchingEntry* GetSelectedEntry() const;

    int GetBand() const { return m_Band; }
    int GetPage() const { return m_Page; }
    int GetTotalPages() const { return m_Answer.totalPages; }
    int GetListedRows() const { return m_ListedRows; }
    int GetSelectedRow() const { return m_SelectedRow; }
    void SelectRow(int row) { m_SelectedRow = row; }
    bool IsReady() const { return m_Ready; }
    const PartyMatchingAnswer& GetAnswer() const { return m_Answer; }
    EditControlClass* GetPageEdit() const;

private:
    bool IsThrottled(int control) const;
    void RestartClickTimer();
    void ClearList();
    void SetPageEdit(const std::string& text);

    CUIPartyMatchingMgr* m_pManager;
    float m_ClickTimer = 0.0f;
    bool m_Ready = true;
    int m_DragX = 0;
    int m_DragY = 0;
    int m_Band = 0;
    bool m_SearchCurrentPage = false;
    bool m_SearchFirstPage = false;
    // The member-join search goes out once per answer, not every frame until the answer comes.
    bool m_MemberJoinSearched = false;
    int m_Page = 1;
    int m_SelectedRow = -1;
    int m_ListedRows = 0;
    PartyMatchingAnswer m_Answer;
};

// The help page: the help text and the same band buttons.
class CUIPartyMatchingHelp : public CUIBase {
public:
    static constexpr int kControlCount = 25;
    static constexpr int kClose = 1, kList = 7, kHelp = 23;
    static constexpr int32_t kFirstHelpText = 61100, kHelpLines = 25;

    explicit CUIPartyMatchingHelp(CUIPartyMatchingMgr* manager);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    CUIPartyMatchingMgr* m_pManager;
};

// The registration popup: a comment of at most 40 characters.
class CUIPartyMatchingRegister : public CUIBase {
public:
    static constexpr int kControlCount = 3;
    static constexpr int kCancel = 0, kRegister = 1, kComment = 2;
    static constexpr size_t kCommentLimit = 40;
    static constexpr size_t kCommentField = 41;

    explicit CUIPartyMatchingRegister(CUIPartyMatchingMgr* manager);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    bool CanOpen() override { return m_Openable != 0; }

    // Sends the comment when Enter was pressed in the box or the register button set the submit flag.
    bool Submit();
    EditControlClass* GetCommentEdit() const;

private:
    void ClearAndFocus();
    CUIPartyMatchingMgr* m_pManager;
    bool m_SubmitFlag = false;
};

// The invitation popup: two invite buttons that differ by a flag byte.
class CUIPartyMatchingSummons : public CUIBase {
public:
    static constexpr int kControlCount = 4;
    static constexpr int kInvite = 0, kInviteFlagged = 1, kClose = 2, kQuestion = 3;

    explicit CUIPartyMatchingSummons(CUIPartyMatchingMgr* manager);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    CUIPartyMatchingMgr* m_pManager;
};

class CUIPartyMatchingMgr : public CUIBase {
public:
    static constexpr int32_t kWindowId = 290;
    static constexpr int32_t kOwnedWindowId = 253;
    static constexpr int32_t kDialogWindow = 131;
    static constexpr int32_t kCancelQuestion = 61080;
    enum Page { kSearchPage = 0, kHelpPage = 1, kNoPage = 2 };
    enum Popup { kRegisterPopup = 0, kInvitePopup = 1, kNoPopup = 2 };

    explicit CUIPartyMatchingMgr(CUIWindowMgr* windows);
    ~CUIPartyMatchingMgr() override;
    static CUIPartyMatchingMgr* Find();

    void ShowPage(int page);
    void ShowPopup(int popup);
    void ShowCancelDialog();
    void CloseCancelDialog();
    // Window 290 closed and no page shown.
    void Close();
    // The minimap's party matching button with the current restriction reason.
    void OnMiniMapButton(int32_t reason);

    CUIPartyMatchingSystem& Search() { return *m_pSearch; }
    CUIPartyMatchingHelp& Help() { return *m_pHelp; }
    CUIPartyMatchingRegister& Register() { return *m_pRegister; }
    CUIPartyMatchingSummons& Summons() { return *m_pSummons; }
    CUIBase* GetCurrentPage() const { return m_pPage; }
    CUIBase* GetCurrentPopup() const { return m_pPopup; }
    CUIChildDlg* GetCancelDialog() const { return m_pCancelDialog.get(); }
    CUIWindowMgr* GetWindows() const { return m_pWindows; }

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
    void KeepPositionOnResize() override { ResetToLayoutPosition(); }
    void ResetToLayoutPosition() override;

private:
    CUIBase* Target() const { return m_pPopup ? m_pPopup : m_pPage; }

    CUIWindowMgr* m_pWindows;
    std::unique_ptr<CUIPartyMatchingSystem> m_pSearch;
    std::unique_ptr<CUIPartyMatchingHelp> m_pHelp;
    std::unique_ptr<CUIPartyMatchingRegister> m_pRegister;
    std::unique_ptr<CUIPartyMatchingSummons> m_pSummons;
    std::unique_ptr<CUIChildDlg> m_pCancelDialog;
    CUIBase* m_pPage = nullptr;
    CUIBase* m_pPopup = nullptr;
};
