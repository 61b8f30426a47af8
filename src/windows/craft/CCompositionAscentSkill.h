#pragma once
// The ascent-skill composition (type 11, feature 130): five skill stones gathered from the bags by the
// compose button and a fee turn into one ascent-skill item (0x1442). The stones are held by id and carry
// the in-use mark from the send until the result is applied or the window resets.
#include <cstdint>
#include <vector>

#include "core/HalixID2.h"
#include "windows/craft/CCompositionBase.h"

class CUIEffect_SF;

#pragma pack(push, 1)
struct AscentSkillRequest {
    static constexpr int kStones = 5;
    uint32_t m_NpcId = 0;
    uint32_t m_ItemType = 0;
    uint8_t m_Count = kStones;
    CompositionMaterialRef m_Stones[kStones];
};
static_assert(sizeof(AscentSkillRequest) == 59);
#pragma pack(pop)

class CCompositionAscentSkill : public CCompositionSubBase {
public:
    static constexpr int32_t kType = 11;
    static constexpr const char* kLayout = "07_Skill_A.ui";
    static constexpr int kTitle = 0, kClose = 1, kCompose = 2, kCloseB = 3, kInfoList = 4;
    static constexpr int32_t kStoneKind = 52;
    static constexpr int32_t kStoneAttrA = 88, kStoneAttrB = 36;
    static constexpr uint32_t kProductType = 0x2C03E9;
    static constexpr uint16_t kRequestId = 0x1442;
    static constexpr int32_t kBusyCode = 11;
    // The fee's place in the reserved definitions.
    static constexpr int kFeeSection = 16, kFeeIndex = 21;

    explicit CCompositionAscentSkill(CCompositionWindowMgr* owner);
    ~CCompositionAscentSkill() override;

    static int64_t Fee();
    const std::vector<HalixID2>& GetStones() const { return m_Stones; }
    bool HasResultStored() const { return m_ResultStored != 0; }

    void OnTitleDown();
    void OnTitleDrag();
    void OnCloseClicked();
    void OnComposeClicked();
    bool StartComposition();
    bool RequestComposition();
    void ApplyCompositionResult();
    void RefreshInfoList();

    bool TakesReply(CompositionReply kind) const override;
    void StoreCompositionResult(const CompositionResult& result) override;
    void ResetComposition() override;
    bool IsRequestPending() const override { return m_RequestPending != 0; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Hide() override;

private:
    CompositionHandlerTable m_Handlers;
    std::vector<HalixID2> m_Stones;
    uint8_t m_ResultStored = 0;
    uint8_t m_Success = 0;
    uint8_t m_Refresh = 1;
    uint8_t m_RequestPending = 0;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
    CompositionResult m_Result{CompositionReply::AscentSkill};
};
