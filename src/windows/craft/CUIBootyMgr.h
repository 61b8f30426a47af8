#pragma once
// The loot box window (315): six pages, one shown at a time (the box's contents, the player's own loot,
// the guild's, settlement records, help, automatic distribution with feature 193). The pages ask the
// server for their lists when shown and send take, paging and settle requests; one request at a time.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "ui/CUIBase.h"
#include "windows/craft/LootRecords.h"

class CPacketWriter;
using CPacketReader = CPacketWriter;
class CUIWindowMgr;
class HalixItem;
class CUIBootyMgr;

// One entry of a list page; owns the item made from its record.
struct LootEntry {
    LootEntry();
    ~LootEntry();
    LootEntry(LootEntry&&) noexcept;
    LootEntry& operator=(LootEntry&&) noexcept;

    void Clear();
    void Fill(const LootEntryRecord& record);
    uint32_t ItemId() const;

    std::array<int32_t, 4> ids{};
    std::array<std::string, 4> texts;
    int32_t time1 = 0;
    int32_t time2 = 0;
    uint8_t state = 0;
    std::unique_ptr<HalixItem> item;
};

// What every page shares: drag by the title bar, close buttons, tabs, the range rule and the tooltip.
class CUIBootyPage : public CUIBase {
public:
    struct Tab {
        int control;
        int page;
    };

    CUIBootyPage(CUIBootyMgr* manager, const char* layout, int expected, std::vector<int> closes,
                 std::vector<Tab> tabs);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

protected:
    // A clicked control the page handles itself.
    virtual void OnClick(int /*control*/) {}
    virtual void DrawContent() {}
    // The item under a hovered control, for the tooltip.
    virtual HalixItem* ItemAtControl(int /*control*/) const { return nullptr; }
    virtual bool DrawsTooltip() const { return true; }
    virtual bool DrawsBackground() const { return true; }

    void ClearTexts(int first, int last);
    void DrawIcon(HalixItem* item, int control, bool dimmed = false) const;
    void DrawSelection(int rowButton) const;
    std::string Price(const HalixItem* item, int rateIndex) const;
    void PlaceTakenItem(const GR_Item& record, const char* label) const;

    CUIBootyMgr* m_pManager;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;

private:
    void SwitchTo(int page);

    std::vector<int> m_Closes;
    std::vector<Tab> m_Tabs;
};

class CUIBooty_All : public CUIBootyPage {
public:
    static constexpr int kControls = 71;
    explicit CUIBooty_All(CUIBootyMgr* manager);
    ~CUIBooty_All() override;
    void Show() override;
    void ClearItems();
    void OnBoxItems(const LootBoxItemsReply& reply);
    int GetItemCount() const { return m_ItemCount; }
    HalixItem* GetItem(int slot) const;

protected:
    void DrawContent() override;
    HalixItem* ItemAtControl(int control) const override;

private:
    int m_ItemCount = 0;
    std::array<std::unique_ptr<HalixItem>, LootBoxItemsReply::kItems> m_Items;
};

// One paged list of six entries.
struct LootList {
    uint16_t page = 0;
    uint16_t pageCount = 0;
    std::array<LootEntry, LootListReply::kEntries> rows;
    void Clear();
    void Store(const LootListReply& reply);
    // Empties every row holding the item.
    void Remove(uint32_t itemId);
};

class CUIBooty_Auto : public CUIBootyPage {
public:
    static constexpr int kControls = 32;
    static constexpr uint8_t kKind = 6;
    explicit CUIBooty_Auto(CUIBootyMgr* manager);
    void Show() override;
    // Shared by all list pages: sends 0x2402 (page, kind); busy on success.
    static bool RequestList(CUIBootyMgr& manager, int pageNumber, uint8_t kind);
    void PrevPage();
    void NextPage();
    void TakeItem();
    void OnListResult(const LootListReply& reply);
    void OnTakeItemResult(const LootTakeReply& reply);
    int GetSelected() const { return m_Selected; }
    const LootList& GetList() const { return m_List; }

protected:
    void OnClick(int control) override;
    void DrawContent() override;
    HalixItem* ItemAtControl(int control) const override;

private:
    LootList m_List;
    int m_Selected = -1;
};

class CUIBooty_Person : public CUIBootyPage {
public:
    static constexpr int kControls = 83;
    explicit CUIBooty_Person(CUIBootyMgr* manager);
    void Show() override;
    void RequestLists(bool firstPages);
    void PrevPage1();
    void NextPage1();
    void PrevPage2();
    void NextPage2();
    void TakeItem();
    void OnList1Result(const LootListReply& reply);
    void OnList2Result(const LootListReply& reply);
    void OnTakeItemResult(const LootTakeReply& reply);
    int GetSelected1() const { return m_Selected1; }
    int GetSelected2() const { return m_Selected2; }
    const LootList& GetList1() const { return m_List1; }
    const LootList& GetList2() const { return m_List2; }

protected:
    void OnClick(int control) override;
    void DrawContent() override;
    HalixItem* ItemAtControl(int control) const override;

private:
    void Page(LootList& list, uint8_t kind, int step);

    LootList m_List1;
    LootList m_List2;
    int m_Selected1 = -1;
    int m_Selected2 = -1;
};

class CUIBooty_Guild : public CUIBootyPage {
public:
    static constexpr int kControls = 82;
    explicit CUIBooty_Guild(CUIBootyMgr* manager);
    void Show() override;
    void PrevPage1();
    void NextPage1();
    void PrevPage2();
    void NextPage2();
    void OnList1Result(const LootListReply& reply);
    void OnList2Result(const LootListReply& reply);
    const LootList& GetList1() const { return m_List1; }
    const LootList& GetList2() const { return m_List2; }

protected:
    void OnClick(int control) override;
    void DrawContent() override;
    HalixItem* ItemAtControl(int control) const override;

private:
    void Page(LootList& list, uint8_t kind, int step);

    LootList m_List1;
    LootList m_List2;
};

class CUIBooty_Record : public CUIBootyPage {
public:
    static constexpr int kControls = 68;
    explicit CUIBooty_Record(CUIBootyMgr* manager);
    void Show() override;
    void RequestPage(int page);
    void PrevPage();
    void NextPage();
    void Settle();
    void OnRecordList(const LootRecordReply& reply);
    void RequestCurrentPage();
    void ClearRecords();
    int GetRecordCount() const { return m_Count; }
    int64_t GetMoneyTotal() const;

protected:
    void OnClick(int control) override;
    void DrawContent() override;
    bool DrawsTooltip() const override { return false; }

private:
    uint16_t m_Count = 0;
    uint16_t m_Page = 0;
    uint16_t m_PageCount = 0;
    std::array<LootRecord, LootRecordReply::kRecords> m_Records{};
};

class CUIBooty_Help : public CUIBootyPage {
public:
    static constexpr int kControls = 9;
    explicit CUIBooty_Help(CUIBootyMgr* manager);
    bool OnMouseWheel(int delta) override;

protected:
    bool DrawsTooltip() const override { return false; }
    bool DrawsBackground() const override { return false; }
};

class CUIBootyMgr : public CUIBase {
public:
    static constexpr int32_t kWindowId = 315;
    static constexpr int kPages = 6;
    static constexpr float kRange = 1000.0f;
    // A request the server never answers stops holding the window after this long.
    static constexpr uint32_t kBusyTimeoutMs = 10000;

    explicit CUIBootyMgr(CUIWindowMgr* windows);
    ~CUIBootyMgr() override;

    static CUIBootyMgr* Find();

    void SelectPage(int index);
    void SetNpc(const HalixID2& npc) { m_Npc = npc; }
    const HalixID2& GetNpc() const { return m_Npc; }
    bool IsNpcInRange() const;
    bool RequireGuild() const;
    static void ShowLootBoxError(int32_t code);

    bool IsBusy() const;
    void SetBusy(bool busy);
    // Error 2 (true) while a request waits.
    bool RefuseWhenBusy() const;
    // Sends one request; busy when it went out.
    bool SendRequest(uint16_t id, const void* body, size_t size);
    int16_t GetCurrentIndex() const { return m_CurrentIndex; }
    CUIBase* GetCurrentPage() const { return m_pCurrent; }
    int16_t GetReducedLayout() const { return m_ReducedLayout; }
    // The hovered control of the current page whose item shows a tooltip; -1 none.
    void SetTooltipControl(int control) { m_TooltipControl = control; }
    int GetTooltipControl() const { return m_TooltipControl; }
    CUIWindowMgr* GetWindows() const { return m_pWindows; }
    // A tab switch closes and reopens the window; that close keeps a request waiting.
    void SwitchPage(int index);

    CUIBooty_All* GetAllPage() const { return m_pAll.get(); }
    CUIBooty_Person* GetPersonPage() const { return m_pPerson.get(); }
    CUIBooty_Guild* GetGuildPage() const { return m_pGuild.get(); }
    CUIBooty_Record* GetRecordPage() const { return m_pRecord.get(); }
    CUIBooty_Help* GetHelpPage() const { return m_pHelp.get(); }
    CUIBooty_Auto* GetAutoPage() const { return m_pAuto.get(); }

    void OnListResult(const LootListReply& reply);
    void OnRecordListResult(const LootRecordReply& reply);
    void OnBoxItemsResult(const LootBoxItemsReply& reply);
    void OnTakeItemResult(const LootTakeReply& reply);
    void OnSettleResult(uint8_t result);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    bool IsMouseOver() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;

private:
    // Clears the busy flag first; false (the error line printed) for a failed result.
    bool TakeReply(uint8_t result);

    CUIWindowMgr* m_pWindows;
    CUIBase* m_pCurrent = nullptr;
    int16_t m_CurrentIndex = -1;
    std::unique_ptr<CUIBooty_All> m_pAll;
    std::unique_ptr<CUIBooty_Person> m_pPerson;
    std::unique_ptr<CUIBooty_Guild> m_pGuild;
    std::unique_ptr<CUIBooty_Record> m_pRecord;
    std::unique_ptr<CUIBooty_Help> m_pHelp;
    std::unique_ptr<CUIBooty_Auto> m_pAuto;
    mutable uint8_t m_Busy = 0;
    uint32_t m_BusySince = 0;
    int m_TooltipControl = -1;
    HalixID2 m_Npc;
    int16_t m_ReducedLayout = 0;
    bool m_Switching = false;
};

int Unflat_2401(CPacketReader* reader);
int Unflat_2402(CPacketReader* reader);
int Unflat_2403(CPacketReader* reader);
int Unflat_2404(CPacketReader* reader);
int Unflat_2405(CPacketReader* reader);
int Unflat_2406(CPacketReader* reader);
// The loot readers; marks 0x2402-0x2406 as sent by the loot window.
int RegisterLootMessages();
