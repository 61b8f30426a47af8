#pragma once
// The client as the program sets it up: the real game client manager, so every service, hook and
// message reader comes from the composition root, on the null device without a window (or on the device
// the environment picks: ZERAV_D3D9=offscreen gives the GL device without one). Server bytes go
// through a connection of the TCP library and the real packet manager into the catalogue's readers, as
// the game frame drains them. The socket is left out: bytes are put into the receive ring.
#include <cstdint>
#include <memory>
#include <string>

#include "core/CVariableManagerClass.h"
#include "core/HalixSystemClass.h"
#include "net/CServerPacketManager.h"
#include "net/NetTestUtil.h"
#include "shell/MapLoginMessages.h"
#include "support/ManualClock.h"
#include "tables/CEntityScriptTable.h"

class EntityScript;
class GameClientManagerClass;

namespace testsupport {

class HeadlessClient {
public:
    static constexpr int kGameFrameMode = 3;

    // programFolder: where the client finds data/, the world and the models (the written sample, say);
    // empty keeps the executable's own folder, with an entity script table the caller fills.
    enum class Device { Null, FromEnvironment };
    explicit HeadlessClient(const std::string& programFolder = "", Device device = Device::Null);
    ~HeadlessClient();
    HeadlessClient(const HeadlessClient&) = delete;
    HeadlessClient& operator=(const HeadlessClient&) = delete;

    // Without a program folder: a script for an entity type, its model name and two sizes (collision
    // and view); or any script.
    void AddEntityScript(uint32_t type, float radius = 40.0f, float viewRange = 300.0f);
    void AddEntityScript(uint32_t type, std::unique_ptr<EntityScript> script);
    // A character record of the map login: the type, serial, name and place, 80 life, level 12.
    static MapLoginCharacter Character(uint32_t type, uint32_t serial, const char* name, float x, float z);
    // The local player, made as the map login makes it.
    bool CreateLocalPlayer(const MapLoginCharacter& c);
    // The game frame as the road leaves it: the gate frame's one-time data (the world's scripts among
    // them), then the frame built by the loading sheet's hook and made the current frame.
    bool EnterGameFrame();
    // Frames wire bytes on the connection and dispatches them in the given frame mode. The receive ring
    // holds 32 KB: callers feed at most that much at a time.
    void Deliver(const std::string& wireBytes, int mode = kGameFrameMode);

    GameClientManagerClass* Manager() const { return m_Manager.get(); }
    ManualClock& Clock() { return m_Clock; }
    HalixSystemClass& System() { return m_System; }

private:
    ManualClock m_Clock;
    HalixSystemClass m_System;
    CVariableManagerClass m_Variables;
    std::unique_ptr<CEntityScriptTable> m_Scripts;
    std::unique_ptr<GameClientManagerClass> m_Manager;
    nettest::LocalBase m_Base{1, 20};
    CServerPacketManager m_Connection;
};

}  // namespace testsupport
