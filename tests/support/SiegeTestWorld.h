#pragma once
// A siege castle model to test against: siege-building scripts for a small castle type 1 (a centre,
// two doors, two binder slots, two add-on buildings, one decoration), a recording event processor and a
// flat calculator (ground at a fixed height, or none).
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "entity/EntityTemplateDb.h"
#include "tables/CEntityScriptTable.h"
#include "tables/EntityScript.h"
#include "windows/siege/CSiegeCastleMgr.h"

namespace testsupport::siege {

constexpr uint32_t kBinder = 0x320005;        // castle binder of castle 5
constexpr uint32_t kAttackBinder = 0x320006;  // attackers' binder of castle 6
constexpr uint32_t kCenter = 0x3200C8;        // centre of castle type 1
constexpr uint32_t kDoor1 = 0x320010;         // door 1
constexpr uint32_t kDoor2 = 0x320011;         // door 2
constexpr uint32_t kSlot1 = 0x320065;         // binder slot 1
constexpr uint32_t kSlot2 = 0x320066;         // binder slot 2
constexpr uint32_t kTower = 0x320200;         // add-on building
constexpr uint32_t kGate = 0x320201;          // another add-on building
constexpr uint32_t kBanner = 0x1E0001;        // kind-30 decoration

// Every call the model made, one line each.
class RecordingSiegeEvents : public SiegeCastleInstance_EventProcessor {
public:
    explicit RecordingSiegeEvents(std::vector<std::string>* log) : m_Log(log) {}
    void OnBuildingAppear(const HalixID2& key, const D3DXVECTOR3& p, const D3DXVECTOR3& r,
                          uint32_t instance) override {
        Add("appear %X:%X %u at %.1f,%.1f,%.1f yaw %.2f", key.m_Type, key.m_ID, instance, p.x, p.y, p.z, r.y);
    }
    void OnBuildingDisappear(const HalixID2& key) override { Add("disappear %X:%X", key.m_Type, key.m_ID); }
    void OnBuildingLookChange(const HalixID2& key, uint32_t instance) override {
        Add("look %X:%X %u", key.m_Type, key.m_ID, instance);
    }
    void OnCastleEnterView(CSiegeCastle* c) override { Add("enter %u", c->GetCastleIndex()); }
    void OnCastleLeaveView(CSiegeCastle* c) override { Add("leave %u", c->GetCastleIndex()); }
    void OnMainCenterCreated(CSiegeCastle* c) override { Add("center created %u", c->GetCastleIndex()); }
    void OnMainCenterReset(CSiegeCastle* c) override { Add("center reset %u", c->GetCastleIndex()); }
    void OnMainCenterStatusChanged(CSiegeCastle*, uint32_t a, uint32_t b) override {
        Add("center status %u->%u", a, b);
    }
    void OnDoorStatusChanged(CSiegeCastle*, uint32_t d, uint32_t a, uint32_t b) override {
        Add("door %u status %u->%u", d, a, b);
    }
    void OnDoorRemoved(CSiegeCastle*, uint32_t d) override { Add("door %u removed", d); }
    void OnSubBuildingAdded(CSiegeCastle*, uint32_t i, uint32_t t) override {
        Add("addon %u added %X", i, t);
    }
    void OnSubBuildingStatusChanged(CSiegeCastle*, uint32_t i, uint32_t a, uint32_t b) override {
        Add("addon %u status %u->%u", i, a, b);
    }
    void OnSubBuildingRemoved(CSiegeCastle*, uint32_t i) override { Add("addon %u removed", i); }

private:
    template <class... A>
    void Add(const char* fmt, A... a) {
        char line[160];
        std::snprintf(line, sizeof line, fmt, a...);
        m_Log->push_back(line);
    }
    std::vector<std::string>* m_Log;
};

// Translation by the site and its yaw; the ground is flat at `ground` when `hasGround`.
class FlatSiegeCalculator : public SeigeCastleCalculateHelper {
public:
    FlatSiegeCalculator(bool hasGround, float ground) : m_HasGround(hasGround), m_Ground(ground) {}
    bool AdjustToGround(D3DXVECTOR3* p) override {
        if (m_HasGround) p->y = m_Ground;
        return m_HasGround;
    }
    bool LocalToWorld(const D3DXVECTOR3& o, const D3DXVECTOR3& r, D3DXVECTOR3* p) override;

private:
    bool m_HasGround;
    float m_Ground;
};

// The scripts above in a table the entity code finds.
class SiegeScripts {
public:
    SiegeScripts();
    ~SiegeScripts();
    void Add(uint32_t type, int32_t buildingType, uint32_t addOn = 0x80000000u, uint8_t level = 0);
    CEntityScriptTable& Table() { return *m_Table; }

private:
    std::unique_ptr<CEntityScriptTable> m_Table;
    const CEntityScriptTable* m_Saved;
};

// The layout of castle type 1: centre at the site, doors 1 and 2 ahead, slots 1 and 2 to the sides,
// one banner.
std::unique_ptr<CSiegeCastleLayout> SmallKeepLayout();

}  // namespace testsupport::siege
