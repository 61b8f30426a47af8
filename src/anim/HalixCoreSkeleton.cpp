/*
 * Reads a CSF bone list into bone objects, links them by name and computes their state. Load
 * drives the work: it checks the header, drops earlier bones, reads the records one by one, then
 * resolves parent and child names to ids and runs the state pass. Linking waits for the last
 * record because a bone may name one that comes later in the file. m_Bones owns the bones, while
 * m_BoneMap points at the same objects by name. The file's two-letter base name picks a table of
 * lower-body bones, used to mark bones as they are read.
 */
#include "anim/HalixCoreSkeleton.h"

#include <cstdio>
#include <initializer_list>

#include "anim/HalixAnimCommon.h"
#include "anim/HalixCoreBone.h"
#include "core/ClientLog.h"
#include "core/EngineMemoryFile.h"
#include "core/HalixException.h"
#include "core/HalixResourceManager.h"

namespace {

constexpr const char* kCoreSkeletonSource = "Actor/coreskeleton";
// Name length field, seven floats, parent name length, child count.
constexpr int kMinBoneRecordBytes = 4 + 28 + 4 + 4;

// Packs two letters into the upper half, so 'a', 'm' gives 0x616D0000. The unsigned char step
// keeps a negative char from spreading sign bits, and the low 16 bits stay zero, so no code can
// equal the -1 that stands for an unknown kind. Being constexpr, the codes can serve as case
// labels.
constexpr int32_t SkeletonKindCode(char a, char b) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24 |
                                static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16);
}

// Used for every known kind. Spelling and letter case count, because markLowerBodyBone looks names
// up by exact string.
const std::initializer_list<const char*> kLowerBodyCommon = {
    "Bip01 Pelvis",    "Bip01 L Thigh", "Bip01 L Calf", "Bip01 L Foot", "Bip01 L Toe0",
    "Bip01 L Toe0Nub", "Bip01 R Thigh", "Bip01 R Calf", "Bip01 R Foot", "Bip01 R Toe0",
    "Bip01 R Toe0Nub", "E_Etc_bone04",  "E_Etc_bone05", "Bip01"};

// Appends prefix + two-digit number + suffix for first..last.
void AddNumberedBoneNames(std::vector<std::string>& out, const char* prefix, int first, int last,
                          const char* suffix = "") {
    // Both ends are included: "Dummy", 1, 12, "_skirt" gives Dummy01_skirt to Dummy12_skirt.
    for (int i = first; i <= last; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%s%02d%s", prefix, i, suffix);
        out.emplace_back(name);
    }
}

// Has to stay in step with IsKnownSkeletonKind: buildLowerBodyTable refuses a kind that is missing
// there before it gets here, even if the switch has a case for it.
std::vector<std::string> LowerBodyKindNames(int32_t kind) {
    std::vector<std::string> n;
    auto add = [&n](std::initializer_list<const char*> names) {
        n.insert(n.end(), names.begin(), names.end());
    };
    switch (kind) {
        case SkeletonKindCode('a', 'm'):
            AddNumberedBoneNames(n, "am_skirtbone", 0, 19);
            break;
        case SkeletonKindCode('a', 'w'):
            add({"Bone_skirt_f_01", "Bone_skirt_f_02", "Bone_skirt_f_03", "Bone_skirt_k_01",
                 "Bone_skirt_k_02", "Bone_skirt_k_03", "Bone_skirt_l_01", "Bone_skirt_l_02",
                 "Bone_skirt_l_03", "Bone_skirt_r_01", "Bone_skirt_r_02", "Bone_skirt_r_03", "Bip01 Spine"});
            break;
        case SkeletonKindCode('d', 'd'):
            add({"Bip01 L HorseLink", "pinna_Lleg_bone01", "pinna_Lleg_bone02", "Bip01 R HorseLink",
                 "Bip01 R Toe01", "pinna_Rleg_bone01", "pinna_Rleg_bone02", "tail_bone01", "tail_bone02",
                 "tail_bone03", "tail_bone04", "Bip01 Spine"});
            break;
        case SkeletonKindCode('d', 'm'):
            add({"sk_B01", "sk_B02", "sk_B03", "sk_FL01", "sk_FL02", "sk_FL03", "sk_FL04", "sk_FR01",
                 "sk_FR02", "sk_FR03", "sk_FR04", "sk_L01", "sk_L02", "sk_L03", "sk_R01", "sk_R02", "sk_R03",
                 "Bip01 Spine"});
            break;
        case SkeletonKindCode('d', 'w'):
            AddNumberedBoneNames(n, "sk_Bone", 1, 17);
            add({"Bip01 Spine"});
            break;
        case SkeletonKindCode('e', 'w'):
            AddNumberedBoneNames(n, "Bone_skirt_L", 1, 6);
            AddNumberedBoneNames(n, "Bone_skirt_R", 1, 6);
            AddNumberedBoneNames(n, "Dummy", 1, 12, "_skirt");
            add({"Bip01 Spine"});
            break;
        case SkeletonKindCode('k', 'm'):
            add({"sk_B00", "sk_B01", "sk_B02", "sk_B03", "sk_L00", "sk_L01", "sk_L02", "sk_L03", "sk_R00",
                 "sk_R01", "sk_R02", "sk_R03", "sk_f00", "sk_f01", "sk_f02", "Bip01 Spine"});
            break;
        case SkeletonKindCode('k', 'w'):
            add({"Bone_skirt_F01", "Bone_skirt_F02", "Bone_skirt_F03", "Bone_skirt_L01", "Bone_skirt_L02",
                 "Bone_skirt_L03", "Bone_skirt_R01", "Bone_skirt_R02", "Bone_skirt_R03", "Bone_skirt_k01",
                 "Bone_skirt_k02", "Bone_skirt_k03", "Bip01 Spine"});
            break;
        case SkeletonKindCode('n', 'm'):
            AddNumberedBoneNames(n, "Bone_skirt", 0, 5);
            add({"Bip01 Spine"});
            break;
        case SkeletonKindCode('n', 'w'):
            add({"Bone_skirt_F01", "Bone_skirt_L01", "Bone_skirt_L02", "Bone_skirt_L03", "Bone_skirt_R01",
                 "Bone_skirt_R02", "Bone_skirt_R03", "Bone_skirt_k01", "Bone_skirt_k02", "Bip01 Spine"});
            break;
        case SkeletonKindCode('w', 'w'):
            AddNumberedBoneNames(n, "Bone_skirt", 0, 35);
            add({"Bip01 Spine"});
            break;
        case SkeletonKindCode('z', 'm'):
            add({"sk_B00", "sk_B01", "sk_B02", "sk_L00", "sk_L01", "sk_L02", "sk_R00", "sk_R01", "sk_R02",
                 "sk_f00", "sk_f01", "sk_f02"});
            break;
        case SkeletonKindCode('z', 'w'):
            add({"Bone_skirt_F01", "Bone_skirt_F02", "Bone_skirt_F03", "Bone_skirt_L01", "Bone_skirt_L02",
                 "Bone_skirt_L03", "Bone_skirt_R01", "Bone_skirt_R02", "Bone_skirt_R03", "Bone_skirt_k01",
                 "Bone_skirt_k02", "Bone_skirt_k03"});
            break;
        default:  // em, wm: the common list only
            break;
    }
    return n;
}

bool IsKnownSkeletonKind(int32_t kind) {
    for (const char* k :
         {"am", "aw", "dd", "dm", "dw", "em", "ew", "km", "kw", "nm", "nw", "wm", "ww", "zm", "zw"})
        if (SkeletonKindCode(k[0], k[1]) == kind) return true;
    return false;
}

}  // namespace

HalixCoreSkeleton::~HalixCoreSkeleton() {
    ReleaseData();
}

// The caller passes its own __LINE__, since one taken here would name this helper for every
// failure.
void HalixCoreSkeleton::ReportLoadFailure(const char* suffix, const char* function, int line) const {
    HalixException(8, GetName() + suffix, function, kCoreSkeletonSource, line);
}

bool HalixCoreSkeleton::Create(ResHandle handle, const ResourceRequest& request) {
    if (!HalixResource::Create(handle, request)) {
        HalixException(8, request.path, "HalixCoreAnimation::Create", kCoreSkeletonSource, __LINE__);
        return false;
    }
    EngineMemoryFile file;
    if (!file.Load(GetName())) ReportLoadFailure(" failed to load!", "HalixCoreSkeleton::Create", __LINE__);
    const bool loaded = Load(&file, 0);
    // Closed before the result is looked at, so the failure return does not skip it.
    file.Close();
    if (!loaded) return false;
    // Registered last, so that the manager is handed only a skeleton that Load has accepted.
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    return manager && manager->AddLoadedResource(handle, this);
}

// Refills this same object without registering it again. Load locks m_Lock once more on this
// thread, so the mutex has to be a recursive one.
bool HalixCoreSkeleton::Recreate() {
    std::lock_guard lock(m_Lock);
    EngineMemoryFile file;
    if (!file.Load(GetName()))
        ReportLoadFailure(" failed to recreate!", "HalixCoreSkeleton::ReCreate", __LINE__);
    const bool loaded = Load(&file, 0);
    file.Close();
    return loaded;
}

bool HalixCoreSkeleton::IsUnloaded() {
    std::lock_guard lock(m_Lock);
    // Load refuses a count below 1, so a loaded skeleton has at least one entry here; ReleaseData
    // empties the map.
    return m_BoneMap.empty();
}

bool HalixCoreSkeleton::Load(EngineMemoryFile* file, int /*flag*/) {
    std::lock_guard lock(m_Lock);
    // Magic and version are checked before ReleaseData runs, so a file refused at either test
    // leaves the bones of an earlier load in place.
    char magic[4] = {};
    if (!file->Read(magic, 4) || magic[0] != 'C' || magic[1] != 'S' || magic[2] != 'F' || magic[3] != 0) {
        ShowDamagedDataBox();
        ReportLoadFailure(" failed to load!", "HalixCoreSkeleton::Create", __LINE__);
        return false;
    }
    uint32_t version = 0;
    if (!file->ReadUInt(&version) || version < kMinVersion || version > kMaxVersion) {
        ReportLoadFailure(" failed to load!", "HalixCoreSkeleton::Create", __LINE__);
        return false;
    }
    // A second load into a loaded object starts from nothing.
    ReleaseData();
    m_Version = static_cast<int32_t>(version);
    // The count is bounded before any bone is created. With 400 bytes left, at most 400 / 40 = 10
    // bones are accepted. The 40 bytes are the smallest record of the shorter layout, so the bound
    // also holds for the longer one.
    int32_t count = 0;
    if (!file->ReadInt(&count) || count <= 0) {
        ReportLoadFailure(" failed to load!", "HalixCoreSkeleton::Create", __LINE__);
        return false;
    }
    // Ids are 16-bit, and every bone needs a record's worth of bytes.
    if (count > 0x7FFF || count > file->Remaining() / kMinBoneRecordBytes) {
        ClientLogOnce("csf-count:" + GetName(), "skeleton %s: %d bones do not fit the file",
                      GetName().c_str(), count);
        ReportLoadFailure(" failed to load!", "HalixCoreSkeleton::Create", __LINE__);
        m_Version = -1;
        return false;
    }
    // The table has to be filled before the loop, where markLowerBodyBone reads it for each bone.
    // A file whose name is no known kind still loads, without the marking step.
    const int32_t kind = getSkeletonKind(file->GetPath());
    if (kind != -1) buildLowerBodyTable(kind);

    for (int32_t id = 0; id < count; ++id) {
        HalixCoreBone* bone = loadCoreBones(file, version);
        if (!bone) {
            // Bones read so far are already in m_Bones, so a bad record in the middle leaves no
            // half-built skeleton behind.
            ReleaseData();
            return false;
        }
        bone->m_Skeleton = this;
        // The id equals the bone's index in m_Bones. The count limit keeps it at 32766 or below,
        // so it also fits the signed 16-bit root, parent and child ids.
        bone->m_Id = static_cast<uint16_t>(id);
        if (kind != -1) markLowerBodyBone(bone);
        m_Bones.push_back(bone);
        addBoneName(bone);
        if (bone->m_ParentName == HalixCoreBone::kNoParent) {
            m_RootNames.push_back(bone->m_Name);
            m_RootIds.push_back(static_cast<int16_t>(id));
        }
    }
    m_RootCount = static_cast<int32_t>(m_RootIds.size());
    // Links first, then state: calculateState tests m_ParentId, which linkBones sets.
    linkBones();
    calculateState();
    return true;
}

// Reads one record in file order: name, seven floats, seven more above version 800, parent name,
// child count, child names. The returned bone belongs to the caller; null means a failure that has
// already been reported.
HalixCoreBone* HalixCoreSkeleton::loadCoreBones(EngineMemoryFile* file, uint32_t version) {
    std::string name;
    file->ReadString(name);
    float values[14] = {};
    for (int i = 0; i < 7; ++i) file->ReadFloat(&values[i]);
    const bool boneSpace = version > 800;
    if (boneSpace)
        for (int i = 7; i < 14; ++i) file->ReadFloat(&values[i]);
    std::string parentName;
    file->ReadString(parentName);

    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    HalixCoreBone* bone =
        manager ? manager->Take<HalixCoreBone>(HalixResourceManager::kPoolCoreBone) : nullptr;
    if (!bone) {
        ReportLoadFailure(" failed to load!", "HalixCoreSkeleton::Create", __LINE__);
        return nullptr;
    }
    bone->m_Name = name;
    bone->m_ParentName = parentName;
    bone->m_Translation = D3DXVECTOR3(values[0], values[1], values[2]);
    // values[3] to values[6] are x, y, z, w, the argument order of the D3DXQUATERNION constructor.
    bone->m_Rotation = D3DXQUATERNION(values[3], values[4], values[5], values[6]);
    if (boneSpace) {
        bone->m_BoneSpaceTranslation = D3DXVECTOR3(values[7], values[8], values[9]);
        bone->m_BoneSpaceRotation = D3DXQUATERNION(values[10], values[11], values[12], values[13]);
    }
    int32_t children = 0;
    // Each child name takes at least its 4-byte length.
    if (!file->ReadInt(&children) || children < 0 || children > file->Remaining() / 4) {
        // The bone is not in m_Bones yet, so ReleaseData would not reach it; each failure exit
        // from here on has to delete it.
        delete bone;
        ReportLoadFailure(" failed to load!", "HalixCoreSkeleton::Create", __LINE__);
        return nullptr;
    }
    // Comes before the loop because names are stored by index, not appended, and linkBones later
    // writes m_ChildIds the same way. The test above keeps a damaged count from asking for a huge
    // allocation.
    bone->reserveChildren(children);
    for (int32_t i = 0; i < children; ++i) {
        std::string child;
        if (!file->ReadString(child) || child == HalixCoreBone::kNoParent) {
            delete bone;
            ReportLoadFailure(" failed to load!", "HalixCoreSkeleton::Create", __LINE__);
            return nullptr;
        }
        bone->m_ChildNames[static_cast<size_t>(i)] = child;
    }
    return bone;
}

void HalixCoreSkeleton::addBoneName(HalixCoreBone* bone) {
    // emplace keeps the first entry. If bones 3 and 7 share a name, lookups return bone 3, while
    // bone 7 stays in m_Bones with its own id and is still deleted from there.
    m_BoneMap.emplace(bone->m_Name, bone);
}

void HalixCoreSkeleton::linkBones() {
    // Every bone, also one whose name repeats an earlier one's; a name that names no bone is
    // reported and its id stays -1.
    for (HalixCoreBone* bone : m_Bones) {
        // Stays -1 for a root and for a bone whose parent cannot be found; calculateState relies
        // on this to start from both.
        bone->m_ParentId = -1;
        if (bone->m_ParentName != HalixCoreBone::kNoParent) {
            if (HalixCoreBone* parent = getCoreBoneByName(bone->m_ParentName))
                bone->m_ParentId = static_cast<int16_t>(parent->m_Id);
            else
                ReportLoadFailure(" failed to load!", "Bone Name Invalid", __LINE__);
        }
        for (size_t i = 0; i < bone->m_ChildNames.size(); ++i) {
            if (HalixCoreBone* child = getCoreBoneByName(bone->m_ChildNames[i]))
                bone->m_ChildIds[i] = static_cast<int16_t>(child->m_Id);
            else
                ReportLoadFailure(" failed to load!", "Bone Name Invalid", __LINE__);
        }
    }
}

void HalixCoreSkeleton::calculateState() {
    // One byte per bone, shared by both loops. The second loop also meets the declared roots,
    // whose parent id is -1 too, and passes them again with the same vector. A root whose name
    // repeats an earlier bone's is missed by the name lookup and reached only through the second
    // loop or a bone's own traversal.
    std::vector<uint8_t> visited(m_Bones.size(), 0);
    for (const std::string& root : m_RootNames)
        if (HalixCoreBone* bone = getCoreBoneByName(root)) bone->calculateState(visited);
    // Bones no root reaches (their parent names no bone) stand as roots of their own.
    for (HalixCoreBone* bone : m_Bones)
        if (bone->m_ParentId == -1) bone->calculateState(visited);
}

HalixCoreBone* HalixCoreSkeleton::getCoreBoneByName(const std::string& name) const {
    auto it = m_BoneMap.find(name);
    return it == m_BoneMap.end() ? nullptr : it->second;
}

// Deletes through m_Bones, because the map holds the same pointers and lacks bones with repeated
// names. Pointers obtained from getCoreBoneByName are dead after this call.
bool HalixCoreSkeleton::ReleaseData() {
    for (HalixCoreBone* bone : m_Bones) delete bone;
    m_BoneMap.clear();
    m_Bones.clear();
    m_Bones.shrink_to_fit();
    m_RootNames.clear();
    m_RootIds.clear();
    m_RootCount = 0;
    m_Version = -1;
    return true;
}

// Takes what lies between the last slash of either kind and the last dot. "x/KM.gsf" becomes "km"
// and gives 0x6B6D0000; "km2.gsf" leaves three characters and gives -1.
int32_t HalixCoreSkeleton::getSkeletonKind(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    size_t dot = base.find_last_of('.');
    if (dot != std::string::npos) base.resize(dot);
    ToLowerName(base);
    if (base.size() != 2) return -1;
    const int32_t code = SkeletonKindCode(base[0], base[1]);
    return IsKnownSkeletonKind(code) ? code : -1;
}

void HalixCoreSkeleton::buildLowerBodyTable(int32_t kind) {
    // ReleaseData keeps the table, so a reload finds it filled and leaves it as it is.
    if (!m_LowerBodyTable.empty() || !IsKnownSkeletonKind(kind)) return;
    for (const char* name : kLowerBodyCommon) m_LowerBodyTable.emplace(name, 0);
    for (const std::string& name : LowerBodyKindNames(kind)) m_LowerBodyTable.emplace(name, 0);
}

void HalixCoreSkeleton::markLowerBodyBone(HalixCoreBone* bone) const {
    if (!bone) return;
    auto it = m_LowerBodyTable.find(bone->m_Name);
    // A name outside the table leaves the bone's mark untouched.
    if (it != m_LowerBodyTable.end()) bone->m_LowerBodyMark = it->second;
}
