// A player's weapon swing trails: the definition, bones and texture for the weapon in hand.
#include <memory>
#include <string>

#include "core/CFeatureSwitch.h"
#include "entity/CPlayer.h"
#include "entity/PlayerSwingTrails.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "skill/CSkillSlotManager.h"
#include "skill/EffectSynthesizer.h"
#include "skill/GameEffectTable.h"

namespace {

constexpr uint32_t kTrailPlayerKind = 3;
constexpr uint32_t kTrailTransformed = 0x8000;
constexpr uint32_t kTrailMale = 0x80;

// Returns attribute 0 of the item in one equipment slot, or -1 when the player has no slot manager
// or the slot is empty. -1 equals none of the weapon kinds tested below, so an empty hand needs no
// check of its own.
int32_t TrailHandKind(const CPlayer* p, int slot) {
    const HalixItemSlotManager* slots = p->GetItemSlots();
    const HalixItem* item = slots ? slots->GetItem(HalixItemSlotManager::kEquipInven, slot) : nullptr;
    return item ? item->GetAttribute(0) : -1;
}

bool TrailHolds(const CPlayer* p, uint32_t skill) {
    const CSkillSlotManager* skills = p->GetSkillSlotManager();
    return skills && skills->HasSkillEffect(skill);
}

// Works in two steps: the weapon kind and subtype give an effect name, and the name gives the
// definition. The result is null without a table and points to a shared object, so callers copy it
// before choosing bones.
const ProgEffectDefinition* SharedTrailDefinition(int32_t weaponKind, int32_t subtype) {
    const GameEffectTable* table = GameEffectTable::GetInstance();
    if (!table) return nullptr;
    const std::string name = table->GetItemEffectName(weaponKind, subtype);
    return table->FindProgEffect(name.c_str());
}

std::unique_ptr<ProgEffectDefinition> WithBones(const ProgEffectDefinition& from, const char* a,
                                                const char* b) {
    auto copy = std::make_unique<ProgEffectDefinition>(from);
    copy->m_FirstBone = a;
    copy->m_SecondBone = b;
    return copy;
}

// The enabled flag has to drop together with the second trail, because SwingTrails and
// RenderSwingTrails look only at that flag before they use it.
void ClearTrails(PlayerSwingTrails& t) {
    t.first.Stop();
    t.first.Reset();
    t.second.Stop();
    t.second.Reset();
    t.m_bSecondEnabled = 0;
}

}  // namespace

// Runs on each swing start, so a changed weapon is picked up by the next swing. An empty slot 5 or
// a missing definition clears both trails, so nothing of the previous weapon stays in use.
void EffectSynthesizer::SetupWeaponTrails(CPlayer* player) {
    if (!player || player->GetKind() != kTrailPlayerKind) return;
    PlayerSwingTrails& trails = player->GetSwingTrails();
    const HalixItemSlotManager* slots = player->GetItemSlots();
    if (!slots || !slots->GetItem(HalixItemSlotManager::kEquipInven, 5)) {
        ClearTrails(trails);
        return;
    }
    const uint32_t type = player->GetID().m_Type;
    const bool transformed = (type & kTrailTransformed) != 0;
    const bool female = (type & kTrailMale) == 0;
    const int32_t w = TrailHandKind(player, 5);
    // Subtype 44 needs all three conditions, otherwise it is 43. With weapon kind 7, type 0x1000
    // gives 44, while 0x1080 has the male bit set and gives 43.
    const ProgEffectDefinition* shared =
        SharedTrailDefinition(w, w == 7 && female && (type & 0x1000) ? 44 : 43);
    const bool magicHands = TrailHolds(player, 16406) || TrailHolds(player, 16425);

    std::unique_ptr<ProgEffectDefinition> first, second;
    // The order of the branches decides. A transformed player with weapon kind 8 and a magic-hand
    // skill skips this one and takes the next; a transformed player who fits neither goes on to
    // the tests of type bits and weapon kind.
    if (transformed && shared && w == 8 && !magicHands) {
        first = WithBones(*shared, "W_handarm_bon01", "W_handarm_bon02");
        second = TrailHolds(player, EffectSynthesizer::kTwinSwordEffect)
                     ? WithBones(*shared, "W_ZEN_B_bone03", "W_ZEN_B_bone04")
                     : WithBones(*shared, "W_ZEN_B_bone01", "W_ZEN_B_bone02");
    } else if (transformed && shared && magicHands) {
        first = WithBones(*shared, "E_MagicHand_R_Bone01", "pinna_Rarm_bone01");
        second = WithBones(*shared, "E_MagicHand_L_Bone01", "pinna_Larm_bone01");
    } else if ((type & 0x800) && shared && w == 6) {
        first = WithBones(*shared, "W_KTR_R_bon01", "W_KTR_R_bon02");
        second = WithBones(*shared, "W_KTR_L_bon01", "W_KTR_L_bon02");
    } else if ((type & 0x100) && shared) {
        // This branch keeps the bones of the shared definition. The second trail depends on
        // feature switch 56 and an item of kind 1 in slot 6; if its definition is not found,
        // second stays null and only one trail runs.
        first = std::make_unique<ProgEffectDefinition>(*shared);
        if (CFeatureSwitch::Instance().IsEnabled(56) && TrailHandKind(player, 6) == 1)
            if (const ProgEffectDefinition* dagger = SharedTrailDefinition(1, 43))
                second = WithBones(*dagger, "W_handarm_bon03", "W_handarm_bon04");
    } else if ((type & 0x1000) && shared && w == 5) {
        first = WithBones(*shared, "W_handarm_bon01", "W_handarm_bon02");
        second = WithBones(*shared, "W_handarm_bon03", "W_handarm_bon04");
    } else if ((type & 0x1000) && shared && w == 7) {
        first = WithBones(*shared, "W_handarm_bon02", "W_handarm_bon05");
    } else if (shared) {
        first = WithBones(*shared, "W_handarm_bon01", "W_handarm_bon02");
    } else {
        // Reached only when no shared definition was found, since the branch before it accepts
        // every other case.
        ClearTrails(trails);
        return;
    }

    const char* texture = StateTrailTexture(player);
    // A void pointer loses its type, so the cast fixes which address is passed on: that of the
    // EntityObjectClass base, which can differ from the address of the CPlayer.
    void* owner = static_cast<EntityObjectClass*>(player);
    // The trails take the new definitions before the old ones are freed. A trail refuses a definition
    // that is not a trail and keeps its old one, so that one stays owned.
    trails.first.Setup(first.get(), texture);
    trails.first.SetOwner(owner);
    if (second) {
        trails.second.Setup(second.get(), texture);
        trails.second.SetOwner(owner);
        trails.m_bSecondEnabled = 1;
    } else {
        trails.second.Stop();
        trails.second.Reset();
        trails.m_bSecondEnabled = 0;
    }
    // Assigning the new pointer frees the old definition, so this has to follow Setup. Without a
    // second trail the next line stores null and frees the earlier second definition, after the
    // Stop and Reset above.
    if (!first || trails.first.GetDefinition() == first.get()) trails.firstDefinition = std::move(first);
    if (!second || trails.second.GetDefinition() == second.get()) trails.secondDefinition = std::move(second);
}

void EffectSynthesizer::SwingTrails(CPlayer* player, bool restart) {
    if (!player) return;
    PlayerSwingTrails& trails = player->GetSwingTrails();
    if (!restart) {
        trails.first.Stop();
        if (trails.m_bSecondEnabled) trails.second.Stop();
        return;
    }
    SetupWeaponTrails(player);
    trails.first.Start();
    if (trails.m_bSecondEnabled) trails.second.Start();
}

void EffectSynthesizer::RenderSwingTrails(CPlayer* player) {
    if (!player) return;
    PlayerSwingTrails& trails = player->GetSwingTrails();
    // Updating comes before the camera tests, so a trail goes on being updated while its player is
    // too far away to be drawn.
    trails.first.Update();
    if (trails.m_bSecondEnabled) trails.second.Update();
    // Trails far from the camera are not drawn.
    D3DXVECTOR3 eye;
    const auto& cameraEye = GetEffectSynthesizerHooks().cameraEye;
    if (!cameraEye || !cameraEye(&eye)) return;
    const D3DXVECTOR3& at = player->GetPosition();
    const float dx = at.x - eye.x, dy = at.y - eye.y, dz = at.z - eye.z;
    // Compares squares, which saves a square root: offsets of 3000 and 2000 give 13,000,000, below
    // 16,000,000, and are drawn. Written as a negated less-than, the test also rejects a distance
    // that is not a number.
    if (!(dx * dx + dy * dy + dz * dz < 4000.0f * 4000.0f)) return;
    trails.first.Render();
    if (trails.m_bSecondEnabled) trails.second.Render();
}
