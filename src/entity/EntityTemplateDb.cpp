#include "entity/EntityTemplateDb.h"

EntityTemplateDb::EntityTemplateDb(Halix3DClass* owner) : m_pOwner(owner) {
    s_pInstance = this;
}

EntityTemplateDb::~EntityTemplateDb() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
