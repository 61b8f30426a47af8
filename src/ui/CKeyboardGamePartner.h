#pragma once
// What the keyboard hotkeys and keyboard movement need of the game: player, camera, windows, chat,
// quick slots, skills, regions, mini-games. Those subsystems come after the keyboard; the game frame
// installs one object deriving from this when it starts. Every default does nothing and answers
// false, so a key whose partner is missing does nothing.
#include <cstdint>

// The user-control manager's keyboard-movement fields.
struct KeyboardMovementState {
    bool enabled = false;
    bool movingByKeys = false;
    int32_t word = 0;
    float heldTime = 0.0f;
    float accumulated[3] = {0.0f, 0.0f, 0.0f};
    bool carry = false;
    bool ctrl = false;
    uint8_t clickMove = 0;
};

class CKeyboardGamePartner {
public:
    virtual ~CKeyboardGamePartner() = default;

    // The installed partner, or a do-nothing one.
    static CKeyboardGamePartner& Get();
    static void Set(CKeyboardGamePartner* partner);

    // Player, world and camera.
    virtual bool LocalPlayerExists() { return false; }
    virtual bool WorldLoaded() { return false; }
    virtual bool CameraInOverviewMode() { return false; }
    virtual bool GameCameraExists() { return false; }

    // Window manager.
    virtual bool WindowManagerExists() { return false; }
    virtual bool IsWindowOpen(int32_t) { return false; }
    virtual bool WindowExists(int32_t) { return false; }
    virtual void ToggleWindow(int32_t) {}
    virtual void CloseTopWindowOnEscape() {}
    virtual void ToggleUIActive() {}

    // Options store: whether it exists, and its two key-control flags.
    virtual bool OptionStoreExists() { return false; }
    virtual bool HotkeysNeedCtrl() { return false; }
    virtual bool KeyboardMovementOn() { return false; }
    virtual bool OptionPageShown() { return false; }
    virtual void CloseOptionPages() {}

    // Mini-games: the card game in play (window 306), the baccarat channel, its test modes (true when
    // the room document exists; it then opens window 235), the fishing window taking Space.
    virtual bool CardGameInPlay() { return false; }
    virtual bool MiniGameChannelOpen() { return false; }
    virtual bool EnterBaccaratTestMode(int32_t) { return false; }
    virtual bool FishingTakesSpace() { return false; }

    // Skills and actions.
    virtual bool InputLocked() { return false; }
    virtual int32_t AutoActionState() { return 0; }
    virtual void SetAutoActionState(int32_t) {}
    virtual void CancelQueuedSkills() {}
    // Asks the server to break off a long cast of the local player.
    virtual void RequestCastCancel() {}
    virtual void DoBasicAction(int32_t) {}

    // The game frame: its overlay (hidden by Escape), the hold switch flipped by Num Lock.
    virtual bool OverlayShown() { return false; }
    virtual void HideOverlay() {}
    virtual void FlipHoldSwitch() {}

    virtual void PlaySound(const char*) {}

    // Quick slots of window 11.
    virtual void SelectQuickSlotBar(int32_t) {}
    virtual void UseQuickSlot(int32_t) {}
    virtual void NextQuickSlotBar() {}
    virtual void PrevQuickSlotBar() {}

    // Regions.
    virtual bool InPrison() { return false; }
    virtual bool InGuildWarZone() { return false; }
    virtual bool InFreeBattleZone() { return false; }
    virtual bool InAreas191To194() { return false; }
    virtual bool CurrentRegionMarked() { return false; }
    virtual void ToggleZoneSound() {}
    virtual bool InGuild() { return false; }

    // Chat: a notice of kind 12 with a game text, the chat window's modes, prefix and page scroll.
    virtual void ChatNotice(int32_t) {}
    virtual void ChatSetMode(int32_t) {}
    virtual void ChatInsertCommandPrefix() {}
    virtual void ChatScrollPage(int32_t) {}

    virtual void SendProtocol(uint16_t) {}

    // Targets (each also opens window 20).
    virtual void TargetSelf() {}
    virtual void TargetPartyMember(int32_t) {}
    virtual void TargetNextNpc() {}
    virtual void TargetNextTab() {}

    // The map manager's scroll while the numeric-pad map switch is set.
    virtual bool MapManagerExists() { return false; }
    virtual void MapScroll(int32_t, int32_t, int32_t, int32_t) {}

    // Keyboard movement.
    virtual KeyboardMovementState* UserControl() { return nullptr; }
    virtual bool GetViewDirection(float*) { return false; }
    virtual bool CameraDragging() { return false; }
    virtual float GetCameraYaw() { return 0.0f; }
    virtual void SetCameraYaw(float) {}
    virtual bool GetPlayerYaw(float*) { return false; }
    virtual int32_t PlayerState() { return 0; }
    virtual bool GetPlayerPosition(float*) { return false; }
    virtual float PlayerMoveSpeed() { return 0.0f; }
    virtual double TimeStep() { return 0.0; }
    // The height of the ground under the point (range 100), or the point's own height.
    virtual float GroundHeight(const float* point) { return point[1]; }
    virtual void SetMoveTarget(const float*, int32_t, int32_t) {}
};
