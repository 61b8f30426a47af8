#pragma once
// The one movement query every collision-checked entity step fills, sweeps and reads.
#include <string>

#include "core/HalixID2.h"
#include "platform/d3d9/D3DXMath.h"

class EntityCollisionBase;

struct MovementQuery {
    HalixID2 m_Entity;
    float m_fSpeed = 0.0f;
    int32_t m_nFlag = 0;
    D3DXVECTOR3 m_Start{0, 0, 0};
    D3DXVECTOR3 m_Destination{0, 0, 0};
    D3DXVECTOR3 m_Third{0, 0, 0};
    D3DXVECTOR3 m_Direction{0, 0, 0};
    EntityCollisionBase* m_pCollision = nullptr;
    std::string m_Name;
};

class PlayerPredictionClass {
public:
    PlayerPredictionClass();
    virtual ~PlayerPredictionClass();
    PlayerPredictionClass(const PlayerPredictionClass&) = delete;
    PlayerPredictionClass& operator=(const PlayerPredictionClass&) = delete;

    static PlayerPredictionClass* GetInstance() { return s_pInstance; }
    // Game thread only: one movement fills, sweeps and reads before the next begins.
    MovementQuery& GetQuery() { return m_Query; }

private:
    inline static PlayerPredictionClass* s_pInstance = nullptr;
    MovementQuery m_Query;
};
