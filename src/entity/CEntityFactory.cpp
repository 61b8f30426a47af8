/*
 * Entities are taken from one object pool per kind group, filled from a server record and handed
 * to the deferred deleter when released. CreateWorldEntity and CreateNetEntity both go through
 * Build, which allocates, dresses a player and then calls Setup; the world path also applies the
 * server record and registers the entity in the scene graph. ReleaseEntity undoes ties to effects,
 * commands, lights and transformed actors on the calling thread, since the object may belong to
 * the deleter's worker afterwards. Each pool guards its free list and count with its own mutex.
 */
#include "entity/CEntityFactory.h"

#include "core/HalixException.h"
#include "core/PerformanceTime.h"
#include "entity/CD3DTextureDeleter.h"
#include "entity/CPlayer.h"
#include "entity/EntityAppearance.h"
#include "entity/EntityKinds.h"
#include "entity/EntityTemplateDb.h"
#include "entity/NetEntityClass2.h"
#include "entity/ProjectileHandOff.h"
#include "entity/TransformedActorInstManager.h"
#include "net/CNetCommandManager.h"
#include "world/SceneGraphClass.h"

// The kind is the high half of the type word: 0x30005 >> 16 gives 3, so it is accepted. A null id
// counts as kind 0 and is refused.
bool IsNetEntityKind(const HalixID2* id) {
    switch (id ? id->m_Type >> 16 : 0) {
        case 3:
        case 4:
        case 5:
        case 11:
        case 27:
        case 49:
        case 51:
        case 62:
        case 71:
        case 76:
            return true;
        default:
            return false;
    }
}

// Deletes just the objects on the free list; those handed out by Alloc belong to their holders.
CEntityPoolBase::~CEntityPoolBase() {
    for (EntityObjectClass* e : m_Free) delete e;
}

void CEntityPoolBase::Fill(int count) {
    std::lock_guard lock(m_Lock);
    for (int i = 0; i < count; ++i) m_Free.push_back(Make());
    m_nFreeCount += count;
}

// An empty pool makes 31 objects: 30 go on the free list and the last goes straight to the caller,
// without MarkReused. Otherwise the most recently added object is taken from the back. The lock is
// held while objects are constructed, so a constructor must not call into the same pool.
EntityObjectClass* CEntityPoolBase::Alloc() {
    std::lock_guard lock(m_Lock);
    if (m_nFreeCount < 1) {
        for (int i = 0; i < kGrowCount; ++i) m_Free.push_back(Make());
        m_nFreeCount += kGrowCount;
        return Make();
    }
    EntityObjectClass* e = m_Free.back();
    m_Free.pop_back();
    --m_nFreeCount;
    e->MarkReused();
    return e;
}

// The pool owns the object from here on. Neither null nor duplicates are checked, and an object
// pushed twice would be handed out twice.
void CEntityPoolBase::Push(EntityObjectClass* object) {
    std::lock_guard lock(m_Lock);
    m_Free.push_back(object);
    ++m_nFreeCount;
}

int CEntityPoolBase::FreeCount() {
    std::lock_guard lock(m_Lock);
    return m_nFreeCount;
}

CEntityFactory::CEntityFactory(float scale) {
    // The product is truncated, so a small scale can leave a pool empty: 20 * 0.01 becomes 0. The
    // first Alloc then grows it by 30.
    auto n = [scale](int count) { return static_cast<int>(static_cast<float>(count) * scale); };
    m_Pools[kBasePool] = std::make_unique<CEntityPool<EntityObjectClass>>(n(1000));
    m_Pools[kPlayerPool] = std::make_unique<CEntityPool<CPlayer>>(n(500));
    m_Pools[kMonsterPool] = std::make_unique<CEntityPool<HalixMonsterClass>>(n(1000));
    m_Pools[kNetPool] = std::make_unique<CEntityPool<NetEntityClass2>>(n(1000));
    m_Pools[kNpcPool] = std::make_unique<CEntityPool<CNpc>>(n(200));
    m_Pools[kSiegePool] = std::make_unique<CEntityPool<CSiegeBuildingObject>>(n(100));
    m_Pools[kItemPetPool] = std::make_unique<CEntityPool<ItemPetEntity>>(n(50));
    m_Pools[kTrapPool] = std::make_unique<CEntityPool<HalixTrap>>(n(100));
    m_Pools[kStatuePool] = std::make_unique<CEntityPool<CHalixStatue>>(n(20));
    s_pInstance = this;
}

CEntityFactory::~CEntityFactory() {
    // A newer factory may have taken over the instance pointer; it is cleared only when it still
    // names this one.
    if (s_pInstance == this) s_pInstance = nullptr;
}

// Kinds without a case get a plain EntityObjectClass from the base pool. The class chosen here
// matters later, because Build and ReleaseEntity test it with dynamic_cast.
EntityObjectClass* CEntityFactory::AllocFromPool(uint32_t kind) {
    Pool pool = kBasePool;
    switch (kind) {
        case 3:
            pool = kPlayerPool;
            break;
        case 4:
            pool = kMonsterPool;
            break;
        case 5:
        case 51:
            pool = kNpcPool;
            break;
        case 11:
        case 49:
        case 76:
            pool = kNetPool;
            break;
        case 50:
            pool = kSiegePool;
            break;
        case 62:
            pool = kItemPetPool;
            break;
        case 65:
            pool = kTrapPool;
            break;
        case 71:
            pool = kStatuePool;
            break;
        default:
            break;
    }
    return m_Pools[pool]->Alloc();
}

// A null record makes Build return null, so the record is not dereferenced here. The server record
// is applied before the scene graph sees the entity.
EntityObjectClass* CEntityFactory::CreateWorldEntity(const EntityCreateInfo* r,
                                                     const GR_NewEntityItem* items) {
    EntityObjectClass* e = Build(r, items, true);
    if (e) ApplyServerRecord(e, *r);
    // Lights are registered by whoever placed them, once their range is known.
    if (e && (r->m_ID.m_Type >> 16) != 13)
        if (SceneGraphClass* graph = SceneGraphClass::GetInstance()) graph->AddEntity(e);
    return e;
}

EntityObjectClass* CEntityFactory::CreateNetEntity(const EntityCreateInfo* r) {
    return Build(r, nullptr, false);
}

EntityObjectClass* CEntityFactory::Build(const EntityCreateInfo* r, const GR_NewEntityItem* items,
                                         bool worldRecord) {
    if (!r) return nullptr;
    uint32_t kind = r->m_ID.m_Type >> 16;
    // Kind 28 gets no entity; callers must expect null for it.
    if (kind == 28) return nullptr;
    EntityObjectClass* e = EntityTemplateDb::AllocEntityObject(&r->m_ID);
    if (!e) return nullptr;
    // Worn items go into the player's slots before the set-up: a model built at once is dressed from them.
    auto* player = dynamic_cast<CPlayer*>(e);
    // Slots with id 0 are empty and skipped. The array must hold kNewEntityItemCount entries, as
    // its length is not passed.
    const auto& addItem = GetPlayerHooks().addEntityItem;
    if (player && items && addItem)
        for (int i = 0; i < kNewEntityItemCount; ++i)
            if (items[i].id != 0) addItem(player, items[i]);
    if (player && worldRecord) ApplyPlayerLookRecord(player, *r);
    if (player && !worldRecord) ApplyCharacterLook(player, *r);
    StateID initial = r->m_InitialState;
    if (player && worldRecord && r->m_VehicleState != 0) {
        const auto& setUse = GetPlayerHooks().setVehicleUseItem;
        // The riding state replaces the record's initial state only when the hook accepts the
        // vehicle item: vehicle state 1 gives 0x12000B and 2 gives 0x60014. Other values keep the
        // record's state. A refused item or an absent hook builds the exception object without
        // throwing it, and set-up goes on with the record's state.
        if (setUse && setUse(player, r->m_VehicleItem, r->m_VehicleState)) {
            if (r->m_VehicleState == 1) initial = StateID(0x12000B);
            if (r->m_VehicleState == 2) initial = StateID(0x60014);
        } else {
            HalixException error(10, "Invalid Vehicle Item Type!", "no function info");
        }
    }
    D3DXVECTOR3 one(1, 1, 1);
    // Only kind 30 uses the record's scale, and its initial state is fixed; the other kinds are
    // set up at scale 1 with the state chosen above.
    if (kind == 30)
        e->Setup(&r->m_ID, r->m_Name.c_str(), &r->m_Position, &r->m_Rotation, &r->m_Scale, 0,
                 StateID(0x60006));
    else
        e->Setup(&r->m_ID, r->m_Name.c_str(), &r->m_Position, &r->m_Rotation, &one, 0, initial);
    return e;
}

bool CEntityFactory::ReleaseEntity(EntityObjectClass* e) {
    if (!e) return false;
    // Runs first, so the hook still sees the entity with its effects, commands and id in place.
    if (releaseCleanUp) releaseCleanUp(e);
    // Effects end here, not on the deleter's thread seconds later, and leave the draw queue now.
    e->DropEffects();
    // The command manager is the game thread's: the commands go back before the deleter takes the entity.
    const uint32_t released = e->GetKind();
    const bool commanded =
        released == 3 || released == 4 || released == 5 || released == 27 || released == 65 || released == 50;
    if (auto* net = commanded ? dynamic_cast<NetEntityClass2*>(e) : nullptr) {
        // Its projectiles first: their controllers still point at the commands given back below.
        if (const auto& drop = GetProjectileHandOffHooks().removeEntityProjectiles) drop(net->GetID());
        if (CNetCommandManager* commands = CNetCommandManager::GetInstance()) {
            if (NetCommandRecord* current = net->GetCurrentCommand()) commands->RemoveCommand(current);
            commands->RemoveAllCommands(net->GetID());
        }
        // The record was just given back to the command manager, so the entity must not keep
        // pointing at it.
        net->SetCurrentCommand(nullptr);
    }
    // The renderer's lights belong to the game thread: given back before the deleter takes the object.
    if (auto* light = dynamic_cast<CLightEntity*>(e)) light->RemoveLight();
    if (TransformedActorInstManager* transformed = TransformedActorInstManager::GetInstance())
        transformed->Release(e->GetID());
    uint32_t kind = e->GetKind();
    bool reset = !(kind == 3 || kind == 4 || kind == 5 || kind == 27 || kind == 65 || kind == 11 ||
                   kind == 13 || kind == 22 || kind == 62);
    // Kind 50 is reset only when the object really is a NetEntityClass2; any other class under
    // that kind is left as it is.
    if (kind == 50 && !dynamic_cast<NetEntityClass2*>(e)) reset = false;
    if (reset) e->ResetForReuse();
    e->MarkReleased(GetPerformanceTime());
    CD3DTextureDeleter* deleter = CD3DTextureDeleter::GetInstance();
    // Without a deleter the entity is destroyed at once. Either way the caller must not use the
    // pointer after this call.
    if (!deleter) {
        delete e;
        return true;
    }
    return deleter->PushEntity(e);
}
