#pragma once
// The world pick under the mouse cursor (entities and ground points) and its base, the mouse event
// receiver.
// Minimal for now: keeps the 3D system and the pick distance; no pick is made (nothing is ever
// picked) until the world picking issue builds it.
class Halix3DClass;

class MouseEventClass {
public:
    virtual ~MouseEventClass() = default;
};

class MousePickerClass : public MouseEventClass {
public:
    MousePickerClass(Halix3DClass* engine, float pickDistance)
        : m_pEngine(engine), m_PickDistance(pickDistance) {}

    Halix3DClass* GetEngine() const { return m_pEngine; }
    float GetPickDistance() const { return m_PickDistance; }

private:
    Halix3DClass* m_pEngine;
    float m_PickDistance;
};
