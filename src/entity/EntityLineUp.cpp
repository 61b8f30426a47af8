/*
 * Creates one entity for each script of a kind in a range and sets them out in rows measured from
 * the local player. Start fixes the range and the axes; Update, called repeatedly, then alternates
 * between creating a batch and calling Place until that batch is loaded and positioned. m_Created
 * holds the batch still waiting, m_LinedUp everything created so far, which Remove later works on.
 * Start and Remove both refuse with 1 while a run is active.
 */
#include "entity/EntityLineUp.h"

#include <algorithm>
#include <cmath>

#include "entity/EntityObjectClass.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "entity/NetEntityClass2.h"
#include "net/EntityRecords.h"
#include "tables/CEntityScriptTable.h"
#include "tables/EntityScript.h"
#include "world/EntityCollisionBase.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr float kPi = 3.1415925f;
constexpr int kGroundRayOffset = 100;

// Gives null without a scene graph, for an unknown id and for an entity of another class, so
// callers need just one test.
NetEntityClass2* LineUpEntity(const HalixID2& id) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph ? dynamic_cast<NetEntityClass2*>(graph->FindEntity(id)) : nullptr;
}

float LineUpRadius(const NetEntityClass2& entity) {
    const EntityCollisionBase* collision = entity.GetCollisionBase();
    return collision ? collision->GetCollisionRadius() : 0.0f;
}

}  // namespace

bool IsTargetableKind(const HalixID2* id) {
    if (!id) return false;
    // The kind sits in the upper 16 bits of the type word: 0x001B0005 is kind 27 and passes.
    switch (id->m_Type >> 16) {
        case 3:
        case 4:
        case 5:
        case 11:
        case 27:
        case 49:
        case 51:
        case 71:
        case 76:
            return true;
        default:
            return false;
    }
}

EntityLineUp::EntityLineUp() {
    s_pInstance = this;
}

EntityLineUp::~EntityLineUp() {
    // Clears the shared pointer only if it still names this object, so destroying an older one
    // does not unhook a newer one.
    if (s_pInstance == this) s_pInstance = nullptr;
}

void EntityLineUp::FillNames(uint32_t kind) {
    m_Names.clear();
    const CEntityScriptTable* table = EntityTemplateDb::GetScriptTable();
    const CEntityScriptTable::TypeMap* scripts = table ? table->GetKindScripts(kind) : nullptr;
    if (!scripts) return;
    // Stores borrowed script pointers, so the script table must outlive the run. The position in
    // this list is what the first and last numbers of Start refer to.
    for (const auto& [type, script] : *scripts) m_Names.push_back({type, script.get()});
}

int EntityLineUp::Start(uint32_t kind, uint32_t first, uint32_t last) {
    if (m_bActive) return 1;
    m_fRowOffset = 0.0f;
    m_bActive = 1;
    FillNames(kind);
    m_nFirst = first;
    m_nLast = last;
    m_nCurrent = first;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (const SceneGraphEntity* local = graph ? graph->GetLocalPlayer() : nullptr) {
        const auto* player = dynamic_cast<const EntityObjectClass*>(local);
        if (player) {
            m_Base = player->GetPosition();
            // Heading 0 gives forward (0,0,1) and right (1,0,0); a quarter turn gives (1,0,0) and
            // (0,0,-1). Without a local player the base and axes of the previous run stay.
            const float heading = player->GetRotation().y;
            // The heading runs from +z towards +x.
            m_Forward = D3DXVECTOR3(std::sin(heading), 0, std::cos(heading));
            m_Right = D3DXVECTOR3(std::cos(heading), 0, -std::sin(heading));
        }
    }
    return 0;
}

void EntityLineUp::Update() {
    // A waiting batch goes first, even when the range is used up; otherwise the last row would
    // never be placed and the next batch would mix with it.
    if (!m_Created.empty()) {
        Place();
        return;
    }
    if (!m_bActive) return;
    // The last number is inclusive, and a range beyond the list simply ends with it. An empty list
    // ends the run here.
    if (m_nCurrent > m_nLast || m_nCurrent >= m_Names.size()) {
        m_bActive = 0;
        return;
    }
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    const auto* local = graph ? dynamic_cast<const EntityObjectClass*>(graph->GetLocalPlayer()) : nullptr;
    const float heading = local ? local->GetRotation().y : 0.0f;
    for (int n = 0; n < kPerFrame && m_nCurrent <= m_nLast && m_nCurrent < m_Names.size();
         ++n, ++m_nCurrent) {
        const Name& name = m_Names[m_nCurrent];
        EntityCreateInfo record;
        // The serial advances for every record, so several entities of one type still get
        // different ids.
        record.m_ID = HalixID2(name.type, m_nSerial++);
        if (name.script)
            record.m_Name = name.script->m_Text2.empty() ? name.script->m_Text1 : name.script->m_Text2;
        record.m_Rotation = D3DXVECTOR3(0, heading + kPi, 0);
        record.m_Scale = D3DXVECTOR3(100, 100, 100);
        record.m_nHP = 100;
        record.m_nMaxHP = 99;
        if (!graph || !IsTargetableKind(&record.m_ID)) continue;
        graph->AddNetEntity(record, nullptr);
        // Looks the entity up again to learn whether it was created; an id that cannot be found is
        // not waited for or removed later.
        if (LineUpEntity(record.m_ID)) {
            m_Created.push_back(record.m_ID);
            m_LinedUp.push_back(record.m_ID);
        }
    }
}

void EntityLineUp::Place() {
    std::vector<NetEntityClass2*> row;
    float widest = 0.0f;
    for (const HalixID2& id : m_Created) {
        NetEntityClass2* entity = LineUpEntity(id);
        if (!entity) continue;  // removed meanwhile
        // A template without a model has nothing to wait for.
        HalixActorClass* actor = entity->GetActor();
        // One actor still loading postpones the whole row. Nothing has been moved yet and
        // m_Created is kept, so the next Update tries again from the start.
        if (actor && !actor->CheckLoaded()) return;
        widest = std::max(widest, LineUpRadius(*entity));
        row.push_back(entity);
    }
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    PhysicsClass* physics = PhysicsClass::GetInstance();
    float lateral = 0.0f;
    for (NetEntityClass2* entity : row) {
        // Rows extend against the forward axis. With a spacing of 50 and a widest radius of 80,
        // the first row lies 40 from the base and the next row starts at 130. Sideways, radii 30
        // and 40 put the second entity at 80 and the third at 170.
        D3DXVECTOR3 point = m_Base - m_Forward * (m_fRowOffset + widest / 2.0f) + m_Right * lateral;
        if (physics) {
            D3DXVECTOR3 normal(0, 1, 0);
            physics->GetGroundHeight(entity->GetID(), &point, &normal, kGroundRayOffset);
        }
        if (graph) graph->SetEntityPosition(entity, point.x, point.y, point.z);
        // Server position and move target get the same point, so neither still names the place of
        // creation.
        entity->SetServerPosition(point);
        entity->SetMoveTarget(point.x, point.y, point.z, 0, 1);
        lateral += LineUpRadius(*entity) + m_fSpacing;
    }
    m_fRowOffset += widest + m_fSpacing;
    m_Created.clear();
}

int EntityLineUp::Remove(uint32_t kind, uint32_t first, uint32_t last) {
    if (m_bActive) return 1;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    uint32_t count = 0;
    std::vector<HalixID2> kept;
    for (const HalixID2& id : m_LinedUp) {
        if ((id.m_Type >> 16) != kind) {
            kept.push_back(id);
            continue;
        }
        // Counts only entities of this kind, in creation order, not script positions: with five
        // present, first 1 and last 2 remove the second and third. Kept ones count too, and a
        // later call numbers the remainder anew.
        if (count >= first && count <= last) {
            if (graph) graph->DeleteNetEntity(id);
            m_Created.erase(std::remove(m_Created.begin(), m_Created.end(), id), m_Created.end());
        } else {
            kept.push_back(id);
        }
        ++count;
    }
    m_LinedUp = std::move(kept);
    return 0;
}
