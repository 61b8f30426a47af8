#pragma once
// The third-person game camera around the local player.
// Minimal for now: it keeps its identity and the engine camera.
#include "core/HalixID2.h"

class HalixCamera;

class HCamera {
public:
    HCamera(HalixID2 identity, HalixCamera* camera);
    virtual ~HCamera();
    HCamera(const HCamera&) = delete;
    HCamera& operator=(const HCamera&) = delete;

    static HCamera* GetInstance() { return s_pInstance; }
    const HalixID2& GetIdentity() const { return m_Identity; }
    HalixCamera* GetCamera() const { return m_pCamera; }

private:
    inline static HCamera* s_pInstance = nullptr;
    HalixID2 m_Identity;
    HalixCamera* m_pCamera;
};
