#pragma once
// Every 2D draw of a frame: sprites from the batcher and texts from the font service, kept per
// layer in call order and drawn after the 3D scene with the shared sprite object, layer 1 first.
// World-anchored sprites and texts have lists of their own, drawn before layer 1. Records come from
// four pools filled at start-up, so a frame allocates nothing while the pools suffice.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/d3d9/D3DXMath.h"
#include "platform/win32/WinDefs.h"

class Halix3DClass;
class HalixTexture;
class ID3DXFont;
class ID3DXSprite;

class HalixQueueRecord {
public:
    enum Kind { kSprite = 1, kText = 2, kWorldSprite = 3, kWorldText = 4 };
    explicit HalixQueueRecord(int kind) : m_Kind(kind) {}
    virtual ~HalixQueueRecord() = default;
    int GetKind() const { return m_Kind; }

private:
    int m_Kind;
};

struct HalixSpriteRecord : HalixQueueRecord {
    HalixSpriteRecord() : HalixQueueRecord(kSprite) {}
    RECT m_Source;
    uint32_t m_Colour = 0;
    HalixTexture* m_Texture = nullptr;
    int m_X = 0;
    int m_Y = 0;
    float m_Rotation = 0.0f;
    float m_Scale = 1.0f;
};

// Effect flags of a text record.
constexpr uint32_t kTextShadow = 1u << 0;
constexpr uint32_t kTextOutline = 1u << 1;
constexpr uint32_t kTextHalfSize = 1u << 2;

struct HalixTextRecord : HalixQueueRecord {
    HalixTextRecord() : HalixQueueRecord(kText) {}
    RECT m_Rect;
    uint32_t m_Colour = 0;
    std::string m_Text;  // in the queue's code page
    ID3DXFont* m_Font = nullptr;
    uint32_t m_Format = 0;
    uint32_t m_Effects = 0;
};

struct HalixWorldSpriteRecord : HalixQueueRecord {
    HalixWorldSpriteRecord() : HalixQueueRecord(kWorldSprite) {}
    RECT m_Source;
    uint32_t m_Colour = 0;
    HalixTexture* m_Texture = nullptr;
    int m_X = 0;
    int m_Y = 0;
    float m_Rotation = 0.0f;
    float m_Scale = 1.0f;
    D3DXVECTOR3 m_VectorA{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_Anchor{0.0f, 0.0f, 0.0f};
};

struct HalixWorldTextRecord : HalixQueueRecord {
    HalixWorldTextRecord() : HalixQueueRecord(kWorldText) {}
    RECT m_Rect;
    uint32_t m_Colour = 0;
    std::string m_Text;
    ID3DXFont* m_Font = nullptr;
    uint32_t m_Format = 0;
    int m_X = 0;
    int m_Y = 0;
    float m_Unused = 0.0f;
    float m_Scale = 1.0f;
    uint32_t m_Effects = 0;
    D3DXVECTOR3 m_VectorA{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_Anchor{0.0f, 0.0f, 0.0f};
    HalixTexture* m_Background = nullptr;
};

// The free records of one kind. Acquire and Release may run on any thread.
class HalixRecordPool {
public:
    static constexpr int kGrowth = 30;

    HalixRecordPool(int kind, int initial);
    ~HalixRecordPool();
    HalixRecordPool(const HalixRecordPool&) = delete;
    HalixRecordPool& operator=(const HalixRecordPool&) = delete;

    // An empty pool makes kGrowth free records and hands out one more.
    HalixQueueRecord* Acquire();
    void Release(HalixQueueRecord* record);
    int GetFreeCount();
    // Records this pool has made in all.
    int GetCreatedCount();

private:
    HalixQueueRecord* Make() const;

    int m_Kind;
    std::vector<HalixQueueRecord*> m_Free;
    int m_Created = 0;
    std::mutex m_Lock;
};

class HalixSpriteQueue {
public:
    static constexpr int kInitialRecords = 200;
    static constexpr int kTextUnits = 1024;

    explicit HalixSpriteQueue(Halix3DClass* owner);
    ~HalixSpriteQueue();
    HalixSpriteQueue(const HalixSpriteQueue&) = delete;
    HalixSpriteQueue& operator=(const HalixSpriteQueue&) = delete;

    void AddSprite(const RECT& source, uint32_t colour, int x, int y, HalixTexture* texture, float rotation,
                   float scale, int layer);
    void AddText(ID3DXFont* font, const char* text, uint32_t colour, const RECT& rect, uint32_t format,
                 uint32_t effects, int layer);
    // Appends to layer 1, 2 or 3; a record for any other layer is destroyed.
    void AddToLayer(HalixQueueRecord* record, int layer);

    void AddWorldSprite(const RECT& source, uint32_t colour, int x, int y, HalixTexture* texture,
                        const D3DXVECTOR3& vectorA, const D3DXVECTOR3& anchor, float rotation, float scale);
    void AddWorldText(ID3DXFont* font, const char* text, uint32_t colour, const RECT& rect, int x, int y,
                      uint32_t format, const D3DXVECTOR3& vectorA, const D3DXVECTOR3& anchor, float unused,
                      float scale, uint32_t effects, HalixTexture* background);

    // World sprites, world texts, then layer 1.
    void FlushLayer1();
    void FlushLayer2();
    void FlushLayer3();
    // The world-anchored labels: each at its screen position but at its anchor's depth, depth-tested
    // and depth-written, back to front. Both passes empty their lists whatever happens.
    void DrawWorldSprites();
    void DrawWorldTexts();

    // 0: the system's ANSI code page.
    uint32_t GetTextCodePage() const { return m_TextCodePage; }
    void SetTextCodePage(uint32_t codePage) { m_TextCodePage = codePage; }

    HalixRecordPool& GetPool(int kind);
    size_t GetLayerCount(int layer) const;
    // The index-th record queued on a layer, or null.
    const HalixQueueRecord* GetLayerRecord(int layer, size_t index) const;
    size_t GetWorldSpriteCount() const { return m_WorldSprites.size(); }
    size_t GetWorldTextCount() const { return m_WorldTexts.size(); }

private:
    struct WorldPass;
    // Set-up of a world pass (view, orthographic projection, sprite begun, depth on); false when the
    // pass cannot run, its records then to be dropped.
    bool BeginWorldPass(bool textPass, WorldPass& pass);
    // The sprite transform that puts a label's top-left corner at screen (x, y) at the anchor's depth.
    static bool PlaceWorldRecord(const WorldPass& pass, int x, int y, const D3DXVECTOR3& anchor, float scale,
                                 D3DXMATRIX& transform);
    void SetLabelFilters(DWORD filter);
    void FlushLayer(std::vector<HalixQueueRecord*>& list);
    void DrawSpriteRecord(ID3DXSprite* sprite, const HalixSpriteRecord& record);
    void DrawTextRecord(ID3DXSprite* sprite, const HalixTextRecord& record);
    void ReleaseRecord(HalixQueueRecord* record);
    void ReleaseWorldSprites();
    void ReleaseWorldTexts();
    ID3DXSprite* Sprite() const;

    Halix3DClass* m_Owner;
    std::vector<HalixQueueRecord*> m_WorldSprites;
    std::vector<HalixQueueRecord*> m_WorldTexts;
    std::vector<HalixQueueRecord*> m_Layers[3];
    bool m_BatchOpen = false;
    HalixRecordPool m_SpritePool{HalixQueueRecord::kSprite, kInitialRecords};
    HalixRecordPool m_TextPool{HalixQueueRecord::kText, kInitialRecords};
    HalixRecordPool m_WorldSpritePool{HalixQueueRecord::kWorldSprite, kInitialRecords};
    HalixRecordPool m_WorldTextPool{HalixQueueRecord::kWorldText, kInitialRecords};
    uint32_t m_TextCodePage = 0;
    std::vector<wchar_t> m_Wide;
};
