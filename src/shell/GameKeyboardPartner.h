#pragma once
// What the keyboard reader's hotkeys and keyboard movement ask of the game: the local player, the window
// manager's modal windows and window toggles, interface sounds, the chat keys (kind selection, the whisper
// command, paging the chat list), the quick-slot keys, dropping a waiting ground skill, the target keys,
// the user-control manager, camera and player that keyboard movement steers, the regions, mini-games and
// input locks that drop keys, and the frame's hold switch. The frame's overlay is never shown in this
// client, so the default answer (not shown) stands.
#include <cstdint>

#include "ui/CKeyboardGamePartner.h"

class GameKeyboardPartner final : public CKeyboardGamePartner {
public:
    bool LocalPlayerExists() override;
    bool WorldLoaded() override;
    bool WindowManagerExists() override;
    bool IsWindowOpen(int32_t id) override;
    bool WindowExists(int32_t id) override;
    void ToggleWindow(int32_t id) override;
    bool OptionStoreExists() override;
    bool OptionPageShown() override;
    bool FishingTakesSpace() override;
    bool EnterBaccaratTestMode(int32_t mode) override;
    void CloseOptionPages() override;
    bool HotkeysNeedCtrl() override;
    void PlaySound(const char* fileName) override;
    void ChatNotice(int32_t textId) override;
    void ChatSetMode(int32_t kind) override;
    void ChatInsertCommandPrefix() override;
    void ChatScrollPage(int32_t direction) override;
    void CancelQueuedSkills() override;
    int32_t AutoActionState() override;
    void SetAutoActionState(int32_t state) override;
    void SelectQuickSlotBar(int32_t bar) override;
    void UseQuickSlot(int32_t slot) override;
    void NextQuickSlotBar() override;
    void PrevQuickSlotBar() override;
    void DoBasicAction(int32_t action) override;
    // F2-F6: the party member at that place of the list (the HUD member rows).
    void TargetPartyMember(int32_t position) override;
    bool GameCameraExists() override;
    // The camera's test mode: the camera reads the keys itself.
    bool CameraInOverviewMode() override;
    void CloseTopWindowOnEscape() override;
    void ToggleUIActive() override;
    bool CardGameInPlay() override;
    bool MiniGameChannelOpen() override;
    bool InputLocked() override;
    void FlipHoldSwitch() override;
    bool InPrison() override;
    bool InGuildWarZone() override;
    bool InFreeBattleZone() override;
    bool CurrentRegionMarked() override;
    void ToggleZoneSound() override;
    void SendProtocol(uint16_t id) override;
    bool InAreas191To194() override;
    bool InGuild() override;
    // The minimap's room calibration keys.
    bool MapManagerExists() override;
    void MapScroll(int32_t dl, int32_t dt, int32_t dr, int32_t db) override;

    // Targets: F1 the player itself, Home the next nearby NPC, End the next tab target (each opens the
    // target window).
    void TargetSelf() override;
    void TargetNextNpc() override;
    void TargetNextTab() override;

    // Keyboard movement.
    bool KeyboardMovementOn() override;
    KeyboardMovementState* UserControl() override;
    bool GetViewDirection(float* direction) override;
    bool CameraDragging() override;
    float GetCameraYaw() override;
    void SetCameraYaw(float yaw) override;
    bool GetPlayerYaw(float* yaw) override;
    int32_t PlayerState() override;
    bool GetPlayerPosition(float* position) override;
    float PlayerMoveSpeed() override;
    double TimeStep() override;
    float GroundHeight(const float* point) override;
    void SetMoveTarget(const float* point, int32_t flag, int32_t mode) override;
};
