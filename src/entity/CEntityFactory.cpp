#include "entity/CEntityFactory.h"

CEntityFactory::CEntityFactory() {
    s_pInstance = this;
}

CEntityFactory::~CEntityFactory() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
