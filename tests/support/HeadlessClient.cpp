/*
 * Brings up the real client manager without a window and returns the process-wide state to neutral
 * afterwards, so tests can follow one another. The constructor prepares the globals before it
 * creates the manager, and the destructor takes them down in a fixed order. In between, a test may
 * register scripts, create the player or enter the game frame, and Deliver passes server bytes
 * through the connection to the message readers.
 */
#include "support/HeadlessClient.h"

#include <cstdio>

#include "core/CFeatureSwitch.h"
#include "core/ClientGlobals.h"
#include "core/PerformanceTime.h"
#include "entity/EntityTemplateDb.h"
#include "frontend/CLoadingSheet.h"
#include "net/ScreenChangeRequest.h"
#include "platform/d3d9/DXUT.h"
#include "platform/win32/Display.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Module.h"
#include "platform/win32/Process.h"
#include "platform/win32/Window.h"
#include "shell/DocFrameManagerClass.h"
#include "shell/GameClientManagerClass.h"
#include "shell/GameDocFrameClass.h"
#include "shell/GateDocFrameClass2.h"
#include "shell/MapLoginMessages.h"
#include "shell/MapLoginReceivers.h"
#include "tables/EntityScript.h"

namespace testsupport {

HeadlessClient::HeadlessClient(const std::string& programFolder, Device device) {
    win32::SetHeadless(true);
    win32::ResetMessageQueue();
    g_bQuitGame = false;
    CFeatureSwitch::Instance().SetVersionKey(CFeatureSwitch::kVersionKeys[0]);
    DXUTForceNullDevice(device == Device::Null);
    g_hWnd = nullptr;
    CVariableManagerClass::SetInstance(&m_Variables);
    win32::SetExitProcessHook([](UINT) {});
    // Only the folder part of this path has to exist for the client's data: with "/tmp/s" the
    // program appears to be "/tmp/s/zerav" and looks beside itself. It is set before the manager
    // is created.
    if (!programFolder.empty()) win32::SetModuleFileNameForTesting(programFolder + "/zerav");
    ResetPerformanceTime();
    m_System.GetElapsedTime();
    m_Manager = std::make_unique<GameClientManagerClass>();
    GameClientManagerClass::SetInstance(m_Manager.get());
    // With a program folder m_Scripts stays null, and the scripts come from that folder instead.
    if (programFolder.empty()) {
        m_Scripts = std::make_unique<CEntityScriptTable>("");
        EntityTemplateDb::SetScriptTable(m_Scripts.get());
    }
}

// Script table, manager and variables are withdrawn only if they are still this object's own, so
// an instance installed later by someone else is left in place.
HeadlessClient::~HeadlessClient() {
    if (m_Scripts && EntityTemplateDb::GetScriptTable() == m_Scripts.get())
        EntityTemplateDb::SetScriptTable(nullptr);
    if (GameClientManagerClass::GetInstance() == m_Manager.get())
        GameClientManagerClass::SetInstance(nullptr);
    m_Manager.reset();
    // The hooks are emptied after the manager is gone, so they are still set while it is being
    // destroyed.
    GameClientManagerClass::Hooks() = {};
    win32::SetModuleFileNameForTesting("");
    if (g_hWnd && win32::IsWindow(g_hWnd)) win32::DestroyWindow(g_hWnd);
    g_hWnd = nullptr;
    DXUTShutdown();
    DXUTForceNullDevice(false);
    if (CVariableManagerClass::GetInstance() == &m_Variables) CVariableManagerClass::SetInstance(nullptr);
    win32::SetExitProcessHook(nullptr);
    win32::ResetMessageQueue();
    g_bQuitGame = false;
    ResetPerformanceTime();
}

// A name too long for the record is cut to fit and still terminated. The height, position[1],
// keeps the record's default.
MapLoginCharacter HeadlessClient::Character(uint32_t type, uint32_t serial, const char* name, float x,
                                            float z) {
    MapLoginCharacter c;
    c.typeWord = type;
    c.serialId = serial;
    std::snprintf(c.name, sizeof c.name, "%s", name);
    c.position[0] = x;
    c.position[2] = z;
    c.hp = 80;
    c.level = 12;
    return c;
}

// The model name uses the upper half of the type: 0x30001 gives "model_3", shared by all types
// with that upper half.
void HeadlessClient::AddEntityScript(uint32_t type, float radius, float viewRange) {
    auto script = std::make_unique<EntityScript>();
    script->m_Text4 = "model_" + std::to_string(type >> 16);
    script->m_Value2 = radius;
    script->m_Value3 = viewRange;
    AddEntityScript(type, std::move(script));
}

// Without an own table the script is simply dropped.
void HeadlessClient::AddEntityScript(uint32_t type, std::unique_ptr<EntityScript> script) {
    if (m_Scripts) m_Scripts->RegisterScript(type, std::move(script));
}

// Gives false when no map login receivers exist yet.
bool HeadlessClient::CreateLocalPlayer(const MapLoginCharacter& c) {
    MapLoginReceivers* receivers = MapLoginReceivers::GetInstance();
    return receivers && receivers->CreateLocalPlayer(c);
}

// Gives false before changing anything if the frame manager or the build hook is absent.
bool HeadlessClient::EnterGameFrame() {
    DocFrameManagerClass* frames = DocFrameManagerClass::GetInstance();
    if (!frames || !CLoadingSheet::Hooks().buildGameFrame) return false;
    GateDocFrameClass2::SetUpOneTimeData();
    // An existing game frame is used again, so a second call does not build another.
    if (!GameDocFrameClass::GetInstance()) CLoadingSheet::Hooks().buildGameFrame();
    // ChangeFrame takes no argument, so the wanted frame is requested first through the global;
    // the return value then checks which frame really became current.
    g_ScreenChangeRequest.RequestFrame(ScreenChangeRequest::kChangeFrame, DocFrameManagerClass::kGameFrame);
    frames->ChangeFrame();
    return frames->HasCurrentFrame() && frames->GetFrameId() == DocFrameManagerClass::kGameFrame;
}

// The bytes must be in the ring before the dispatch, which happens once per call.
void HeadlessClient::Deliver(const std::string& wireBytes, int mode) {
    m_Base.Feed(0, wireBytes);
    m_Connection.DispatchMessages(m_Base, mode);
}

}  // namespace testsupport
