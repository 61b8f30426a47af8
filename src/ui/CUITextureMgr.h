#pragma once
// Interface textures and icons.
// Minimal for now: no texture list is read; every id answers the empty handle.
#include <cstdint>

#include "core/ResHandle.h"

class CUITextureMgr {
public:
    CUITextureMgr();
    virtual ~CUITextureMgr();
    CUITextureMgr(const CUITextureMgr&) = delete;
    CUITextureMgr& operator=(const CUITextureMgr&) = delete;

    static CUITextureMgr* GetInstance() { return s_pInstance; }
    void LoadSkillIcons();
    ResHandle GetTexture(int32_t) const { return ResHandle::Null(); }

private:
    inline static CUITextureMgr* s_pInstance = nullptr;
};
