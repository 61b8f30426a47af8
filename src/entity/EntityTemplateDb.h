#pragma once
// Turns an identity into what makes it visible and solid: its class, model folder, template
// category, actor and collision base; caches the bounds of loaded models.
// Collision bases are plain, box or model ones by the script; siege buildings with the siege model
// template get one model per status. Far billboards are not made here.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "core/HalixID2.h"
#include "entity/ActorModelPort.h"

class Halix3DClass;
class CEntityScriptTable;
class CraftResourceScript;
class EntityScript;
class EntityObjectClass;
class HalixActorClass;

struct ModelBoundsRecord {
    D3DXVECTOR3 m_BoxMin, m_BoxMax, m_CollMin, m_CollMax;
};

class EntityTemplateDb {
public:
    explicit EntityTemplateDb(Halix3DClass* owner);
    virtual ~EntityTemplateDb();
    EntityTemplateDb(const EntityTemplateDb&) = delete;
    EntityTemplateDb& operator=(const EntityTemplateDb&) = delete;

    static EntityTemplateDb* GetInstance() { return s_pInstance; }
    // Where entity scripts are looked up (the game client manager's table).
    static void SetScriptTable(const CEntityScriptTable* table) { s_pScripts.store(table); }
    static const CEntityScriptTable* GetScriptTable() { return s_pScripts.load(); }
    static const EntityScript* FindScript(uint32_t typeWord);
    // The gathering resource script of an object; null for a null key or another kind of script.
    static const CraftResourceScript* FindResourceScript(const HalixID2& object);
    static void SetProgramFolder(const std::string& folder) { s_ProgramFolder = folder; }
    static const std::string& GetProgramFolder() { return s_ProgramFolder; }

    static EntityObjectClass* AllocEntityObject(const HalixID2* id);
    HalixActorClass* AllocHalixActor(EntityObjectClass* entity, uint32_t actorArgument);
    void GetCollisionBase(EntityObjectClass* entity);
    void FinalizeCollisionLoading(EntityObjectClass* entity);
    // A loaded model without boxes is named in the log; it, and a model that failed to load (no name
    // given), get the default boxes.
    const ModelBoundsRecord* RegisterModelBounds(uint32_t typeWord, const ActorBounds& bounds,
                                                 const std::string& modelName = std::string(),
                                                 const std::string& fileName = std::string());
    const ModelBoundsRecord* FindModelBounds(uint32_t typeWord);
    static std::string GetModelFolder(const HalixID2& id);
    static int32_t GetTemplateCategory(const HalixID2& id);
    bool ComputeCollisionExtents(EntityObjectClass* entity, D3DXVECTOR3* boxMin, D3DXVECTOR3* boxMax,
                                 float* collisionRadius, float* boundingRadius);

private:
    inline static EntityTemplateDb* s_pInstance = nullptr;
    // Read by the loader threads too.
    inline static std::atomic<const CEntityScriptTable*> s_pScripts{nullptr};
    inline static std::string s_ProgramFolder;
    std::mutex m_BoundsLock;
    std::map<uint32_t, std::unique_ptr<ModelBoundsRecord>> m_Bounds;
    [[maybe_unused]] Halix3DClass* m_pOwner;
};
