#include "skill/ActionMasterExcuter.h"

ActionMasterExcuter* ActionMasterExcuter::GetInstance() {
    if (!s_pInstance) s_pInstance = new ActionMasterExcuter;
    return s_pInstance;
}

void ActionMasterExcuter::Destroy() {
    delete s_pInstance;
}

ActionMasterExcuter::~ActionMasterExcuter() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool ActionMasterExcuter::Load(const char* path) {
    m_Path = path ? path : "";
    return false;
}

void ActionMasterExcuter::SetExternModule(std::unique_ptr<Zerav_ActionMasterExcuter_ExternModule> module) {
    m_pExternModule = std::move(module);
}
