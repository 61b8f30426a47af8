#pragma once
// The area-occupation war's NPC window (182): the application and alliance lists, the war phase the
// server announces, the item messages of the war shop and the war's result texts, which every window
// of the war prints through it. It owns its five pages (183-187) and shows one at a time.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ui/CUIBase.h"

struct AreaWarGuildEntry {
    int32_t guildId = 0;
    std::string guildName;
    std::string secondName;
    int16_t countA = 0;
    int16_t countB = 0;
    int16_t valueC = 0;
    std::string partnerName;
    uint8_t f1 = 0, f2 = 0, f4 = 0;
    uint8_t flagCount = 0;
};

class CAreaWarNpcPage;
class CQuestItemDisplayer;
class CUIAreaOccupyGuildWarNpc_Application;
class CUIAreaOccupyGuildWarNpc_Order;
class CUIAreaOccupyGuildWarNpc_NpcPossession;
class CUIAreaOccupyGuildWarNpc_AllianceApplication;
class CUIAreaOccupyGuildWarNpc_Help;

class CUIAreaOccupyGuildWarNpcMgr : public CUIBase {
public:
    static constexpr int32_t kWindowId = 182;
    static constexpr int32_t kApplicationPage = 183;
    static constexpr int32_t kRankingPage = 184;
    static constexpr int32_t kPossessionPage = 185;
    static constexpr int32_t kAlliancePage = 186;
    static constexpr int32_t kHelpPage = 187;
    static constexpr size_t kApplicationEntrySize = 71;
    static constexpr size_t kAllianceEntrySize = 69;
    static constexpr size_t kListHeaderSize = 8;
    static constexpr int kMaxListEntries = 60;

    CUIAreaOccupyGuildWarNpcMgr();
    ~CUIAreaOccupyGuildWarNpcMgr() override;
    static CUIAreaOccupyGuildWarNpcMgr* Find();

    // Prints the text of a war result code (chat kind 6); an unknown code prints an empty line.
    static void PrintResultMessage(uint32_t code);
    static int32_t ResultText(uint32_t code);

    // 0x2201: byte 0 phase, byte 1 side.
    void SetWarPhase(uint8_t phase, uint8_t side);
    void SetWarState(uint8_t phase, uint8_t side) { SetWarPhase(phase, side); }
    int32_t GetWarPhase() const { return m_WarPhase; }
    // The main interface's centre-screen notice, taken up with the first phase message (null before);
    // the owner-change message shows its notice there.
    CQuestItemDisplayer* GetNoticeDisplay() const;

    // 0x2204 / 0x2216: the whole block as received (its length bounds the entries read).
    void AddApplicationList(const uint8_t* block, size_t size);
    void AddAllianceList(const uint8_t* block, size_t size);
    const std::map<int32_t, AreaWarGuildEntry>& GetApplicationList() const { return m_Applications; }
    const std::map<int32_t, AreaWarGuildEntry>& GetAllianceList() const { return m_Alliances; }
    // How many times each list was completed (its last page arrived), for the pages that show it.
    int GetApplicationListVersion() const { return m_ApplicationVersion; }
    int GetAllianceListVersion() const { return m_AllianceVersion; }
    // The alliance page changes partner names on the answers it gets.
    std::map<int32_t, AreaWarGuildEntry>& AllianceListForUpdate() { return m_Alliances; }

    CUIAreaOccupyGuildWarNpc_Application& GetApplicationPage() { return *m_pApplication; }
    CUIAreaOccupyGuildWarNpc_Order& GetRankingPage() { return *m_pRanking; }
    CUIAreaOccupyGuildWarNpc_NpcPossession& GetPossessionPage() { return *m_pPossession; }
    CUIAreaOccupyGuildWarNpc_AllianceApplication& GetAlliancePage() { return *m_pAlliance; }
    CUIAreaOccupyGuildWarNpc_Help& GetHelpPage() { return *m_pHelp; }
    // The current page, null when none.
    CAreaWarNpcPage* GetCurrent() const;

    void SetApplyResult(uint8_t result) { m_ApplyResult = result; }
    void SetCancelResult(uint8_t result) { m_CancelResult = result; }
    uint8_t GetApplyResult() const { return m_ApplyResult; }
    uint8_t GetCancelResult() const { return m_CancelResult; }
    // 0x2213 (55-byte item record) and 0x2214 (inventory at 8, slot at 9).
    void OnItemBought(const uint8_t* record, size_t size);
    void OnEmptySlot(uint8_t inventory, uint8_t slot);

    void SwitchPage(int32_t pageId);
    int32_t GetCurrentPage() const { return m_CurrentPage; }
    void BeginDrag();
    void DragTo();

    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    void SetRect(int x, int y, int width, int height) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    bool IsMouseOver() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;

private:
    void AddList(const uint8_t* block, size_t size, bool alliance);
    CAreaWarNpcPage* Page(int32_t id) const;

    std::unique_ptr<CUIAreaOccupyGuildWarNpc_Application> m_pApplication;
    std::unique_ptr<CUIAreaOccupyGuildWarNpc_Order> m_pRanking;
    std::unique_ptr<CUIAreaOccupyGuildWarNpc_NpcPossession> m_pPossession;
    std::unique_ptr<CUIAreaOccupyGuildWarNpc_AllianceApplication> m_pAlliance;
    std::unique_ptr<CUIAreaOccupyGuildWarNpc_Help> m_pHelp;

    std::map<int32_t, AreaWarGuildEntry> m_Applications;
    std::map<int32_t, AreaWarGuildEntry> m_Alliances;
    int m_ApplicationVersion = 0;
    int m_AllianceVersion = 0;
    int32_t m_WarPhase = 0;
    // Looked up again at each use: the main interface may be rebuilt while the manager lives on.
    bool m_NoticeTaken = false;
    int32_t m_CurrentPage = 0;
    uint8_t m_ApplyResult = 0;
    uint8_t m_CancelResult = 0;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
};
