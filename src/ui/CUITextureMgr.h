#pragma once
// Interface textures and icons.
// Minimal for now: no icons are loaded.
class CUITextureMgr {
public:
    CUITextureMgr();
    virtual ~CUITextureMgr();
    CUITextureMgr(const CUITextureMgr&) = delete;
    CUITextureMgr& operator=(const CUITextureMgr&) = delete;

    static CUITextureMgr* GetInstance() { return s_pInstance; }
    void LoadSkillIcons();

private:
    inline static CUITextureMgr* s_pInstance = nullptr;
};
