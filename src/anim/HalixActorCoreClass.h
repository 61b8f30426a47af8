#pragma once
// The loaded, shareable description of one model: its core model, two collision boxes, the
// animation event times and its material textures, all read by the constructor from the model's
// GBF file (configuration lines, bounds and optional sections, strings scrambled with the key).
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/D3DXMath.h"

class Halix3DClass;
class HalixCoreModel;

struct HalixAnimEvent {
    std::string name;
    std::vector<float> times;
};

struct HalixModelBox {
    D3DXVECTOR3 minimum{0, 0, 0};
    D3DXVECTOR3 maximum{0, 0, 0};
};

// The 8-byte key of the model files' string scramble. The client's own key is not ours to know;
// tests and tools set theirs.
using HalixModelScrambleKey = std::array<uint8_t, 8>;
void SetModelScrambleKey(const HalixModelScrambleKey& key);
HalixModelScrambleKey GetModelScrambleKey();

// XOR with the key from position 0; the same call scrambles.
void DescrambleModelString(const std::string& scrambled, std::string& plain);
// key = value [: extra]; false for comments, empty lines and lines without "=".
bool ParseModelConfigLine(const std::string& line, std::string& key, std::string& value, std::string& extra);

class HalixActorCoreClass {
public:
    using TextureList = std::map<std::string, std::string>;

    HalixActorCoreClass(const std::string& modelName, const std::string& folder, const TextureList& textures,
                        Halix3DClass* textureOwner, int kind, bool makeDds, uint8_t skinned, int unused = 1);
    ~HalixActorCoreClass();
    HalixActorCoreClass(const HalixActorCoreClass&) = delete;
    HalixActorCoreClass& operator=(const HalixActorCoreClass&) = delete;

    bool LoadModel(const std::string& modelName, const std::string& folder, int kind, uint8_t skinned);
    bool ParseModelConfiguration(const std::string& folder, const std::string& key, const std::string& value,
                                 const std::string& extra, uint8_t skinned, int kind);
    const std::vector<float>* FindAnimationEvent(const std::string& animation,
                                                 const std::string& event) const;
    void LoadTexture(Halix3DClass* owner, const TextureList& textures, int kind, bool flat);

    HalixCoreModel* GetCoreModel() const { return m_CoreModel.get(); }
    uint8_t IsSkinned() const { return m_Skinned; }
    uint32_t GetFlags() const { return m_Flags; }
    const std::string& GetFolder() const { return m_Folder; }
    const HalixModelBox& GetCollisionBox1() const { return m_Box1; }
    const HalixModelBox& GetCollisionBox2() const { return m_Box2; }
    const std::map<std::string, std::vector<HalixAnimEvent>>& GetAnimationEvents() const { return m_Events; }

private:
    std::map<std::string, HalixModelBox> m_MeshBounds;
    std::map<std::string, std::vector<HalixAnimEvent>> m_Events;
    std::string m_Folder;
    HalixModelBox m_Box1;
    HalixModelBox m_Box2;
    Halix3DClass* m_TextureOwner = nullptr;
    uint32_t m_Flags = 0;
    uint8_t m_Skinned = 0;
    std::unique_ptr<HalixCoreModel> m_CoreModel;
};
