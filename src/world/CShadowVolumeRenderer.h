#pragma once
// Stencil shadow volumes of the world's objects.
// The client makes no shadow volumes, so it draws nothing; it exists for the start-up order.
class Halix3DClass;

class CShadowVolumeRenderer {
public:
    explicit CShadowVolumeRenderer(Halix3DClass* owner);
    virtual ~CShadowVolumeRenderer();
    CShadowVolumeRenderer(const CShadowVolumeRenderer&) = delete;
    CShadowVolumeRenderer& operator=(const CShadowVolumeRenderer&) = delete;

    static CShadowVolumeRenderer* GetInstance() { return s_pInstance; }

private:
    inline static CShadowVolumeRenderer* s_pInstance = nullptr;
    [[maybe_unused]] Halix3DClass* m_pOwner;
};
