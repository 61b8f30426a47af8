#pragma once
// What the program's window wiring installed for a player interaction test, put back so that the tests
// after it start from empty hooks; and the connection those tests send through.
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "entity/EntityAppearance.h"
#include "item/ItemResultMessages.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemStorageLinks.h"
#include "item/ItemUseLinks.h"
#include "net/CDisposer.h"
#include "net/CServerPacketManager.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/FakeGameServer.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIWindowMgr.h"
#include "windows/quest/QuestSystemManager.h"

namespace interactiontest {

inline void ResetInteractionWiring() {
    CUIWindowMgr::ClearWindowClasses();
    CUIWindowMgr::Hooks() = {};
    CUIMsgBox::ClearKindAnswers();
    GetItemSlotHooks() = ItemSlotHooks{};
    GetItemUseLinks() = ItemUseLinks{};
    GetItemResultHooks() = ItemResultHooks{};
    GetItemStorageLinks() = ItemStorageLinks{};
    GetPlayerHooks() = PlayerHooks{};
    GetEntityAppearanceServices().showStatusStats = nullptr;
    GetEntityAppearanceServices().statRaiseAnswered = nullptr;
    GetEntityAppearanceServices().statusLevelUp = nullptr;
    GetQuestHooks().rechargeSelection = nullptr;
    GetPvPSystemHooks().refreshWindows = nullptr;
}

// The catalogue registered with the program's readers and the dispatcher connected to the scripted
// server, in the game: what the interaction tests send goes out as the client sends it.
inline bool ConnectToScriptedServer(CDisposer& disposer, testsupport::FakeGameServer& server) {
    CServerPacketManager::ResetMessageCipher();
    ResetMessageFunctions();
    RegisterAllProtocols();
    InstallMessageReaders();
    return disposer.ConnectServer(server.Address().c_str(), true, server.Port()) && server.WaitForClients(1);
}

}  // namespace interactiontest
