#pragma once
// The world: terrain pages, water and sky, and the area loading around the player.
// Minimal for now: no terrain is loaded; updates do nothing; area reloads and tile unloads are only
// recorded (the world issue loads the pages and entities).
#include <cstdint>

class Halix3DClass;
class CEntityScriptTable;

class HalixWorldClass {
public:
    HalixWorldClass(Halix3DClass* owner, CEntityScriptTable* templates);
    virtual ~HalixWorldClass();
    HalixWorldClass(const HalixWorldClass&) = delete;
    HalixWorldClass& operator=(const HalixWorldClass&) = delete;

    static HalixWorldClass* GetInstance() { return s_pInstance; }
    static void SetInstance(HalixWorldClass* world) { s_pInstance = world; }
    void Update(double elapsed);
    // Loads the world around a position (actor loading held meanwhile).
    void ReloadAreaAt(float x, float y, float z);
    // Unloads one map tile and releases its entities.
    void UnloadTile(int32_t tileX, int32_t tileZ);
    // The terrain's water preparation before a frame's draw.
    void PrepareTerrain() {}

    struct AreaReload {
        float x, y, z;
    };
    const AreaReload& LastAreaReload() const { return m_LastReload; }
    int AreaReloads() const { return m_AreaReloads; }
    int TileUnloads() const { return m_TileUnloads; }
    bool IsSuspended() const { return m_Suspended != 0; }

private:
    inline static HalixWorldClass* s_pInstance = nullptr;
    [[maybe_unused]] Halix3DClass* m_pOwner;
    [[maybe_unused]] CEntityScriptTable* m_pTemplates;
    uint8_t m_Suspended = 0;
    AreaReload m_LastReload{0.0f, 0.0f, 0.0f};
    int m_AreaReloads = 0;
    int m_TileUnloads = 0;
};
