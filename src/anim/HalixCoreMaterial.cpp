/*
 * Reads a CRF material file and answers lookups of its texture maps by kind. Create opens the file
 * and hands it to Load, which checks the header, stores the name, colours and shininess, fills the
 * map array and last builds the kind index over it. That index holds positions in the map array,
 * so it has to be built again when maps change. Load and IsUnloaded take the resource lock; the
 * other methods here take none themselves.
 */
#include "anim/HalixCoreMaterial.h"

#include "anim/HalixAnimCommon.h"
#include "core/ClientLog.h"
#include "core/EngineMemoryFile.h"
#include "core/HalixException.h"

namespace {
constexpr const char* kCoreMaterialSource = "Actor/corematerial";

// Turns a map kind into its place in the index table; -1 means the kind is not indexed. Kind 8,
// for example, gives kKind8, which is slot 2.
int CoreMaterialKindSlot(int kind) {
    switch (kind) {
        case 1:
            return HalixCoreMaterial::kKind1;
        case 5:
            return HalixCoreMaterial::kKind5;
        case 8:
            return HalixCoreMaterial::kKind8;
        case 7:
            return HalixCoreMaterial::kKind7;
        case 6:
            return HalixCoreMaterial::kKind6;
        case 9:
            return HalixCoreMaterial::kKind9;
        case 3:
            return HalixCoreMaterial::kKind3;
        default:
            return -1;
    }
}
}  // namespace

HalixCoreMaterial::HalixCoreMaterial() {
    // The array has no default initializer, and 0 would name the first map, so absence is written
    // as -1.
    for (int32_t& index : m_KindIndex) index = -1;
}

bool HalixCoreMaterial::Create(ResHandle handle, const ResourceRequest& request) {
    if (!HalixResource::Create(handle, request)) {
        HalixException(8, request.path, "HalixCoreMaterial::Create", kCoreMaterialSource, __LINE__);
        return false;
    }
    EngineMemoryFile file;
    if (!file.Load(GetName())) {
        HalixException(10, "HalixCoreMaterial::Create", "no function info", kCoreMaterialSource, __LINE__);
        return false;
    }
    const bool loaded = Load(&file, 0);
    file.Close();
    return loaded;
}

bool HalixCoreMaterial::Load(EngineMemoryFile* file, int /*flag*/) {
    std::lock_guard lock(m_Lock);
    char magic[4] = {};
    if (!file->Read(magic, 4) || magic[0] != 'C' || magic[1] != 'R' || magic[2] != 'F' || magic[3] != 0) {
        ShowDamagedDataBox();
        HalixException(9, "Invalid Handle", "HalixCoreMaterial::Load", kCoreMaterialSource, __LINE__);
        return false;
    }
    int32_t version = 0;
    if (!file->ReadInt(&version) || version < 600 || version > 1200) {
        HalixException(9, "Invalid Handle", "HalixCoreMaterial::Load", kCoreMaterialSource, __LINE__);
        return false;
    }
    // Read into locals first, so a file that ends inside these fields leaves the stored colours
    // and shininess untouched.
    std::string name;
    uint32_t colours[3] = {};
    float shininess = 0.0f;
    bool ok = file->ReadString(name);
    for (uint32_t& colour : colours) ok = ok && file->ReadUInt(&colour);
    ok = ok && file->ReadFloat(&shininess);
    if (ok) {
        m_Name = name;
        for (int i = 0; i < 3; ++i) m_Colours[i] = colours[i];
        m_Shininess = shininess;
    }
    int32_t count = 0;
    // Each map takes at least its kind byte and the 4-byte length of its name: a count the rest of the file
    // cannot hold is a cut file when small (its maps load as far as they go), a broken one when large.
    constexpr int32_t kMapsBeyondTheFile = 256;
    // With 50 bytes left at most 10 maps fit: a count of 100 is let through and read up to the
    // cut, a count of 300 is refused.
    if (!ok || !file->ReadInt(&count) || count < 0 ||
        (count > file->Remaining() / 5 && count > kMapsBeyondTheFile)) {
        HalixException(9, "Invalid Handle", "HalixCoreMaterial::Load", kCoreMaterialSource, __LINE__);
        Destroy();
        return false;
    }
    // Sized before the loop, since setMap refuses an index outside the array.
    reserveMaps(count);
    for (int32_t i = 0; i < count; ++i) {
        char kind = 0;
        std::string fileName;
        if (!file->ReadChar(&kind) || !file->ReadString(fileName)) {
            // A file cut short keeps the maps read before the cut; the rest stay default records.
            ClientLogOnce("crf-maps:" + GetName(), "material %s ends inside its maps", GetName().c_str());
            break;
        }
        // A plain char may be signed; the cast keeps kinds above 127 positive.
        const uint8_t k = static_cast<uint8_t>(kind);
        // A sequence entry leaves record i at its default, kind 0, which has no index slot, so
        // later maps keep their file positions.
        if (k == kSequenceKind) {
            m_HasSequence = true;
            m_SequenceName = fileName;
        } else {
            setMap(i, HalixMaterialMap{k, fileName, ResHandle::Null()});
        }
    }
    indexMapsByKind();
    return true;
}

// Takes no lock itself: Load reaches it through Destroy while already holding m_Lock.
bool HalixCoreMaterial::ReleaseData() {
    m_Name.clear();
    m_RenderMode = kDefaultRenderMode;
    for (int32_t& index : m_KindIndex) index = -1;
    m_Kind5Copy = -1;
    m_HasSequence = false;
    m_Maps = {};
    return false;
}

bool HalixCoreMaterial::IsUnloaded() {
    std::lock_guard lock(m_Lock);
    // Judged by the maps alone, so a material whose file lists none also counts as unloaded.
    return m_Maps.empty();
}

std::string HalixCoreMaterial::getMapFilename(int index) const {
    if (index < 0 || index >= GetMapCount()) {
        HalixException(9, "Invalid Handle", "HalixCoreMaterial::getMapFilename", kCoreMaterialSource,
                       __LINE__);
        return {};
    }
    return m_Maps[static_cast<size_t>(index)].fileName;
}

bool HalixCoreMaterial::setMapHandle(int index, ResHandle handle) {
    if (index < 0 || index >= GetMapCount()) return false;
    m_Maps[static_cast<size_t>(index)].texture = handle;
    return true;
}

bool HalixCoreMaterial::setMap(int index, const HalixMaterialMap& map) {
    if (index < 0 || index >= GetMapCount()) return false;
    m_Maps[static_cast<size_t>(index)] = map;
    return true;
}

void HalixCoreMaterial::reserveMaps(int count) {
    m_Maps.resize(count > 0 ? static_cast<size_t>(count) : 0);
}

// A later map of the same kind replaces an earlier one: kinds 1, 5, 1 leave kKind1 at 2 and kKind5
// at 1. Slots of kinds that do not occur are not written.
void HalixCoreMaterial::indexMapsByKind() {
    for (size_t i = 0; i < m_Maps.size(); ++i) {
        const int slot = CoreMaterialKindSlot(m_Maps[i].kind);
        if (slot >= 0) m_KindIndex[slot] = static_cast<int32_t>(i);
    }
    if (m_KindIndex[kKind5] != -1) m_Kind5Copy = m_KindIndex[kKind5];
}

int HalixCoreMaterial::GetMapIndexOfKind(int kind) const {
    const int slot = CoreMaterialKindSlot(kind);
    return slot < 0 ? -1 : m_KindIndex[slot];
}
