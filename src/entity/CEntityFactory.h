#pragma once
// Creates entities from server records through the class pools of their kinds, and releases them
// to the deferred deleter.
// Players take their item slots from the item library's pool through PlayerHooks, and the items
// the server says they wear go into those slots through the same hooks.
// Vehicles, projectiles and command queues are made by their own owners, not here; created entities
// are registered in the scene graph.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "core/StateID.h"
#include "entity/CEntityPool.h"
#include "net/EntityRecords.h"
#include "platform/d3d9/D3DXMath.h"

struct GR_NewEntityItem;

// True for the kinds the server drives.
bool IsNetEntityKind(const HalixID2* id);

class CEntityFactory {
public:
    enum Pool {
        kBasePool,
        kPlayerPool,
        kMonsterPool,
        kNetPool,
        kNpcPool,
        kSiegePool,
        kItemPetPool,
        kTrapPool,
        kStatuePool,
        kPoolCount
    };

    // scale: the share of each pool's initial count built at start (tests build small pools).
    explicit CEntityFactory(float scale = 1.0f);
    virtual ~CEntityFactory();
    CEntityFactory(const CEntityFactory&) = delete;
    CEntityFactory& operator=(const CEntityFactory&) = delete;

    static CEntityFactory* GetInstance() { return s_pInstance; }

    EntityObjectClass* CreateWorldEntity(const EntityCreateInfo* record, const GR_NewEntityItem* items);
    // Built and set up like a world entity but not registered: the caller owns and draws it (the
    // character previews), and gives it back through ReleaseEntity.
    EntityObjectClass* CreateNetEntity(const EntityCreateInfo* record);
    bool ReleaseEntity(EntityObjectClass* entity);
    EntityObjectClass* AllocFromPool(uint32_t kind);
    CEntityPoolBase* GetPool(Pool pool) const { return m_Pools[pool].get(); }
    // What the layers above drop with every released entity (its circle fence), before it is reset.
    Hook<std::function<void(EntityObjectClass*)>> releaseCleanUp{"CEntityFactory.releaseCleanUp"};

private:
    // Takes the object of the record's kind, puts a player's worn items into its slots, sets it up.
    // A world record (not a display-only one) also carries the vehicle a player rides.
    EntityObjectClass* Build(const EntityCreateInfo* record, const GR_NewEntityItem* items, bool worldRecord);

    inline static CEntityFactory* s_pInstance = nullptr;
    std::array<std::unique_ptr<CEntityPoolBase>, kPoolCount> m_Pools;
};
