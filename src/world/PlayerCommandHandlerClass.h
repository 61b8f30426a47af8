#pragma once
// Turns the player's input into movement and camera commands.
// Minimal for now: no commands yet.
class PlayerCommandHandlerClass {
public:
    PlayerCommandHandlerClass();
    virtual ~PlayerCommandHandlerClass();
    PlayerCommandHandlerClass(const PlayerCommandHandlerClass&) = delete;
    PlayerCommandHandlerClass& operator=(const PlayerCommandHandlerClass&) = delete;

    static PlayerCommandHandlerClass* GetInstance() { return s_pInstance; }
    void InitInput();

private:
    inline static PlayerCommandHandlerClass* s_pInstance = nullptr;
};
