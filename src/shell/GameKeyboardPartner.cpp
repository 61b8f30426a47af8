#include "shell/GameKeyboardPartner.h"

#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "shell/GameDocFrameClass.h"
#include "tables/CTextTable.h"
#include "ui/CUIWindowMgr.h"
#include "windows/chat/CChatWindow.h"

bool GameKeyboardPartner::LocalPlayerExists() { return CPlayer::GetLocalPlayer() != nullptr; }

bool GameKeyboardPartner::WorldLoaded() {
    return GameDocFrameClass::GetInstance() != nullptr && LocalPlayerExists();
}

bool GameKeyboardPartner::WindowManagerExists() { return CUIWindowMgr::GetInstance() != nullptr; }

bool GameKeyboardPartner::IsWindowOpen(int32_t id) {
    const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows && windows->IsWindowOpen(id);
}

bool GameKeyboardPartner::WindowExists(int32_t id) {
    const CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows && windows->FindWindowById(id) != nullptr;
}

void GameKeyboardPartner::PlaySound(const char* fileName) { Services().Sound().PlayInterfaceSound(fileName); }

void GameKeyboardPartner::ChatNotice(int32_t textId) {
    if (g_pTextTable) Services().Chat().AddSystemMessage(g_pTextTable->GetText(textId), 12);
}

void GameKeyboardPartner::ChatSetMode(int32_t kind) { CChatWindow::KeySelectKind(kind); }

void GameKeyboardPartner::ChatInsertCommandPrefix() { CChatWindow::KeyPrepareWhisper(); }

void GameKeyboardPartner::ChatScrollPage(int32_t direction) { CChatWindow::KeyScrollPage(direction); }
