#include "skill/ZeravEffectExternModule.h"

ZeravEffectExternModule::ZeravEffectExternModule() {
    s_pInstance = this;
}

ZeravEffectExternModule::~ZeravEffectExternModule() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
