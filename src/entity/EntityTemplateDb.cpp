/*
 * Turns an entity's type word into what the entity needs: its object, its actor with model
 * requests, and its collision base. The high 16 bits of the word are the kind, which the switches
 * decide on, and the whole word is the key for scripts and model bounds. Collision sizes come in
 * two stages: GetCollisionBase attaches a base and falls back to pending defaults while the type
 * has no bounds, and FinalizeCollisionLoading puts in the measured sizes once RegisterModelBounds
 * has stored them. The bounds map is shared under m_BoundsLock.
 */
#include "entity/EntityTemplateDb.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/CBugReport.h"
#include "core/ClientLog.h"
#include "core/HalixException.h"
#include "entity/ActorCacheManager.h"
#include "entity/CEntityFactory.h"
#include "entity/EntityKindHooks.h"
#include "entity/EntityKinds.h"
#include "entity/HalixActorClass.h"
#include "platform/win32/Module.h"
#include "tables/CEntityScriptTable.h"
#include "tables/EntityScript.h"
#include "world/EntityCollisionBase.h"
#include "world/SceneGraphClass.h"

// The most recently constructed object becomes the instance, replacing an earlier one without a
// check.
EntityTemplateDb::EntityTemplateDb(Halix3DClass* owner) : m_pOwner(owner) {
    s_pInstance = this;
}

// Clears the instance pointer only if it still points here, so destroying an older object does not
// unhook a newer one.
EntityTemplateDb::~EntityTemplateDb() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

// Answers null both when no script table is set and when the table has no such type, so callers
// have to test the result.
const EntityScript* EntityTemplateDb::FindScript(uint32_t typeWord) {
    const CEntityScriptTable* scripts = s_pScripts.load();
    return scripts ? scripts->FindScript(typeWord) : nullptr;
}

// The cast makes a script of any other class come back as null, the same answer as for a null id
// or an unknown type.
const CraftResourceScript* EntityTemplateDb::FindResourceScript(const HalixID2& object) {
    return object.IsNull() ? nullptr : dynamic_cast<const CraftResourceScript*>(FindScript(object.m_Type));
}

// Kinds 13, 22 and 27 come straight from the heap and work without a factory, which is why the
// factory is tested only after the switch. The rest come from the pool; a null id counts as kind 0
// and goes there too. Type word 0x000D0001, for example, is kind 13. The result can be null on
// either path.
EntityObjectClass* EntityTemplateDb::AllocEntityObject(const HalixID2* id) {
    CEntityFactory* f = CEntityFactory::GetInstance();
    uint32_t kind = id ? id->m_Type >> 16 : 0;
    switch (kind) {
        case 13:
            return new (std::nothrow) CLightEntity;
        case 22:
            return new (std::nothrow) CAniClientObject;
        case 27:
            return new (std::nothrow) CPet;
        default:
            break;
    }
    if (!f) return nullptr;
    return f->AllocFromPool(kind);
}

// A kind without a case gets the etc folder. The grouping is separate from GetTemplateCategory's,
// so a new kind has to be considered in both switches.
std::string EntityTemplateDb::GetModelFolder(const HalixID2& id) {
    const char* folder = "\\model\\etc";
    switch (id.m_Type >> 16) {
        case 3:
            folder = "\\model\\player";
            break;
        case 4:
        case 27:
        case 62:
        case 71:
        case 65:
            folder = "\\model\\monster";
            break;
        case 5:
        case 51:
            folder = "\\model\\npc";
            break;
        case 6:
            folder = "\\model\\building";
            break;
        case 7:
            folder = "\\model\\tree";
            break;
        case 9:
            folder = "\\model\\grass";
            break;
        case 10:
            folder = "\\model\\natureobject";
            break;
        case 11:
        case 49:
        case 76:
            folder = "\\model\\item";
            break;
        case 12:
            folder = "\\model\\effect";
            break;
        case 19:
            folder = "\\model\\bush";
            break;
        case 20:
            folder = "\\model\\dynagrass";
            break;
        case 21:
            folder = "\\model\\dynatree";
            break;
        case 22:
            folder = "\\model\\aniclientobject";
            break;
        case 50:
            folder = "\\model\\buildingsiege";
            break;
        default:
            break;
    }
    return s_ProgramFolder + folder;
}

// The number goes to the actor cache with each part request. Related kinds share one, such as 30
// for kinds 4, 27, 62 and 71, and a kind without a case gets 160.
int32_t EntityTemplateDb::GetTemplateCategory(const HalixID2& id) {
    switch (id.m_Type >> 16) {
        case 3:
            return 20;
        case 4:
        case 27:
        case 62:
        case 71:
            return 30;
        case 5:
        case 51:
            return 40;
        case 22:
            return 60;
        case 50:
            return 70;
        case 6:
            return 80;
        case 8:
            return 100;
        case 9:
            return 110;
        case 11:
            return 130;
        case 7:
            return 140;
        case 10:
            return 150;
        case 19:
        case 20:
        case 21:
            return 10;
        default:
            return 160;
    }
}

// Returns null for an entity without the actor flag or without a script. Otherwise the new actor
// is attached to the entity first and its parts are requested afterwards, because each request
// carries the entity along. The second argument is not used.
HalixActorClass* EntityTemplateDb::AllocHalixActor(EntityObjectClass* e, uint32_t) {
    if (!e || !(e->GetFlags() & EntityObjectClass::kFlagActor)) return nullptr;
    const HalixID2& id = e->GetID();
    const EntityScript* s = FindScript(id.m_Type);
    if (!s) {
        char body[128];
        std::snprintf(body, sizeof(body), " %d %d undefine bin data try to be loaded \n", id.m_Type >> 16,
                      id.m_Type & 0xFFFF);
        SendBugReport(0, "Undefined Data [AllocHalixActor]", body);
        HalixException error(10, body, "no function info");
        // Nothing below can go on without the script.
        return nullptr;
    }
    bool isStatic = (e->GetFlags() & EntityObjectClass::kFlagStatic) != 0;
    HalixActorClass* actor =
        isStatic ? static_cast<HalixActorClass*>(new StaticActorClass(e, s)) : new CDynamicActor(e, s);
    e->SetActor(actor);
    ActorCacheManager* cache = ActorCacheManager::GetInstance();
    // Without a cache the actor is still attached and returned, but no part key is set on it.
    if (!cache) return actor;
    if (actor->GetPartCount() > 1) {
        // One instance per status of a siege building, each the model the building tree names for it.
        const EntityKindHooks& hooks = GetEntityKindHooks();
        for (int part = 0; part < actor->GetPartCount(); ++part) {
            // An unset hook and a status without a model both give an empty name, and that part is
            // skipped while the numbering stays. With three parts and no name for part 1, keys are
            // set for parts 0 and 2.
            const std::string model =
                hooks.siegeStatusModel ? hooks.siegeStatusModel(id.m_Type, static_cast<uint32_t>(part)) : "";
            if (model.empty()) continue;
            actor->SetPartKey(part, cache->RequestActorPart(id, isStatic, GetTemplateCategory(id), model,
                                                            GetModelFolder(id), e->GetPosition(),
                                                            e->GetRotation(), false, e, part));
        }
    } else {
        // An actor with a single part takes its model from the script text and does not ask the
        // siege hook.
        actor->SetPartKey(
            0, cache->RequestActorPart(id, isStatic, GetTemplateCategory(id), s->m_Text4, GetModelFolder(id),
                                       e->GetPosition(), e->GetRotation(), false, e, 0));
    }
    if (cache->IsLoadingSuspended()) actor->CheckLoaded();
    return actor;
}

// The returned pointer is used after the lock is released. That holds because each record is its
// own allocation and the code here neither replaces nor erases one.
const ModelBoundsRecord* EntityTemplateDb::FindModelBounds(uint32_t typeWord) {
    if ((typeWord >> 16) == 3) {
        // Each start stands for four consecutive player types that share one record: 0x30106 is
        // looked up as 0x30104, while 0x30108 stays as it is. RegisterModelBounds does not fold
        // the word, so these types depend on the record stored under the start.
        static constexpr uint32_t kStarts[] = {0x30104, 0x30180, 0x3020C, 0x30288, 0x30414, 0x30490,
                                               0x3081C, 0x30898, 0x3202C, 0x320A8, 0x3803C, 0x380B8};
        for (uint32_t start : kStarts)
            if (typeWord >= start && typeWord < start + 4) typeWord = start;
    }
    std::lock_guard lock(m_BoundsLock);
    auto it = m_Bounds.find(typeWord);
    return it == m_Bounds.end() ? nullptr : it->second.get();
}

namespace {

// The data error is logged, not put in a modal box: the loader threads ask this, and a box would hold
// every load behind it.
void ReportMissingBoxes(uint32_t typeWord, const std::string& modelName, const std::string& fileName) {
    ClientLogOnce("model boxes " + std::to_string(typeWord),
                  "CollisionBox cannot be null (type:%d, model:%s %s) ,set it!!", static_cast<int>(typeWord),
                  modelName.c_str(), fileName.c_str());
}

}  // namespace

// The first record for a type wins and later bounds for it are ignored. The lock is released while
// the record is built and a missing box is reported, so two threads can both get past the first
// look; emplace then keeps the record already there and the second one is discarded.
const ModelBoundsRecord* EntityTemplateDb::RegisterModelBounds(uint32_t typeWord, const ActorBounds& b,
                                                               const std::string& modelName,
                                                               const std::string& fileName) {
    {
        std::lock_guard lock(m_BoundsLock);
        auto it = m_Bounds.find(typeWord);
        if (it != m_Bounds.end()) return it->second.get();
    }
    auto rec = std::make_unique<ModelBoundsRecord>();
    auto zero = [](const D3DXVECTOR3& v) { return v.x == 0 && v.y == 0 && v.z == 0; };
    // One all-zero pair is enough to replace both boxes, even if the other pair was filled in.
    // Both become 100 wide, 100 deep and 250 high, starting 50 below the origin. The report is
    // left out when no model name was given.
    if ((zero(b.m_BoxMin) && zero(b.m_BoxMax)) || (zero(b.m_CollMin) && zero(b.m_CollMax))) {
        if (!modelName.empty()) ReportMissingBoxes(typeWord, modelName, fileName);
        rec->m_BoxMin = rec->m_CollMin = D3DXVECTOR3(-50, -50, -50);
        rec->m_BoxMax = rec->m_CollMax = D3DXVECTOR3(50, 200, 50);
    } else {
        *rec = ModelBoundsRecord{b.m_BoxMin, b.m_BoxMax, b.m_CollMin, b.m_CollMax};
    }
    std::lock_guard lock(m_BoundsLock);
    return m_Bounds.emplace(typeWord, std::move(rec)).first->second.get();
}

// Entities with an actor are measured from their model's bounds, others from their script. When it
// returns false none of the outputs has been written, so the caller's own values stand.
bool EntityTemplateDb::ComputeCollisionExtents(EntityObjectClass* e, D3DXVECTOR3* boxMin, D3DXVECTOR3* boxMax,
                                               float* collisionRadius, float* boundingRadius) {
    if (e->GetFlags() & EntityObjectClass::kFlagActor) {
        const ModelBoundsRecord* b = FindModelBounds(e->GetID().m_Type);
        if (!b) {
            const std::string text = e->GetName() + " coll info null";
            HalixException error(4, text.c_str(), "Invalid Pointer!");
            return false;
        }
        *boxMin = D3DXVECTOR3(b->m_CollMin.x, b->m_CollMin.y - 30.0f, b->m_CollMin.z);
        *boxMax = b->m_CollMax;
        // The collision radius is half the box's diagonal on the ground plane, reaching its
        // corners. With the default box, x and z run from -50 to 50, the centre is 0 and the
        // radius is the root of 5000, about 70.7.
        float cx = (boxMin->x + boxMax->x) * 0.5f, cz = (boxMin->z + boxMax->z) * 0.5f;
        *collisionRadius =
            std::sqrt((boxMax->x - cx) * (boxMax->x - cx) + (boxMax->z - cz) * (boxMax->z - cz));
        // The bounding radius is the full diagonal, not half of it, so a sphere around the model's
        // origin covers the box wherever in the box that origin lies. The default box of 100 by
        // 250 by 100 gives about 287.2.
        D3DXVECTOR3 d(b->m_BoxMax.x - b->m_BoxMin.x, b->m_BoxMax.y - b->m_BoxMin.y,
                      b->m_BoxMax.z - b->m_BoxMin.z);
        *boundingRadius = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        return true;
    }
    const EntityScript* s = FindScript(e->GetID().m_Type);
    if (!s) return false;
    // Here the radius reaches the sides of the box, not its corners: a value of 100 gives a box
    // 200 wide and deep, 280 high, and a radius of 100.
    float r = s->m_Value2;
    *boxMin = D3DXVECTOR3(-r, -140, -r);
    *boxMax = D3DXVECTOR3(r, 140, r);
    *collisionRadius = r;
    *boundingRadius = s->m_Value3;
    return true;
}

void EntityTemplateDb::GetCollisionBase(EntityObjectClass* e) {
    uint32_t kind = e->GetKind();
    const EntityScript* s = FindScript(e->GetID().m_Type);
    if (!s) {
        char body[128];
        std::snprintf(body, sizeof(body), " %d %d undefine bin data try to be loaded \n", kind,
                      e->GetID().m_Type & 0xFFFF);
        SendBugReport(0, "Undefined Data[GetCollisionBase]", body);
        return;
    }
    // These two kinds are left without a collision base, so code that asks an entity for one must
    // expect null.
    if (kind == 28 || kind == 29) return;
    EntityCollisionBase* base = nullptr;
    if (s->m_Value1 == EntityCollisionBase::kBox)
        base = new CBoxCollisionBase();
    else if (s->m_Value1 == EntityCollisionBase::kModel)
        base = new CModelCollisionBase();
    else
        base = new EntityCollisionBase(static_cast<uint32_t>(s->m_Value1));
    e->SetCollisionBase(base);
    D3DXVECTOR3 mn, mx;
    float coll = 0, bound = 0;
    // Every kind waits for its model's bounds, even one that takes its extents from the script: until a
    // model of its type has loaded it carries the defaults.
    if (FindModelBounds(e->GetID().m_Type) == nullptr ||
        !ComputeCollisionExtents(e, &mn, &mx, &coll, &bound)) {
        // The flag is what lets FinalizeCollisionLoading act later. Until then kind 4, for
        // example, has a collision radius of 50 and a bounding radius of 400, while kind 6 has
        // 1000 and 2000; the box is the same for every kind.
        base->m_bPending = 1;
        bool small = kind == 3 || kind == 4 || kind == 5 || kind == 9 || kind == 27;
        coll = small ? 50.0f : 1000.0f;
        bound = small ? 400.0f : 2000.0f;
        mn = D3DXVECTOR3(-50, -20, -50);
        mx = D3DXVECTOR3(50, 100, 50);
    }
    if (auto* box = dynamic_cast<CBoxCollisionBase*>(base)) box->Build(mn, mx, e);
    if (base->GetKind() == EntityCollisionBase::kModel && !s->m_Text3.empty())
        base->RequestModel(win32::GetModuleFolder() + "\\collision\\" + s->m_Text3, e->GetPosition(),
                           e->GetRotation(), D3DXVECTOR3(1, 1, 1));
    base->m_fCollisionRadius = coll;
    base->SetSphereRadius(bound);
}

// Has an effect only on a pending base, so repeated calls are harmless. For an entity with an
// actor the bounds must be registered before the call: the flag is cleared first, and if no
// extents can be computed the default sizes stay and a later call does nothing.
void EntityTemplateDb::FinalizeCollisionLoading(EntityObjectClass* e) {
    EntityCollisionBase* base = e ? e->GetCollisionBase() : nullptr;
    if (!base || !base->m_bPending) return;
    base->m_bPending = 0;
    if (!FindScript(e->GetID().m_Type)) {
        char body[128];
        std::snprintf(body, sizeof(body), " %d %d undefine bin data try to be loaded \n", e->GetKind(),
                      e->GetID().m_Type & 0xFFFF);
        SendBugReport(0, "Undefined Data[FinalizeCollisionLoading]", body);
        return;
    }
    D3DXVECTOR3 mn, mx;
    float coll = 0, bound = 0;
    if (!ComputeCollisionExtents(e, &mn, &mx, &coll, &bound)) return;
    if (auto* box = dynamic_cast<CBoxCollisionBase*>(base)) box->Rebuild(mn, mx, e);
    base->m_fCollisionRadius = coll;
    base->m_fBoundingRadius = bound;
    // The scene's sphere was made with the pending radius.
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    SphereNode* node = e->GetSceneNode();
    // An entity that is not in the scene has its base updated and needs no sphere replaced.
    if (graph == nullptr || node == nullptr) return;
    SpherePackFactory* tree = graph->GetSpherePackFor(e);
    tree->ReleaseSphere(node);
    // The trees' user data is the scene graph's view of the entity.
    SceneGraphEntity* scene = e;
    // SceneGraphEntity is the second base of EntityObjectClass, so the converted pointer can
    // differ in address from the entity's own. Whoever reads the user data back has to take it as
    // a SceneGraphEntity.
    e->SetSceneNode(tree->CreateSphere(e->GetPosition(), bound, scene, SphereNode::kLeafTree));
    tree->ProcessQueues();
}
