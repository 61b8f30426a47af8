/*
 * Answers the sound, skill, effect, targeting and item-window calls without doing their work. Each
 * method passes its own name to Unserved and, if it has a result, returns a fixed value or hands
 * an argument back. No method body here stores anything, so a setter does not change what a getter
 * returns later. Pointer arguments are neither read nor written, so a caller must test the
 * returned bool before using an output.
 */
#include "core/NeutralServices.h"

// ---- sound ----

int NeutralSoundServices::PlayInterfaceSound(const char*, bool, float) {
    Unserved("PlayInterfaceSound");
    return -1;
}
// The id is ignored, so passing back the -1 from PlayInterfaceSound is harmless here and still
// gives false.
bool NeutralSoundServices::StopInterfaceSound(int, float) {
    Unserved("StopInterfaceSound");
    return false;
}
int NeutralSoundServices::PlayEntitySound(const char*, const D3DXVECTOR3&, bool, float, float, float, int) {
    Unserved("PlayEntitySound");
    return -1;
}
bool NeutralSoundServices::StopEntitySound(int) {
    Unserved("StopEntitySound");
    return false;
}
// False agrees with PlayEntitySound, which never starts a sound; code waiting for a sound to end
// goes on at once.
bool NeutralSoundServices::IsEntitySoundPlaying(int) {
    Unserved("IsEntitySoundPlaying");
    return false;
}
void NeutralSoundServices::StopAllSounds() {
    Unserved("StopAllSounds");
}
void NeutralSoundServices::SetEntitySoundsEnabled(bool) {
    Unserved("SetEntitySoundsEnabled");
}
int NeutralSoundServices::PlaySystemVoice(const char*) {
    Unserved("PlaySystemVoice");
    return -1;
}
int NeutralSoundServices::PlayMessageVoice(const char*) {
    Unserved("PlayMessageVoice");
    return -1;
}
// PlayMusic, IsMusicPlaying and StopMusic agree on false: nothing started, nothing is playing and
// nothing was there to stop. A caller that retries until IsMusicPlaying turns true would retry for
// ever.
bool NeutralSoundServices::PlayMusic(const char*, bool, float) {
    Unserved("PlayMusic");
    return false;
}
bool NeutralSoundServices::IsMusicPlaying(const char*) {
    Unserved("IsMusicPlaying");
    return false;
}
bool NeutralSoundServices::StopMusic(const char*, float) {
    Unserved("StopMusic");
    return false;
}
void NeutralSoundServices::ChangeBackgroundMusic(const char*, int) {
    Unserved("ChangeBackgroundMusic");
}
// The empty string compares unequal to any real track name, even one just passed to
// ChangeBackgroundMusic.
std::string NeutralSoundServices::GetCurrentBackgroundMusic() {
    Unserved("GetCurrentBackgroundMusic");
    return {};
}
void NeutralSoundServices::SetSoundVolume(float) {
    Unserved("SetSoundVolume");
}
void NeutralSoundServices::SetMusicVolume(float) {
    Unserved("SetMusicVolume");
}
void NeutralSoundServices::SetMasterVolume(float) {
    Unserved("SetMasterVolume");
}
// Not a stored setting: after SetMusicVolume(0.8f) this still returns 0, so a caller that saves
// the volume and restores it later would restore 0.
float NeutralSoundServices::GetMusicVolume() {
    Unserved("GetMusicVolume");
    return 0.0f;
}
void NeutralSoundServices::SetSoundMute(bool) {
    Unserved("SetSoundMute");
}
void NeutralSoundServices::SetMusicMute(bool) {
    Unserved("SetMusicMute");
}
void NeutralSoundServices::SetMasterMute(bool) {
    Unserved("SetMasterMute");
}
bool NeutralSoundServices::SetReverbPreset(unsigned) {
    Unserved("SetReverbPreset");
    return false;
}
void NeutralSoundServices::ResetReverb() {
    Unserved("ResetReverb");
}

// ---- skills ----

void NeutralSkillServices::UseSkill(int32_t) {
    Unserved("UseSkill");
}
void NeutralSkillServices::UseSkillChecked(int32_t) {
    Unserved("UseSkillChecked");
}
// Reports no skill as locked, so a caller's lock check does not hold a skill back; UseSkill then
// does nothing with it.
bool NeutralSkillServices::IsSkillLocked(const CSkillIcon&) {
    Unserved("IsSkillLocked");
    return false;
}
int NeutralSkillServices::SkillState(const CSkillIcon&) {
    Unserved("SkillState");
    return 0;
}
void NeutralSkillServices::DrawSkillCoolDown(const CSkillIcon&) {
    Unserved("DrawSkillCoolDown");
}
void NeutralSkillServices::AddRemoteSkill(NetEntityClass2*, const MapLoginSkillSlot&) {
    Unserved("AddRemoteSkill");
}
void NeutralSkillServices::AddSkillEffect(NetEntityClass2*, const MapLoginEffect&) {
    Unserved("AddSkillEffect");
}
void NeutralSkillServices::RefreshEntityStateEffect(NetEntityClass2*) {
    Unserved("RefreshEntityStateEffect");
}
// Returns -1, where the neighbouring entity refresh has no result to report.
int NeutralSkillServices::RefreshEquipStateEffect(NetEntityClass2*, bool) {
    Unserved("RefreshEquipStateEffect");
    return -1;
}
bool NeutralSkillServices::PlayStatueEffect(NetEntityClass2*, uint32_t) {
    Unserved("PlayStatueEffect");
    return false;
}
bool NeutralSkillServices::PlayNpcEffect(EntityObjectClass*, int32_t, int32_t) {
    Unserved("PlayNpcEffect");
    return false;
}
void NeutralSkillServices::PlayEtcEffect(CPlayer*, int32_t, int32_t) {
    Unserved("PlayEtcEffect");
}
void NeutralSkillServices::PlayKind49EntityEffect(SceneGraphEntity*) {
    Unserved("PlayKind49EntityEffect");
}
// False tells the caller that no effect began, so there is nothing to pair with a later
// StopEntityGameEffect.
bool NeutralSkillServices::StartEntityEffect(SceneGraphEntity*, uint32_t, uint32_t) {
    Unserved("StartEntityEffect");
    return false;
}
bool NeutralSkillServices::StartPositionEffect(const D3DXVECTOR3&, uint32_t, uint32_t) {
    Unserved("StartPositionEffect");
    return false;
}
void NeutralSkillServices::StopEntityGameEffect(SceneGraphEntity*, uint32_t) {
    Unserved("StopEntityGameEffect");
}
// With false the id and the target stay as the caller left them. The queue looks empty, which fits
// IsSkillQueueBusy returning false and UseQueuedSkill using nothing.
bool NeutralSkillServices::FirstQueuedSkill(NetEntityClass2&, uint16_t*, HalixID2*) {
    Unserved("FirstQueuedSkill");
    return false;
}
bool NeutralSkillServices::IsSkillQueueBusy(NetEntityClass2&) {
    Unserved("IsSkillQueueBusy");
    return false;
}
// Neither the float nor the bool is filled in, so both need a value from the caller if they are
// read after a false result.
bool NeutralSkillServices::QueuedSkillInfo(NetEntityClass2&, uint16_t, float*, bool*) {
    Unserved("QueuedSkillInfo");
    return false;
}
bool NeutralSkillServices::UseQueuedSkill(NetEntityClass2&) {
    Unserved("UseQueuedSkill");
    return false;
}
bool NeutralSkillServices::ActorMotionFlag(NetEntityClass2&) {
    Unserved("ActorMotionFlag");
    return false;
}
// Hands the speed back unchanged: 4.5 in gives 4.5 out. Returning 0 like the other numeric
// defaults would wipe out the caller's speed instead of leaving it unmodified.
float NeutralSkillServices::PlayerSpeedFirstRule(NetEntityClass2&, float v) {
    Unserved("PlayerSpeedFirstRule");
    return v;
}
// Only the first float comes back; the second is ignored, so running both speed rules in a row
// still yields the original speed.
float NeutralSkillServices::PlayerSpeedSecondRule(NetEntityClass2&, float v, float) {
    Unserved("PlayerSpeedSecondRule");
    return v;
}
bool NeutralSkillServices::IsHoldingPlayer(NetEntityClass2&) {
    Unserved("IsHoldingPlayer");
    return false;
}
// The position stays exactly as passed in, so the caller's own target stands without any clamping.
void NeutralSkillServices::ClampMoveTarget(D3DXVECTOR3*) {
    Unserved("ClampMoveTarget");
}
void NeutralSkillServices::HoldInFence(NetEntityClass2&, NetEntityClass2&) {
    Unserved("HoldInFence");
}
void NeutralSkillServices::Notice(NetEntityClass2*, EntityStateNotice, uint32_t) {
    Unserved("Notice");
}
// Returns -1 rather than 0, so callers must test for a negative value and not treat the result as
// a flag: -1 counts as true.
int NeutralSkillServices::GetHidingEffect(const NetEntityClass2*) {
    Unserved("GetHidingEffect");
    return -1;
}
bool NeutralSkillServices::IsSupportSkill(const NetEntityClass2*, uint32_t) {
    Unserved("IsSupportSkill");
    // Nothing counts as an attack without a skill table, so no attack is recorded.
    return true;
}
// False leaves both outputs unwritten; the skill id and the other value mean nothing unless the
// result is true.
bool NeutralSkillServices::CastingSkill(const NetEntityClass2*, uint16_t*, uint32_t*) {
    Unserved("CastingSkill");
    return false;
}
uint32_t NeutralSkillServices::SkillKind(uint16_t) {
    Unserved("SkillKind");
    return 0;
}
uint32_t NeutralSkillServices::SkillTargetFlag(uint16_t) {
    Unserved("SkillTargetFlag");
    // An unknown skill is taken to need its target.
    return 1;
}
// Refuses the push for any pair, including null pointers, since neither argument is looked at.
bool NeutralSkillServices::MayPush(const NetEntityClass2*, const NetEntityClass2*) {
    Unserved("MayPush");
    return false;
}
bool NeutralSkillServices::HasProjectile(const NetCommandRecord*) {
    Unserved("HasProjectile");
    return false;
}
void NeutralSkillServices::DropCommandProjectiles(const NetCommandRecord*) {
    Unserved("DropCommandProjectiles");
}
void NeutralSkillServices::ResetHidingAllowance(NetEntityClass2*) {
    Unserved("ResetHidingAllowance");
}
// The allowance never runs out here, whether or not ResetHidingAllowance was called before.
bool NeutralSkillServices::HidingAllowanceOver(const NetEntityClass2*) {
    Unserved("HidingAllowanceOver");
    return false;
}
void NeutralSkillServices::SwingTrails(CPlayer*, bool) {
    Unserved("SwingTrails");
}
void NeutralSkillServices::RenderSubsystems(CPlayer*) {
    Unserved("RenderSubsystems");
}
bool NeutralSkillServices::HasBattleModeEffect(const SceneGraphEntity*) {
    Unserved("HasBattleModeEffect");
    return false;
}
// False keeps this check from hiding anything, so entities are not lost from view merely because
// no skill service is at work.
bool NeutralSkillServices::ShouldHideEntity(const SceneGraphEntity*) {
    Unserved("ShouldHideEntity");
    return false;
}
void NeutralSkillServices::UpdateProjectiles() {
    Unserved("UpdateProjectiles");
}
void NeutralSkillServices::RenderProjectiles() {
    Unserved("RenderProjectiles");
}
// An empty vector makes a loop over the result run zero times, so no entity is removed on account
// of this call.
std::vector<SceneGraphEntity*> NeutralSkillServices::TakeDelayedRemovals() {
    Unserved("TakeDelayedRemovals");
    return {};
}

// ---- effects ----

void NeutralEffectServices::CreateNamedEffect(EntityObjectClass*, const char*) {
    Unserved("CreateNamedEffect");
}
void NeutralEffectServices::StopAllEffects(EntityObjectClass*) {
    Unserved("StopAllEffects");
}
void NeutralEffectServices::RenderEffects() {
    Unserved("RenderEffects");
}

// ---- targeting ----

void NeutralTargetingServices::ClickWorldUnderCursor() {
    Unserved("ClickWorldUnderCursor");
}
// The picked, selected and target queries all return a value-initialised HalixID2, whatever was
// passed to SetTarget or SetSelectedTarget earlier.
HalixID2 NeutralTargetingServices::PickedEntity() {
    Unserved("PickedEntity");
    return {};
}
HalixID2 NeutralTargetingServices::SelectedEntity() {
    Unserved("SelectedEntity");
    return {};
}
// Both outputs are left untouched, so the handle and the number may be read only after a true
// result, which this method never gives.
bool NeutralTargetingServices::ActionTarget(ResHandle*, int*) {
    Unserved("ActionTarget");
    return false;
}
HalixID2 NeutralTargetingServices::GetTarget(const NetEntityClass2*) {
    Unserved("GetTarget");
    return {};
}
HalixID2 NeutralTargetingServices::GetAttackableTarget(const NetEntityClass2*) {
    Unserved("GetAttackableTarget");
    return {};
}
HalixID2 NeutralTargetingServices::GetSelectedTarget(const NetEntityClass2*) {
    Unserved("GetSelectedTarget");
    return {};
}
void NeutralTargetingServices::SetSelectedTarget(NetEntityClass2*, const HalixID2&) {
    Unserved("SetSelectedTarget");
}

void NeutralTargetingServices::SetTarget(NetEntityClass2*, const HalixID2&) {
    Unserved("SetTarget");
}
void NeutralTargetingServices::ClearTargets(NetEntityClass2*) {
    Unserved("ClearTargets");
}
void NeutralTargetingServices::ClearSelectedTarget(NetEntityClass2*) {
    Unserved("ClearSelectedTarget");
}
void NeutralTargetingServices::ResetInteractionMode(NetEntityClass2*) {
    Unserved("ResetInteractionMode");
}
void NeutralTargetingServices::SelectTargetChecked(NetEntityClass2*, NetEntityClass2*) {
    Unserved("SelectTargetChecked");
}
void NeutralTargetingServices::ChangeTarget(NetEntityClass2*, NetEntityClass2*) {
    Unserved("ChangeTarget");
}
void NeutralTargetingServices::SetTargetState(NetEntityClass2*, int32_t) {
    Unserved("SetTargetState");
}
HalixID2 NeutralTargetingServices::GetMarkTarget(const NetEntityClass2*) {
    Unserved("GetMarkTarget");
    return HalixID2();
}
// A time far in the past, so a request never looks recent: at clock time 5 the difference is
// 1,000,000,005, beyond any ordinary delay. Returning 0 would look like a request made just as the
// clock started.
double NeutralTargetingServices::GetAttackRequestTime(const NetEntityClass2*) {
    Unserved("GetAttackRequestTime");
    return -1.0e9;
}
bool NeutralTargetingServices::IsWalkMode(const NetEntityClass2*) {
    Unserved("IsWalkMode");
    return false;
}
void NeutralTargetingServices::ShowGroundMarker(NetEntityClass2*, const D3DXVECTOR3&, bool) {
    Unserved("ShowGroundMarker");
}
// The control, follow, camera and movement queries from here on all answer false, so together they
// describe an idle player with no mode active.
bool NeutralTargetingServices::HasUserControl() {
    Unserved("HasUserControl");
    return false;
}
bool NeutralTargetingServices::IsKeyboardControl() {
    Unserved("IsKeyboardControl");
    return false;
}
bool NeutralTargetingServices::IsFollowing() {
    Unserved("IsFollowing");
    return false;
}
bool NeutralTargetingServices::IsCameraMode() {
    Unserved("IsCameraMode");
    return false;
}
bool NeutralTargetingServices::IsCameraHeld() {
    Unserved("IsCameraHeld");
    return false;
}
bool NeutralTargetingServices::IsKeyboardMoving() {
    Unserved("IsKeyboardMoving");
    return false;
}
bool NeutralTargetingServices::MovementActive() {
    Unserved("MovementActive");
    return false;
}
void NeutralTargetingServices::MouseFrame(bool) {
    Unserved("MouseFrame");
}

// ---- item windows ----

int NeutralItemWindowServices::ItemStackCount(const HalixID2&) {
    Unserved("ItemStackCount");
    return -1;
}
void NeutralItemWindowServices::UseItem(HalixItem*) {
    Unserved("UseItem");
}
void NeutralItemWindowServices::DrawItemCoolDown(const CItemIcon&) {
    Unserved("DrawItemCoolDown");
}
// True, unlike most defaults here: false would leave an item cooling down for ever, because
// nothing in this class would end the wait.
bool NeutralItemWindowServices::IsCoolDownOver(const CItemIcon&) {
    Unserved("IsCoolDownOver");
    return true;
}
void NeutralItemWindowServices::UpdateCarriedWeight() {
    Unserved("UpdateCarriedWeight");
}
void NeutralItemWindowServices::ShowItemError(int32_t) {
    Unserved("ShowItemError");
}
// The record is not filled in, so it holds only what the caller put there before the call.
bool NeutralItemWindowServices::GetUseItem(CPlayer*, PlayerUseItem*) {
    Unserved("GetUseItem");
    return false;
}
bool NeutralItemWindowServices::IsUseItemCasting(const NetEntityClass2*) {
    Unserved("IsUseItemCasting");
    return false;
}
// The counterpart of IsUseItemCasting: not casting and idle must agree, or code waiting for the
// current item use to finish would never proceed.
bool NeutralItemWindowServices::IsUseItemIdle(const NetEntityClass2*) {
    Unserved("IsUseItemIdle");
    return true;
}
void NeutralItemWindowServices::UseItemMoved(NetEntityClass2&, bool, bool) {
    Unserved("UseItemMoved");
}
void NeutralItemWindowServices::CancelUseItem(NetEntityClass2&) {
    Unserved("CancelUseItem");
}
bool NeutralItemWindowServices::UseEntity(const HalixID2&) {
    Unserved("UseEntity");
    return false;
}
// Gives the same 0 on each call, without looking at any item or bag state.
int NeutralItemWindowServices::CheckCanObtainItem() {
    Unserved("CheckCanObtainItem");
    return 0;
}
