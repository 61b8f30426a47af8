#pragma once
// The two generations of the guild window: frameless owners of their pages that show one page at a
// time, move them together and hand input to the page on show. Content switch 93 picks the generation
// the window manager builds: off builds window 18 (second generation), on builds window 262 (third).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/CUIBase.h"

class CUIWindowMgr;
class CUIChildDlg;
class CGuildManager_2;
class CRankManager_2;
class CRankMemberListMgr;
class CUIGuildMemberMgr;
class CUIGuildSkill;
class CUIGuildMsgManager;
class CUIGuildHelp;
class CGuildHelp_2;

class CGuildWindowMgr2 : public CUIBase {
public:
    static constexpr int32_t kWindowId = 18;
    static constexpr int32_t kFormationPage = 120;
    static constexpr int32_t kMemberListPage = 121;
    static constexpr int32_t kGuildManagerPage = 122;
    static constexpr int32_t kHelpPage = 124;
    static constexpr uint16_t kMemberActionRequest = 0x1C07;

    explicit CGuildWindowMgr2(CUIWindowMgr* owner);
    ~CGuildWindowMgr2() override;
    // The window the window manager built, or null (switch 93 on, or no manager).
    static CGuildWindowMgr2* Find();

    void ShowPage(int32_t pageId);
    // Asks the window manager to close the guild window; the pages' close button.
    void CloseSelf();
    void MovePages(int x, int y);
    void ConfirmMemberAction(uint32_t characterId, const std::string& name);
    CUIBase* GetCurrentPage() const { return m_pCurrent; }
    CGuildManager_2* GetGuildManager() const { return m_pGuildManager.get(); }
    CRankManager_2* GetFormation() const { return m_pFormation.get(); }
    CRankMemberListMgr* GetMemberLists() const { return m_pMemberLists.get(); }
    CGuildHelp_2* GetHelpPage() const { return m_pHelp.get(); }
    CUIChildDlg* GetConfirmDialog() const { return m_pConfirm.get(); }
    CUIWindowMgr* GetOwner() const { return m_pOwner; }
    void SetFormationPending(bool pending) { m_FormationPending = pending ? 1 : 0; }
    bool IsFormationPending() const { return m_FormationPending != 0; }

    // The message layer's forwarders (0x1C03 and 0x1C0D bodies).
    void ApplyGuildInfo(const uint8_t* body, size_t size);
    void ApplyMemberAuthority(const uint8_t* body, size_t size);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnRButtonDown() override { return false; }
    bool OnRButtonUp() override { return false; }
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    void CloseConfirmDialog();
    CUIBase* PageById(int32_t pageId) const;

    CUIWindowMgr* m_pOwner;
    CUIBase* m_pCurrent = nullptr;
    std::unique_ptr<CGuildManager_2> m_pGuildManager;
    std::unique_ptr<CRankManager_2> m_pFormation;
    std::unique_ptr<CRankMemberListMgr> m_pMemberLists;
    std::unique_ptr<CGuildHelp_2> m_pHelp;
    uint8_t m_FormationPending = 0;
    std::unique_ptr<CUIChildDlg> m_pConfirm;
    uint32_t m_ConfirmId = 0;
};

class CGuildWindowMgr3 : public CUIBase {
public:
    static constexpr int32_t kWindowId = 262;
    static constexpr int32_t kMemberPage = 263;
    static constexpr int32_t kMessagePage = 266;
    static constexpr int32_t kSkillPage = 269;
    static constexpr int32_t kHelpPage = 270;

    explicit CGuildWindowMgr3(CUIWindowMgr* owner);
    ~CGuildWindowMgr3() override;
    static CGuildWindowMgr3* Find();

    void ShowPage(int32_t pageId);
    void MovePages(int x, int y);
    CUIBase* GetCurrentPage() const { return m_pCurrent; }
    CUIGuildMemberMgr* GetMemberManager() const { return m_pMembers.get(); }
    CUIGuildSkill* GetSkillTab() const { return m_pSkills.get(); }
    CUIGuildMsgManager* GetMessageManager() const { return m_pMessages.get(); }
    CUIGuildHelp* GetHelpPage() const { return m_pHelp.get(); }
    CUIWindowMgr* GetOwner() const { return m_pOwner; }

    // The message layer's forwarders.
    void RemoveMember(uint32_t characterId);
    void RefreshMemberList();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    CUIWindowMgr* m_pOwner;
    CUIBase* m_pCurrent = nullptr;
    std::unique_ptr<CUIGuildMemberMgr> m_pMembers;
    std::unique_ptr<CUIGuildSkill> m_pSkills;
    std::unique_ptr<CUIGuildMsgManager> m_pMessages;
    std::unique_ptr<CUIGuildHelp> m_pHelp;
};

// A help page dragged by its title moves its whole page group; its controls take the hover.
bool DragGuildHelpPage(CUIBase& page, int title, int dragX, int dragY, CGuildWindowMgr2* owner);
bool DragGuildHelpPage(CUIBase& page, int title, int dragX, int dragY, CGuildWindowMgr3* owner);
