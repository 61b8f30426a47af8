#pragma once
// The NPC's down-enchant services that lower an item's requirement for a fee: the manager window (38)
// with its stat page (strength, dexterity, intelligence by 1 to 4) and its rank page (guild rank by one
// step). A request runs a 4-second gauge and the result animation (window 217); the reply is applied
// once both have ended. The pages hold their items by id: a reply or a deletion may remove them.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "net/CPacketWriter.h"
#include "ui/CUIBase.h"
#include "ui/CUIGameWindow.h"

class CItemEnchantTable;
class CUIEffect_SF;
class CUIGauge;
class CUIWindowMgr;
class HalixItem;
struct ItemEnchantEntry;

// The reply record of the stat and rank enchants (21 bytes).
struct EnchantReplyRecord {
    static constexpr size_t kSize = 21;
    uint8_t result = 0;
    HalixID2 item;
    uint8_t success = 0;
    uint8_t inven = 0;
    uint8_t slot = 0;
    uint8_t value = 0;
    int64_t money = 0;
};
// False when the body is shorter than the record.
bool ReadEnchantReplyRecord(const std::vector<uint8_t>& body, EnchantReplyRecord& out);

class CDownEnchantMgr;

// What the stat and rank pages share: the drop, the fee, the request's gauge and animation, the reply
// slots and the reset. Each page gives its cells, its check, its request and how a reply applies.
class CDownEnchantPage : public CUIBase {
public:
    static constexpr int kTitle = 0, kClose1 = 1, kEnchantButton = 2, kClose2 = 3, kPageButton = 22;
    static constexpr int32_t kSubWindowId = 253;

    // Reply slots: the money replies first, then as many paid with an enchant item.
    CDownEnchantPage(CDownEnchantMgr* owner, int moneySlots);
    ~CDownEnchantPage() override;

    // Copies the record into the slot and starts the animation with its success byte.
    void StoreReply(int slot, const EnchantReplyRecord& record);
    void Reset();
    void ClearEnchantItem();
    // An enchant item of the page's kind pays instead of money; refused with text 703 (other kind).
    bool PlaceEnchantItem(HalixItem* item);
    HalixItem* GetEnchantItem() const;
    bool HasEnoughMoney();
    void StartEnchant(int16_t kind);
    bool SendEnchantRequest();
    void ProcessReplies();
    void UpdateCostLabels();
    bool PlaceTargetItem(int control, HalixItem* item);

    HalixItem* GetTargetItem() const;
    int32_t GetSelectedCell() const { return m_SelectedCell; }
    int64_t GetCost() const { return m_Cost; }
    bool IsAwaiting() const { return m_Awaiting != 0; }
    bool HasReceived(int slot) const;
    const CItemEnchantTable* GetTable() const { return m_pTable.get(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Hide() override;
    void SetPosition(int x, int y) override;

protected:
    // Loads the layout and the fee table; false (unopenable, no table) on a wrong control count.
    bool LoadPage(const char* layout, int controlCount);
    virtual int CellCount() const = 0;
    virtual int CellControl(int cell) const = 0;
    virtual int CostLabel(int cell) const = 0;
    // The amount (stat) or target rank of a cell.
    virtual int CellValue(int cell) const = 0;
    virtual bool CanLower(int cell, const HalixItem& item) const = 0;
    virtual const ItemEnchantEntry* FeeEntry(uint32_t itemType, int cell) const = 0;
    virtual uint16_t RequestMessage() const = 0;
    virtual int16_t RequestKindOfCell(int cell) const = 0;
    // The request kind of a cell paid with an enchant item, and the item kind that pays.
    virtual int16_t EnchantItemKindOfCell(int cell) const = 0;
    virtual int32_t EnchantItemKind() const = 0;
    bool UsesEnchantItem() const;
    virtual void ApplyReply(int slot) = 0;
    virtual int OtherPage() const = 0;

    int CellOfControl(int control) const;
    struct ReplyRule {
        int32_t attribute;
        const char* slotWrongBody;
        bool duplicateCheck;
        // Paid with an enchant item: no money; the item is used up on success (deleted with this label).
        const char* enchantItemLabel;
        // A failure plays its sound, line and effect and moves the item to the record's place.
        bool failureFeedback;
    };
    // Sounds, text and effect; then, for the item the record names, the new value (on success) and its
    // place; the money of a money reply always.
    void ApplyReplyRecord(int slot, const ReplyRule& rule);

    CDownEnchantMgr* m_pOwner;
    int32_t m_GrabX = 0;
    int32_t m_GrabY = 0;
    int32_t m_SelectedCell = -1;
    int32_t m_CellValue = -1;
    HalixID2 m_Target;
    HalixID2 m_EnchantItem;
    // The enchant item that went out with the request: the server uses it up even when the page let go.
    HalixID2 m_SentEnchantItem;
    int m_MoneySlots;
    bool m_Hovered = false;
    std::unique_ptr<CItemEnchantTable> m_pTable;
    std::vector<uint8_t> m_Received;
    int64_t m_Cost = -1;
    std::vector<EnchantReplyRecord> m_Replies;
    int16_t m_RequestKind = 0;
    uint8_t m_Awaiting = 0;
    uint8_t m_EnchantItemMode = 0;
};

class CAbilityDown : public CDownEnchantPage {
public:
    static constexpr int kControlCount = 29;
    static constexpr int kCells = 12;
    explicit CAbilityDown(CDownEnchantMgr* owner);
    void Show() override;
    void Draw() override;
    // The stat attribute (6, 7, 8) of a cell.
    static int32_t StatOfCell(int cell);

protected:
    int CellCount() const override { return kCells; }
    int CellControl(int cell) const override;
    int CostLabel(int cell) const override;
    int CellValue(int cell) const override;
    bool CanLower(int cell, const HalixItem& item) const override;
    const ItemEnchantEntry* FeeEntry(uint32_t itemType, int cell) const override;
    uint16_t RequestMessage() const override;
    int16_t RequestKindOfCell(int cell) const override { return static_cast<int16_t>(1 + cell / 4); }
    int16_t EnchantItemKindOfCell(int cell) const override { return static_cast<int16_t>(4 + cell / 4); }
    int32_t EnchantItemKind() const override { return 100; }
    void ApplyReply(int slot) override;
    int OtherPage() const override { return 2; }

private:
    void StoreTutorialPosition() const;
};

class CRankDown : public CDownEnchantPage {
public:
    static constexpr int kControlCount = 23;
    static constexpr int kCells = 9;
    explicit CRankDown(CDownEnchantMgr* owner);

protected:
    int CellCount() const override { return kCells; }
    int CellControl(int cell) const override { return 4 + cell; }
    int CostLabel(int cell) const override { return 13 + cell; }
    int CellValue(int cell) const override { return 9 - cell; }
    bool CanLower(int cell, const HalixItem& item) const override;
    const ItemEnchantEntry* FeeEntry(uint32_t itemType, int cell) const override;
    uint16_t RequestMessage() const override { return m_RequestKind == 2 ? 0x142F : 0x140F; }
    int16_t RequestKindOfCell(int) const override { return 1; }
    int16_t EnchantItemKindOfCell(int) const override { return 2; }
    int32_t EnchantItemKind() const override { return 99; }
    void ApplyReply(int slot) override;
    int OtherPage() const override { return 1; }
};

class CDownEnchantMgr : public CUIGameWindow {
public:
    static constexpr int32_t kWindowId = 38;
    static constexpr float kGaugeDuration = 4.0f;
    static constexpr float kNpcRange = 1000.0f;
    static constexpr int kStatPage = 1, kRankPage = 2;

    explicit CDownEnchantMgr(CUIWindowMgr* windows);
    ~CDownEnchantMgr() override;
    static CDownEnchantMgr* Find();

    void SetNpcKey(const HalixID2& npc) { m_NpcKey = npc; }
    const HalixID2& GetNpcKey() const { return m_NpcKey; }
    void SelectPage(int page);
    bool IsCurrentPageOpen() const;
    CDownEnchantPage* GetCurrentPage() const { return m_pCurrent; }
    CAbilityDown* GetStatPage() const { return m_pStat.get(); }
    CRankDown* GetRankPage() const { return m_pRank.get(); }
    CUIWindowMgr* GetWindows() const { return m_pWindows; }

    void OnEnchantResult();
    // Reply entries: stored only while the named page is current.
    void OnStrengthEnchantReply(const EnchantReplyRecord& record) { StoreFor(m_pStat.get(), 0, record); }
    void OnDexterityEnchantReply(const EnchantReplyRecord& record) { StoreFor(m_pStat.get(), 1, record); }
    void OnIntelligenceEnchantReply(const EnchantReplyRecord& record) { StoreFor(m_pStat.get(), 2, record); }
    void OnRankEnchantReply(const EnchantReplyRecord& record) { StoreFor(m_pRank.get(), 0, record); }
    void OnStrengthEnchantItemReply(const EnchantReplyRecord& record) { StoreFor(m_pStat.get(), 3, record); }
    void OnDexterityEnchantItemReply(const EnchantReplyRecord& record) { StoreFor(m_pStat.get(), 4, record); }
    void OnIntelligenceEnchantItemReply(const EnchantReplyRecord& record) {
        StoreFor(m_pStat.get(), 5, record);
    }
    void OnRankEnchantItemReply(const EnchantReplyRecord& record) { StoreFor(m_pRank.get(), 1, record); }

    void StartGauge();
    bool HasGauge() const { return m_pGauge != nullptr; }
    CUIGauge* GetGauge() const { return m_pGauge.get(); }
    void DeleteGauge();
    bool IsNpcInRange() const;
    bool IsBusy() const override { return HasGauge(); }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;
    bool CanOpen() override { return m_pCurrent && m_pCurrent->m_Openable != 0; }

private:
    void StoreFor(CDownEnchantPage* page, int slot, const EnchantReplyRecord& record);

    HalixID2 m_NpcKey;
    CUIWindowMgr* m_pWindows;
    CDownEnchantPage* m_pCurrent = nullptr;
    std::unique_ptr<CRankDown> m_pRank;
    std::unique_ptr<CAbilityDown> m_pStat;
    std::unique_ptr<CUIGauge> m_pGauge;
};

// Shared helpers of the enchant windows.
namespace enchant {
std::string Text(int32_t id);
void Line(int32_t textId, int kind);
void Sound(const char* name);
void ScriptSound(const HalixItem& item);
// The success (true) or failure screen flash, every running flash living 2 seconds.
void ResultEffect(bool success);
int64_t LocalMoney();
void SetLocalMoney(int64_t money);
bool LocalPlayerExists();
bool NpcInRange(const HalixID2& npc, float range);
HalixItem* FindItem(const HalixID2& id);
// The result roll (window 217).
CUIEffect_SF* ResultWindow(CUIWindowMgr* windows);
// Runs the gauge and the roll; true once the roll has ended with the gauge full (the roll then hidden),
// or, without the roll, once the reply is in and the gauge full.
bool AdvanceRoll(CUIGauge& gauge, CUIEffect_SF* result, bool received, float elapsedSeconds);
}  // namespace enchant

int Unflat_140F(CPacketReader* reader);
int Unflat_1410(CPacketReader* reader);
int Unflat_1411(CPacketReader* reader);
int Unflat_1412(CPacketReader* reader);
int Unflat_142F(CPacketReader* reader);
int Unflat_1430(CPacketReader* reader);
int Unflat_1431(CPacketReader* reader);
int Unflat_1432(CPacketReader* reader);
int RegisterEnchantMessages();
