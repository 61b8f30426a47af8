#pragma once
// Interface textures by number: the id -> ResHandle map read once from data\InterfaceTexture.cit,
// and four maps from skill id to the handles of a skill's four icon pictures. The manager only
// registers files with the resource manager; the textures load when a caller first resolves them.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/Hook.h"
#include "core/ResHandle.h"

class HalixTexture;

class CUITextureMgr : public std::map<int32_t, ResHandle> {
public:
    static constexpr int kResourceKind = 50;
    static constexpr int kLoadParameter = 4;
    static constexpr size_t kLineLimit = 499;
    static constexpr size_t kIconNameLimit = 29;
    static constexpr size_t kMinFileNameLength = 5;

    // Visits every skill record in ascending skill id with its four icon file names.
    using SkillIconVisitor = std::function<void(uint32_t skillId, const std::string (&icons)[4])>;
    using SkillIconSource = std::function<void(const SkillIconVisitor& visit)>;
    // Turns a resource request into a handle (the resource manager's FindHandle unless replaced).
    using TextureRegistrar = std::function<ResHandle(const ResourceRequest& request)>;

    // Reads the texture list and makes the skill-icon pass. An empty program folder is the 3D
    // system's (the executable's folder without one).
    explicit CUITextureMgr(std::string programFolder = {});
    virtual ~CUITextureMgr();
    CUITextureMgr(const CUITextureMgr&) = delete;
    CUITextureMgr& operator=(const CUITextureMgr&) = delete;

    static CUITextureMgr* GetInstance() { return s_pInstance; }

    // The skill table's records; installed by whoever owns the skill table. Without one the
    // skill-icon pass finds no skills.
    static void SetSkillIconSource(SkillIconSource source);
    // The registration of a texture; empty: the resource manager's.
    static Hook<TextureRegistrar>& Registrar();

    void LoadTextureList();
    // Adds skills that have no entry yet; entries already stored stay.
    void LoadSkillIcons();
    // The handle for the lower-cased path (kind 50, the given load parameter); the empty handle as
    // the resource manager gives it.
    ResHandle LoadTexture(std::string path, int loadParameter);

    // The empty handle (or null) for ids and skills that are not mapped.
    ResHandle GetTexture(int32_t textureId) const;
    ResHandle GetSkillIcon(uint32_t skillId) const { return Find(m_SkillIcons[0], skillId); }
    ResHandle GetSkillIcon3(uint32_t skillId) const { return Find(m_SkillIcons[2], skillId); }
    HalixTexture* GetSkillIconTexture(uint32_t skillId) const { return Resolve(m_SkillIcons[0], skillId); }
    HalixTexture* GetSkillIcon2Texture(uint32_t skillId) const { return Resolve(m_SkillIcons[1], skillId); }
    HalixTexture* GetSkillIcon3Texture(uint32_t skillId) const { return Resolve(m_SkillIcons[2], skillId); }
    HalixTexture* GetSkillIcon4Texture(uint32_t skillId) const { return Resolve(m_SkillIcons[3], skillId); }
    // Second map and counts, for the few callers (and tests) that read them.
    ResHandle GetSkillIcon2(uint32_t skillId) const { return Find(m_SkillIcons[1], skillId); }
    ResHandle GetSkillIcon4(uint32_t skillId) const { return Find(m_SkillIcons[3], skillId); }
    size_t GetSkillIconCount(int which) const;

    const std::string& GetProgramFolder() const { return m_ProgramFolder; }

private:
    using SkillIconMap = std::map<uint32_t, ResHandle>;
    static ResHandle Find(const SkillIconMap& map, uint32_t skillId);
    static HalixTexture* Resolve(const SkillIconMap& map, uint32_t skillId);

    inline static CUITextureMgr* s_pInstance = nullptr;
    SkillIconMap m_SkillIcons[4];
    std::string m_ProgramFolder;
};
