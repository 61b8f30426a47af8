/*
 * Records wait in lists keyed by their owner's id until Update finds that the owner no longer
 * holds them back, then PlaceItem turns each into a network entity. RemoveItem and Clear drop
 * records that have not been placed yet.
 */
#include "entity/CGroundItemBufferManager.h"

#include "core/ServiceHub.h"
#include "entity/CEntityFactory.h"
#include "world/SceneGraphClass.h"

namespace {

// Type words are matched whole: 0xB0000 is money, 0xB0001 to 0xB0037 are items except 0xB0023, and
// the rest are silent.
const char* GroundItemDropSound(uint32_t typeWord) {
    if (typeWord == 0xB0000) return "money_drop.wav";
    if (typeWord >= 0xB0001 && typeWord <= 0xB0037 && typeWord != 0xB0023) return "item_drop.wav";
    return nullptr;
}

}  // namespace

CGroundItemBufferManager::CGroundItemBufferManager() {
    s_pInstance = this;
}

CGroundItemBufferManager::~CGroundItemBufferManager() {
    Clear();
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CGroundItemBufferManager::AddItem(std::unique_ptr<GroundItemRecord> record) {
    if (!record) return;
    HalixID2 dropper = record->m_Owner;
    m_Buffer[dropper].push_back(std::move(record));
}

// The item id does not tell its dropper, so each list is searched. Emptied lists are erased, which
// keeps GetDropperCount to droppers that still hold something.
void CGroundItemBufferManager::RemoveItem(const HalixID2& item) {
    if ((item.m_Type >> 16) != 11) return;
    for (auto it = m_Buffer.begin(); it != m_Buffer.end();) {
        it->second.remove_if([&item](const std::unique_ptr<GroundItemRecord>& r) { return r->m_ID == item; });
        it = it->second.empty() ? m_Buffer.erase(it) : std::next(it);
    }
}

void CGroundItemBufferManager::Clear() {
    m_Buffer.clear();
}

size_t CGroundItemBufferManager::GetItemCount() const {
    size_t n = 0;
    for (const auto& [dropper, list] : m_Buffer) n += list.size();
    return n;
}

void CGroundItemBufferManager::Update() {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    for (auto it = m_Buffer.begin(); it != m_Buffer.end();) {
        SceneGraphEntity* dropper = scene ? scene->FindEntity(it->first) : nullptr;
        // Items wait only while the dropper is in the scene, is of kind 4 and its state group is
        // not 8. State 0x60006 has group 6 and waits; 0x80001 has group 8 and releases the items.
        if (dropper && SceneGraphEntity::KindOf(dropper->GetSceneKey()) == 4 &&
            (dropper->GetSceneState() >> 16) != 8) {
            ++it;
            continue;
        }
        // Taken out first: placing an item may reach back into the buffer.
        std::list<std::unique_ptr<GroundItemRecord>> records = std::move(it->second);
        it = m_Buffer.erase(it);
        for (const auto& record : records) PlaceItem(*record);
    }
}

void CGroundItemBufferManager::PlaceItem(const GroundItemRecord& record) {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    if (!scene) return;
    EntityCreateInfo info;
    info.m_ID = record.m_ID;
    info.m_Name = record.m_Name;
    info.m_Position = record.m_Position;
    info.m_Rotation = D3DXVECTOR3(record.m_Further[0], record.m_Further[1], record.m_Further[2]);
    scene->AddNetEntity(info, nullptr);
    SceneGraphEntity* local = scene->GetLocalPlayer();
    const char* sound = GroundItemDropSound(record.m_ID.m_Type);
    // The item is already in the world here, so a missing local player or sound name costs only
    // the sound.
    if (!local || !sound) return;
    const D3DXVECTOR3& p = local->GetScenePosition();
    float dx = record.m_Position.x - p.x, dy = record.m_Position.y - p.y, dz = record.m_Position.z - p.z;
    // Squared lengths avoid a root. Offsets 600 and 700 give 850000, below 1000000, and play; 800
    // and 700 give 1130000 and stay silent.
    if (dx * dx + dy * dy + dz * dz < 1000.0f * 1000.0f) Services().Sound().PlayInterfaceSound(sound);
}
