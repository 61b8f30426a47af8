#pragma once
// The map windows' textures and the selected area map of the minimap.
// Stand-in for now: no textures to release or restore, and no area maps (the minimap data manager of
// the maps subsystem is not built), so every area clears the selection; the area calls log their
// first use.
#include <cstdint>

class ZeravMapManager {
public:
    ZeravMapManager();
    virtual ~ZeravMapManager();
    ZeravMapManager(const ZeravMapManager&) = delete;
    ZeravMapManager& operator=(const ZeravMapManager&) = delete;

    static ZeravMapManager* GetInstance() { return s_pInstance; }
    void OnLostDevice();
    void OnResetDevice();

    // Whether the minimap data has an area entry with that id.
    bool HasAreaMap(int32_t areaId) const;
    // Selects the area entry when it exists, otherwise clears the selection.
    void SelectAreaMap(int32_t areaId);
    void ClearAreaMap();
    // -1 while no area is selected.
    int32_t GetSelectedAreaMap() const { return m_SelectedArea; }

private:
    inline static ZeravMapManager* s_pInstance = nullptr;
    int32_t m_Lost = 0;
    int32_t m_Restored = 0;
    int32_t m_SelectedArea = -1;
};
