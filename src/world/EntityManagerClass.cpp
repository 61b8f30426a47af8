#include "world/EntityManagerClass.h"

#include <cstdio>

#include "core/CBugReport.h"
#include "core/HalixException.h"
#include "world/SceneGraphClass.h"

void EntityManagerClass::AddEntity(SceneGraphEntity* e) {
    if (!e) return;
    auto [it, inserted] = m_Entities.emplace(e->GetSceneKey(), e);
    if (inserted) {
        m_Index[IndexKey(e->GetSceneKey())] = e;
        return;
    }
    char body[512];
    const D3DXVECTOR3& p = e->GetScenePosition();
    const HalixID2& id = e->GetSceneKey();
    // The name is data, never a format.
    std::snprintf(body, sizeof(body), "Type:%x, Id:%x,  Name:%s,   x:%f,  y:%f,  z:%f", id.m_Type, id.m_ID,
                  e->GetSceneName(), p.x, p.y, p.z);
    SendBugReport(302, "Entity Duplicate!", body);
    HalixException error(10, "Entity Duplicate!", "no function info");
}

void EntityManagerClass::RemoveEntity(HalixID2 id) {
    if (m_Entities.erase(id)) {
        m_Index.erase(IndexKey(id));
        return;
    }
    char body[96];
    std::snprintf(body, sizeof(body), "RemoveEntity Error %d : %d\n", id.m_Type, id.m_ID);
    SendBugReport(302, "EntityManagerClass::RemoveEntity Error!", body);
    HalixException error(10, "Entity Not Exist!", "no function info");
}

SceneGraphEntity* EntityManagerClass::FindEntity(const HalixID2& id) const {
    auto it = m_Index.find(IndexKey(id));
    return it == m_Index.end() ? nullptr : it->second;
}

SceneGraphEntity* EntityManagerClass::FindByTypeWord(uint32_t typeWord) const {
    for (const auto& [id, e] : m_Entities)
        if (id.m_Type == typeWord) return e;
    return nullptr;
}

SceneGraphEntity* EntityManagerClass::FindBySerial(uint32_t serial) const {
    for (const auto& [id, e] : m_Entities)
        if (id.m_ID == serial) return e;
    return nullptr;
}

void EntityManagerClass::UpdateAll(bool) {
    m_Removal.clear();
    m_Removal.shrink_to_fit();
    // Handlers may add or remove entities while they run: walk a snapshot of the identities.
    std::vector<HalixID2> ids;
    ids.reserve(m_Entities.size());
    for (const auto& [id, e] : m_Entities) ids.push_back(id);
    for (const HalixID2& id : ids) {
        SceneGraphEntity* e = FindEntity(id);
        if (!e) continue;
        if (e->GetSceneState() == kRemovalState) {
            m_Removal.push_back(e);
            continue;
        }
        e->SceneFrameUpdate();
    }
}
