#pragma once
// Ground heights and collision for moving entities.
// Minimal for now: no terrain to test against yet.
class PhysicsClass {
public:
    PhysicsClass();
    virtual ~PhysicsClass();
    PhysicsClass(const PhysicsClass&) = delete;
    PhysicsClass& operator=(const PhysicsClass&) = delete;

    static PhysicsClass* GetInstance() { return s_pInstance; }

private:
    inline static PhysicsClass* s_pInstance = nullptr;
};
