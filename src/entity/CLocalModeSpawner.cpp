/*
 * Places monsters in a ring round the local player, one per elapsed interval, and takes them out
 * again on destruction. Update runs the clock and calls SpawnNext, which builds an entity, adds it
 * to the scene and records its id. The length of m_Spawned is both the progress count and the
 * index of the next monster.
 */
#include "entity/CLocalModeSpawner.h"

#include <cmath>

#include "core/ClientLog.h"
#include "entity/CEntityFactory.h"
#include "entity/EntityObjectClass.h"
#include "entity/EntityTemplateDb.h"
#include "platform/d3d9/D3DXMath.h"
#include "world/SceneGraphClass.h"

CLocalModeSpawner::~CLocalModeSpawner() {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    CEntityFactory* factory = CEntityFactory::GetInstance();
    if (!scene) return;
    for (const HalixID2& id : m_Spawned) {
        auto* entity = dynamic_cast<EntityObjectClass*>(scene->FindEntity(id));
        if (!entity) continue;
        // It leaves the scene before the factory releases it, so the scene is not left holding a
        // released entity.
        scene->RemoveEntity(entity);
        if (factory) factory->ReleaseEntity(entity);
    }
}

void CLocalModeSpawner::Update(float elapsedSeconds) {
    if (m_bGaveUp || static_cast<int>(m_Spawned.size()) >= kCount) return;
    // m_SinceLast starts at a full interval, so the first call already tries a spawn.
    if (std::isfinite(elapsedSeconds) && elapsedSeconds > 0.0f) m_SinceLast += elapsedSeconds;
    if (m_SinceLast < kInterval) return;
    m_SinceLast = 0.0f;
    if (!SpawnNext()) m_bGaveUp = true;
}

bool CLocalModeSpawner::SpawnNext() {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    SceneGraphEntity* player = scene ? scene->GetLocalPlayer() : nullptr;
    // True without a spawn means another try after the next interval; false makes Update give up
    // for good.
    if (!player) return true;
    const int index = static_cast<int>(m_Spawned.size());
    const HalixID2 id(kMonsterType, kFirstSerial + static_cast<uint32_t>(index));
    EntityObjectClass* entity = EntityTemplateDb::AllocEntityObject(&id);
    if (!entity) {
        ClientLogOnce("local-mode-spawner", "local mode: no monster of type %#x can be made; nothing spawns",
                      kMonsterType);
        return false;
    }
    // Evenly round the player.
    const float angle = 6.2831855f * static_cast<float>(index) / static_cast<float>(kCount);
    // Index 1 of 5 is 72 degrees, an offset of about (571, 0, 185).
    const D3DXVECTOR3 at =
        player->GetScenePosition() + D3DXVECTOR3(kRadius * std::sin(angle), 0.0f, kRadius * std::cos(angle));
    const D3DXVECTOR3 rotation(0.0f, 0.0f, 0.0f), scale(1.0f, 1.0f, 1.0f);
    entity->Setup(&id, "LocalModeMonster", &at, &rotation, &scale, 0, StateID(0x60006));
    scene->AddEntity(entity);
    m_Spawned.push_back(id);
    return true;
}
