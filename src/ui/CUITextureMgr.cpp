/*
 * Fills the number-to-texture map and the four skill-icon maps while the manager is constructed,
 * then answers lookups from them. Both loaders build paths from the program folder and pass them
 * through LoadTexture, which asks the registrar hook, or the resource manager when that hook is
 * unset, for a handle. Lookups of unmapped numbers give the null handle or a null texture. An icon
 * source has to be installed before construction, or LoadSkillIcons called again afterwards.
 */
#include "ui/CUITextureMgr.h"

#include <cstdio>
#include <cstring>

#include "core/HalixResourceManager.h"
#include "platform/win32/Crt.h"
#include "platform/win32/Module.h"
#include "platform/win32/Paths.h"
#include "render/Halix3DClass.h"
#include "ui/UI2DBatcher.h"

namespace {

CUITextureMgr::SkillIconSource& TextureMgrSkillSource() {
    static CUITextureMgr::SkillIconSource s_Source;
    return s_Source;
}

ResHandle TextureMgrFindHandle(const ResourceRequest& request) {
    HalixResourceManager* resources = HalixResourceManager::GetInstance();
    return resources ? resources->FindHandle(request) : ResHandle::Null();
}

}  // namespace

void CUITextureMgr::SetSkillIconSource(SkillIconSource source) {
    TextureMgrSkillSource() = std::move(source);
}

Hook<CUITextureMgr::TextureRegistrar>& CUITextureMgr::Registrar() {
    static Hook<TextureRegistrar> s_Registrar{"CUITextureMgr.registrar", HookSeam{}};
    return s_Registrar;
}

// The folder is settled first because both loaders build their paths from it; the instance pointer
// is already set when they call out.
CUITextureMgr::CUITextureMgr(std::string programFolder) : m_ProgramFolder(std::move(programFolder)) {
    if (m_ProgramFolder.empty()) {
        Halix3DClass* engine = Halix3DClass::Get();
        m_ProgramFolder = engine ? std::string(engine->GetModulePath()) : win32::GetModuleFolder();
    }
    s_pInstance = this;
    LoadTextureList();
    LoadSkillIcons();
}

CUITextureMgr::~CUITextureMgr() {
    for (auto& map : m_SkillIcons) map.clear();
    clear();
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CUITextureMgr::LoadTextureList() {
    const std::string listPath = m_ProgramFolder + "\\data\\InterfaceTexture.cit";
    FILE* file = win32::OpenFile(listPath, "r");
    if (!file) return;
    char line[kLineLimit + 1];
    char word[kLineLimit + 1];
    std::string folder;
    // fgets stores at most 499 characters plus the terminator, and the 499 in the formats below
    // keeps word inside its equally large buffer.
    while (std::fgets(line, sizeof(line), file)) {
        const char first = line[0];
        if (first == '#' || first == ' ' || first == '\n') continue;
        // The folder named here applies to the entries after it, until the next such line.
        if (first == '$') {
            char mark = 0;
            if (std::sscanf(line, "%c %499s\n", &mark, word) == 2) folder = word;
            continue;
        }
        unsigned int id = 0;
        // The number is hexadecimal: after a folder line naming interface4, the line "1F icon.tga"
        // maps 31 to bitmaps\interface4\icon.tga under the program folder.
        if (std::sscanf(line, "%x %499s \n", &id, word) != 2) continue;
        if (std::strlen(word) < kMinFileNameLength) continue;
        std::string path = m_ProgramFolder + "\\bitmaps\\";
        if (!folder.empty()) path += folder + "\\";
        path += word;
        ResHandle handle = LoadTexture(path, kLoadParameter);
        // A repeated number keeps its first handle, since emplace does not overwrite.
        emplace(static_cast<int32_t>(id), handle);
    }
    std::fclose(file);
}

void CUITextureMgr::LoadSkillIcons() {
    const SkillIconSource& source = TextureMgrSkillSource();
    if (!source) return;
    const std::string base = m_ProgramFolder + "\\bitmaps\\interface4\\SkillIcon\\";
    // The visitor refers to the local base, so the source has to call it before returning and must
    // not keep it. A skill with the icons a, b, empty, d enters maps 0 and 1; d is not looked at.
    source([&](uint32_t skillId, const std::string(&icons)[4]) {
        for (int which = 0; which < 4; ++which) {
            // A later icon counts only when every earlier one is present.
            std::string name = icons[which].substr(0, kIconNameLimit);
            if (name.empty()) return;
            ResHandle handle = LoadTexture(base + name, kLoadParameter);
            m_SkillIcons[which].emplace(skillId, handle);
        }
    });
}

ResHandle CUITextureMgr::LoadTexture(std::string path, int loadParameter) {
    for (char& c : path) c = win32::CrtToLower(c);
    ResourceRequest request;
    request.path = std::move(path);
    request.kind = kResourceKind;
    request.loadMode = loadParameter;
    const Hook<TextureRegistrar>& registrar = Registrar();
    return registrar ? registrar(request) : TextureMgrFindHandle(request);
}

ResHandle CUITextureMgr::GetTexture(int32_t textureId) const {
    auto it = find(textureId);
    return it == end() ? ResHandle::Null() : it->second;
}

size_t CUITextureMgr::GetSkillIconCount(int which) const {
    return which >= 0 && which < 4 ? m_SkillIcons[which].size() : 0;
}

ResHandle CUITextureMgr::Find(const SkillIconMap& map, uint32_t skillId) {
    auto it = map.find(skillId);
    return it == map.end() ? ResHandle::Null() : it->second;
}

HalixTexture* CUITextureMgr::Resolve(const SkillIconMap& map, uint32_t skillId) {
    auto it = map.find(skillId);
    return it == map.end() ? nullptr : GetUI2DBatcher().GetTexture(it->second);
}
