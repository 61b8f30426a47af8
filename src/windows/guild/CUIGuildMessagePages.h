#pragma once
// The two pages of the guild's messages tab: the message page (267: notice, introduction, board, give
// slots, gift log, rate, flags and alliance information) and the rank-message page (268: the same board,
// slots, log, introduction and rate, plus the rank message and its cool-down). The manager holds the
// state and sends the requests; the pages show it and turn clicks into its operations.
#include <cstdint>
#include <string>

#include "ui/CUIBase.h"

class CUIGuildMsgManager;
class CUIControlComboBox;
class CUIControlListBox;

// Where a page keeps its controls; -1 when the page has none of that role.
struct GuildMsgPageControls {
    int count;
    int sendRank, giftLog, clearLog, counts, board, setNotice, restoreNotice, addEntry, deleteEntry, combo,
        firstSlot, giftList, setIntro, deleteIntro, setRate, plus, minus, rateText, introEdit, noticeEdit,
        rankEdit, firstRank, lastRank, coolDown, nameEdit, levelEdit, textEdit, guildRate, flags,
        allianceName, emptyNotice;
};

class CUIGuildMsgPage : public CUIBase {
public:
    enum class Permission { kEveryone, kMasterSay, kMasterSilent, kNoticeSilent, kRankSilent };

    CUIGuildMsgPage(int32_t id, CUIGuildMsgManager* manager, const char* layout,
                    const GuildMsgPageControls& controls);
    bool IsUsable() const { return m_Openable != 0; }
    const GuildMsgPageControls& Controls() const { return m_C; }

    // The manager's calls.
    void ShowNotice(const std::string& text);
    void ShowIntroduction(const std::string& text);
    void ShowWorkingRate(int32_t rate);
    void FillBoard();
    void FillGiftLog();
    // The shared controls (entry edits, class, board and log rows, introduction, working rate).
    void CopySharedFrom(const CUIGuildMsgPage& other);

    std::string GetEditText(int index) const;
    void SetEditText(int index, const std::string& text);
    int GetClassSelection() const;
    void SelectClass(int index);
    virtual Permission PermissionOf(int index) const = 0;
    bool IsPermitted(int index) const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void SetPosition(int x, int y) override;

protected:
    // A click the page itself handles beyond the shared ones; false when it is not its control.
    virtual bool OnPageClick(int index) { return index < 0; }
    void UpdateSharedTexts();
    void DrawGiveSlots();
    CUIControlComboBox* Combo() const;
    CUIControlListBox* List(int index) const;
    // Board entry actions.
    void AddEntry(int comboAfter);
    void DeleteEntry();
    void SetIntroductionFromEdit();
    void HandleClick(int index);
    void ClearEntryEdits(int comboIndex);

    CUIGuildMsgManager* m_pManager;
    GuildMsgPageControls m_C;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    bool m_Dragging = false;
};

class CUIGuildMessage : public CUIGuildMsgPage {
public:
    static constexpr int32_t kWindowId = 267;
    static const GuildMsgPageControls kControls;

    explicit CUIGuildMessage(CUIGuildMsgManager* manager);
    Permission PermissionOf(int index) const override;
    void ShowAllianceInfo();
    bool IsAllianceShown() const { return m_AllianceShown; }

    void Update(float elapsedSeconds) override;
    void Show() override;

protected:
    bool OnPageClick(int index) override;

private:
    void SetNoticeFromEdit();
    bool m_AllianceShown = false;
};

class CUIGuildRankMessage : public CUIGuildMsgPage {
public:
    static constexpr int32_t kWindowId = 268;
    static constexpr uint32_t kCoolDownMs = 300000;
    static const GuildMsgPageControls kControls;

    explicit CUIGuildRankMessage(CUIGuildMsgManager* manager);
    Permission PermissionOf(int index) const override;
    void StartCoolDown(uint32_t now);
    uint32_t GetRemainingMs() const { return m_RemainingMs; }

    void Update(float elapsedSeconds) override;
    void Draw() override;
    bool OnMouseWheel(int) override { return false; }

protected:
    bool OnPageClick(int index) override;

private:
    void SendRankMessage();
    uint32_t m_RemainingMs = 0;
    uint32_t m_StartTick = 0;
};
