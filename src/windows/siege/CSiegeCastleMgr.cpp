/*
 * Loads siege layouts, building trees and castle sites, and runs the castles raised on those
 * sites. Load fills the tables; CreateCastle turns a site into a castle, whose centre must exist
 * before doors or add-ons are accepted. Castles reach layouts, ground calculator and event
 * processor through the manager's instance pointer, so they depend on a living manager. Scene
 * changes go out as events. A castle out of view still records changes to its buildings, and
 * UpdateVisibility shows them once the player is near. Status records carry the same state to and
 * from a file.
 */
#include "windows/siege/CSiegeCastleMgr.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "entity/SiegeBuildings.h"
#include "platform/win32/Paths.h"
#include "tables/CEntityScriptTable.h"
#include "tables/EntityScript.h"
#include "windows/siege/SiegeDataFiles.h"

namespace {

// A separator is added only where one is needed: "siege" and "keep.bei" give "siege\keep.bei",
// "siege/" keeps its slash, and an empty or null folder leaves the bare file name.
std::string JoinPath(const char* folder, const char* file) {
    std::string path = folder ? folder : "";
    if (!path.empty() && path.back() != '\\' && path.back() != '/') path += '\\';
    return path + file;
}

// Looked up on each use rather than stored in the castle. It is null without a manager or before a
// processor is set, so callers have to test it; castle records can still be filled in that state.
SiegeCastleInstance_EventProcessor* Events() {
    CSiegeCastleMgr* mgr = CSiegeCastleMgr::GetInstance();
    return mgr ? mgr->GetEventProcessor() : nullptr;
}

SeigeCastleCalculateHelper* Calculator() {
    CSiegeCastleMgr* mgr = CSiegeCastleMgr::GetInstance();
    return mgr ? mgr->GetCalculateHelper() : nullptr;
}

const CSiegeCastleLayout* LayoutOf(uint32_t castleType) {
    CSiegeCastleMgr* mgr = CSiegeCastleMgr::GetInstance();
    return mgr ? mgr->FindLayout(castleType) : nullptr;
}

const D3DXVECTOR3 kUnitScale(1, 1, 1);

}  // namespace

// ---------------------------------------------------------------- layout

bool CSiegeCastleLayout::Load(const char* buildingPath, const char* pointPath) {
    if (!CSiegeCastleMgr::GetInstance()) {
        ClientLog("siege: layout %s not read: no siege castle manager", buildingPath ? buildingPath : "");
        return false;
    }
    std::vector<uint8_t> bytes;
    bool read = false;
    if (buildingPath && ReadSiegeFile(buildingPath, &bytes)) {
        AddPlacements(ParseSiegePlacements(bytes.data(), bytes.size(), buildingPath));
        read = true;
    } else if (buildingPath) {
        ClientLog("siege: layout %s could not be opened", buildingPath);
    }
    if (pointPath && ReadSiegeFile(pointPath, &bytes))
        AddPointLists(ParseSiegePointLists(bytes.data(), bytes.size(), pointPath));
    // Only the building file decides the result. A point file that cannot be read leaves the
    // layout without those paths but still counts as success.
    return read;
}

// Sorts the records of a layout file by type word. The high half is the kind: kind 5 is dropped
// and other non-siege kinds become plain objects. Siege buildings are split further into centre,
// doors and binder slots, and the remaining types join the objects.
void CSiegeCastleLayout::AddPlacements(const std::vector<SiegePlacement>& records) {
    for (const SiegePlacement& rec : records) {
        const uint32_t kind = rec.typeWord >> 16;
        if (kind == 5) continue;
        if (kind != kSiegeBuildingKind) {
            m_Objects.push_back(rec);
            continue;
        }
        const int32_t type = GetSiegeBuildingType(rec.typeWord);
        // A negative type means the word names no known siege building, so the record is dropped.
        if (type < 0) continue;
        if (type == kSiegeCastleCenter) {
            // A later centre record replaces an earlier one, while doors and binders keep the
            // first record for their number.
            m_Center = rec;
            m_Center.scale = kUnitScale;
        } else if (type >= kSiegeFirstDoor && type <= kSiegeLastDoor) {
            // Doors are numbered from their type less 3, so type 5 would be door 2. CreateDoors
            // repeats this subtraction to get the number back from the type word, and the two must
            // stay in step.
            m_Doors.try_emplace(static_cast<uint32_t>(type - 3), rec);
        } else if (type == kSiegeSubBuildingBinder) {
            // The slot number is the distance from 0x320064: type word 0x320066 is slot 2. Add-on
            // buildings are later stored under the same number.
            m_Binders.try_emplace(rec.typeWord - 0x320064u, rec);
        } else {
            m_Objects.push_back(rec);
        }
    }
}

void CSiegeCastleLayout::AddPointLists(const std::map<uint32_t, std::vector<D3DXVECTOR3>>& lists) {
    for (const auto& [key, points] : lists) {
        // Points of a key that is already present are appended, so reading a second list extends
        // the path instead of replacing it.
        std::vector<D3DXVECTOR3>& list = m_Paths[key];
        list.insert(list.end(), points.begin(), points.end());
    }
}

bool CSiegeCastleLayout::GetDoorRecord(uint32_t door, SiegePlacement* out) const {
    auto it = m_Doors.find(door);
    if (it == m_Doors.end()) return false;
    *out = it->second;
    // The scale from the file is overridden for doors and binders; objects keep theirs.
    out->scale = kUnitScale;
    return true;
}

bool CSiegeCastleLayout::GetBinderRecord(uint32_t binder, SiegePlacement* out) const {
    auto it = m_Binders.find(binder);
    if (it == m_Binders.end()) return false;
    *out = it->second;
    out->scale = kUnitScale;
    return true;
}

std::vector<uint32_t> CSiegeCastleLayout::GetDoorNumbers() const {
    std::vector<uint32_t> out;
    for (const auto& [n, rec] : m_Doors) out.push_back(n);
    return out;
}

std::vector<uint32_t> CSiegeCastleLayout::GetBinderNumbers() const {
    std::vector<uint32_t> out;
    for (const auto& [n, rec] : m_Binders) out.push_back(n);
    return out;
}

bool CSiegeCastleLayout::GetObjectRecord(size_t position, SiegePlacement* out) const {
    if (position >= m_Objects.size()) return false;
    *out = m_Objects[position];
    return true;
}

bool CSiegeCastleLayout::GetPath(uint32_t key, std::vector<D3DXVECTOR3>* out) const {
    auto it = m_Paths.find(key);
    if (it == m_Paths.end()) return false;
    *out = it->second;
    return true;
}

// ---------------------------------------------------------------- building trees

bool CSiegeBuildingTree::GetEntry(uint32_t status, SiegeBuildingTreeEntry* out) const {
    auto it = m_Entries.find(status);
    if (it == m_Entries.end()) return false;
    *out = it->second;
    return true;
}

CSiegeBuildingTreeMgr::CSiegeBuildingTreeMgr() {
    // The newest manager becomes the instance. The destructor clears the pointer only if it still
    // refers to itself, so destroying an older manager does not unhook a newer one.
    s_pInstance = this;
}

CSiegeBuildingTreeMgr::~CSiegeBuildingTreeMgr() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool CSiegeBuildingTreeMgr::LoadTrees(const char* path) {
    std::vector<uint8_t> bytes;
    if (!path || !ReadSiegeFile(path, &bytes)) {
        ClientLog("siege: building trees %s could not be opened", path ? path : "");
        return false;
    }
    AddTrees(bytes.data(), bytes.size(), path);
    return true;
}

bool CSiegeBuildingTreeMgr::LoadNpcPositions(const char* path) {
    std::vector<uint8_t> bytes;
    if (!path || !ReadSiegeFile(path, &bytes)) {
        ClientLog("siege: NPC positions %s could not be opened", path ? path : "");
        return false;
    }
    AddNpcPositions(bytes.data(), bytes.size(), path);
    return true;
}

// Builds one tree per type word found in the data. A type word that already has a tree gets the
// new one, and the old tree is destroyed.
void CSiegeBuildingTreeMgr::AddTrees(const uint8_t* data, size_t size, const std::string& name) {
    for (auto& [key, entries] : ParseSiegeBuildingTrees(data, size, name)) {
        auto tree = std::make_unique<CSiegeBuildingTree>(key);
        for (const SiegeBuildingTreeEntry& e : entries) tree->AddEntry(e);
        AddTree(key, std::move(tree));
    }
}

void CSiegeBuildingTreeMgr::AddNpcPositions(const uint8_t* data, size_t size, const std::string& name) {
    // The first record for a key wins, unlike the trees, where the last one does.
    for (const SiegeNpcPositionRecord& rec : ParseSiegeNpcPositions(data, size, name))
        m_NpcPositions.try_emplace(rec.key, rec);
}

void CSiegeBuildingTreeMgr::AddTree(uint32_t typeWord, std::unique_ptr<CSiegeBuildingTree> tree) {
    if (tree) m_Trees[typeWord] = std::move(tree);
}

// The tree stays owned by this manager; adding another tree for the same type word makes an
// earlier result dangle.
const CSiegeBuildingTree* CSiegeBuildingTreeMgr::FindTree(uint32_t typeWord) const {
    auto it = m_Trees.find(typeWord);
    return it == m_Trees.end() ? nullptr : it->second.get();
}

const SiegeNpcPositionRecord* CSiegeBuildingTreeMgr::FindNpcPosition(uint32_t key) const {
    auto it = m_NpcPositions.find(key);
    return it == m_NpcPositions.end() ? nullptr : &it->second;
}

// The output is written only on success, so a caller's default name survives a missing manager,
// tree or status.
bool GetSiegeBuildingModelName(uint32_t typeWord, uint32_t status, std::string* out) {
    CSiegeCastleMgr* mgr = CSiegeCastleMgr::GetInstance();
    const CSiegeBuildingTree* tree = mgr ? mgr->GetBuildingTree(typeWord) : nullptr;
    SiegeBuildingTreeEntry entry;
    if (!tree || !tree->GetEntry(status, &entry)) return false;
    *out = entry.modelName;
    return true;
}

// ---------------------------------------------------------------- castle: placement

bool CSiegeCastle::PlaceOnSite(const SiegePlacement& record, D3DXVECTOR3* out, bool* grounded) const {
    // Converts a position relative to the castle into the world and drops it onto the ground.
    // Where no ground is found it still returns true, with grounded false and the converted
    // height, and the caller chooses the height to use. False means there is no calculator or the
    // conversion failed, and then the output is not written.
    SeigeCastleCalculateHelper* calc = Calculator();
    if (!calc) return false;
    D3DXVECTOR3 p = record.position;
    if (!calc->LocalToWorld(m_Position, m_Rotation, &p)) return false;
    // The ground test runs on a copy so that only its height is taken over; x and z stay as
    // converted.
    D3DXVECTOR3 ground = p;
    *grounded = calc->AdjustToGround(&ground);
    if (*grounded) p.y = ground.y;
    *out = p;
    return true;
}

bool CSiegeCastle::GetMainCenterPlacement(SiegePlacement* out) const {
    const CSiegeCastleLayout* layout = LayoutOf(m_CastleType);
    if (!layout) return false;
    const SiegePlacement& rec = layout->GetCenterRecord();
    bool grounded = false;
    D3DXVECTOR3 p;
    if (!PlaceOnSite(rec, &p, &grounded)) return false;
    // Without ground the centre falls back to the castle's own height, and the record's offset is
    // added in either case. Ground at 20 and an offset of 3 give 23.
    if (!grounded) p.y = m_Position.y;
    p.y += static_cast<float>(rec.heightOffset);
    *out = rec;
    out->position = p;
    out->rotation.y = rec.rotation.y + m_Rotation.y;
    out->scale = kUnitScale;
    return true;
}

// Gives the doors in world coordinates and turned with the castle. A door that cannot be placed is
// left out and makes the result false, but the others are still delivered, so false does not mean
// an empty list.
bool CSiegeCastle::GetDoorPlacements(std::vector<SiegePlacement>* out) const {
    out->clear();
    const CSiegeCastleLayout* layout = LayoutOf(m_CastleType);
    if (!layout || !Calculator()) return false;
    bool all = true;
    for (uint32_t door : layout->GetDoorNumbers()) {
        SiegePlacement rec;
        layout->GetDoorRecord(door, &rec);
        bool grounded = false;
        D3DXVECTOR3 p;
        if (!PlaceOnSite(rec, &p, &grounded)) {
            all = false;
            continue;
        }
        if (!grounded) p.y = m_Position.y;
        p.y += static_cast<float>(rec.heightOffset);
        rec.position = p;
        rec.rotation.y += m_Rotation.y;
        out->push_back(rec);
    }
    return all;
}

bool CSiegeCastle::GetObjectPlacements(std::vector<SiegePlacement>* out) const {
    out->clear();
    const CSiegeCastleLayout* layout = LayoutOf(m_CastleType);
    if (!layout || !Calculator()) return false;
    bool all = true;
    // The loop variable is a copy on purpose: it is rewritten to world coordinates below, while
    // the layout is shared by all castles of this type and has to stay local.
    for (SiegePlacement rec : layout->GetObjectRecords()) {
        bool grounded = false;
        D3DXVECTOR3 p;
        if (!PlaceOnSite(rec, &p, &grounded)) {
            all = false;
            continue;
        }
        if (!grounded) p.y = m_Position.y;
        p.y += static_cast<float>(rec.heightOffset);
        rec.position = p;
        rec.rotation.y += m_Rotation.y;
        out->push_back(rec);
    }
    return all;
}

// Unlike doors and objects, one point that fails ends the whole call, and the output then holds
// the points before it. Use the list only when the result is true.
bool CSiegeCastle::GetPathPoints(uint32_t key, std::vector<D3DXVECTOR3>* out) const {
    out->clear();
    const CSiegeCastleLayout* layout = LayoutOf(m_CastleType);
    std::vector<D3DXVECTOR3> points;
    if (!layout || !Calculator() || !layout->GetPath(key, &points)) return false;
    for (const D3DXVECTOR3& local : points) {
        // PlaceOnSite takes a placement, so the point is wrapped in one. Only its position is
        // used, and no height offset is added to path points.
        SiegePlacement rec;
        rec.position = local;
        bool grounded = false;
        D3DXVECTOR3 p;
        if (!PlaceOnSite(rec, &p, &grounded)) return false;
        if (!grounded) p.y = m_Position.y;
        out->push_back(p);
    }
    return true;
}

void CSiegeCastle::Reground(SiegeBuildingRecord* building, float fallback) const {
    D3DXVECTOR3 p = building->position;
    SeigeCastleCalculateHelper* calc = Calculator();
    const bool grounded = calc && calc->AdjustToGround(&p);
    // The offset is added to the ground or fallback height and not to the stored one, so calling
    // this at each entry into view does not make the building climb. With a fallback of 12 and an
    // offset of 2 the result is 14.
    building->position.y = (grounded ? p.y : fallback) + static_cast<float>(building->heightOffset);
}

// ---------------------------------------------------------------- castle: creation

void CSiegeCastle::Init(uint32_t castleType, const D3DXVECTOR3& position, const D3DXVECTOR3& rotation,
                        uint32_t index, const HalixID2& binderKey) {
    // Fills in the castle's identity and its slots but reports nothing to the scene. The type
    // comes first in importance: the layout lookups of all later steps go by it. Without a layout
    // the castle stays without slots, and CreateMainCenter then fails too.
    m_CastleType = castleType;
    m_CastleIndex = index;
    m_Position = position;
    m_Rotation = rotation;
    m_BinderKey = binderKey;
    const CSiegeCastleLayout* layout = LayoutOf(castleType);
    if (!layout) return;
    SeigeCastleCalculateHelper* calc = Calculator();
    for (uint32_t n : layout->GetBinderNumbers()) {
        SiegePlacement rec;
        layout->GetBinderRecord(n, &rec);
        SiegeBuildingRecord slot;
        // The key combines castle index and slot number, so slots of different castles built from
        // the same layout can be told apart.
        slot.key = HalixID2(rec.typeWord, MakeSiegeBuildingIdWord(rec.typeWord, index, n));
        slot.position = rec.position;
        slot.rotation = rec.rotation;
        slot.heightOffset = rec.heightOffset;
        // Without a calculator, or if the conversion fails, the slot keeps the coordinates of the
        // layout, which are relative to the castle.
        if (calc) {
            D3DXVECTOR3 p = rec.position;
            if (calc->LocalToWorld(m_Position, m_Rotation, &p)) {
                D3DXVECTOR3 ground = p;
                if (calc->AdjustToGround(&ground)) p.y = ground.y;
                p.y += static_cast<float>(rec.heightOffset);
                slot.position = p;
                slot.rotation = D3DXVECTOR3(0, rec.rotation.y - m_Rotation.y, 0);
            }
        }
        m_Binders[n] = slot;
    }
}

// Builds the centre from the layout and swaps it for the site's marker. A second call returns
// false and changes nothing. Without an event processor the centre is still recorded, though the
// result is false.
bool CSiegeCastle::CreateMainCenter() {
    if (HasMainCenter()) return false;
    SiegePlacement placement;
    if (!GetMainCenterPlacement(&placement)) {
        ClientLog("siege: castle %u (type %u) gets no centre: no layout or calculator", m_CastleIndex,
                  m_CastleType);
        return false;
    }
    const SiegePlacement& rec = LayoutOf(m_CastleType)->GetCenterRecord();
    D3DXVECTOR3 p;
    bool grounded = false;
    PlaceOnSite(rec, &p, &grounded);
    // The height is worked out again here with its own rule: the offset counts only on found
    // ground. With an offset of 3, ground at 20 gives 23, while no ground and a castle at 12 give
    // 12. SpawnMainCenter applies the same rule.
    p.y = grounded ? p.y + static_cast<float>(rec.heightOffset) : m_Position.y;
    m_Center.position = D3DXVECTOR3(placement.position.x, p.y, placement.position.z);
    m_Center.rotation = placement.rotation;
    m_Center.status = 1;
    m_Center.heightOffset = placement.heightOffset;
    // The type word follows from the castle type: type 1 gives 0x3200C7 + 1 = 0x3200C8. The id
    // word carries 199 + 1 = 200 in its third byte, and the castle index is added at the bottom,
    // so castle 5 gets 0xC0C80005.
    const uint32_t type = 0x3200C7u + m_CastleType;
    m_Center.key = HalixID2(type, 0xC0000000u | ((199u + m_CastleType) << 16));
    m_Center.key.m_ID += m_CastleIndex;
    SiegeCastleInstance_EventProcessor* events = Events();
    if (!events) return false;
    // The marker goes whether or not the castle is in view, because AddCastleBinder shows it
    // without regard to distance. The centre itself appears only in view; otherwise
    // SpawnMainCenter shows it later.
    events->OnBuildingDisappear(m_BinderKey);
    if (m_bInView) events->OnBuildingAppear(m_Center.key, m_Center.position, m_Center.rotation, 1);
    events->OnMainCenterCreated(this);
    return true;
}

// Raises the doors of the layout and needs the centre to stand. True means that every door was
// placed and newly added and that an event processor was there to hear of it.
bool CSiegeCastle::CreateDoors() {
    if (!HasMainCenter()) return false;
    std::vector<SiegePlacement> placements;
    bool all = GetDoorPlacements(&placements);
    SiegeCastleInstance_EventProcessor* events = Events();
    for (const SiegePlacement& p : placements) {
        const int32_t type = GetSiegeBuildingType(p.typeWord);
        const uint32_t door = type >= 0 ? static_cast<uint32_t>(type - 3) : 0u;
        const HalixID2 key(p.typeWord, MakeSiegeBuildingIdWord(p.typeWord, m_CastleIndex, door));
        // The second byte of the id word must give back the castle index. An index of 300 cannot
        // fit into it, for instance, so the loop stops before a key that names another castle is
        // used. Doors added earlier in the loop stay.
        if (((key.m_ID >> 8) & 0xFFu) != m_CastleIndex) {
            ClientLog("siege: castle %u cannot be packed into a door key; doors stop at %u", m_CastleIndex,
                      door);
            return false;
        }
        // A standing door is kept with its current status, so a repeated call only fills gaps,
        // though it reports false.
        if (m_Doors.count(door)) {
            all = false;
            continue;
        }
        SiegeBuildingRecord rec;
        rec.key = key;
        // Doors begin at status 4, unlike the centre and the add-ons, which begin at 1. The event
        // below has to carry the same number.
        rec.status = 4;
        rec.position = p.position;
        rec.rotation = p.rotation;
        rec.heightOffset = p.heightOffset;
        m_Doors[door] = rec;
        if (m_bInView && events) events->OnBuildingAppear(key, rec.position, rec.rotation, 4);
    }
    return all && events != nullptr;
}

bool CSiegeCastle::ResetMainCenter() {
    if (!HasMainCenter()) return false;
    SiegeCastleInstance_EventProcessor* events = Events();
    if (events) {
        // Listeners are told while the centre record is still filled, and its key is needed for
        // the disappear event; the record may only be cleared after both.
        events->OnMainCenterReset(this);
        if (m_bInView) events->OnBuildingDisappear(m_Center.key);
        // The site's marker returns even when the castle is out of view, which mirrors its removal
        // in CreateMainCenter.
        events->OnBuildingAppear(m_BinderKey, m_Position, m_Rotation, 0);
    }
    m_Center = SiegeBuildingRecord();
    return events != nullptr;
}

// Takes the castle down in an order that matters. Doors and add-ons go first, because their
// removal is refused once the centre is gone. Removing an add-on in view shows its slot marker
// again, so the markers are hidden only afterwards, and the centre goes last.
void CSiegeCastle::Reset() {
    // GetDoorNumbers returns a separate list, so RemoveDoor can erase from the map while the loop
    // runs. The add-on loop relies on the same.
    for (uint32_t door : GetDoorNumbers()) RemoveDoor(door);
    for (uint32_t index : GetSubBuildingIndices()) RemoveSubBuilding(index);
    DespawnBinderSlots();
    ResetMainCenter();
}

// ---------------------------------------------------------------- castle: buildings

bool CSiegeCastle::TreeHasStatus(uint32_t typeWord, uint32_t status) const {
    // Asks whether the building's tree knows the status, and logs a miss. A building type without
    // a tree fails for any status.
    CSiegeCastleMgr* mgr = CSiegeCastleMgr::GetInstance();
    const CSiegeBuildingTree* tree = mgr ? mgr->GetBuildingTree(typeWord) : nullptr;
    if (tree && tree->Contains(status)) return true;
    ClientLog("siege: castle %u: building 0x%X has no status %u in its tree", m_CastleIndex, typeWord,
              status);
    return false;
}

// Puts a building at status 1 on a slot. It fails without a centre or when the index is taken, so
// a replacement has to call RemoveSubBuilding first. The place is copied from the slot; an index
// without a slot is accepted and keeps the position of a fresh record.
bool CSiegeCastle::AddSubBuilding(uint32_t index, uint32_t typeWord) {
    if (!HasMainCenter() || m_Addons.count(index)) return false;
    SiegeBuildingRecord rec;
    auto slot = m_Binders.find(index);
    if (slot != m_Binders.end()) {
        rec.position = slot->second.position;
        rec.rotation = slot->second.rotation;
        rec.heightOffset = slot->second.heightOffset;
    }
    rec.key = HalixID2(typeWord, MakeSiegeBuildingIdWord(typeWord, m_CastleIndex, index));
    rec.status = 1;
    m_Addons[index] = rec;
    if (SiegeCastleInstance_EventProcessor* events = Events()) {
        if (m_bInView) {
            // Slot marker and building share one place, so the marker is hidden before the
            // building appears. RemoveSubBuilding does the reverse.
            if (slot != m_Binders.end()) events->OnBuildingDisappear(slot->second.key);
            events->OnBuildingAppear(rec.key, rec.position, rec.rotation, 1);
        }
        events->OnSubBuildingAdded(this, index, typeWord);
    }
    return true;
}

bool CSiegeCastle::RemoveSubBuilding(uint32_t index) {
    if (!HasMainCenter()) return false;
    auto it = m_Addons.find(index);
    if (it == m_Addons.end()) return false;
    if (SiegeCastleInstance_EventProcessor* events = Events()) {
        if (m_bInView) {
            events->OnBuildingDisappear(it->second.key);
            auto slot = m_Binders.find(index);
            if (slot != m_Binders.end())
                events->OnBuildingAppear(slot->second.key, slot->second.position, slot->second.rotation, 0);
        }
        // This event goes out in and out of view, whereas the appear and disappear events above
        // are for castles in view only. The record is erased last, so listeners can still read it
        // through the castle.
        events->OnSubBuildingRemoved(this, index);
    }
    m_Addons.erase(index);
    return true;
}

// Moves a standing add-on to another stage of its tree. The look changes only in view, but
// listeners hear of the old and new status at any distance.
bool CSiegeCastle::SetSubBuildingStatus(uint32_t index, uint32_t status) {
    if (!HasMainCenter()) return false;
    auto it = m_Addons.find(index);
    if (it == m_Addons.end()) return false;
    const uint32_t old = it->second.status;
    it->second.status = status;
    if (!TreeHasStatus(it->second.key.m_Type, status)) return false;
    SiegeCastleInstance_EventProcessor* events = Events();
    if (!events) return false;
    if (m_bInView) events->OnBuildingLookChange(it->second.key, status);
    events->OnSubBuildingStatusChanged(this, index, old, status);
    return true;
}

bool CSiegeCastle::GetSubBuildingInfo(uint32_t index, SiegeBuildingRecord* out) const {
    auto it = m_Addons.find(index);
    if (it == m_Addons.end()) return false;
    *out = it->second;
    return true;
}

bool CSiegeCastle::SetDoorStatus(uint32_t door, uint32_t status) {
    if (!HasMainCenter()) return false;
    auto it = m_Doors.find(door);
    SiegeCastleInstance_EventProcessor* events = Events();
    if (it == m_Doors.end() || !events) return false;
    const uint32_t old = it->second.status;
    it->second.status = status;
    if (!TreeHasStatus(it->second.key.m_Type, status)) return false;
    if (m_bInView) events->OnBuildingLookChange(it->second.key, status);
    events->OnDoorStatusChanged(this, door, old, status);
    return true;
}

bool CSiegeCastle::RemoveDoor(uint32_t door) {
    if (!HasMainCenter()) return false;
    auto it = m_Doors.find(door);
    if (it == m_Doors.end()) return false;
    if (SiegeCastleInstance_EventProcessor* events = Events()) {
        // The door is reported before it is erased, so a listener can still query it with
        // GetDoorInfo.
        events->OnDoorRemoved(this, door);
        if (m_bInView) events->OnBuildingDisappear(it->second.key);
    }
    m_Doors.erase(it);
    return true;
}

bool CSiegeCastle::GetDoorInfo(uint32_t door, SiegeBuildingRecord* out) const {
    auto it = m_Doors.find(door);
    if (it == m_Doors.end()) return false;
    *out = it->second;
    return true;
}

bool CSiegeCastle::SetMainCenterStatus(uint32_t status) {
    if (!HasMainCenter()) return false;
    const uint32_t old = m_Center.status;
    m_Center.status = status;
    SiegeCastleInstance_EventProcessor* events = Events();
    if (!events) return false;
    if (!TreeHasStatus(m_Center.key.m_Type, status)) return false;
    if (m_bInView) events->OnBuildingLookChange(m_Center.key, status);
    events->OnMainCenterStatusChanged(this, old, status);
    return true;
}

bool CSiegeCastle::GetMainCenterInfo(SiegeBuildingRecord* out) const {
    if (!HasMainCenter()) return false;
    *out = m_Center;
    return true;
}

// Rebuilds a placement from the stored slot, whose position is already in world coordinates when
// Init had a calculator. It must not be converted a second time.
bool CSiegeCastle::GetBinderPlacement(uint32_t binder, SiegePlacement* out) const {
    auto it = m_Binders.find(binder);
    if (it == m_Binders.end()) return false;
    out->typeWord = it->second.key.m_Type;
    out->position = it->second.position;
    out->rotation = it->second.rotation;
    out->scale = kUnitScale;
    out->heightOffset = it->second.heightOffset;
    return true;
}

std::vector<uint32_t> CSiegeCastle::GetDoorNumbers() const {
    std::vector<uint32_t> out;
    for (const auto& [n, rec] : m_Doors) out.push_back(n);
    return out;
}

std::vector<uint32_t> CSiegeCastle::GetSubBuildingIndices() const {
    std::vector<uint32_t> out;
    for (const auto& [n, rec] : m_Addons) out.push_back(n);
    return out;
}

std::vector<uint32_t> CSiegeCastle::GetBinderNumbers() const {
    std::vector<uint32_t> out;
    for (const auto& [n, rec] : m_Binders) out.push_back(n);
    return out;
}

// ---------------------------------------------------------------- castle: spawning

void CSiegeCastle::SpawnMainCenter() {
    SiegeCastleInstance_EventProcessor* events = Events();
    if (!HasMainCenter()) return;
    // The ground is looked up again on entry into view, which replaces the height found at
    // creation. The stored height changes even without an event processor.
    D3DXVECTOR3 p = m_Center.position;
    SeigeCastleCalculateHelper* calc = Calculator();
    if (calc && calc->AdjustToGround(&p))
        m_Center.position.y = p.y + static_cast<float>(m_Center.heightOffset);
    else
        m_Center.position.y = m_Position.y;
    if (events) events->OnBuildingAppear(m_Center.key, m_Center.position, m_Center.rotation, m_Center.status);
}

void CSiegeCastle::SpawnDoors() {
    SiegeCastleInstance_EventProcessor* events = Events();
    for (auto& [n, door] : m_Doors) {
        // The centre's height is the fallback where no ground is found, so SpawnMainCenter has to
        // run before this method and before SpawnSubBuildings.
        Reground(&door, m_Center.position.y);
        if (events) events->OnBuildingAppear(door.key, door.position, door.rotation, door.status);
    }
}

void CSiegeCastle::SpawnSubBuildings() {
    SiegeCastleInstance_EventProcessor* events = Events();
    for (auto& [n, addon] : m_Addons) {
        Reground(&addon, m_Center.position.y);
        if (events) events->OnBuildingAppear(addon.key, addon.position, addon.rotation, addon.status);
    }
    // All slots get a new height, even those hidden under an add-on, because RemoveSubBuilding
    // shows the slot again from this record. Only free slots are made visible.
    for (auto& [n, slot] : m_Binders) {
        Reground(&slot, m_Center.position.y);
        if (events && !m_Addons.count(n))
            events->OnBuildingAppear(slot.key, slot.position, slot.rotation, slot.status);
    }
}

void CSiegeCastle::SpawnBinderSlots() {
    // For a castle out of view nothing is sent; its slots appear with SpawnSubBuildings when the
    // player comes near.
    if (!m_bInView) return;
    SiegeCastleInstance_EventProcessor* events = Events();
    if (!events) return;
    events->OnCastleEnterView(this);
    for (const auto& [n, slot] : m_Binders)
        events->OnBuildingAppear(slot.key, slot.position, slot.rotation, 0);
}

// Sends the disappear event for slots that carry an add-on as well, and does not ask whether the
// castle is in view. Reset calls it after the add-ons are gone, when the slots are free.
void CSiegeCastle::DespawnBinderSlots() {
    SiegeCastleInstance_EventProcessor* events = Events();
    if (!events) return;
    events->OnCastleLeaveView(this);
    for (const auto& [n, slot] : m_Binders) events->OnBuildingDisappear(slot.key);
}

void CSiegeCastle::DespawnDoors() {
    SiegeCastleInstance_EventProcessor* events = Events();
    if (!events) return;
    for (const auto& [n, door] : m_Doors) events->OnBuildingDisappear(door.key);
}

void CSiegeCastle::DespawnSubBuildings() {
    SiegeCastleInstance_EventProcessor* events = Events();
    if (!events) return;
    // Mirrors SpawnSubBuildings: a slot under an add-on was not shown, so only free slots are
    // hidden here, followed by the add-ons themselves.
    for (const auto& [n, slot] : m_Binders)
        if (!m_Addons.count(n)) events->OnBuildingDisappear(slot.key);
    for (const auto& [n, addon] : m_Addons) events->OnBuildingDisappear(addon.key);
}

// Hides the buildings but keeps the records, so the castle can be shown again with the same doors,
// add-ons and statuses. Reset, by contrast, removes them.
void CSiegeCastle::DespawnAll() {
    DespawnSubBuildings();
    DespawnDoors();
    SiegeCastleInstance_EventProcessor* events = Events();
    if (!events) return;
    events->OnCastleLeaveView(this);
    if (HasMainCenter()) events->OnBuildingDisappear(m_Center.key);
}

// ---------------------------------------------------------------- castle: status record

void CSiegeCastle::GetStatusRecord(SiegeCastleStatusRecord* out) const {
    *out = SiegeCastleStatusRecord();
    out->castleIndex = m_CastleIndex;
    out->castleType = m_CastleType;
    if (!HasMainCenter()) return;
    out->centerStatus = m_Center.status;
    // The record has a fixed number of entries. If the doors do not fit, none are written and the
    // add-ons are left out too; if only the add-ons do not fit, the doors remain. This also keeps
    // k inside the arrays.
    if (m_Doors.size() > SiegeCastleStatusRecord::kDoorEntries) return;
    int k = 0;
    for (const auto& [n, door] : m_Doors) out->doors[k++] = {1, n, door.key.m_Type, door.status};
    if (m_Addons.size() > SiegeCastleStatusRecord::kAddonEntries) return;
    k = 0;
    for (const auto& [n, addon] : m_Addons) out->addons[k++] = {1, n, addon.key.m_Type, addon.status};
}

// Brings a castle to the state of a record made for the same index and type; a record for another
// castle is ignored. CreateCastle should have raised the centre and doors first, since the setters
// used here refuse to work without a centre.
void CSiegeCastle::ApplyStatusRecord(const SiegeCastleStatusRecord& record) {
    if (record.castleIndex != m_CastleIndex || record.castleType != m_CastleType) return;
    SetMainCenterStatus(record.centerStatus);
    const std::vector<uint32_t> doors = GetDoorNumbers();
    for (const SiegeStatusEntry& e : record.doors) {
        // Doors are only adjusted or removed, not created. An active entry with index 2 and status
        // 6 sets a standing door 2 from 4 to 6, while an inactive entry removes its door. Removing
        // a door that is not there does nothing.
        const bool known = std::find(doors.begin(), doors.end(), e.index) != doors.end();
        if (known && e.active == 1)
            SetDoorStatus(e.index, e.status);
        else
            RemoveDoor(e.index);
    }
    for (const SiegeStatusEntry& e : record.addons) {
        // Unused entries are passed over, and so are those for a slot that this castle's layout
        // lacks.
        if (e.active != 1 || !m_Binders.count(e.index)) continue;
        // The building has to exist before its status can be set. It is added at status 1 and then
        // moved to the recorded one; if the slot is already occupied the add is refused and only
        // the status is applied.
        AddSubBuilding(e.index, e.typeWord);
        SetSubBuildingStatus(e.index, e.status);
    }
}

// ---------------------------------------------------------------- manager

CSiegeCastleMgr::CSiegeCastleMgr(CEntityScriptTable* tables) : m_pTables(tables) {
    s_pInstance = this;
}

CSiegeCastleMgr::~CSiegeCastleMgr() {
    m_pTreeMgr.reset();
    m_Layouts.clear();
    // The castles are reset while the event processor and the instance pointer are still in place,
    // because Reset finds the processor through that pointer. Layouts and trees may already be
    // gone, since Reset reads neither.
    for (auto& [index, castle] : m_Castles) castle->Reset();
    m_Castles.clear();
    // The binders a reset shows again go too: the manager leaves no siege entity behind.
    if (m_pEvents)
        for (const auto& [index, def] : m_Defs) m_pEvents->OnBuildingDisappear(def.binderKey);
    m_pHelper.reset();
    m_pEvents.reset();
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CSiegeCastleMgr::SetCalculateHelper(std::unique_ptr<SeigeCastleCalculateHelper> helper) {
    m_pHelper = std::move(helper);
}

// Sites added earlier are not reported to a new processor. It has to be set before Load if the
// markers of the castle sites are to appear.
void CSiegeCastleMgr::SetEventProcessor(std::unique_ptr<SiegeCastleInstance_EventProcessor> processor) {
    m_pEvents = std::move(processor);
}

void CSiegeCastleMgr::Load(const char* siegeFolder, const char* dataFolder) {
    // A tree manager that already exists is used and stays with its owner; only one made here is
    // destroyed together with this manager.
    if (!CSiegeBuildingTreeMgr::GetInstance()) m_pTreeMgr = std::make_unique<CSiegeBuildingTreeMgr>();
    CSiegeBuildingTreeMgr* trees = CSiegeBuildingTreeMgr::GetInstance();
    trees->LoadTrees(JoinPath(siegeFolder, "SeigeSubBuildingInfomation.sbi").c_str());
    trees->LoadNpcPositions(JoinPath(siegeFolder, "SiegeBuildingNpcPositionInfo.sni").c_str());
    m_LayoutsRead = 0;
    // The numbers 1 to 4 are the castle types used throughout: the menu's choices lead to them and
    // the status records store them. Type 4 comes without a path file.
    LoadLayout(1, siegeFolder, "keep.bei", "keep.prl");
    LoadLayout(2, siegeFolder, "Fortress.bei", "fortress.prl");
    LoadLayout(3, siegeFolder, "castle.bei", "castle.prl");
    LoadLayout(4, siegeFolder, "att_castle.bei", nullptr);
    LoadCastleBinders(JoinPath(siegeFolder, "globalsiegecastlebinderinfoamtion.bei").c_str());
    if (dataFolder) {
        LoadSiegeBuildingTreeTable(dataFolder);
        LoadSiegeCastleTable(dataFolder);
    }
    ClientLog("siege: %zu castle sites, %zu of %zu layouts read", m_Defs.size(), m_LayoutsRead,
              m_Layouts.size());
}

// A layout is stored even when its file could not be read, so a later lookup finds an empty layout
// instead of none; only the read counter tells the difference. A type that is already present is
// not read again.
void CSiegeCastleMgr::LoadLayout(uint32_t castleType, const char* folder, const char* buildingFile,
                                 const char* pathFile) {
    if (m_Layouts.count(castleType)) return;
    auto layout = std::make_unique<CSiegeCastleLayout>();
    const std::string building = JoinPath(folder, buildingFile);
    const std::string path = pathFile ? JoinPath(folder, pathFile) : std::string();
    if (layout->Load(building.c_str(), pathFile ? path.c_str() : nullptr)) ++m_LayoutsRead;
    AddLayout(castleType, std::move(layout));
}

bool CSiegeCastleMgr::AddLayout(uint32_t castleType, std::unique_ptr<CSiegeCastleLayout> layout) {
    if (!layout || m_Layouts.count(castleType)) return false;
    m_Layouts[castleType] = std::move(layout);
    return true;
}

void CSiegeCastleMgr::LoadCastleBinders(const char* path) {
    std::vector<uint8_t> bytes;
    if (!path || !ReadSiegeFile(path, &bytes)) {
        ClientLog("siege: castle binders %s could not be opened", path ? path : "");
        return;
    }
    AddCastleBinders(ParseSiegePlacements(bytes.data(), bytes.size(), path));
}

// Picks the castle sites from a general placement file; other kinds and building types in it are
// ignored.
void CSiegeCastleMgr::AddCastleBinders(const std::vector<SiegePlacement>& records) {
    for (const SiegePlacement& rec : records) {
        if ((rec.typeWord >> 16) != kSiegeBuildingKind) continue;
        const int32_t type = GetSiegeBuildingType(rec.typeWord);
        if (type == kSiegeCastleBinder || type == kSiegeAttackersCastleBinder)
            AddCastleBinder(rec.typeWord, rec.position, rec.rotation);
    }
}

// Registers a site on which a castle can be raised and shows its marker. False means a wrong type,
// an index outside the range or a site that is already known; the first record for an index stays.
bool CSiegeCastleMgr::AddCastleBinder(uint32_t typeWord, const D3DXVECTOR3& position,
                                      const D3DXVECTOR3& rotation) {
    const int32_t type = GetSiegeBuildingType(typeWord);
    // The lowest byte of the type word is the castle index, so 0x05 at the end stands for castle
    // 5.
    const uint32_t castle = typeWord & 0xFFu;
    if (type != kSiegeCastleBinder && type != kSiegeAttackersCastleBinder) return false;
    if (castle < 1 || castle > 99) {
        ClientLog("siege: binder 0x%X names castle %u, outside 1-99; ignored", typeWord, castle);
        return false;
    }
    if (m_Defs.count(castle)) return false;
    const uint32_t serial = typeWord & 0xFFFFu;
    SiegeCastleDef def;
    def.castleIndex = castle;
    def.position = position;
    def.rotation = rotation;
    // The serial fills both halves of the id word, with the top two bits set: a low half of 0x0005
    // becomes 0xC005 above and 0x0005 below, which makes 0xC0050005.
    def.binderKey = HalixID2(typeWord, ((serial | 0xC000u) << 16) + serial);
    m_Defs[castle] = def;
    if (m_pEvents) m_pEvents->OnBuildingAppear(def.binderKey, position, rotation, 0);
    return true;
}

// Raises a castle on a known site. Null means that the site is unknown or already built on, so
// existing castles are not replaced. A castle is returned even if its centre could not be made,
// for instance for a type without a layout.
CSiegeCastle* CSiegeCastleMgr::CreateCastle(uint32_t castleIndex, uint32_t castleType) {
    if (m_Castles.count(castleIndex)) return nullptr;
    auto def = m_Defs.find(castleIndex);
    if (def == m_Defs.end()) {
        ClientLog("siege: castle %u has no site; not created", castleIndex);
        return nullptr;
    }
    auto castle = std::make_unique<CSiegeCastle>();
    CSiegeCastle* raw = castle.get();
    raw->Init(castleType, def->second.position, def->second.rotation, castleIndex, def->second.binderKey);
    // The castle is entered in the map before it is built, so event listeners called during the
    // next steps can already find it by index.
    m_Castles[castleIndex] = std::move(castle);
    // The centre has to come first, because CreateDoors returns at once without it.
    raw->CreateMainCenter();
    raw->SpawnBinderSlots();
    raw->CreateDoors();
    return raw;
}

bool CSiegeCastleMgr::RemoveCastle(uint32_t castleIndex) {
    auto it = m_Castles.find(castleIndex);
    if (it == m_Castles.end()) return false;
    // Reset has to come before the erase: destroying the castle alone sends no events from here,
    // and its buildings would stay in the scene. It also brings back the site's marker, so a new
    // castle can be raised there.
    it->second->Reset();
    m_Castles.erase(it);
    return true;
}

void CSiegeCastleMgr::RemoveAllCastles() {
    for (auto& [index, castle] : m_Castles) castle->Reset();
    m_Castles.clear();
}

CSiegeCastle* CSiegeCastleMgr::FindCastle(uint32_t castleIndex) const {
    auto it = m_Castles.find(castleIndex);
    return it == m_Castles.end() ? nullptr : it->second.get();
}

const CSiegeCastleLayout* CSiegeCastleMgr::FindLayout(uint32_t castleType) const {
    auto it = m_Layouts.find(castleType);
    return it == m_Layouts.end() ? nullptr : it->second.get();
}

const CSiegeBuildingTree* CSiegeCastleMgr::GetBuildingTree(uint32_t typeWord) const {
    CSiegeBuildingTreeMgr* trees = CSiegeBuildingTreeMgr::GetInstance();
    return trees ? trees->FindTree(typeWord) : nullptr;
}

const SiegeCastleDef* CSiegeCastleMgr::FindCastleDef(uint32_t castleIndex) const {
    auto it = m_Defs.find(castleIndex);
    return it == m_Defs.end() ? nullptr : &it->second;
}

std::vector<uint32_t> CSiegeCastleMgr::GetCastleIndices() const {
    std::vector<uint32_t> out;
    for (const auto& [index, castle] : m_Castles) out.push_back(index);
    return out;
}

// Call this as the player moves; it acts only on castles that cross the view distance, and calls
// in between change nothing. The distance is measured in three dimensions, so height counts too. A
// castle exactly at the limit is out of view.
void CSiegeCastleMgr::UpdateVisibility(const D3DXVECTOR3& player) {
    for (auto& [index, castle] : m_Castles) {
        const D3DXVECTOR3& s = castle->GetPosition();
        const float dx = s.x - player.x, dy = s.y - player.y, dz = s.z - player.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d < kViewDistance) {
            if (castle->IsInView()) continue;
            // The flag is set before the spawning, so handlers called from it already see the
            // castle as in view. Changes made from then on are sent to the scene directly.
            castle->SetInView(true);
            // The centre goes first because its new height is the fallback for doors, add-ons and
            // slots.
            castle->SpawnMainCenter();
            if (m_pEvents) m_pEvents->OnCastleEnterView(castle.get());
            castle->SpawnDoors();
            castle->SpawnSubBuildings();
        } else if (castle->IsInView()) {
            castle->SetInView(false);
            castle->DespawnAll();
        }
    }
}

CSiegeCastle* CSiegeCastleMgr::FindNearestCastle(const D3DXVECTOR3& position) const {
    // Starting from the limit makes it a cut-off as well: a castle at that distance or beyond is
    // not found, and the result is null if none is nearer. Of two castles equally far, the first
    // one visited is kept.
    float best = kNearestCastleLimit;
    CSiegeCastle* found = nullptr;
    for (const auto& [index, castle] : m_Castles) {
        const D3DXVECTOR3& s = castle->GetPosition();
        const float dx = s.x - position.x, dy = s.y - position.y, dz = s.z - position.z;
        const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (d < best) {
            best = d;
            found = castle.get();
        }
    }
    return found;
}

// ---------------------------------------------------------------- snapshot and dump

void WriteSiegeStatusRecord(const SiegeCastleStatusRecord& record,
                            uint8_t out[SiegeCastleStatusRecord::kSize]) {
    // The layout must match ReadSiegeStatusRecord field by field: three 32-bit words, then the
    // doors, then the add-ons.
    ByteWriter w;
    w.U32(record.castleIndex).U32(record.castleType).U32(record.centerStatus);
    auto entry = [&w](const SiegeStatusEntry& e) {
        // An entry takes 16 bytes: the active byte, three bytes of padding and three 32-bit words.
        // The first door starts at byte 12, with its index at 16, its type word at 20 and its
        // status at 24; the next entry starts at 28.
        w.U8(e.active).Zeros(3).U32(e.index).U32(e.typeWord).U32(e.status);
    };
    for (const SiegeStatusEntry& e : record.doors) entry(e);
    for (const SiegeStatusEntry& e : record.addons) entry(e);
    std::memcpy(out, w.Bytes().data(), SiegeCastleStatusRecord::kSize);
}

bool ReadSiegeStatusRecord(const uint8_t* data, size_t size, SiegeCastleStatusRecord* out) {
    *out = SiegeCastleStatusRecord();
    // The output has been cleared by now, so input that is too short leaves a blank record and not
    // the caller's old values.
    if (size < SiegeCastleStatusRecord::kSize) return false;
    ByteReader r(data, SiegeCastleStatusRecord::kSize);
    out->castleIndex = r.U32();
    out->castleType = r.U32();
    out->centerStatus = r.U32();
    auto entry = [&r](SiegeStatusEntry& e) {
        e.active = r.U8();
        // Passes over the padding that the writer puts after the active byte; without this the
        // index would be read three bytes early.
        r.Skip(3);
        e.index = r.U32();
        e.typeWord = r.U32();
        e.status = r.U32();
    };
    for (SiegeStatusEntry& e : out->doors) entry(e);
    for (SiegeStatusEntry& e : out->addons) entry(e);
    return r.Ok();
}

void DumpStatusRecord(const SiegeCastleStatusRecord& record, FILE* text) {
    const std::string equals(97, '='), dashes(97, '-');
    std::fprintf(text, "\n\n%s\n", equals.c_str());
    std::fprintf(text, " Global Castle Index = %d    Castle Type = %d \n",
                 static_cast<int>(record.castleIndex), static_cast<int>(record.castleType));
    std::fprintf(text, "%s\n", dashes.c_str());
    std::fprintf(text, " MainCenter Status = %d\n", static_cast<int>(record.centerStatus));
    std::fprintf(text, "%s\n", dashes.c_str());
    auto line = [text](const SiegeStatusEntry& e) {
        std::fprintf(text, "bActivity = %d, Sub BD Index = %d , Sub BD Type = %d, Sub BD Status = %d\n",
                     static_cast<int>(e.active), static_cast<int>(e.index), static_cast<int>(e.typeWord),
                     static_cast<int>(e.status));
    };
    // The text lists the add-ons before the doors, the reverse of the binary order, so it is no
    // guide to byte offsets.
    std::fputs(" SubBD.. ----------------------------------\n", text);
    for (const SiegeStatusEntry& e : record.addons) line(e);
    std::fputs(" Doors.. ----------------------------------\n", text);
    for (const SiegeStatusEntry& e : record.doors) line(e);
    std::fprintf(text, "%s\n", equals.c_str());
}

// Writes the castles twice: as a binary file that LoadStatusSnapshot can read back, and as text
// under the same name with a suffix added. Both files have to open; if one fails, the other is
// closed and nothing is written to it.
bool CSiegeCastleMgr::DumpCastles(const char* fileName) const {
    if (!fileName) return false;
    FILE* binary = win32::OpenFile(fileName, "wb");
    FILE* text = win32::OpenFile(std::string(fileName) + ".siege_dbg_txt", "w");
    if (!binary || !text) {
        ClientLog("siege: the status dump %s could not be written", fileName);
        if (binary) std::fclose(binary);
        if (text) std::fclose(text);
        return false;
    }
    uint8_t head[4];
    const uint32_t count = static_cast<uint32_t>(m_Castles.size());
    ByteWriter w;
    // The castle count leads the binary file and is followed by that many records of fixed size.
    w.U32(count);
    std::memcpy(head, w.Bytes().data(), 4);
    std::fwrite(head, 1, 4, binary);
    std::fprintf(text, "Active Castle Size = %d\n", static_cast<int>(count));
    for (const auto& [index, castle] : m_Castles) {
        SiegeCastleStatusRecord record;
        castle->GetStatusRecord(&record);
        uint8_t bytes[SiegeCastleStatusRecord::kSize];
        WriteSiegeStatusRecord(record, bytes);
        std::fwrite(bytes, 1, sizeof bytes, binary);
        DumpStatusRecord(record, text);
    }
    std::fclose(binary);
    std::fclose(text);
    return true;
}

// Creates the castles of a snapshot and applies their records. Castles that already stand are left
// as they are, because CreateCastle returns null for them; to restore a snapshot over them, call
// RemoveAllCastles first.
void CSiegeCastleMgr::ApplyStatusSnapshot(const uint8_t* data, size_t size) {
    ByteReader r(data, size);
    const uint32_t count = r.U32();
    if (!r.Ok()) return;
    for (uint32_t i = 0; i < count; ++i) {
        SiegeCastleStatusRecord record;
        // The count comes from the data, so the bytes left are checked for each record. A count
        // larger than the data ends here at the first incomplete record, and the castles made
        // before it stay.
        if (!ReadSiegeStatusRecord(r.Current(), r.Remaining(), &record)) {
            ClientLog("siege: status snapshot ends inside record %u of %u", i, count);
            return;
        }
        r.Skip(SiegeCastleStatusRecord::kSize);
        // The record has been skipped in the reader by this point, so a castle without a site does
        // not shift the records after it.
        if (!m_Defs.count(record.castleIndex)) continue;
        if (CSiegeCastle* castle = CreateCastle(record.castleIndex, record.castleType))
            castle->ApplyStatusRecord(record);
    }
}

void CSiegeCastleMgr::LoadStatusSnapshot(const char* fileName) {
    if (!fileName) return;
    FILE* file = win32::OpenRegularFile(fileName);
    if (!file) return;
    std::vector<uint8_t> bytes;
    uint8_t buffer[4096];
    // The size is tested after each read, so a chunk read once 8 MiB are collected is dropped. A
    // file cut off this way is applied up to its last whole record.
    size_t n = 0;
    // Bounded like the other siege files: a snapshot holds a few hundred castles at most.
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0 && bytes.size() < (8u << 20))
        bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(file);
    ApplyStatusSnapshot(bytes.data(), bytes.size());
}

// ---------------------------------------------------------------- add-on building rules

namespace {

bool IsFarmCode(uint32_t code) {
    return code >= 0x2000000u && code <= 0x2000002u;
}

bool IsGuardEmploymentCode(uint32_t code) {
    // Three separate runs of three codes count: 0x80002 matches, while 0x80003 does not.
    return (code >= 0x80000u && code <= 0x80002u) || (code >= 0x100000u && code <= 0x100002u) ||
           (code >= 0x200000u && code <= 0x200002u);
}

}  // namespace

// Lists the building types that may be added to a castle now, judged by what already stands in it.
// Results are appended, so pass an empty vector. The list stays untouched for an unknown castle,
// and free slots are not checked here.
void CSiegeCastleMgr::GetBuildableAddOns(uint32_t castleIndex, std::vector<uint32_t>* out) const {
    const CSiegeCastle* castle = FindCastle(castleIndex);
    if (!castle) return;
    std::vector<uint32_t> candidates;
    GetSiegeTreeBuildingIds(castle->GetCastleType(), &candidates);
    std::vector<const SiegeBuildingScript*> existing;
    for (uint32_t index : castle->GetSubBuildingIndices()) {
        SiegeBuildingRecord rec;
        castle->GetSubBuildingInfo(index, &rec);
        // A building without a script is stored as null, so the loops below have to test each
        // pointer.
        existing.push_back(FindSiegeBuildingScript(rec.key.m_Type));
    }
    bool hasGuard = false;
    int farmLevel = 0;
    for (const SiegeBuildingScript* s : existing) {
        if (!s) continue;
        if (IsGuardEmploymentCode(s->m_AddOnCode)) hasGuard = true;
        if (IsFarmCode(s->m_AddOnCode)) farmLevel = std::max(farmLevel, static_cast<int>(s->m_Byte408));
    }
    for (uint32_t candidate : candidates) {
        const SiegeBuildingScript* script = FindSiegeBuildingScript(candidate);
        if (!script) continue;
        const int level = script->m_Byte408;
        if (IsFarmCode(script->m_AddOnCode)) {
            // Farms follow their own rule and skip the prerequisites: a guard building must stand,
            // and the level may not exceed that of the best existing farm. With a best farm of
            // level 2, candidates up to level 2 pass; once it reaches level 3, none do. Without
            // any farm the limit is 0.
            if (hasGuard && farmLevel < 3 && level <= farmLevel) out->push_back(candidate);
            continue;
        }
        const SiegeTreeNode* node = FindSiegeTreeNode(castle->GetCastleType(), candidate);
        size_t met = 0;
        if (node)
            for (uint32_t code : node->prerequisites)
                for (const SiegeBuildingScript* s : existing)
                    if (s && s->m_AddOnCode == code) ++met;
        // A candidate without a node in the castle's tree has no prerequisites to meet and goes
        // straight on to the level test.
        if (node && met < node->prerequisites.size()) continue;
        // The highest level among the existing buildings is taken from none of them, so it stays 0.
        const int highest = 0;
        if (highest < 3 && level <= highest) out->push_back(candidate);
    }
}

// Finds the building one level above the given one within the same add-on code: from level 1 it
// returns the first type at level 2. 0 means there is nothing to upgrade to, and the menu then
// keeps the old building.
uint32_t CSiegeCastleMgr::GetUpgradeBuilding(uint32_t typeWord) const {
    const SiegeBuildingScript* script = FindSiegeBuildingScript(typeWord);
    // Level 3 is the top, so the search is skipped. Without the script table, types of the same
    // code cannot be listed, which also gives 0.
    if (!script || script->m_Byte408 == 3 || !m_pTables) return 0;
    std::vector<uint32_t> same;
    m_pTables->GetAddOnBuildingTypes(script->m_AddOnCode, same);
    for (uint32_t type : same) {
        const SiegeBuildingScript* other = FindSiegeBuildingScript(type);
        if (other && other->m_Byte408 == script->m_Byte408 + 1) return type;
    }
    return 0;
}
