#pragma once
// The option-item composition (type 12, feature 178): a recipe picked on one of two pages of the
// ItemOptionCombination table; the window collects the recipe's materials from the inventory itself,
// checks the money, asks in a kind-61 box and on OK sends the materials' item records (0x144D). The
// result pays the cost, uses the materials up and, after the gauge, makes the result item.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/HalixID2.h"
#include "item/GR_Item.h"
#include "tables/CItemOptionCombinationTable.h"
#include "windows/craft/CCompositionBase.h"

class CUIEffect_SF;

#pragma pack(push, 1)
struct CompositionOptionItemRequest {
    static constexpr int kMaterials = 10;
    uint32_t m_NpcType = 0;
    uint32_t m_NpcId = 0;
    GR_Item m_Materials[kMaterials];
    uint32_t m_ResultType = 0;
    uint8_t m_MaterialCount = 0;

    void Clear();
};
static_assert(sizeof(CompositionOptionItemRequest) == 563);
#pragma pack(pop)

class CCompositionOptionItem : public CCompositionSubBase {
public:
    static constexpr int32_t kType = 12;
    static constexpr const char* kLayout = "08_Trade_Collate_1.ui";
    static constexpr const char* kSecondLayout = "08_Trade_Collate_2.ui";
    static constexpr int kTitle = 0, kClose = 1, kCompose = 2, kCloseB = 3, kFirstEntry = 4, kLastEntry = 33;
    static constexpr int kCostText = 34, kPageSwitch = 36;
    static constexpr int kStateIdle = 0, kStateWaiting = 1, kStateStored = 2;
    static constexpr int32_t kMaxMaterials = CompositionOptionItemRequest::kMaterials;
    static constexpr int32_t kConfirmKind = 61;
    static constexpr uint16_t kRequestId = 0x144D;

    explicit CCompositionOptionItem(CCompositionWindowMgr* owner);
    ~CCompositionOptionItem() override;

    int GetState() const { return m_State; }
    int GetPageKey() const { return m_PageKey; }
    int32_t GetSelectedIndex() const { return m_SelectedIndex; }
    const ItemOptionCombinationEntry* GetSelectedEntry() const { return m_pSelected; }
    const std::vector<HalixID2>& GetMaterials() const { return m_Materials; }
    CCompositionSubBase* CurrentPage() const { return m_Pages[m_Page].get(); }

    // The handlers.
    void BeginDrag();
    void DragMove();
    void Close();
    void SelectEntry();
    void HoverEntry();
    void SwitchPage();
    bool RequestConfirmation();

    void SendComposition() override;
    void CancelComposition() override;
    bool TakesReply(CompositionReply kind) const override;
    void StoreCompositionResult(const CompositionResult& result) override;
    void ApplyCompositionResult();
    void ResetComposition() override;
    bool IsRequestPending() const override { return m_State != kStateIdle; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Hide() override;
    bool IsMouseOver() override;
    void SetPosition(int x, int y) override;

private:
    const CItemOptionCombinationTable::Group* PageEntries() const;
    int EntryCount() const;
    const ItemOptionCombinationEntry* Entry(int index) const;
    void SetCostText(const char* text);

    std::unique_ptr<CCompositionSubBase> m_Pages[2];
    int m_Page = 0;
    std::unique_ptr<CItemOptionCombinationTable> m_pTable;
    CompositionHandlerTable m_Handlers;
    std::vector<HalixID2> m_Materials;
    int m_PageKey = 0;
    int32_t m_SelectedIndex = -1;
    int m_State = kStateIdle;
    uint8_t m_Success = 0;
    uint8_t m_GaugeDone = 0;
    GR_Item m_ResultItem = GR_Item::Empty();
    const ItemOptionCombinationEntry* m_pHovered = nullptr;
    const ItemOptionCombinationEntry* m_pSelected = nullptr;
    // The material count of the request on the wire (the selection is cleared when its result comes).
    int32_t m_SentCount = 0;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    uint8_t m_Dragging = 0;
};
