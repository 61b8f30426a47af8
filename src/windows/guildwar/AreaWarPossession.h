#pragma once
// The possession page (185) of the area war's NPC window: the NPCs a guild holds in one category with
// their rates and amounts, and its two rate pages (buy 190, sell 191) that send new rates for the
// whole category or one NPC. Amounts are kept in their full 64 bits.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "windows/guildwar/AreaWarPages.h"

class CUIAreaOccupyGuildWarNpc_NpcPossession;

// One rate page; the buy page edits and shows the buy rate, the sell page the sell rate.
class CAreaWarRatePage : public CAreaWarTextWindow {
public:
    static constexpr int kControlCount = 13;

    CAreaWarRatePage(int32_t id, const char* layout, bool sell,
                     CUIAreaOccupyGuildWarNpc_NpcPossession* owner);

    bool IsSellPage() const { return m_Sell; }
    // The page's rate and amount, with row `row` of the NPC picker selected; none empties the rate.
    void ShowValues(int row, bool none);
    void RebuildNpcPicker();
    void RebuildCategoryPicker();
    int GetNpcPickerRow() const { return m_NpcRow; }
    const std::vector<std::string>& GetNpcPickerRows() const { return m_NpcRows; }
    const std::vector<std::string>& GetCategoryPickerRows() const { return m_CategoryRows; }

    // A release on a control, and the two pickers' choices (what their clicks run).
    void Click(int index);
    void PickNpcRow(int row);
    void PickCategory(int row);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;

protected:
    int& RateToSend() const;

    bool m_Sell;
    CUIAreaOccupyGuildWarNpc_NpcPossession* m_pOwner;
    int m_NpcRow = 0;
    std::vector<std::string> m_NpcRows;
    std::vector<std::string> m_CategoryRows;
    WindowDrag m_Drag;
};

class CUIAreaOccupyGuildWar_NpcMgr_Buy : public CAreaWarRatePage {
public:
    static constexpr int32_t kWindowId = 190;
    explicit CUIAreaOccupyGuildWar_NpcMgr_Buy(CUIAreaOccupyGuildWarNpc_NpcPossession* owner)
        : CAreaWarRatePage(kWindowId, "GuildWar_Auction2.ui", false, owner) {}
    void Show() override;
};

class CUIAreaOccupyGuildWar_NpcMgr_Sell : public CAreaWarRatePage {
public:
    static constexpr int32_t kWindowId = 191;
    explicit CUIAreaOccupyGuildWar_NpcMgr_Sell(CUIAreaOccupyGuildWarNpc_NpcPossession* owner)
        : CAreaWarRatePage(kWindowId, "GuildWar_Auction1.ui", true, owner) {}
};

class CUIAreaOccupyGuildWarNpc_NpcPossession : public CAreaWarNpcPage {
public:
    static constexpr int32_t kWindowId = 185;
    static constexpr int kControlCount = 17;
    static constexpr int kList = 14;
    static constexpr int kShopButton = 15;
    static constexpr int kTotalText = 16;
    static constexpr size_t kNpcListSize = 1814;
    static constexpr int kMaxNpcs = 100;
    static constexpr double kCategoryChangeSeconds = 60.0;

    struct Category {
        int32_t textId;
        uint8_t code;
    };
    static constexpr std::array<Category, 8> kCategories{
        {{90005, 1}, {90006, 2}, {90007, 3}, {90008, 4}, {90009, 5}, {90012, 10}, {90010, 6}, {90011, 7}}};

    explicit CUIAreaOccupyGuildWarNpc_NpcPossession(CUIAreaOccupyGuildWarNpcMgr* manager);
    ~CUIAreaOccupyGuildWarNpc_NpcPossession() override;

    void OnCategoryFlags(uint8_t flags);
    void OnNpcList(const uint8_t* block, size_t size);
    void OnNpcRates(const uint8_t* block, size_t size);
    void OnCategoryRates(const uint8_t* block, size_t size);
    // 0x2212 and 0x2228 succeeded: ask again for what changed.
    void OnNpcRatesSet(uint32_t type, uint32_t id);
    void OnCategoryRatesSet();

    void RebuildAvailableCategories();
    const std::vector<Category>& GetAvailableCategories() const { return m_Available; }
    const std::vector<HalixID2>& GetNpcList() const { return m_Npcs; }
    const HalixID2& GetSelectedNpc() const { return m_SelectedNpc; }
    uint8_t GetCategoryCode() const { return m_CategoryCode; }
    int32_t GetHighlightedCode() const { return m_HighlightedCode; }
    int64_t GetBuyAmount() const { return m_BuyAmount; }
    int64_t GetSellAmount() const { return m_SellAmount; }
    int32_t GetBuyRate() const { return m_BuyRate; }
    int32_t GetSellRate() const { return m_SellRate; }
    int& BuyRateToSend() { return m_BuyToSend; }
    int& SellRateToSend() { return m_SellToSend; }
    static int MinRate();
    static int MaxRate();
    double GetLastCategoryChange() const { return m_LastCategoryChange; }
    const areawar::RowList& GetRows() const { return m_Rows; }
    CAreaWarRatePage& GetBuyPage() { return *m_pBuy; }
    CAreaWarRatePage& GetSellPage() { return *m_pSell; }
    CAreaWarRatePage* GetCurrentChild() { return m_pCurrent; }
    void SwitchChild();
    void HideChildren();
    // The apply button of a rate page: one NPC, or the whole category at most once a minute.
    void ApplyRates(int npcRow);
    void AskNpcList(uint8_t code);
    void AskNpcRates(int npcPosition);
    void AskCategoryRates();

    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;

protected:
    void OnButton(int index) override;

private:
    friend class CAreaWarRatePage;
    bool ChildShown() const;

    std::unique_ptr<CAreaWarRatePage> m_pBuy;
    std::unique_ptr<CAreaWarRatePage> m_pSell;
    CAreaWarRatePage* m_pCurrent = nullptr;
    std::optional<std::array<bool, 3>> m_Flags;
    std::vector<Category> m_Available;
    std::vector<HalixID2> m_Npcs;
    HalixID2 m_SelectedNpc;
    uint8_t m_CategoryCode = 0;
    int32_t m_HighlightedCode = -1;
    int32_t m_BuyRate = 0, m_SellRate = 0;
    int64_t m_BuyAmount = 0, m_SellAmount = 0;
    int m_BuyToSend = 1, m_SellToSend = 1;
    double m_LastCategoryChange = 65.0;
    areawar::RowList m_Rows;
};
