#pragma once
// Keyboard state and key bindings.
// Minimal for now: holds nothing.
class KeyboardManagerClass {
public:
    KeyboardManagerClass();
    virtual ~KeyboardManagerClass();
    KeyboardManagerClass(const KeyboardManagerClass&) = delete;
    KeyboardManagerClass& operator=(const KeyboardManagerClass&) = delete;

    static KeyboardManagerClass* GetInstance() { return s_pInstance; }

private:
    inline static KeyboardManagerClass* s_pInstance = nullptr;
};
