#pragma once
// The numbers and marks that float up over an entity when it is hit. Each hit takes a pooled record;
// the game frame's update stage animates the records and its display stage draws them through the
// interface batcher. Numbers over the local player use their own atlases (slots 6-11).
#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/HalixID2.h"
#include "core/ResHandle.h"
#include "ui/BitmapGlyphAtlas.h"

class HalixTexture;

struct StrikeInfo {
    int m_Index = 0;
    std::string m_Text;
    std::string m_BonusText;
    HalixID2 m_Entity;
    int m_BaseX = 0, m_BaseY = 0;
    int m_DrawX = 0, m_DrawY = 0;
    int m_Kind = 0;
    float m_Elapsed = 0.0f;
    uint8_t m_bRemove = 0;
    uint8_t m_bVisible = 0;
    float m_Scale = 1.0f;
    float m_Delay = 0.0f;
    uint8_t m_Alpha = 255;
    int m_BonusCode = 0;
};

// What the font needs of the scene: the entity, its actor, the top of its box on the screen and whether
// it is in view. Tests install their own.
class BitmapFontScene {
public:
    enum class Presence { kAbsent, kNoActor, kLoading, kReady };
    virtual ~BitmapFontScene() = default;
    virtual Presence Find(const HalixID2& entity);
    // The screen point above the entity's collision box (its position without a box); false when it
    // cannot be projected.
    virtual bool BoxTopOnScreen(const HalixID2& entity, int* x, int* y);
    virtual bool Exists(const HalixID2& entity);
    // False when the sphere around the entity lies fully outside the camera's frustum.
    virtual bool InView(const HalixID2& entity);
    virtual HalixID2 LocalPlayer();
};

class BitmapFont {
public:
    static constexpr int kPoolSize = 100;
    static constexpr int kSlotCount = 12;
    static constexpr int kLocalSlots = 6;
    static constexpr float kStagger = 0.12f;
    static constexpr int kBugReportKey = 123;
    static const std::array<int32_t, kSlotCount> kTextureIds;

    // Without a scene the font asks the running world.
    explicit BitmapFont(std::unique_ptr<BitmapFontScene> scene = nullptr);
    virtual ~BitmapFont();
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    static BitmapFont* GetInstance() { return s_pInstance; }

    void AddStrikeInfo(const HalixID2& entity, const std::string& text, int kind, float delay, int bonusCode);
    void AddStrikeInfo(const HalixID2& entity, const std::string& text, const std::string& bonusText,
                       int kind, float delay, int bonusCode);
    void Update(double dt);
    void Draw();

    // The bonus atlas slot of a bonus code (-1: none).
    static int BonusSlot(int bonusCode, bool local);
    // The draw order: the higher number on the screen first (a stable sort keeps equal rows in order).
    static bool CompareScreenY(const StrikeInfo* first, const StrikeInfo* second);

    BitmapGlyphAtlas& GetAtlas(int slot) { return *m_Slots[static_cast<size_t>(slot)].atlas; }
    const std::list<StrikeInfo*>& GetActiveList() const { return m_Active; }
    const std::vector<StrikeInfo*>& GetDrawList() const { return m_DrawList; }
    int GetFreeCount() const { return m_FreeTop + 1; }

private:
    struct Slot {
        ResHandle handle;
        HalixTexture* texture = nullptr;
        std::unique_ptr<BitmapGlyphAtlas> atlas;
    };
    void LoadSlots();
    void Release(StrikeInfo* record);
    void Animate(StrikeInfo& record, double dt);
    void DrawRecord(const StrikeInfo& record, bool local);

    inline static BitmapFont* s_pInstance = nullptr;
    std::array<Slot, kSlotCount> m_Slots;
    std::vector<StrikeInfo*> m_DrawList;
    std::list<StrikeInfo*> m_Active;
    std::array<StrikeInfo, kPoolSize> m_Pool;
    std::array<StrikeInfo*, kPoolSize> m_Free{};
    int m_FreeTop = kPoolSize - 1;
    std::unique_ptr<BitmapFontScene> m_pScene;
};
