#pragma once
// The rank list page (121) of the second-generation guild window with its two lists: the own list (125,
// the store's summary list A) and the others' list (126, list B, the master's). Rows hold the member's
// character id, never a record: a paged reply empties the store's list between its pages. Also the guild
// paper (77), the five lines the store opens when the player joins a guild.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/CUIBase.h"
#include "windows/guild/GuildDataManager.h"

class CGuildWindowMgr2;
class CRankMemberListMgr;
class CUIControlListBox;
class CUIWindowMgr;

class CRankMemberListBase : public CUIBase {
public:
    static constexpr int kControlCount = 21;
    static constexpr int kList = 11, kOffline = 20;
    static constexpr uint16_t kRaiseRequest = 0x1C09, kLowerRequest = 0x1C0A;

    CRankMemberListBase(int32_t id, CRankMemberListMgr* owner, const char* layout, bool ownList);

    void FillList();
    // Empties the rows (the store's list went away under them).
    void ClearRows();
    void SetMemberGrade(uint32_t characterId, int32_t grade);
    const GuildRankMemberRecord* GetSelectedMember() const;
    CUIControlListBox* GetListBox() const;
    int32_t GetFirstCounter() const { return m_FirstCounter; }
    int32_t GetSecondCounter() const { return m_SecondCounter; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

protected:
    const std::vector<GuildRankMemberRecord>& StoreList() const;
    // False when the click is not taken (a member button with nobody selected).
    virtual bool OnControlClicked(int control);
    void SetPageButton();
    void SendRefresh() const;

    CRankMemberListMgr* m_pOwner;
    bool m_OwnList;
    bool m_Dragging = false;
    int m_GrabX = 0, m_GrabY = 0;
    int32_t m_FirstCounter = 0, m_SecondCounter = 0;
};

class CRankMemberList_2 : public CRankMemberListBase {
public:
    static constexpr int32_t kWindowId = 125;
    explicit CRankMemberList_2(CRankMemberListMgr* owner);
    void Show() override;
};

class COtherRankMemberList_2 : public CRankMemberListBase {
public:
    static constexpr int32_t kWindowId = 126;
    explicit COtherRankMemberList_2(CRankMemberListMgr* owner);
    void Show() override;
};

class CRankMemberListMgr : public CUIBase {
public:
    static constexpr int32_t kWindowId = 121;

    explicit CRankMemberListMgr(CGuildWindowMgr2* owner);
    ~CRankMemberListMgr() override;

    void ShowList(int32_t listId);
    void MoveOwner(int x, int y);
    CGuildWindowMgr2* GetOwner() const { return m_pOwner; }
    CRankMemberList_2* GetOwnList() const { return m_pOwn.get(); }
    COtherRankMemberList_2* GetOtherList() const { return m_pOther.get(); }
    CRankMemberListBase* GetCurrentList() const { return m_pCurrent; }
    // The store's list A or B was refilled, emptied, or a member's grade changed.
    void FillLists(bool listB);
    void ClearRows(bool listB);
    void SetMemberGrade(uint32_t characterId, int32_t grade);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;

private:
    CGuildWindowMgr2* m_pOwner;
    std::unique_ptr<CRankMemberList_2> m_pOwn;
    std::unique_ptr<COtherRankMemberList_2> m_pOther;
    CRankMemberListBase* m_pCurrent = nullptr;
};

class CRankSign : public CUIBase {
public:
    static constexpr int32_t kWindowId = 77;
    static constexpr int kControlCount = 4;

    explicit CRankSign(CUIWindowMgr* owner);
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    CUIWindowMgr* m_pOwner;
    bool m_Dragging = false;
    int m_GrabX = 0, m_GrabY = 0;
};
