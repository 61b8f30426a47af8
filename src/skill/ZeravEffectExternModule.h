#pragma once
// What the effect engine asks of the client.
// Minimal for now: holds nothing.
class ZeravEffectExternModule {
public:
    ZeravEffectExternModule();
    virtual ~ZeravEffectExternModule();
    ZeravEffectExternModule(const ZeravEffectExternModule&) = delete;
    ZeravEffectExternModule& operator=(const ZeravEffectExternModule&) = delete;

    static ZeravEffectExternModule* GetInstance() { return s_pInstance; }

private:
    inline static ZeravEffectExternModule* s_pInstance = nullptr;
};
