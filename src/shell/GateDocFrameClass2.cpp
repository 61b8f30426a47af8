/*
 * Runs the frame for the sheets ahead of the game: character selection, character creation,
 * connecting and loading. The constructor prepares data shared by later Gate frames, keeps a
 * loading picture up while the area and sheets are made, and opens the server connection. After
 * that, Update changes sheets on request and, on each due network tick, takes in packets before it
 * advances the current sheet and the scene, while Display draws them. InstallGateSheetHooks gives
 * the sheets their way into equipment, sound and display settings, so it has to run before a sheet
 * relies on those hooks. The one-time data lives outside the frame and stays until
 * ReleaseOneTimeData.
 */
#include "shell/GateDocFrameClass2.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "core/CBugReport.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientLaunchSettings.h"
#include "core/ClientLog.h"
#include "core/DebugTrace.h"
#include "core/HalixSystemClass.h"
#include "core/LoginState.h"
#include "entity/EntityObjectClass.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "frontend/CLoadingSheet.h"
#include "frontend/ConnectGameSheetClass2.h"
#include "frontend/GateSceneLoadingThread.h"
#include "frontend/GateSheetHooks.h"
#include "frontend/PlayerCreateSheet.h"
#include "frontend/PlayerCreateSheet2.h"
#include "frontend/SelectPlayerSheetClass3.h"
#include "item/CEquipManager.h"
#include "item/CNpcTradeShopSlot.h"
#include "item/EntityEquipSide.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "net/CDisposer.h"
#include "net/CServerPacketManager.h"
#include "net/LoginValues.h"
#include "net/NetMessageBoxes.h"
#include "net/ScreenChangeRequest.h"
#include "net/messages/MapLoginChain.h"
#include "platform/win32/Time.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "shell/CGameOptionStore.h"
#include "shell/DocFrameManagerClass.h"
#include "shell/GameClientManagerClass.h"
#include "shell/GameDocFrameClass.h"
#include "shell/SoundSystemWiring.h"
#include "tables/CBinTableReader.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CPortalTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/EditTextInputPoolClass.h"
#include "world/HalixWorldClass.h"
#include "world/SceneGraphClass.h"

namespace {

// Made once per run by the first Gate frame, kept for the rest of it.
struct GateOneTimeData {
    // Becomes 1 only after all four objects below exist. While it is 0, the next Gate frame tries
    // the set-up again.
    uint8_t done = 0;
    std::unique_ptr<CPortalTable> portals;
    std::unique_ptr<HalixItemManager> items;
    std::unique_ptr<CNpcTradeShopSlot> npcShop;
    std::unique_ptr<CMallTradeShopSlot> mallShop;
};

// The holder is created at the first call and shared by all callers in this file; its pointers are
// null until SetUpOneTimeData fills them.
GateOneTimeData& GateData() {
    static GateOneTimeData s_Data;
    return s_Data;
}

// clang-format off
const D3DXVECTOR3 kGateScenePoints[GateDocFrameClass2::kScenePoints] = {
    {1446823.0f, 6480.0f, 610649.0f},
    {1447011.0f, 6480.0f, 610751.0f},
    {1447296.0f, 6480.0f, 610753.0f},
    {1447473.0f, 6480.0f, 610733.0f},
    {1447148.0f, 6480.0f, 610238.0f},
    {1447145.0f, 6553.0f, 609614.0f},
    {-0.12618f, 0.0f, 0.0f},
    {1410813.125f, 7875.529297f, 592634.125f},
    {1406667.625f, 7737.529297f, 669657.5625f},
    {1422579.0f, 9487.529297f, 694403.0f},
    {1510626.125f, 9164.529297f, 598974.9375f},
    {1471204.75f, 13209.529297f, 728191.625f},
    {1488643.5f, 16233.400391f, 701585.875f},
    {1514110.25f, 6578.529785f, 569131.875f},
    {1410847.5f, 7928.529297f, 592193.8125f},   {-0.113213f, -0.082246f, -0.05f},
    {1406705.875f, 7812.529297f, 669213.25f},   {-0.057416f, -6.41522f, -0.22f},
    {1422471.375f, 9595.529297f, 693981.25f},   {0.006449f, 0.266293f, 0.16f},
    {1510522.5f, 9228.529297f, 598539.6875f},   {-0.081363f, 0.250815f, 0.0f},
    {1471017.625f, 13220.962891f, 727789.4375f}, {-0.190943f, 0.448649f, 0.02f},
    {1488640.25f, 16240.269531f, 702043.4375f}, {-0.230943f, 3.193646f, 0.54f},
    {1513707.75f, 6578.0f, 569417.125f},        {-0.26f, 2.19f, 0.0f},
};

// Pairs a login result code with the text shown for it. Several codes may share a text: 4, 9 and
// 20 all lead to 2030.
struct GateLoginErrorText {
    int32_t code;
    int32_t textId;
};

// Searched from the front, so a code entered twice would use its first row. Text id 0 must not
// appear here, because LoginErrorTextId returns it for "no text".
const GateLoginErrorText kGateLoginErrorTexts[] = {
    {4, 2030},  {9, 2030},  {20, 2030}, {5, 2044},  {6, 2025},  {12, 2025}, {7, 2026},
    {22, 2026}, {8, 2029},  {10, 2041}, {11, 2043}, {16, 209},  {19, 2037}, {21, 2046},
    {23, 2047}, {24, 2048}, {25, 2049}, {26, 2050}, {27, 2051}, {28, 2052}, {29, 2053},
    {30, 2054}, {31, 2055}, {32, 2056}, {33, 2057}, {38, 207},  {39, 208},
    {-1117, 1900111}, {-1116, 1900110}, {-1115, 1900070},
};
// clang-format on

constexpr int kGateLoginBoxWindow = 253;
constexpr int kGateLoginBoxKind = 9;
constexpr float kGateLoginBoxLifetime = 4.0f;
constexpr int kGateConnectReport = 33;

// Any value other than zero switches local mode on; without a variable manager it counts as off.
bool GateLocalMode() {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    return variables && variables->GetFloat("LOCALMODE") != 0.0f;
}

// SetUpOneTimeData calls this after the step it names, so the text tells the last step that was
// finished, not the one in progress.
void GateStep(const char* text) {
    CBugReport::Current().SetStepText(text);
}

}  // namespace

GateDocFrameClass2::GateVolumes GateDocFrameClass2::s_Volumes;

// Remembers the three levels, with a true mark beside them, and applies the same values at once.
// The order effect, music, master matters: three plain floats give no warning when swapped.
void GateDocFrameClass2::SetGateVolumes(float effect, float music, float master) {
    s_Volumes = GateVolumes{effect, music, master, true};
    ApplySoundVolumes(effect, music, master);
}

// The order counts: the shared data comes first, then the loading picture starts and covers the
// area reload, the sheets, the connection and the system's Init. The picture object is local, so
// it is waited for and stopped before the constructor ends.
GateDocFrameClass2::GateDocFrameClass2(int32_t frameId) {
    SetUpOneTimeData();

    GateSceneLoadingThread loading;
    const bool loadingRuns = loading.Start();
    // The steps below may outlast the shortest display; the picture must be up from their start.
    if (loadingRuns) loading.DrawFirstFrame();

    m_bSceneReleased = 0;
    m_bSceneHidden = 0;
    // The frame works on its own copy of the table, which must hold kScenePoints rows. The camera
    // point is read from that copy just below, so the copy has to come first.
    for (int i = 0; i < kScenePoints; ++i) m_ScenePoints[static_cast<size_t>(i)] = kGateScenePoints[i];
    if (HalixWorldClass* world = HalixWorldClass::GetInstance()) {
        const D3DXVECTOR3& camera = m_ScenePoints[kCameraPoint];
        world->ReloadAreaAt(camera.x, camera.y, camera.z);
    }

    m_nFrameId = frameId;
    // The sheets are given a pointer to this frame and belong to m_Sheets. The destructor
    // therefore destroys them explicitly, while the frame's members still exist.
    m_Sheets.Add(std::make_unique<SelectPlayerSheetClass3>(kSelectPlayerSheet, this, this));
    m_Sheets.Add(std::make_unique<PlayerCreateSheet>(kCreatePlayerSheet, this, this));
    m_Sheets.Add(std::make_unique<PlayerCreateSheet2>(kCreatePlayerSheet2, this));
    m_Sheets.Add(std::make_unique<ConnectGameSheetClass2>(kConnectSheet, this));
    m_Sheets.Add(std::make_unique<CLoadingSheet>(kLoadingSheet, this));
    // A failed connection does not stop the constructor: it shows an error box and the frame
    // carries on with its sheets in place.
    OpenGateConnection();

    if (HalixSystemClass* system = HalixSystemClass::GetInstance()) system->Init();

    WaitForLoadingPicture(loading, loadingRuns);
    loading.Stop();
}

// Keeps drawing from the calling thread until the picture reports done, its thread has ended or
// the time limit has passed. The last two exits keep a stuck or finished thread from holding up
// the constructor for good.
void GateDocFrameClass2::WaitForLoadingPicture(GateSceneLoadingThread& loading, bool started) {
    // A thread that never started never reports done, and one that ended cannot any more.
    if (!started) {
        ClientLog("gate loading picture did not start; the frame goes on without it");
        return;
    }
    const uint32_t begin = win32::timeGetTime();
    while (!loading.IsDone()) {
        loading.DrawPendingFrame();
        // Checked after the draw, so a frame still pending when the thread ends gets its turn.
        // Without this exit the loop would run on to the time limit.
        if (!loading.IsRunning()) break;
        // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFF00 to
        // 0x00000100 it gives 0x200, or 512 ms.
        if (static_cast<uint32_t>(win32::timeGetTime() - begin) > s_LoadingWaitLimitMs) {
            ClientLog("gate loading picture did not report done within %u ms", s_LoadingWaitLimitMs);
            break;
        }
        // The wait has a time limit of its own, so the loop comes back to draw and to test its
        // exits even if no new frame is announced.
        loading.WaitForFrame(kLoadingPollMs);
    }
}

GateDocFrameClass2::~GateDocFrameClass2() {
    // The loading sheet may already have released the scene through its hook; the flag keeps the
    // tile from being unloaded a second time.
    if (!m_bSceneReleased) ReleaseScene();
    m_Sheets.DestroyAll();
    m_SceneB.clear();
    m_SceneA.clear();
}

// Does nothing if the entity tables or the 3D system are missing, or if the work is already done.
// In the first two cases the done mark stays 0 and the shared pointers stay null, so users of
// GetPortalTable must allow for null.
void GateDocFrameClass2::SetUpOneTimeData() {
    GateOneTimeData& data = GateData();
    GameClientManagerClass* manager = GameClientManagerClass::GetInstance();
    CEntityScriptTable* scripts = manager ? manager->GetEntityTableSet() : nullptr;
    Halix3DClass* system = Halix3DClass::Get();
    if (!scripts || !system || data.done == 1) return;

    SetTableMode(GetTableMode());
    const std::string folder = system->GetModulePath();
    // The scripts are loaded before the portal table is built, since that table is handed the same
    // script set.
    scripts->LoadWorldScripts((folder + "\\data").c_str());

    data.portals = std::make_unique<CPortalTable>(scripts);
    GateStep("new portal manager");
    // A module path of C:\game gives C:\game\world\region\portals.ptl; the separators are added
    // here, so the folder is expected without one at its end.
    data.portals->Load((folder + "\\world\\region" + "\\portals.ptl").c_str());
    GateStep("portal manager load");

    DebugTrace("halix item manager start \n");
    data.items = std::make_unique<HalixItemManager>();
    DebugTrace("halix item manager end \n");
    GateStep("halix item manager");

    data.npcShop = std::make_unique<CNpcTradeShopSlot>();
    data.mallShop = std::make_unique<CMallTradeShopSlot>();
    data.done = 1;
}

// There are three ways through: a return from the game keeps the existing connection, local mode
// picks a fixed character and contacts no server, and otherwise a new session is set up.
void GateDocFrameClass2::OpenGateConnection() {
    if (g_bGateRestart == 1) {
        // Back from the game: the connection the game used stays; the flag has done its work.
        g_bGateRestart = 0;
        return;
    }
    if (GateLocalMode()) {
        g_SelectedCharacterNumber = kLocalModeCharacter;
        return;
    }
    CDisposer* disposer = CDisposer::GetInstance();
    if (!disposer) return;
    // The disposer takes ownership of the new packet manager. It is installed and the cipher reset
    // before ConnectServer, so no key from an earlier session is applied to the first messages of
    // this one.
    disposer->SetCurrent(std::make_unique<CServerPacketManager>());
    // A new session: nothing is enciphered until the server's key arrives.
    CServerPacketManager::ResetMessageCipher();
    const LoginState& login = g_LoginState;
    char address[300];
    // The target is written as host:port and the port is passed separately as well. Text beyond
    // 299 characters would be cut off, not written past the buffer.
    std::snprintf(address, sizeof(address), "%s:%d", login.gateAddress.c_str(),
                  static_cast<int>(login.gatePort));
    // On failure the player gets a network error box, a report is sent with the host and port, and
    // the method ends without a retry.
    if (!disposer->ConnectServer(address, true, login.gatePort)) {
        NetMessageBoxes::Instance().ShowNetworkError(
            HalixID2(CServerPacketManager::kErrorType, static_cast<uint32_t>(kConnectFailCode)), -1);
        char text[300];
        std::snprintf(text, sizeof(text), "ip:%s, port:%d", login.gateAddress.c_str(),
                      static_cast<int>(login.gatePort));
        SendBugReport(kGateConnectReport, "Gate connect fail", text);
        // Nothing to send on: the key request would only be refused.
        return;
    }
    disposer->SendProtocol(0x2001, nullptr, HalixID2());
}

// Text inputs and sheet changes are handled on every pass. Packets, message boxes, the sheet and
// the scene move on only when the network tick is due and no critical box is up.
void GateDocFrameClass2::Update(double elapsed) {
    if (EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance()) pool->UpdateAll();
    // A new frame has no current sheet, so character selection is requested and switched to within
    // the same pass, ahead of the code that uses the sheet.
    if (!m_Sheets.GetCurrent()) {
        g_ScreenChangeRequest.RequestSheet(kSelectPlayerSheet, true);
        ChangeSheetIfRequested(m_Sheets);
    } else if (g_ScreenChangeRequest.m_nKind != ScreenChangeRequest::kNone) {
        ChangeSheetIfRequested(m_Sheets);
    }
    if (!AdvanceNetTick(elapsed)) return;
    CDisposer* disposer = CDisposer::GetInstance();
    if (NetMessageBoxes::Instance().IsBusy()) {
        // A critical box is up. The tick stays due, so the connections are dropped again every pass.
        if (disposer) disposer->DeleteConnections();
        return;
    }
    // Marked only after the busy test. Marking it earlier would use up the tick and end the
    // repeated dropping of connections described above.
    MarkNetTick();
    if (disposer) {
        // Packets come in before the sheet's update further down, so the sheet can react to them
        // in the same pass.
        disposer->ReceivePackets(m_nFrameId);
        disposer->Update();
    }
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->UpdateAll(static_cast<float>(elapsed));
    if (SheetClass* sheet = m_Sheets.GetCurrent()) sheet->Update(elapsed);
    UpdateScene(elapsed);
}

void GateDocFrameClass2::UpdateScene(double elapsed) {
    for (auto& object : m_SceneB)
        if (object) object->Update(elapsed);
    for (auto& object : m_SceneA)
        if (object) object->Update(elapsed);
    AdvanceNetTickAccumulator(elapsed);
    // Fetched once and used on both sides of the world update: the frustum test runs before the
    // world moves on, the entity update after it.
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    if (scene) scene->FrustumTest();
    if (HalixWorldClass* world = HalixWorldClass::GetInstance()) world->Update(elapsed);
    if (scene) {
        scene->Update();
        DebugTrace("i am end of entity update");
    }
}

void GateDocFrameClass2::Display(double elapsed) {
    Halix3DClass* system = Halix3DClass::Get();
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    // Nothing can be drawn on a lost device, so the whole pass is skipped, the common UI included.
    if (device && device->IsLost()) return;
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->DrawAll();
    if (SheetClass* sheet = m_Sheets.GetCurrent()) {
        // The connect and loading sheets are drawn without the scene behind them. The loading
        // sheet can have the scene released through its hook while this frame is still on display.
        if (sheet->GetId() != kConnectSheet && sheet->GetId() != kLoadingSheet) DrawScene(elapsed);
        sheet->Render(elapsed);
    }
    DrawCommonUITail();
}

void GateDocFrameClass2::DrawScene(double elapsed) {
    if (m_bSceneHidden) return;
    Halix3DClass* system = Halix3DClass::Get();
    for (auto* objects : {&m_SceneB, &m_SceneA})
        for (auto& object : *objects) {
            // ReleaseScene empties the slots but leaves them in the lists, so null entries are
            // normal here.
            if (!object) continue;
            object->Draw();
            if (system) system->RenderSceneObjects(false, 0.0f, nullptr);
        }
    HalixD3DDevice* device = system ? system->GetDevice() : nullptr;
    // Asked again because the device may have been lost while the objects above were drawn;
    // terrain and entities are then left out for this pass.
    if (device && device->IsLost()) return;
    HalixWorldClass* world = HalixWorldClass::GetInstance();
    if (!world) return;
    world->PrepareTerrain();
    world->RenderTerrain(elapsed);
    // The viewer is set before the scene graph renders, so the entities are drawn with the current
    // view.
    SetEntityViewer(system);
    if (SceneGraphClass* scene = SceneGraphClass::GetInstance()) scene->Render();
}

// Resets the objects but keeps the list lengths, which is why the loops over both lists test for
// null. The flag set at the end is read by the destructor; a direct second call would unload the
// tile again.
void GateDocFrameClass2::ReleaseScene() {
    for (auto& object : m_SceneB) object.reset();
    for (auto& object : m_SceneA) object.reset();
    if (HalixWorldClass* world = HalixWorldClass::GetInstance()) world->UnloadTile(5, 2);
    m_bSceneReleased = 1;
}

// Casts a vertical ray through the point, from 100000 above to 100000 below, against the ground
// objects in m_SceneA and keeps the highest hit. The start value is the point's own height, or 0
// if that is negative, and lower hits are ignored. At height 6480, hits at 6300 and 6500 give
// 6500, a single hit at 6300 leaves 6480, and height -20 with no hit gives 0. x and z are returned
// unchanged.
D3DXVECTOR3 GateDocFrameClass2::GetSceneGroundPoint(const D3DXVECTOR3& point) const {
    float best = point.y > 0.0f ? point.y : 0.0f;
    const D3DXVECTOR3 from(point.x, point.y + 100000.0f, point.z);
    const D3DXVECTOR3 to(point.x, point.y - 100000.0f, point.z);
    const D3DXVECTOR3 boxMin(-1.0f, -1.0f, -1.0f);
    const D3DXVECTOR3 boxMax(1.0f, 1.0f, 1.0f);
    for (const auto& object : m_SceneA) {
        EntityCollisionBase* collision = object ? object->GetCollision() : nullptr;
        if (!collision || collision->GetKind() != EntityCollisionBase::kGroundKind) continue;
        D3DXVECTOR3 hit(0.0f, 0.0f, 0.0f);
        if (collision->IntersectRay(from, to, boxMin, boxMax, nullptr, &hit, nullptr, nullptr) &&
            hit.y > best)
            best = hit.y;
    }
    return D3DXVECTOR3(point.x, best, point.z);
}

// Code 6 gives 2025; code 13 has no row and gives 0, which ShowLoginErrorBox takes as nothing to
// show.
int32_t GateDocFrameClass2::LoginErrorTextId(int32_t code) {
    for (const GateLoginErrorText& e : kGateLoginErrorTexts)
        if (e.code == code) return e.textId;
    return 0;
}

// Ends quietly for an unlisted code, a missing text table or an empty text, so a caller cannot
// count on a box appearing.
void GateDocFrameClass2::ShowLoginErrorBox(int32_t code) {
    int32_t textId = LoginErrorTextId(code);
    if (!textId || !g_pTextTable) return;
    const char* text = g_pTextTable->GetText(textId);
    if (!text || !*text) return;
    NetMessageBoxes::Instance().ShowTextBox(kGateLoginBoxWindow, kGateLoginBoxKind, HalixID2(), text,
                                            kGateLoginBoxLifetime);
}

// Fills the shared hook table with functions that look up their managers when called, not now, so
// it can run before those managers exist. Running it again replaces the hooks.
void GateDocFrameClass2::InstallGateSheetHooks() {
    // The previews' items and styles go through the equipment manager, with the preview's equipment side.
    GateSheetHooks& sheets = GetGateSheetHooks();
    // Shared by the two style hooks below, which capture it by copy because this local is gone by
    // the time they run. Part 0 changes the first style, any other value the second.
    const auto changeStyle = [](EntityObjectClass* entity, int part, int from, int to) {
        CEquipManager* equip = CEquipManager::GetInstance();
        HalixActorClass* actor = entity ? entity->GetActor() : nullptr;
        if (!equip || !actor) return;
        EntityEquipSide side(entity);
        if (part == 0)
            equip->ChangeFirstStyle(&side, actor->GetActorInstance(), from, to);
        else
            equip->ChangeSecondStyle(&side, actor->GetActorInstance(), from, to);
    };
    sheets.equipPreviewItem = [](EntityObjectClass* entity, int slot, uint32_t type, uint32_t id) {
        CEquipManager* equip = CEquipManager::GetInstance();
        HalixItemManager* items = HalixItemManager::GetInstance();
        HalixActorClass* actor = entity ? entity->GetActor() : nullptr;
        // An actor whose model has not finished loading is left as it is. The request is not kept,
        // so the item has to be asked for again later.
        if (!equip || !items || !actor || !actor->CheckLoaded()) return;
        // The preview keeps no inventory: the item only dresses the model and is dropped again.
        std::unique_ptr<HalixItem> item(items->CreateItemFromID(HalixID2(type, id)));
        if (!item) return;
        // The slot under which the sheet lists an item need not be the slot it is worn in, so the
        // item manager translates it. A negative answer means no slot fits: that is logged and the
        // preview stays unchanged.
        const int itemSlot = items->GetPreviewEquipSlot(item.get(), slot);
        if (itemSlot < 0) {
            ClientLogOnce("preview-item-slot", "preview item %x fits no equipment slot (listed in slot %d)",
                          type, slot);
            return;
        }
        EntityEquipSide side(entity);
        equip->EquipItem(&side, actor->GetActorInstance(), item.get(), nullptr, itemSlot, true);
    };
    sheets.changeFirstStyle = [changeStyle](EntityObjectClass* e, int from, int to) {
        changeStyle(e, 0, from, to);
    };
    sheets.changeSecondStyle = [changeStyle](EntityObjectClass* e, int from, int to) {
        changeStyle(e, 1, from, to);
    };
    sheets.changeStyleColor = [](EntityObjectClass* entity, int a, int b, int c, int d) {
        CEquipManager* equip = CEquipManager::GetInstance();
        HalixActorClass* actor = entity ? entity->GetActor() : nullptr;
        if (!equip || !actor) return;
        EntityEquipSide side(entity);
        equip->ChangeStyleColor(&side, actor->GetActorInstance(), a, b, c, d);
    };
    sheets.stylePartIndex = StylePartIndex;
    sheets.launcherToken = [] { return g_ClientLaunchSettings.m_VideoFlag; };
    sheets.applySoundOptions = [] {
        CGameOptionStore* options = CGameOptionStore::GetInstance();
        // False tells the sheet that no volumes were applied, because the options are missing or
        // not loaded yet.
        if (!options || !options->IsLoaded()) return false;
        // Turns a switch and a percentage into a factor: on with 80 gives about 0.8, off with 80
        // gives 0.0. The percentage is not limited here, so 150 would give about 1.5.
        auto volume = [](uint8_t on, int32_t percent) {
            return on ? static_cast<float>(percent) * 0.01f : 0.0f;
        };
        SetGateVolumes(volume(options->m_SoundOn, options->m_SoundVolume),
                       volume(options->m_MusicOn, options->m_MusicVolume),
                       volume(options->m_MasterOn, options->m_MasterVolume));
        // The switches as mutes, the listener placement and the voices as well.
        options->ApplySoundOptions();
        return true;
    };
    sheets.setVolumes = SetGateVolumes;
    InstallLoadingSheetHooks();
}

void GateDocFrameClass2::InstallLoadingSheetHooks() {
    LoadingSheetHooks& hooks = CLoadingSheet::Hooks();
    hooks.releaseGateScene = [](DocFrameClass* frame) {
        // The hook receives the general frame type; the cast lets a null pointer or another kind
        // of frame pass without effect.
        if (auto* gate = dynamic_cast<GateDocFrameClass2*>(frame)) gate->ReleaseScene();
    };
    hooks.commitDisplayMode = [] {
        CGameOptionStore* options = CGameOptionStore::GetInstance();
        if (!options) return;
        // The chosen mode is committed first, so that the apply step works from the new values.
        options->CommitDisplayMode();
        options->ApplyDisplayMode();
    };
    hooks.buildGameFrame = []() -> DocFrameClass* {
        // A failed allocation gives null instead of an exception, so the receiver must test the
        // pointer. It also takes over ownership, as nothing here keeps the frame.
        return new (std::nothrow) GameDocFrameClass(DocFrameManagerClass::kGameFrame);
    };
    hooks.extraValue = [] { return GetMapLoginItemPart(); };
    hooks.answerWaiting = [] {
        CDisposer* disposer = CDisposer::GetInstance();
        return disposer && disposer->HasWaitingMessage();
    };
    // The map login chain: the game frame sends its first step, failures reach the loading sheet.
    GameDocFrameClass::MapLoginStepSender() = [] { SendMapLoginStep(); };
}

// The table stays owned by the one-time data. The result is null before a successful set-up and
// after ReleaseOneTimeData, which also ends the life of pointers handed out earlier.
CPortalTable* GateDocFrameClass2::GetPortalTable() {
    return GateData().portals.get();
}

// Frees the objects in the reverse of the order they were made, so later ones go before those they
// may rely on. Clearing the done mark lets the next Gate frame build everything again.
void GateDocFrameClass2::ReleaseOneTimeData() {
    GateOneTimeData& data = GateData();
    data.mallShop.reset();
    data.npcShop.reset();
    data.items.reset();
    data.portals.reset();
    data.done = 0;
}

// This and the mouse handlers below keep no state in the frame; they pass the event on with the
// sheet list, so a sheet change in Update also changes where input goes.
void GateDocFrameClass2::OnLButtonDown() {
    RouteLButtonDown(m_Sheets);
}
void GateDocFrameClass2::OnLButtonUp() {
    RouteLButtonUp(m_Sheets);
}
void GateDocFrameClass2::OnLButtonDblClk() {
    RouteLButtonDblClk(m_Sheets);
}
void GateDocFrameClass2::OnRButtonDown() {
    RouteRButtonDown(m_Sheets);
}
void GateDocFrameClass2::OnRButtonUp() {
    RouteRButtonUp(m_Sheets);
}
void GateDocFrameClass2::OnMouseMove() {
    RouteMouseMove(m_Sheets);
}
void GateDocFrameClass2::OnMouseWheel(int32_t steps) {
    RouteMouseWheel(m_Sheets, steps);
}
