/*
 * Builds a model description from its binary file and then resolves the textures of its materials.
 * The constructor runs LoadModel, which feeds each configuration line to ParseModelConfiguration
 * to fill the core model, and then LoadTexture, which needs those materials in place. Data read
 * through ByteReader is bounds-checked, and a failed read leaves the reader in a failed state that
 * ends the loops. Strings in the file are descrambled with one process-wide key guarded by a
 * mutex, so the key has to be set before a model is loaded.
 */
#include "anim/HalixActorCoreClass.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "anim/HalixAnimCommon.h"
#include "anim/HalixCoreAnimation.h"
#include "anim/HalixCoreMaterial.h"
#include "anim/HalixCoreMesh.h"
#include "anim/HalixCoreModel.h"
#include "anim/HalixCoreSkeleton.h"
#include "core/ByteReader.h"
#include "core/EngineMemoryFile.h"
#include "core/HalixException.h"
#include "core/HalixResourceManager.h"
#include "render/Halix3DClass.h"
#include "render/HalixTextureSequenceManager.h"

namespace {

constexpr const char* kActorCoreSource = "Actor/halixactorcore";

// Guards g_ActorCoreKey, which is read and written only through the two accessors below.
std::mutex g_ActorCoreKeyLock;
HalixModelScrambleKey g_ActorCoreKey = {0x5A, 0x3C, 0x96, 0x0F, 0xA5, 0x69, 0xC3, 0x1E};

void ActorCoreReport(int number, const std::string& description, const char* function, int line) {
    HalixException(number, description, function, kActorCoreSource, line);
}

bool ActorCoreBlank(char c) {
    return c == ' ' || c == '\t';
}

// A scrambled model-file string: i32 length 0..1023, then the bytes.
bool ActorCoreReadString(ByteReader& reader, std::string& out) {
    const int32_t length = reader.I32();
    // The length is checked against the bytes left before Current() is read, so a damaged length
    // cannot make the copy run past the buffer. On failure out keeps its old content.
    if (!reader.Ok() || length < 0 || length > 1023 || static_cast<size_t>(length) > reader.Remaining())
        return reader.Fail();
    std::string scrambled(reinterpret_cast<const char*>(reader.Current()), static_cast<size_t>(length));
    reader.Skip(static_cast<size_t>(length));
    DescrambleModelString(scrambled, out);
    return true;
}

// A count of entries each at least minBytes long; false when the rest of the file cannot hold them.
bool ActorCoreReadCount(ByteReader& reader, size_t minBytes, int32_t& count) {
    count = reader.I32();
    // Dividing the remaining bytes avoids an overflowing multiplication: with 100 bytes left and
    // 28 per entry, a count of 3 passes and 4 fails. The count is zeroed on failure, so a caller
    // that ignores the result loops zero times.
    if (!reader.Ok() || count < 0 || static_cast<size_t>(count) > reader.Remaining() / minBytes) {
        count = 0;
        return reader.Fail();
    }
    return true;
}

// Minimum comes first in the file, then maximum. The box carries no error of its own; a short read
// shows only in the reader's Ok().
HalixModelBox ActorCoreReadBox(ByteReader& reader) {
    HalixModelBox box;
    box.minimum = ReadModelVector3(reader);
    box.maximum = ReadModelVector3(reader);
    return box;
}

}  // namespace

void SetModelScrambleKey(const HalixModelScrambleKey& key) {
    std::lock_guard lock(g_ActorCoreKeyLock);
    g_ActorCoreKey = key;
}

HalixModelScrambleKey GetModelScrambleKey() {
    std::lock_guard lock(g_ActorCoreKeyLock);
    return g_ActorCoreKey;
}

void DescrambleModelString(const std::string& scrambled, std::string& plain) {
    // Works on a copy of the key, so the whole string uses one key even if another thread sets a
    // new one meanwhile, and the lock is not held during the loop. The key repeats every 8 bytes:
    // byte 9 uses key[1].
    const HalixModelScrambleKey key = GetModelScrambleKey();
    plain.resize(scrambled.size());
    for (size_t i = 0; i < scrambled.size(); ++i)
        plain[i] = static_cast<char>(static_cast<uint8_t>(scrambled[i]) ^ key[i % 8]);
}

// "mesh = body.msh : 2\n" gives key "mesh", value "body.msh" and extra "2". The outputs are
// written as parsing goes on, so key may already be changed when the result is false, and extra is
// left untouched when there is no colon part. Callers should pass empty strings.
bool ParseModelConfigLine(const std::string& line, std::string& key, std::string& value, std::string& extra) {
    const size_t n = line.size();
    size_t i = 0;
    while (i < n && ActorCoreBlank(line[i])) ++i;
    if (i >= n || line[i] == '\n' || line[i] == '\r' || line[i] == '\0' || line[i] == '#') return false;
    // The key ends at the first blank, "=" or line end, so "mesh=a" and "mesh = a" parse alike.
    size_t end = line.find_first_of(std::string(" =\t\n\r", 5), i);
    if (end == std::string::npos) end = n;
    key = line.substr(i, end - i);
    i = end;
    while (i < n && ActorCoreBlank(line[i])) ++i;
    if (i >= n || line[i] != '=') return false;
    ++i;
    while (i < n && ActorCoreBlank(line[i])) ++i;
    if (i >= n) return false;
    const std::string rest = line.substr(i);
    // The value also ends at the first blank or colon, so it cannot contain spaces; text after a
    // blank is ignored unless it starts with a colon.
    end = rest.find_first_of(" :\t\n\r");
    value = rest.substr(0, end);
    if (end == std::string::npos) return true;
    size_t j = end;
    while (j < rest.size() && ActorCoreBlank(rest[j])) ++j;
    if (j >= rest.size() || rest[j] != ':') return true;
    ++j;
    while (j < rest.size() && ActorCoreBlank(rest[j])) ++j;
    extra = rest.substr(j);
    size_t cut = extra.find('\n');
    if (cut == std::string::npos) cut = extra.find('\r');
    if (cut == std::string::npos) cut = extra.find('\f');
    if (cut != std::string::npos) extra.resize(cut);
    return true;
}

HalixActorCoreClass::HalixActorCoreClass(const std::string& modelName, const std::string& folder,
                                         const TextureList& textures, Halix3DClass* textureOwner, int kind,
                                         bool /*makeDds*/, uint8_t skinned, int /*unused*/)
    : m_TextureOwner(textureOwner), m_Skinned(skinned) {
    SetCurrentModelName(modelName);
    LoadModel(modelName, folder, kind, skinned);
    // Textures are resolved only when there is an owner; without one the materials keep the map
    // handles they had after loading.
    if (m_TextureOwner) LoadTexture(m_TextureOwner, textures, kind, false);
}

// Defined here because the header only forward-declares HalixCoreModel, and unique_ptr needs the
// complete type to delete it.
HalixActorCoreClass::~HalixActorCoreClass() = default;

// Returns false only for a file without the required format flag. A missing or damaged file is
// reported, but the steps after reading still run and the result is true, so a true result does
// not prove that the model is complete.
bool HalixActorCoreClass::LoadModel(const std::string& modelName, const std::string& folder, int kind,
                                    uint8_t skinned) {
    // Any earlier core model is destroyed here, so pointers taken from GetCoreModel() before a
    // second load are no longer valid.
    m_CoreModel = std::make_unique<HalixCoreModel>();
    m_CoreModel->SetName(modelName);
    m_Folder = folder;
    const std::string path = folder + "\\bin\\" + modelName;

    // These three lists are filled while reading and applied only after LoadComplete, when the
    // resources they name have been loaded by the configuration lines.
    std::vector<std::string> replacements;
    std::vector<std::pair<std::string, int32_t>> animationKinds;
    std::vector<std::string> meshMarks;

    EngineMemoryFile file;
    if (!file.Load(path)) {
        ActorCoreReport(8, path + " is not exist!", "HalixActorCoreClass::LoadModel", __LINE__);
    } else {
        ByteReader reader(file.GetData(), static_cast<size_t>(file.GetSize()));
        // The first word decides the layout of the rest: bit 0x10000000 must be set, and bits 1,
        // 2, 4 and 8 say which optional sections follow, in that order. A section whose bit is
        // clear takes no bytes, not even a count.
        m_Flags = reader.U32();
        if (!(m_Flags & 0x10000000u)) {
            file.Close();
            ActorCoreReport(10,
                            path +
                                " : Old Version GBF File!\n"
                                "\xC3\xD6\xBD\xC5 \xB9\xF6\xC0\xFC Morvane\xBF\xA1 GBF Convert\xB8\xA6 "
                                "\xBB\xE7\xBF\xEB\xC7\xD8\xBC\xAD gbf\xC6\xC4\xC0\xCF\xC0\xBB "
                                "\xBA\xAF\xC8\xAF\xB9\xD9\xB6\xF7!",
                            "no function info", __LINE__);
            return false;
        }
        m_Box1 = ActorCoreReadBox(reader);
        m_Box2 = ActorCoreReadBox(reader);

        int32_t count = 0;
        // The smallest entry is 28 bytes: a 4-byte string length plus a 24-byte box. This table
        // has to be read before the configuration lines, because the mesh lines look up their
        // bounds in it.
        ActorCoreReadCount(reader, 28, count);
        for (int32_t i = 0; i < count && reader.Ok(); ++i) {
            std::string name;
            ActorCoreReadString(reader, name);
            HalixModelBox box = ActorCoreReadBox(reader);
            // Leaves before a half-read entry can be stored.
            if (!reader.Ok()) break;
            ToLowerName(name);
            // emplace keeps the first box when two names are equal after lowering.
            m_MeshBounds.emplace(name, box);
        }

        ActorCoreReadCount(reader, 4, count);
        for (int32_t i = 0; i < count && reader.Ok(); ++i) {
            std::string line, key, value, extra;
            if (!ActorCoreReadString(reader, line)) break;
            // The result is not used: a resource that fails to load has been reported by then, and
            // the remaining lines are still handled.
            if (ParseModelConfigLine(line, key, value, extra))
                ParseModelConfiguration(folder, key, value, extra, skinned, kind);
        }

        // The flag is tested first, so no count is read for an absent section. An entry holds at
        // least a name length and an event count, hence 8 bytes.
        if ((m_Flags & 1u) && ActorCoreReadCount(reader, 8, count)) {
            for (int32_t i = 0; i < count && reader.Ok(); ++i) {
                std::string animation;
                int32_t eventCount = 0;
                if (!ActorCoreReadString(reader, animation) || !ActorCoreReadCount(reader, 8, eventCount))
                    break;
                std::vector<HalixAnimEvent> events;
                for (int32_t e = 0; e < eventCount && reader.Ok(); ++e) {
                    HalixAnimEvent event;
                    int32_t times = 0;
                    if (!ActorCoreReadString(reader, event.name) || !ActorCoreReadCount(reader, 4, times))
                        break;
                    // The count was checked at 4 bytes per time, so this allocation cannot be
                    // larger than the data left in the file.
                    event.times.resize(static_cast<size_t>(times));
                    for (float& t : event.times) t = reader.F32();
                    events.push_back(std::move(event));
                }
                // Stored only when all events of the animation were read. A repeated animation
                // name replaces the earlier list.
                if (reader.Ok()) m_Events[animation] = std::move(events);
            }
        }
        if ((m_Flags & 2u) && ActorCoreReadCount(reader, 4, count)) {
            for (int32_t i = 0; i < count && reader.Ok(); ++i) {
                std::string name;
                if (ActorCoreReadString(reader, name)) replacements.push_back(name);
            }
        }
        if ((m_Flags & 4u) && ActorCoreReadCount(reader, 5, count)) {
            for (int32_t i = 0; i < count && reader.Ok(); ++i) {
                std::string name;
                ActorCoreReadString(reader, name);
                const int8_t value = reader.I8();
                if (!reader.Ok()) break;
                // The first value given for a name wins; later duplicates are still read, to keep
                // the position right, but dropped.
                bool seen = false;
                for (const auto& entry : animationKinds) seen = seen || entry.first == name;
                if (!seen) animationKinds.emplace_back(name, value);
            }
        }
        if ((m_Flags & 8u) && ActorCoreReadCount(reader, 5, count)) {
            for (int32_t i = 0; i < count && reader.Ok(); ++i) {
                std::string name;
                ActorCoreReadString(reader, name);
                const uint8_t value = reader.U8();
                // Only names with a nonzero value are kept, since the mark is only ever turned on
                // below.
                if (reader.Ok() && value) meshMarks.push_back(name);
            }
        }
        // One check covers every section, as a failure stays in the reader. Whatever was loaded
        // before the damaged byte is kept.
        if (!reader.Ok()) {
            char text[256];
            std::snprintf(text, sizeof text, " is damaged at byte %zu", reader.Position());
            ActorCoreReport(8, path + text, "HalixActorCoreClass::LoadModel", __LINE__);
        }
        file.Close();
    }
    // The bounds serve only the mesh lines, so they are dropped once the file has been read.
    m_MeshBounds.clear();

    m_CoreModel->LoadComplete();
    if (!replacements.empty()) {
        m_CoreModel->SetHasReplacements(1);
        // Names come in pairs, and i + 1 in the test drops an unpaired last one: 5 names give 2
        // replacements.
        for (size_t i = 0; i + 1 < replacements.size(); i += 2)
            m_CoreModel->AddReplacement(replacements[i], replacements[i + 1]);
    }
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    if (manager) {
        for (const auto& [name, value] : animationKinds) {
            const ResHandle handle = m_CoreModel->GetAnimationHandle(name);
            if (handle.IsNull()) continue;
            // The cast gives null both for a resource that is not found and for one of another
            // type, so either is skipped.
            if (auto* animation = dynamic_cast<HalixCoreAnimation*>(manager->FindResource(handle)))
                animation->SetKind(value);
        }
        for (const std::string& name : meshMarks) {
            const ResHandle handle = m_CoreModel->GetMeshHandle(name);
            if (handle.IsNull()) continue;
            if (auto* mesh = dynamic_cast<HalixCoreMesh*>(manager->FindResource(handle)))
                mesh->SetMeshMark(true);
        }
    }
    return true;
}

// Turns one key and value into a resource path and hands it to the core model's matching loader.
// Paths are lowered as a whole, folder included. An unknown key returns false without a report,
// while a failed load reports and returns false.
bool HalixActorCoreClass::ParseModelConfiguration(const std::string& folder, const std::string& key,
                                                  const std::string& value, const std::string& extra,
                                                  uint8_t skinned, int kind) {
    HalixResCreateInfo info;
    info.kind = kind;
    bool ok = true;
    if (key == "skeleton") {
        info.path = folder + "\\Skeleton\\" + value;
        ToLowerName(info.path);
        ok = m_CoreModel->loadCoreSkeleton(info);
    } else if (key == "animation") {
        // Unskinned models accept animation lines but load nothing for them, so this is not an
        // error.
        if (!skinned) return true;
        info.path = folder + "\\Animation\\" + value;
        ToLowerName(info.path);
        info.text = extra;
        ok = m_CoreModel->loadCoreAnimation(info) != 0;
    } else if (key == "mesh") {
        info.path = folder + "\\Mesh\\" + value;
        ToLowerName(info.path);
        // The bounds are keyed by the lowered file name alone, without the folder, just as
        // LoadModel stored them. A mesh without an entry gets the zero box.
        std::string boundsName = value;
        ToLowerName(boundsName);
        HalixModelBox bounds;
        if (auto it = m_MeshBounds.find(boundsName); it != m_MeshBounds.end()) bounds = it->second;
        info.skinned = skinned != 0;
        // Takes the skeleton the core model holds at this moment, so the skeleton line has to come
        // before the mesh lines that need it.
        info.skeleton = m_CoreModel->GetCoreSkeleton();
        ok = m_CoreModel->loadCoreMesh(bounds.minimum, bounds.maximum, info) != 0;
    } else if (key == "material") {
        info.path = folder + "\\Material\\" + value;
        ToLowerName(info.path);
        ok = m_CoreModel->loadCoreMaterial(info) != 0;
    } else if (key == "sHalixe") {
        return true;
    } else {
        return false;
    }
    if (!ok) {
        ActorCoreReport(8, "Load Failed : " + value, "HalixActorCoreClass::ParseModelConfiguration",
                        __LINE__);
        return false;
    }
    return true;
}

// The result points into m_Events, so it must not outlive this object or a reload. Names must
// match exactly, since LoadModel stores them without lowering; if an event name repeats, the first
// one is returned.
const std::vector<float>* HalixActorCoreClass::FindAnimationEvent(const std::string& animation,
                                                                  const std::string& event) const {
    if (!(m_Flags & 1u)) return nullptr;
    auto it = m_Events.find(animation);
    if (it == m_Events.end()) return nullptr;
    for (const HalixAnimEvent& e : it->second)
        if (e.name == event) return &e.times;
    return nullptr;
}

void HalixActorCoreClass::LoadTexture(Halix3DClass* owner, const TextureList& /*textures*/, int kind,
                                      bool flat) {
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    if (!m_CoreModel) return;
    // Only the last extension is replaced: "Body.tga" becomes "body.gtx" under the Texture folder,
    // or directly under the model folder when flat is set. The handle is stored even when it is
    // null, so a failed lookup replaces any earlier handle.
    auto resolve = [&](HalixCoreMaterial* material, int index) {
        std::string name = material->getMapFilename(index);
        const size_t dot = name.rfind('.');
        if (dot != std::string::npos) name.resize(dot);
        std::string path = m_Folder + (flat ? "\\" : "\\Texture\\") + name + ".gtx";
        ToLowerName(path);
        HalixResCreateInfo info;
        info.path = path;
        info.kind = kind;
        // Model textures are the DDS kind of .gtx; without a load mode the texture would never load.
        info.loadMode = 1;
        const ResHandle handle = manager ? manager->FindHandle(info) : ResHandle::Null();
        if (handle.IsNull())
            ActorCoreReport(8, path + " creation failed!", "HalixActorCoreClass::LoadTexture", __LINE__);
        material->setMapHandle(index, handle);
    };
    HalixTextureSequenceManager* sequences = owner ? owner->GetTextureSequences() : nullptr;
    for (int i = 0; i < m_CoreModel->GetMaterialCount(); ++i) {
        HalixCoreMaterial* material = m_CoreModel->GetCoreMaterial(i);
        if (!material) continue;
        if (material->HasSequence()) {
            HalixTextureSequence* sequence = nullptr;
            if (sequences) {
                // Load comes before Find, so a sequence needed for the first time can be found at
                // once.
                sequences->Load(material->GetSequenceName(), m_Folder);
                sequence = sequences->Find(material->GetSequenceName());
            }
            // Null is stored on failure as well; CRenderControl tests for it and then makes no
            // player.
            material->SetSequence(sequence);
            if (!sequence) ActorCoreReport(10, "Invalide Pointer", "no function info", __LINE__);
        }
        const int diffuse = material->GetMapIndexOfKind(1);
        const int filter = material->GetMapIndexOfKind(7);
        const int alpha = material->GetMapIndexOfKind(6);
        if (diffuse == -1)
            ActorCoreReport(8, "no diffuse texture", "HalixActorCoreClass::LoadTexture", __LINE__);
        if (filter != -1 && alpha != -1)
            ActorCoreReport(
                8,
                m_CoreModel->GetName() +
                    " Filter Color \xBF\xCD Alpha\xB4\xC2 \xB5\xBF\xBD\xC3\xBF\xA1 \xBE\xB5\xBC\xF6 "
                    "\xBE\xF8\xBE\xEE\xBF\xE4\n",
                "HalixActorCoreClass::LoadTexture", __LINE__);
        // Without a diffuse map the lookup still runs (index -1: an empty name), and its reports go out.
        resolve(material, diffuse);
        // Alpha takes precedence over filter: with both maps the mode is 1, with filter alone 13,
        // with neither 14.
        material->SetRenderMode(alpha != -1 ? 1 : filter != -1 ? 13 : 14);
        // Pairs of map kind and render mode. Each map found overwrites the mode, so the last match
        // wins: a material with kinds 5 and 9 ends at 16, and one with kind 3 ends at 3 whatever
        // else it has.
        const std::pair<int, int> later[] = {{5, 5}, {8, 33}, {9, 16}, {3, 3}};
        for (const auto& [mapKind, mode] : later) {
            const int index = material->GetMapIndexOfKind(mapKind);
            if (index == -1) continue;
            resolve(material, index);
            material->SetRenderMode(mode);
        }
    }
}
