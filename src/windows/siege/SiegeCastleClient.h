#pragma once
// The client's calculator (terrain heights, site transforms) and event processor (scene entities,
// model instances and effects) of the siege castle model.
#include <cstdint>
#include <map>
#include <vector>

#include "windows/siege/CSiegeCastleMgr.h"

class ZeravClientSiegeCastleCalculateHelper : public SeigeCastleCalculateHelper {
public:
    bool AdjustToGround(D3DXVECTOR3* position) override;
    bool LocalToWorld(const D3DXVECTOR3& origin, const D3DXVECTOR3& rotation, D3DXVECTOR3* point) override;
    bool WorldToLocal(const D3DXVECTOR3& origin, const D3DXVECTOR3& rotation, D3DXVECTOR3* point) override;
};

class ZeravClientSiegeCastle_EventProcessor : public SiegeCastleInstance_EventProcessor {
public:
    static constexpr uint32_t kDecorationIdBase = 0x1F400000u;

    void OnBuildingAppear(const HalixID2& key, const D3DXVECTOR3& position, const D3DXVECTOR3& rotation,
                          uint32_t instance) override;
    void OnBuildingDisappear(const HalixID2& key) override;
    void OnBuildingLookChange(const HalixID2& key, uint32_t instance) override;
    void OnCastleEnterView(CSiegeCastle* castle) override;
    void OnCastleLeaveView(CSiegeCastle* castle) override;
    void OnSubBuildingAdded(CSiegeCastle* castle, uint32_t index, uint32_t typeWord) override;
    void OnSubBuildingStatusChanged(CSiegeCastle* castle, uint32_t index, uint32_t from,
                                    uint32_t to) override;

    // The keys of the decorations shown for a castle (empty when none).
    static std::vector<HalixID2> GetDecorationKeys(uint32_t castleIndex);

private:
    static void PlayStatusEffect(CSiegeCastle* castle, uint32_t index);
};
