#include "ui/CUITextureMgr.h"

CUITextureMgr::CUITextureMgr() {
    s_pInstance = this;
}

CUITextureMgr::~CUITextureMgr() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CUITextureMgr::LoadSkillIcons() {}
