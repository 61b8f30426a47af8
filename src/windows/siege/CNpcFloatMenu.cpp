/*
 * Turns a click on a siege building into a menu and the chosen entry into a call on the castle
 * manager or a castle. OpenForBuilding picks the menu by the kind of the building's key, and the
 * Open method stores that key in the member that fits the kind. OnLButtonUp later passes the entry
 * id to Choose, whose id ranges select the stored key to act on. Reset empties the keys and
 * candidates at the start of each opening, so a choice cannot reach a building from an earlier
 * menu.
 */
#include "windows/siege/CNpcFloatMenu.h"

#include <string>

#include "core/CVariableManagerClass.h"
#include "entity/NetEntityClass2.h"
#include "entity/SiegeBuildings.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "windows/siege/CSiegeCastleMgr.h"

namespace {

constexpr int kSiegeEntryWidth = 92;
constexpr int kSiegeWideEntryWidth = 200;
constexpr int kSiegeEntryHeight = 19;

std::string SiegeMenuText(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

// A missing variable manager counts as mode off, so the menu then stays shut.
bool SiegeMenuLocalMode() {
    const CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    return variables && variables->GetFloat("LOCALMODE") != 0.0f;
}

// The castle belongs to the manager and is destroyed by RemoveCastle, so the pointer is for
// immediate use and should not be stored.
CSiegeCastle* SiegeMenuCastle(uint32_t index) {
    CSiegeCastleMgr* castles = CSiegeCastleMgr::GetInstance();
    return castles ? castles->FindCastle(index) : nullptr;
}

const CSiegeBuildingTree* SiegeMenuTree(uint32_t typeWord) {
    const CSiegeBuildingTreeMgr* trees = CSiegeBuildingTreeMgr::GetInstance();
    return trees ? trees->FindTree(typeWord) : nullptr;
}

// The first stage after the record's that the building's tree has; 0 when none up to the last.
uint32_t SiegeMenuNextStage(const SiegeBuildingRecord& record) {
    const CSiegeBuildingTree* tree = SiegeMenuTree(record.key.m_Type);
    if (!tree) return 0;
    // Stages may have gaps: from status 2 with a tree holding 1, 2 and 4, the loop passes 3 and
    // returns 4. From status 7 it does not run at all, and 0 tells the caller to leave the
    // building alone.
    for (uint32_t stage = record.status + 1; stage <= CNpcFloatMenu::kLastStage; ++stage)
        if (tree->Contains(stage)) return stage;
    return 0;
}

}  // namespace

CNpcFloatMenu::CNpcFloatMenu(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIFloatMenuBase(windows, kWindowId, x, y, width, height) {}

CNpcFloatMenu* CNpcFloatMenu::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CNpcFloatMenu*>(windows->FindWindowById(kWindowId)) : nullptr;
}

// True means the building was handed to a menu, not that a window opened: Begin may still refuse
// because the test mode is off.
bool CNpcFloatMenu::OpenForBuilding(NetEntityClass2* building) {
    CNpcFloatMenu* menu = Find();
    if (!menu || !building) return false;
    const HalixID2 key = building->GetID();
    // The attackers' test is nested, so it only chooses between the two castle menus. Whatever is
    // neither a castle binder nor a sub-building binder gets the remove, upgrade and stage menu.
    if (IsCastleBinderBuilding(key)) {
        if (IsAttackersCastleBinder(key))
            menu->OpenAttackerCastleMenu(building);
        else
            menu->OpenCastleTypeMenu(building);
    } else if (IsSubBuildingBinder(key)) {
        menu->OpenSubBuildingMenu(building);
    } else {
        menu->OpenBuildingMenu(building);
    }
    return true;
}

void CNpcFloatMenu::Reset() {
    ClearEntries();
    SetActive(false);
    m_CastleBinder = HalixID2();
    m_SubBuildingBinder = HalixID2();
    m_Building = HalixID2();
    m_Candidates.clear();
}

// The reset comes before the mode test, so a refused opening still leaves the menu inactive and
// without entries or keys.
bool CNpcFloatMenu::Begin() {
    Reset();
    return SiegeMenuLocalMode();
}

void CNpcFloatMenu::Finish() {
    if (CUIWindowMgr* windows = GetWindows()) windows->OpenWindowById(kWindowId, 0);
    SetActive(true);
}

void CNpcFloatMenu::OpenCastleTypeMenu(NetEntityClass2* building) {
    // Begin stands first in the condition so that a null building also clears the old menu. The
    // other Open methods keep this order.
    if (!Begin() || !building) return;
    m_CastleBinder = building->GetID();
    SetEntrySize(kSiegeEntryWidth, kSiegeEntryHeight);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    SetPosition(input ? input->GetMouseX() : 0, input ? input->GetMouseY() : 0);
    AddEntry(kKeep, "Keep");
    AddEntry(kFortress, "Fortress");
    AddEntry(kCastle, "Castle");
    Finish();
}

void CNpcFloatMenu::OpenAttackerCastleMenu(NetEntityClass2* building) {
    if (!Begin() || !building) return;
    m_CastleBinder = building->GetID();
    SetEntrySize(kSiegeEntryWidth, kSiegeEntryHeight);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    SetPosition(input ? input->GetMouseX() : 0, input ? input->GetMouseY() : 0);
    AddEntry(kAttackerCastle, "AttackerCastle");
    Finish();
}

void CNpcFloatMenu::OpenBuildingMenu(NetEntityClass2* building) {
    if (!Begin() || !building) return;
    m_Building = building->GetID();
    SetEntrySize(kSiegeEntryWidth, kSiegeEntryHeight);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    SetPosition(input ? input->GetMouseX() : 0, input ? input->GetMouseY() : 0);
    AddEntry(kRemove, SiegeMenuText(5614));
    AddEntry(kNextBuilding, SiegeMenuText(5615));
    AddEntry(kNextStage, SiegeMenuText(5616));
    Finish();
}

void CNpcFloatMenu::OpenSubBuildingMenu(NetEntityClass2* building) {
    if (!Begin() || !building) return;
    m_SubBuildingBinder = building->GetID();
    SetEntrySize(kSiegeWideEntryWidth, kSiegeEntryHeight);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    SetPosition(input ? input->GetMouseX() : 0, input ? input->GetMouseY() : 0);
    uint32_t castle = 0, binder = 0;
    const CSiegeCastleMgr* castles = CSiegeCastleMgr::GetInstance();
    // If the manager is missing or the key gives no castle and slot indices, the menu opens
    // without entries.
    if (castles && GetSubBuildingBinderIndices(m_SubBuildingBinder, &castle, &binder)) {
        std::vector<uint32_t> types;
        castles->GetBuildableAddOns(castle, &types);
        for (uint32_t type : types) {
            const SiegeBuildingScript* script = FindSiegeBuildingScript(type);
            if (!script || script->m_BuildingCode != kAddonBuildingType) continue;
            // Ids 100 to 199 leave room for 100 candidates; with 100 stored, size 100 exceeds 199
            // - 100 = 99 and the loop stops.
            if (m_Candidates.size() > static_cast<size_t>(kLastCandidate - kFirstCandidate)) break;
            // The entry id has to be taken before the push, because ChooseCandidate turns it back
            // into a vector position: the third accepted type gets id 102 and position 2. Skipped
            // types use up no id.
            AddEntry(kFirstCandidate + static_cast<int32_t>(m_Candidates.size()), script->m_Text2);
            m_Candidates.push_back(type);
        }
    }
    Finish();
}

bool CNpcFloatMenu::OnLButtonUp() {
    if (!IsActive()) return false;
    const int32_t id = GetClickedEntryId();
    if (id == -1) return false;
    // A choice closes the window by default, even when it changed nothing; the handlers clear this
    // flag only when the key they need is null.
    bool close = true;
    Choose(id, &close);
    if (close)
        if (CUIWindowMgr* windows = GetWindows()) windows->CloseWindowById(kWindowId);
    return true;
}

void CNpcFloatMenu::Choose(int32_t id, bool* close) {
    if (id >= kKeep && id <= kAttackerCastle) {
        CSiegeCastleMgr* castles = CSiegeCastleMgr::GetInstance();
        // The key is tested again because it is null when another kind of menu was opened. The
        // entry id gives the castle type: kCastle is 24, so 24 - 22 + 1 = 3, the number under
        // which the manager loads the castle layout.
        if (castles && IsCastleBinderBuilding(m_CastleBinder))
            castles->CreateCastle(GetCastleBinderIndex(m_CastleBinder),
                                  static_cast<uint32_t>(id - kKeep + 1));
    } else if (id >= kFirstCandidate && id <= kLastCandidate) {
        ChooseCandidate(id, close);
    } else if (id >= kRemove && id <= kNextStage) {
        OperateBuilding(id, close);
    } else {
        Reset();
    }
}

void CNpcFloatMenu::ChooseCandidate(int32_t id, bool* close) {
    if (m_SubBuildingBinder.IsNull()) {
        *close = false;
        return;
    }
    const size_t position = static_cast<size_t>(id - kFirstCandidate);
    if (position >= m_Candidates.size()) return;
    const CSiegeBuildingTree* tree = SiegeMenuTree(m_Candidates[position]);
    uint32_t castle = 0, binder = 0;
    // A candidate without a building tree is not placed. The binder number doubles as the index of
    // the add-on that will stand there.
    if (!tree || !GetSubBuildingBinderIndices(m_SubBuildingBinder, &castle, &binder)) return;
    if (CSiegeCastle* c = SiegeMenuCastle(castle)) c->AddSubBuilding(binder, tree->GetTypeWord());
}

void CNpcFloatMenu::OperateBuilding(int32_t id, bool* close) {
    if (m_Building.IsNull()) {
        *close = false;
        return;
    }
    const HalixID2 key = m_Building;
    uint32_t castleIndex = 0, index = 0;
    SiegeBuildingRecord record;
    // The three kinds of building are told apart by key. Centres and doors know only remove and
    // next stage, so the upgrade entry changes nothing on them and the menu simply closes.
    if (IsCastleCenterBuilding(key)) {
        CSiegeCastleMgr* castles = CSiegeCastleMgr::GetInstance();
        CSiegeCastle* castle = SiegeMenuCastle(GetCastleCenterIndex(key));
        if (!castle || !castles) return;
        if (id == kRemove) {
            castles->RemoveCastle(GetCastleCenterIndex(key));
        } else if (id == kNextStage && castle->GetMainCenterInfo(&record)) {
            if (const uint32_t stage = SiegeMenuNextStage(record)) castle->SetMainCenterStatus(stage);
        }
    } else if (IsCastleDoorBuilding(key) && GetCastleDoorIndices(key, &castleIndex, &index)) {
        CSiegeCastle* castle = SiegeMenuCastle(castleIndex);
        if (!castle) return;
        if (id == kRemove) {
            castle->RemoveDoor(index);
        } else if (id == kNextStage && castle->GetDoorInfo(index, &record)) {
            if (const uint32_t stage = SiegeMenuNextStage(record)) castle->SetDoorStatus(index, stage);
        }
    } else if (IsAddonBuilding(key) && GetAddonBuildingIndices(key, &castleIndex, &index)) {
        CSiegeCastle* castle = SiegeMenuCastle(castleIndex);
        CSiegeCastleMgr* castles = CSiegeCastleMgr::GetInstance();
        if (!castle || !castles) return;
        if (id == kRemove) {
            castle->RemoveSubBuilding(index);
        } else if (id == kNextBuilding) {
            // The successor is looked up before anything is removed, so a building without one
            // stays. The removal must come before the add, because AddSubBuilding refuses an
            // occupied index. The new building starts again at status 1.
            if (const uint32_t next = castles->GetUpgradeBuilding(key.m_Type)) {
                castle->RemoveSubBuilding(index);
                castle->AddSubBuilding(index, next);
            }
        } else if (castle->GetSubBuildingInfo(index, &record)) {
            if (const uint32_t stage = SiegeMenuNextStage(record)) castle->SetSubBuildingStatus(index, stage);
        }
    }
}
