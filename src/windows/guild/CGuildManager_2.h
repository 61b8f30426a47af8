#pragma once
// The guild manager page (122) of the second-generation guild window: the guild's name, the upper tabs
// (guild and alliance information, each asking the server for it whenever shown), the lower authority
// tabs, the page buttons, leaving, the named-member request, dissolving, and the notice box.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/CUIBase.h"

class CGuildWindowMgr2;
class CUIChildDlg;
class CGuildManager_2;
class CGuildGradeAuthorityTab_2;
class CGuildMemberAuthorityTab_2;

class CGuildInfoTab_2 : public CUIBase {
public:
    static constexpr int32_t kWindowId = 202;
    static constexpr int kControlCount = 7;
    explicit CGuildInfoTab_2(CGuildManager_2* owner);
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;
    void SetPosition(int x, int y) override {
        CUIBase::SetPosition(x, y);
        ArrangeControls();
    }

private:
    CGuildManager_2* m_pOwner;
};

class CAllianceInfoTab_2 : public CUIBase {
public:
    static constexpr int32_t kWindowId = 203;
    static constexpr int kControlCount = 6;
    explicit CAllianceInfoTab_2(CGuildManager_2* owner);
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;
    void SetPosition(int x, int y) override {
        CUIBase::SetPosition(x, y);
        ArrangeControls();
    }

private:
    CGuildManager_2* m_pOwner;
};

// Edits the guild notice (id 202) or the alliance notice (203).
class CGuildInfoMsgBox_2 : public CUIBase {
public:
    static constexpr int kControlCount = 3;
    static constexpr int kEditBox = 2;
    static constexpr int kTextLimit = 160;
    static constexpr size_t kBodySize = 101;
    static constexpr size_t kMaxNotice = 99;
    CGuildInfoMsgBox_2(CGuildManager_2* owner, int32_t tabId);
    std::string GetNoticeText() const;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void SetPosition(int x, int y) override {
        CUIBase::SetPosition(x, y);
        ArrangeControls();
    }
    // Set by its own buttons; the manager deletes the box once the click is over.
    bool IsClosing() const { return m_Closing; }

private:
    CGuildManager_2* m_pOwner;
    bool m_Closing = false;
};

class CGuildManager_2 : public CUIBase {
public:
    static constexpr int32_t kWindowId = 122;
    static constexpr int kControlCount = 10;
    static constexpr int kGuildWarButton = 9;
    static constexpr int32_t kInfoTab = 202, kAllianceTab = 203, kGradeTab = 204, kMemberTab = 205;

    explicit CGuildManager_2(CGuildWindowMgr2* owner);
    ~CGuildManager_2() override;

    void ShowTab(int32_t tabId);
    void OpenNoticeBox();
    void CloseNoticeBox();
    void ApplyGuildInfo(const uint8_t* body, size_t size);
    void ApplyMemberAuthority(const uint8_t* body, size_t size);
    // Sends the guild info request 0x1C03 for kind 0 (own guild) or 1 (alliance).
    static bool RequestGuildInfo(uint8_t kind);

    CGuildWindowMgr2* GetOwner() const { return m_pOwner; }
    CUIBase* GetUpperTab() const { return m_pUpper; }
    CUIBase* GetLowerTab() const { return m_pLower; }
    CGuildInfoTab_2* GetInfoTab() const { return m_pInfo.get(); }
    CAllianceInfoTab_2* GetAllianceTab() const { return m_pAlliance.get(); }
    CGuildGradeAuthorityTab_2* GetGradeTab() const { return m_pGrade.get(); }
    CGuildMemberAuthorityTab_2* GetMemberTab() const { return m_pMember.get(); }
    CGuildInfoMsgBox_2* GetNoticeBox() const { return m_pNoticeBox.get(); }
    CUIChildDlg* GetNameDialog() const { return m_pNameDialog.get(); }
    CUIChildDlg* GetConfirmDialog() const { return m_pConfirmDialog.get(); }
    CUIChildDlg* GetDissolveDialog() const { return m_pDissolveDialog.get(); }
    const std::string& GetEnteredName() const { return m_EnteredName; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    void OpenNameDialog();
    void OpenConfirmDialog();
    void OpenDissolveDialog();
    void CloseChildDlg(std::unique_ptr<CUIChildDlg>& dialog);
    // The first open dialog or the notice box, in the order they take input; null when none is.
    CUIBase* FirstOpenBox() const;
    void OnControlClicked(int control);

    CGuildWindowMgr2* m_pOwner;
    std::unique_ptr<CUIChildDlg> m_pNameDialog, m_pConfirmDialog, m_pDissolveDialog;
    CUIBase* m_pUpper = nullptr;
    CUIBase* m_pLower = nullptr;
    std::unique_ptr<CGuildInfoMsgBox_2> m_pNoticeBox;
    std::unique_ptr<CGuildInfoTab_2> m_pInfo;
    std::unique_ptr<CAllianceInfoTab_2> m_pAlliance;
    std::unique_ptr<CGuildGradeAuthorityTab_2> m_pGrade;
    std::unique_ptr<CGuildMemberAuthorityTab_2> m_pMember;
    std::string m_EnteredName;
    bool m_Dragging = false;
    int m_GrabX = 0, m_GrabY = 0;
};
