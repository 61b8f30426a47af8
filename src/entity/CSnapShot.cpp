#include "entity/CSnapShot.h"

CSnapShot::CSnapShot() {
    s_pInstance = this;
}

CSnapShot::~CSnapShot() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
