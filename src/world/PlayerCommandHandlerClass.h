#pragma once
// Turns the player's input into movement and camera commands.
// It serves the camera turn and tilt commands; its input set-up has nothing to do.
class PlayerCommandHandlerClass {
public:
    PlayerCommandHandlerClass();
    virtual ~PlayerCommandHandlerClass();
    PlayerCommandHandlerClass(const PlayerCommandHandlerClass&) = delete;
    PlayerCommandHandlerClass& operator=(const PlayerCommandHandlerClass&) = delete;

    static PlayerCommandHandlerClass* GetInstance() { return s_pInstance; }
    void InitInput();
    // The camera's mouse control turns (yaw) or tilts (pitch) by `value` mouse counts.
    static void TurnCamera(int value);
    static void TiltCamera(int value);

private:
    inline static PlayerCommandHandlerClass* s_pInstance = nullptr;
};
