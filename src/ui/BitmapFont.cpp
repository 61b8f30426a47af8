/*
 * Shows short-lived numbers and marks over scene entities, from a fixed pool of records.
 * AddStrikeInfo takes a record off the free stack, fixes its screen position and appends it to the
 * active list. Update then counts down delays, animates, returns finished records to the stack and
 * builds a sorted draw list, which Draw consumes and empties. The draw list holds plain pointers
 * into the pool, so Draw belongs after Update in each frame. Scene questions go through
 * BitmapFontScene, which treats a missing scene graph or camera as an entity that is absent or out
 * of view.
 */
#include "ui/BitmapFont.h"

#include <algorithm>
#include <cmath>

#include "core/CBugReport.h"
#include "core/ClientLog.h"
#include "core/HalixResourceManager.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixFrustum.h"
#include "render/HalixTexture.h"
#include "ui/CUITextureMgr.h"
#include "ui/UI2DBatcher.h"
#include "world/EntityCollisionBase.h"
#include "world/SceneGraphClass.h"

namespace {

SceneGraphEntity* FindSceneEntity(const HalixID2& key) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph ? graph->FindEntity(key) : nullptr;
}

HalixCamera* Camera() {
    Halix3DClass* engine = Halix3DClass::Get();
    return engine ? engine->GetCamera() : nullptr;
}

uint8_t ClampAlpha(double value) {
    // The clamp comes before the narrowing, since a value such as -1 would otherwise wrap to 255
    // and show a faded number at full strength.
    const int a = static_cast<int>(value);
    return static_cast<uint8_t>(std::clamp(a, 0, 255));
}

}  // namespace

// Slots 6 to 11 mirror 0 to 5 for the local player. Only the first two of each half differ; the
// bonus slots 2 to 5 and 8 to 11 name the same textures.
const std::array<int32_t, BitmapFont::kSlotCount> BitmapFont::kTextureIds = {
    61697, 61707, 61703, 61704, 61701, 61702, 61698, 61708, 61703, 61704, 61701, 61702};

BitmapFontScene::Presence BitmapFontScene::Find(const HalixID2& entity) {
    SceneGraphEntity* e = FindSceneEntity(entity);
    if (!e) return Presence::kAbsent;
    if (!e->HasSceneActor()) return Presence::kNoActor;
    return e->IsSceneActorLoaded() ? Presence::kReady : Presence::kLoading;
}

bool BitmapFontScene::BoxTopOnScreen(const HalixID2& entity, int* x, int* y) {
    SceneGraphEntity* e = FindSceneEntity(entity);
    // The cast gives null for a collision of another shape, which is then handled like an entity
    // with no box.
    const auto* box = e ? dynamic_cast<const CBoxCollisionBase*>(e->GetSceneCollision()) : nullptr;
    HalixCamera* camera = Camera();
    if (!e || !camera) return false;
    // An entity without a box floats its numbers from its feet.
    D3DXVECTOR3 top = e->GetScenePosition();
    if (box && box->GetBox()) top.y += std::fabs(box->GetBox()->maximum.y - box->GetBox()->minimum.y);
    return camera->WorldToScreen(&top, x, y);
}

bool BitmapFontScene::Exists(const HalixID2& entity) {
    return FindSceneEntity(entity) != nullptr;
}

// An entity without a collision object has no radius to test and counts as out of view, so its
// numbers run out their time unseen.
bool BitmapFontScene::InView(const HalixID2& entity) {
    SceneGraphEntity* e = FindSceneEntity(entity);
    HalixCamera* camera = Camera();
    const EntityCollisionBase* collision = e ? e->GetSceneCollision() : nullptr;
    if (!e || !camera || !collision) return false;
    const D3DXVECTOR3& p = e->GetScenePosition();
    const float centre[3] = {p.x, p.y, p.z};
    return camera->GetFrustum()->CullSphere(6, centre, collision->GetBoundingRadius()) !=
           HalixFrustum::kOutside;
}

HalixID2 BitmapFontScene::LocalPlayer() {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    SceneGraphEntity* local = graph ? graph->GetLocalPlayer() : nullptr;
    return local ? local->GetSceneKey() : HalixID2();
}

// The newest font becomes the instance. The free stack starts full with m_FreeTop at 99, so the
// first record handed out is the pool's last.
BitmapFont::BitmapFont(std::unique_ptr<BitmapFontScene> scene)
    : m_pScene(scene ? std::move(scene) : std::make_unique<BitmapFontScene>()) {
    s_pInstance = this;
    LoadSlots();
    for (int i = 0; i < kPoolSize; ++i) {
        m_Pool[static_cast<size_t>(i)].m_Index = i;
        m_Free[static_cast<size_t>(i)] = &m_Pool[static_cast<size_t>(i)];
    }
}

BitmapFont::~BitmapFont() {
    // The slots' pictures are the texture manager's: GetTexture lends them without a reference.
    if (s_pInstance == this) s_pInstance = nullptr;
}

void BitmapFont::LoadSlots() {
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    bool missing = false;
    for (int i = 0; i < kSlotCount; ++i) {
        Slot& slot = m_Slots[static_cast<size_t>(i)];
        // Slots 1 and 7 hold the large digits that kind 4 draws, hence the taller cells.
        const uint16_t cellHeight = (i == 1 || i == 7) ? 64 : 32;
        if (textures) {
            slot.handle = textures->GetTexture(kTextureIds[static_cast<size_t>(i)]);
            slot.texture = GetUI2DBatcher().GetTexture(slot.handle);
        }
        // The atlas is created even without a texture, because DrawRecord dereferences it
        // unchecked. Its cells are built only when there is a picture, so cell lookups there test
        // the count first.
        slot.atlas = std::make_unique<BitmapGlyphAtlas>(slot.texture, cellHeight);
        if (slot.texture && slot.texture->GetTexture())
            slot.atlas->BuildCells();
        else
            missing = true;
    }
    // Without its pictures the client still runs; the numbers simply do not show.
    if (missing && textures) {
        // Reached only when a texture manager exists, and once for all slots however many are
        // missing.
        ClientLog("BitmapFont Texture Surface Error");
        SendBugReport(0, "BitmapFont Texture Surface Error", "BitmapFont Texture Surface Error");
    }
}

// A local slot is the general one plus 6, as in 2 and 8. The 19073 to 19076 codes apply over any
// entity, the 32769 to 32776 ones only over the local player.
int BitmapFont::BonusSlot(int bonusCode, bool local) {
    switch (bonusCode) {
        case 19073:
            return local ? 8 : 2;
        case 19074:
            return local ? 9 : 3;
        case 19075:
            return local ? 10 : 4;
        case 19076:
            return local ? 11 : 5;
        case 32769:
            return local ? 8 : -1;
        case 32776:
            return local ? 9 : -1;
        case 32773:
            return local ? 10 : -1;
        case 32774:
            return local ? 11 : -1;
        default:
            return -1;
    }
}

void BitmapFont::AddStrikeInfo(const HalixID2& entity, const std::string& text, int kind, float delay,
                               int bonusCode) {
    AddStrikeInfo(entity, text, std::string(), kind, delay, bonusCode);
}

void BitmapFont::AddStrikeInfo(const HalixID2& entity, const std::string& text, const std::string& bonusText,
                               int kind, float delay, int bonusCode) {
    switch (m_pScene->Find(entity)) {
        case BitmapFontScene::Presence::kAbsent:
        case BitmapFontScene::Presence::kLoading:
            return;
        case BitmapFontScene::Presence::kNoActor:
            SendBugReport(kBugReportKey, "actor null", "ChatBubbleClass::BitmapFont::AddStrikeInfo");
            return;
        case BitmapFontScene::Presence::kReady:
            break;
    }
    // Several numbers for one entity rise one after another instead of on top of each other.
    if (kind <= 2) {
        // Only the entity's newest record counts, whatever its kind, and m_Delay is the wait it
        // has left. A new delay of 0.1 against a remaining 0.1 differs by less than kStagger, so
        // the new number waits 0.2.
        for (auto it = m_Active.rbegin(); it != m_Active.rend(); ++it) {
            if ((*it)->m_Entity != entity) continue;
            if (delay - (*it)->m_Delay < kStagger) delay += (*it)->m_Delay;
            break;
        }
    }
    // With all 100 records in use the hit is dropped and no older number is cut short.
    if (m_FreeTop < 0) return;
    StrikeInfo* record = m_Free[static_cast<size_t>(m_FreeTop--)];
    record->m_Text = text;
    record->m_BonusText = bonusText;
    record->m_Entity = entity;
    record->m_Kind = kind;
    record->m_Elapsed = 0.0f;
    record->m_Scale = 1.0f;
    record->m_bRemove = 0;
    record->m_bVisible = 0;
    record->m_Delay = delay;
    // Must be reset for a reused record: except for kind 2, Animate leaves alpha alone until 0.2
    // has elapsed.
    record->m_Alpha = 255;
    record->m_BonusCode = bonusCode;
    // The position is projected once, here. The number then rises from this screen point even if
    // the entity or the camera moves.
    int x = 0;
    int y = 0;
    // A record that cannot be placed starts at the corner instead of where its last use ended.
    if (!m_pScene->BoxTopOnScreen(entity, &x, &y)) x = y = 0;
    record->m_BaseX = x;
    record->m_BaseY = y;
    m_Active.push_back(record);
}

// Sets position, scale and alpha from the elapsed time. Kind 2 rises on one sine curve at full
// size while fading; the others pop up quickly until 0.2 and then drift and fade. At 1.0 the drift
// is 126 pixels above the base and alpha is down to about 7.
void BitmapFont::Animate(StrikeInfo& r, double dt) {
    const double t = r.m_Elapsed;
    if (r.m_Kind == 2) {
        r.m_Scale = 1.0f;
        r.m_DrawY = r.m_BaseY - static_cast<int>(std::sin(1.122 * t) * 140.0);
        r.m_Alpha = ClampAlpha(std::cos(1.122 * t) * 255.0);
    } else if (t < 0.2) {
        r.m_DrawY = r.m_BaseY - static_cast<int>(std::sin(3.9267 * t) * 50.0);
        // Growth starts at 0.3, or 0.7 for kind 4, and reaches about 0.66 or 1.06 by 0.2.
        r.m_Scale = static_cast<float>(std::sin(1.8534 * t) + (r.m_Kind == 4 ? 0.7 : 0.3));
    } else {
        // The sine is negative before 0.4, so the height goes from 49 pixels at 0.2 to 70 at 0.4.
        r.m_DrawY = r.m_BaseY - static_cast<int>(std::sin(1.5708 * (t - 0.4)) * 70.0) - 70;
        if (r.m_Kind == 4) {
            // Works on the scale left by the previous call, so kind 4 shrinks step by step until
            // it holds at 0.7.
            const float scale = r.m_Scale - static_cast<float>(0.1 * std::sin(1.8534 * t));
            r.m_Scale = scale <= 0.7f ? 0.7f : scale;
        } else {
            r.m_Scale = 0.7f;
        }
        r.m_Alpha = ClampAlpha(std::cos(2.5708 * (t - 0.4)) * 255.0);
    }
    r.m_DrawX = r.m_BaseX;
    (void)dt;
}

void BitmapFont::Update(double dt) {
    // Cleared before the early return, so Draw has nothing to show while there is no local player.
    // The active records then stand still and do not age.
    m_DrawList.clear();
    if (m_pScene->LocalPlayer().IsNull() || m_Active.empty()) return;
    for (StrikeInfo* r : m_Active) {
        if (r->m_Delay > 0.0f) {
            // The update that uses up the delay does not animate yet; the record starts at elapsed
            // 0 in the next one. An entity that vanishes during the wait is noticed only then.
            r->m_Delay = r->m_Delay < dt ? 0.0f : static_cast<float>(r->m_Delay - dt);
            continue;
        }
        if (!m_pScene->Exists(r->m_Entity)) {
            r->m_bRemove = 1;
            continue;
        }
        if (m_pScene->InView(r->m_Entity)) {
            r->m_bVisible = 1;
            Animate(*r, dt);
        } else {
            r->m_bVisible = 0;
        }
        // Time also passes out of view, so a number that comes back into view resumes further
        // along its path.
        r->m_Elapsed = static_cast<float>(r->m_Elapsed + dt);
    }
    // A released record leaves m_Active in the same step and never enters the draw list, so
    // neither list points at a record that is free for reuse.
    for (auto it = m_Active.begin(); it != m_Active.end();) {
        StrikeInfo* r = *it;
        if (r->m_Elapsed > 1.0f || r->m_bRemove) {
            Release(r);
            it = m_Active.erase(it);
            continue;
        }
        if (r->m_bVisible) m_DrawList.push_back(r);
        ++it;
    }
    // Numbers lower on the screen are drawn later and so cover the higher ones.
    std::stable_sort(m_DrawList.begin(), m_DrawList.end(), &BitmapFont::CompareScreenY);
}

bool BitmapFont::CompareScreenY(const StrikeInfo* first, const StrikeInfo* second) {
    return first->m_DrawY < second->m_DrawY;
}

// The stack hands this record out again at the next hit, so the caller must also take it off
// m_Active.
void BitmapFont::Release(StrikeInfo* record) {
    if (m_FreeTop + 1 < kPoolSize) m_Free[static_cast<size_t>(++m_FreeTop)] = record;
}

void BitmapFont::Draw() {
    const HalixID2 local = m_pScene->LocalPlayer();
    // A record whose elapsed time is still 0 is skipped. Emptying the list afterwards means a
    // second Draw without an Update shows nothing.
    for (const StrikeInfo* r : m_DrawList)
        if (r->m_Elapsed != 0.0f) DrawRecord(*r, !local.IsNull() && r->m_Entity == local);
    m_DrawList.clear();
}

void BitmapFont::DrawRecord(const StrikeInfo& r, bool local) {
    const int own = local ? kLocalSlots : 0;
    const int x = r.m_DrawX;
    const int y = r.m_DrawY;
    auto slot = [this](int index) -> Slot& { return m_Slots[static_cast<size_t>(index)]; };
    switch (r.m_Kind) {
        case 0:
        case 4: {
            Slot& numbers = slot(own + (r.m_Kind == 4 ? 1 : 0));
            int w = 0;
            // Without text w stays 0 and the bonus mark takes the number's place at x.
            if (!r.m_Text.empty()) {
                numbers.atlas->DrawText(numbers.atlas->GetTexture(), r.m_Text, x, y, 1, r.m_Scale, r.m_Alpha);
                w = numbers.atlas->GetLastDrawnWidth();
            }
            // BonusSlot already allows for the local player, so own is not added again.
            const int bonusSlot = BonusSlot(r.m_BonusCode, local);
            if (bonusSlot < 0) break;
            Slot& bonus = slot(bonusSlot);
            // Moves the 32-high bonus cells down beside the 64-high digits of kind 4.
            const int dy = r.m_Kind == 4 ? 15 : 0;
            const int m = bonus.atlas->CellWidth(12);
            // An atlas without its picture has no cell 12; the mark's height then counts as 0
            // instead of reading past the end.
            const RECT* mark = bonus.atlas->GetCells().size() > 12 ? &bonus.atlas->GetCells()[12] : nullptr;
            const int mh = mark ? mark->bottom - mark->top : 0;
            // The offset moves the mark left and up by half the size difference, for scales above
            // and below 1 alike: a 50-pixel wide cell at 0.7 shifts 7 pixels.
            bonus.atlas->DrawCell(bonus.atlas->GetTexture(), 12,
                                  x + w - static_cast<int>(std::fabs((r.m_Scale - 1.0f) * m / 2.0f)),
                                  y + dy - static_cast<int>(std::fabs((r.m_Scale - 1.0f) * mh / 2.0f)), 1,
                                  r.m_Scale, r.m_Alpha);
            bonus.atlas->SetLastDrawnWidth(static_cast<uint16_t>(m));
            // The text starts 7 pixels inside the mark's unscaled width: with w 60 and m 30 it
            // begins at x + 83.
            bonus.atlas->DrawText(bonus.atlas->GetTexture(), r.m_BonusText, x + w + m - 7, y + dy, 1,
                                  r.m_Scale, r.m_Alpha);
            break;
        }
        case 1:
        case 3:
        case 5:
        case 6: {
            // These kinds draw a single mark from cells 10 to 13 and ignore the record's text.
            const int cell = r.m_Kind == 1 ? 10 : r.m_Kind == 3 ? 11 : r.m_Kind == 5 ? 12 : 13;
            BitmapGlyphAtlas& grid = *slot(0).atlas;
            if (static_cast<size_t>(cell) >= grid.GetCells().size()) break;
            const RECT& rect = grid.GetCells()[static_cast<size_t>(cell)];
            const float cw = static_cast<float>(rect.right - rect.left);
            const float ch = static_cast<float>(rect.bottom - rect.top);
            // The cell rectangles come from slot 0 even when the texture is the local player's
            // slot 6, so both pictures must lay out these marks alike.
            grid.DrawCell(slot(local ? kLocalSlots : 0).atlas->GetTexture(), cell,
                          x - static_cast<int>(std::fabs((r.m_Scale - 1.0f) * cw / 2.0f)),
                          y - static_cast<int>(std::fabs((r.m_Scale - 1.0f) * ch / 2.0f)), 1, r.m_Scale,
                          r.m_Alpha);
            break;
        }
        case 7: {
            // Kind 7 borrows the digits of a bonus slot, the pair that code 19074 selects, and
            // draws no bonus mark.
            Slot& s = slot(local ? 9 : 3);
            s.atlas->DrawText(s.atlas->GetTexture(), r.m_Text, x, y, 1, r.m_Scale, r.m_Alpha);
            break;
        }
        default:
            break;
    }
}
