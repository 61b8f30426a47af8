/*
 * Reads the server's skill use, skill effect, special skill and stat messages and applies them to
 * the entities they name. Some take effect at once on the entity's skill manager; others are
 * packed into a command record and queued for the entity. When the entity reaches the command, the
 * hooks set by RegisterSkillRecordMessages unpack it again and call the manager, so packing and
 * unpacking must agree field by field. A body shorter than its fixed size is dropped whole.
 */
#include "skill/SkillRecordMessages.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "entity/EntityAppearance.h"
#include "entity/EntityAppearanceMessages.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityPursuitHooks.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/SceneEntityLookup.h"
#include "net/CEntityMessageRouter.h"
#include "net/CNetCommandManager.h"
#include "net/CPendingProtocolList.h"
#include "net/NetEntityLink.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "skill/CSkillSlotManager.h"
#include "skill/GameEffectStart.h"
#include "skill/GameEffectTable.h"
#include "skill/SkillIdList.h"
#include "skill/SkillUseRecord.h"
#include "skill/SkillUseSupport.h"
#include "skill/SkillWindowHooks.h"
#include "tables/CTextTable.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr size_t MsgkTargetKeySize = 8;
constexpr size_t MsgkStatUpdateSize = 62;
// Byte 0 is the event, bytes 1 to 8 the entity key, the effect record starts at 9, a 32-bit value
// lies at 41 and the result is byte 45.
constexpr size_t MsgkEffectEventSize = 46;
// The 46 bytes before the text plus its 51-byte field.
constexpr size_t MsgkEffectTextSize = 97;
constexpr size_t MsgkSpecialAnswerSize = 10;
constexpr size_t MsgkEffectOffset = 9;
constexpr size_t MsgkEffectTextOffset = 46;
constexpr size_t MsgkEffectTextWidth = 51;
constexpr uint8_t MsgkSwitchOnKind = 0x90;
constexpr uint8_t MsgkEventAdd = 6;
constexpr uint8_t MsgkEventEnd = 7;
constexpr uint8_t MsgkEventValue = 8;
constexpr uint32_t MsgkCastingState = 0xE0001;
constexpr uint32_t MsgkPartyFeature = 105;
constexpr uint32_t MsgkRobberFeature = 179;
constexpr int32_t MsgkPartyBoxKind = 50;

// Both ends belong to the range. The skills in it act as party skills only while feature 105 is
// on, which the callers test.
bool MsgIsPartySkill(uint32_t id) {
    return id >= 0xA001 && id <= 0xA053;
}

// The first box of the party-skill offer closes.
void MsgClosePartyBox() {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (CUIMsgBox* box = boxes ? boxes->FindBoxByKind(MsgkPartyBoxKind) : nullptr) boxes->CloseBox(box);
}

// Unflat_1604 and MsgStartEffect send event 0 when effect 32838 starts, 1 when it ends, and 2
// after the 1 when the local player's effect ended with a result other than 0.
void MsgTransformWindow(int event, const HalixID2& entity) {
    if (auto& window = GetSkillWindowHooks().transformWindow) window(event, entity);
}

// The special mode of the local player ends: the server hears of it once, the cast gauge and the
// mode's effects go and its targets are dropped.
void MsgEndSpecialMode(NetEntityClass2* e) {
    CPendingProtocolList* pending = CPendingProtocolList::GetInstance();
    constexpr uint16_t kModeEnded = 0x2303;
    if (!pending || !pending->IsPending(kModeEnded)) {
        const uint8_t body = 0;
        // Noted as pending only after a successful send, so a failed one can be tried again the
        // next time the mode ends.
        if (EntitySend(kModeEnded, &body) == 0 && pending) pending->AddPending(kModeEnded);
    }
    if (auto& gauge = GetSkillWindowHooks().removeGauge) gauge(1);
    if (const GameEffectTable* table = GameEffectTable::GetInstance()) {
        for (int32_t subtype = 102; subtype <= 106; ++subtype) {
            GameEffectEntry entry;
            table->GetEtcEffect(3, subtype, &entry);
            if (entry.IsValid() && e->GetEffectList())
                StopGameEffect(e->GetEffectList(), static_cast<int32_t>(entry.m_EffectId << 16), true);
        }
    }
    e->GetBioticTarget().ClearTargets();
}

bool MsgIsGuildSkill(uint32_t id) {
    return id >= 0x9001 && id <= 0x904B;
}

HalixID2 MsgReadKey(ByteReader& r) {
    HalixID2 key;
    key.m_Type = r.U32();
    key.m_ID = r.U32();
    return key;
}

// The fixed part of a message; false (logged once per message) when the server sent less.
bool MsgReadBody(CPacketReader* reader, size_t size, const char* key, std::vector<uint8_t>* out) {
    size_t received = 0;
    *out = ReadSocialBlock(reader, size, &received);
    if (received >= size) return true;
    ClientLogOnce(key, "%s: %zu of %zu bytes; the record is dropped", key, received, size);
    return false;
}

// Takes a record from the manager's pool, or from the global pool when there is no manager. The
// caller has to pass it to MsgQueue, which either queues it or gives it back.
NetCommandRecord* MsgNewCommand(const HalixID2& entity) {
    CNetCommandManager* manager = CNetCommandManager::GetInstance();
    NetCommandPool& pool = manager ? manager->Pool() : NetCommandPool::Global();
    NetCommandRecord* c = pool.Acquire();
    c->m_FirstWord = NetCommandRecord::kAction;
    c->m_Entity = entity;
    return c;
}

// Takes the record over, so the caller must not touch it afterwards. Without a manager it came
// from the global pool and returns there.
void MsgQueue(NetCommandRecord* c) {
    if (CNetCommandManager* manager = CNetCommandManager::GetInstance())
        manager->AddCommand(c);
    else
        NetCommandPool::Global().Release(c);
}

// A skill command from a use record; extra target keys come from `extra` (already bounded).
void MsgQueueUseCommand(const SkillUseRecord& u, const uint8_t* body, int targetCount, const uint8_t* extra,
                        int extraCount) {
    NetCommandRecord* c = MsgNewCommand(u.owner);
    c->m_ActionId = u.skillId;
    c->m_SkillId = u.skillId;
    c->m_SkillPhase = u.phase;
    c->m_SkillLevel = u.level;
    NetCommandAction& a = c->m_Action;
    a.m_Actor = u.owner;
    a.m_ActionCode = u.skillId;
    a.m_ActionType = u.phase;
    std::memcpy(a.m_Reserved, u.carried, sizeof a.m_Reserved);
    a.m_ActionValue = u.level;
    a.m_TargetCount = static_cast<uint8_t>(targetCount);
    a.m_FirstTarget = u.target;
    // The body must hold at least SkillUseRecord::kSize bytes; the callers pass one that
    // MsgReadBody has found complete.
    std::memcpy(c->m_ActionBody, body, SkillUseRecord::kSize);
    // Counts the keys really stored, while the action part above keeps the server's count. If the
    // server names 5 targets but only 2 further keys arrived, the action says 5 and this says 3.
    c->m_SkillTargetCount = static_cast<uint8_t>(targetCount == 0 ? 0 : 1 + extraCount);
    c->m_SkillTargets[0] = u.target;
    for (int i = 0; i < extraCount; ++i) {
        ByteReader k(extra + static_cast<size_t>(i) * MsgkTargetKeySize, MsgkTargetKeySize);
        c->m_SkillTargets[1 + i] = MsgReadKey(k);
    }
    MsgQueue(c);
}

// The command of an effect event: its 46 bytes ride in the body and the flag sends it to the skill
// manager when the entity gets to it.
void MsgQueueEffectCommand(const HalixID2& entity, const std::vector<uint8_t>& body,
                           const SkillEffectRecord& e) {
    NetCommandRecord* c = MsgNewCommand(entity);
    c->m_ActionId = e.skillId;
    c->m_SkillId = e.skillId;
    c->m_SkillLevel = e.level;
    c->m_SkillPhase = body[0];
    // Makes RunSkillCommand read the body as an effect event instead of a skill use.
    c->m_ItemSkillFlag = 1;
    std::memcpy(c->m_ActionBody, body.data(), MsgkEffectEventSize);
    MsgQueue(c);
}

// Loading and refresh messages carry the elapsed time as it stood; the client starts the clock anew.
void MsgAddFresh(CSkillSlotManager* skills, SkillEffectRecord e) {
    // The record is a copy, so the caller's own keeps its start time.
    e.startTime = 0;
    skills->AddSkillEffect(e);
}

// The level record of the effect's level, or the skill's first one when that level is undefined.
const SkillLevelInfo* MsgLevelOrFirst(const SkillInfo* info, uint8_t level) {
    const SkillLevelInfo* l = GetSkillLevelInfo(info, level);
    if (l && l->RequiredLevel() != 0) return l;
    const SkillLevelInfo* first = GetSkillLevelInfo(info, 0);
    return first && first->RequiredLevel() != 0 ? first : nullptr;
}

void MsgEnterSkillState(NetEntityClass2* e) {
    // An entity already in a blocking state keeps it, so a second effect does not restart the
    // state.
    if (e->IsInBlockingState()) return;
    const bool itemCasting = e->IsPlayer() && Services().ItemWindows().IsUseItemCasting(e);
    e->SetNextState(StateID(itemCasting ? 0x12000A : 0x120001));
}

// An effect starting (event 6, success) on an entity, for the skills whose reader decides it.
void MsgStartEffect(NetEntityClass2* e, CSkillSlotManager* skills, const SkillInfo* info,
                    SkillEffectRecord r) {
    const uint16_t id = r.skillId;
    const SkillLevelInfo* level = GetSkillLevelInfo(info, r.level);
    const bool levelDefined = level && level->RequiredLevel() != 0;
    if (id == 1102) {
        // The local player's special mode takes precedence, and the effect is not added on top of
        // it.
        if (e->IsLocalPlayer() && skills->IsInSpecialMode()) return;
        if (levelDefined) r.durationMs = level->DurationMs();
        MsgAddFresh(skills, r);
    } else if (IsSkillIdIn(id, {16407, 16416, 16417, 16426, 16432, 16435, 32825})) {
        if (levelDefined) r.durationMs = level->DurationMs();
        MsgAddFresh(skills, r);
        if (id == 32825) MsgEnterSkillState(e);
    } else if (id == 32830) {
        // Without a defined level there is no duration to use, so neither the state nor the effect
        // begins.
        if (!levelDefined) return;
        e->SetNextState(StateID(0x120012));
        r.durationMs = level->DurationMs();
        MsgAddFresh(skills, r);
    } else if (IsSkillIdIn(id, {32832, 32833, 32834})) {
        if (!levelDefined) return;
        MsgAddFresh(skills, r);
        // 32832 adds its effect only; 32833 and 32834 also put the entity into the skill state.
        if (id != 32832) MsgEnterSkillState(e);
    } else if (id == 2067) {
        // A speed change, not an effect.
        if (levelDefined) e->SetSpeedScale(static_cast<float>(level->LevelValue()) * 0.01f);
    } else if (IsSkillIdIn(id, {32838, 32839})) {
        // Any thief takes the steal pose; the window opens only for the local player.
        if (id == 32838 && CFeatureSwitch::Instance().IsEnabled(MsgkRobberFeature))
            MsgTransformWindow(0, e->GetID());
        MsgAddFresh(skills, r);
    } else if (id == 0x9045) {
        const SkillLevelInfo* l = MsgLevelOrFirst(info, r.level);
        if (l) r.durationMs = l->DurationMs();
        MsgAddFresh(skills, r);
        MsgEnterSkillState(e);
    } else if (MsgIsGuildSkill(id)) {
        skills->AddGuildSkillEffect(r);
    } else if (MsgIsPartySkill(id) && CFeatureSwitch::Instance().IsEnabled(MsgkPartyFeature)) {
        const SkillLevelInfo* l = MsgLevelOrFirst(info, r.level);
        if (!l) return;
        if (id == 0xA024) {
            // The offer is asked of the party member who caused it, never of the local player.
            CPlayer* local = CPlayer::GetLocalPlayer();
            std::string member;
            auto& name = GetSkillWindowHooks().partyMemberName;
            // Leaves the function, so when the local player is the caster or the member's name
            // cannot be found, the effect is not added either. A missing box manager below only
            // skips the box.
            if ((local && r.casterId == local->GetID().m_ID) || !name || !name(r.casterId, &member)) return;
            if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) {
                const std::string text = member + " " + skilluse::Text(7011) + " " + skilluse::Text(31) + " ";
                const HalixID2 key(0x30000, r.casterId);
                if (CUIMsgBox* box = boxes->ShowMessageBox(0, MsgkPartyBoxKind, key, 0, 0, 0, 0, text.c_str(),
                                                           true, true, 0.0f)) {
                    // The box carries the skill id along, so that whoever handles the answer can
                    // tell which skill was offered.
                    box->m_Extra = id;
                    box->CenterOnUpperScreen();
                }
            }
        }
        r.durationMs = l->DurationMs();
        MsgAddFresh(skills, r);
    }
}

// Builds a chat line for a failed effect. The local player reads about effects on themselves and
// about those they caused on others; results 4 to 9 between two other entities stay silent, and a
// result without a text here leaves the line empty and prints nothing.
void MsgReportResult(NetEntityClass2* e, const SkillInfo* info, const SkillEffectRecord& r, uint8_t result) {
    auto name = [&] {
        // The name field may be filled to its last byte without a terminator, so the search stops
        // at the field's size.
        const void* end = std::memchr(info->textA, 0, sizeof info->textA);
        return std::string(info->textA,
                           end ? static_cast<const char*>(end) - info->textA : sizeof info->textA);
    };
    auto text = [](int32_t id) {
        const char* t = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
        return std::string(t ? t : "");
    };
    CPlayer* local = CPlayer::GetLocalPlayer();
    const bool causedByMe = local && r.casterId == local->GetID().m_ID;
    // Uses local without a test, so it may be called only where causedByMe is true, which implies
    // a local player.
    auto shown = [&] { return local->GetNameShownTo(e); };
    std::string line;
    if (result == 2) {
        line = name() + text(9038);
    } else if (IsSkillIdIn(result, {4, 6, 7, 8, 9})) {
        if (e->IsLocalPlayer())
            line = name() + text(4311);
        else if (causedByMe)
            line = shown() + text(40102) + " " + name() + text(4311);
    } else if (result == 5) {
        if (e->IsLocalPlayer())
            line = text(4312);
        else if (causedByMe)
            line = shown() + text(4313);
    }
    if (!line.empty()) Services().Chat().AddSystemMessage(line.c_str(), 10);
}

}  // namespace

// Sorts a skill use by its phase. Repeats and ends are queued without targets, a cancelled cast is
// undone at once, some kinds go straight to the manager, and the rest are queued with all their
// targets.
int Unflat_1603(CPacketReader* reader) {
    std::vector<uint8_t> body;
    if (!MsgReadBody(reader, SkillUseRecord::kSize, "skill-use.cut", &body)) return 0;
    SkillUseRecord u;
    SkillUseRecord::Read(body.data(), body.size(), &u);
    NetEntityClass2* user = FindSceneNetEntity(u.owner);
    if (!user) return 0;
    CSkillSlotManager* skills = user->GetSkillSlotManager();
    // In the repeat and end phases the level byte serves as a flag, not as a level.
    const uint8_t flag = u.level;
    if (u.phase == SkillUseRecord::kRepeat) {
        if (!flag || !skills) return 0;
        const LearnedSkill* slot = skills->FindSkill(u.skillId);
        const SkillInfo* info = slot ? slot->GetSkillInfo() : nullptr;
        // Only kinds 16 and 8 repeat; a repeat for a skill the user has not learned is ignored as
        // well.
        if (!info || (info->kind != 16 && info->kind != 8)) return 0;
        MsgQueueUseCommand(u, body.data(), 0, nullptr, 0);
        return 0;
    }
    if (u.phase == SkillUseRecord::kEnd) {
        // Flag 2 calls the use off. If the cast is already running, the entity leaves it for a
        // state chosen by its restriction: 4 gives 0x6001C, 0 gives 0x60006, and anything else,
        // including the -1 for no manager, changes nothing. If it is not casting, the command
        // still waiting in the queue is cancelled.
        if (flag == 2) {
            if (user->GetState().m_Value == MsgkCastingState) {
                const int restriction = skills ? skills->SendEffectStateMessage() : -1;
                if (restriction == 4) user->SetNextState(StateID(0x6001C));
                if (restriction == 0) user->SetNextState(StateID(0x60006));
            } else if (CNetCommandManager* manager = CNetCommandManager::GetInstance()) {
                manager->CancelSkillCommand(u.owner, body.data(), static_cast<int>(body.size()));
            }
            return 0;
        }
        MsgQueueUseCommand(u, body.data(), 0, nullptr, 0);
        // For these skills the manager is told of the end now, without waiting for the entity to
        // reach the queued command.
        if (skills && skills->FindSkill(u.skillId) && FindSkillInfo(u.skillId) &&
            IsSkillIdIn(u.skillId, {1028, 1102, 16405, 0x9012, 0x9016, 0xA00E}))
            skills->HandleSkillEnd(u);
        return 0;
    }
    const SkillInfo* info = FindSkillInfo(u.skillId);
    if (!info) return 0;
    // These kinds bypass the command queue: taking effect updates the manager directly, and their
    // other phases are ignored.
    if (IsSkillIdIn(info->kind, {3, 5, MsgkSwitchOnKind})) {
        if (u.phase == SkillUseRecord::kTakeEffect && skills) skills->UpdateSkillEffect(u, true);
        return 0;
    }
    if (u.phase == SkillUseRecord::kTakeEffect && !user->IsLocalPlayer())
        user->GetBioticTarget().SetPendingTarget(u.target);
    // Further targets: never more than the command holds nor than the message brought.
    int extra = u.targetCount > 1 ? u.targetCount - 1 : 0;
    // Limited before the read, so the count from the message can neither overrun the command's
    // target array nor size the block.
    if (extra > NetCommandRecord::kMaxTargets) {
        ClientLogOnce("skill-use.targets", "skill use of %u names %d targets; %d are kept", u.skillId,
                      u.targetCount, NetCommandRecord::kMaxTargets + 1);
        extra = NetCommandRecord::kMaxTargets;
    }
    size_t received = 0;
    const std::vector<uint8_t> keys =
        ReadSocialBlock(reader, static_cast<size_t>(extra) * MsgkTargetKeySize, &received);
    if (received < keys.size()) {
        ClientLogOnce("skill-use.targets-cut", "skill use of %u: %zu of %zu target bytes", u.skillId,
                      received, keys.size());
        // Only complete keys count: 20 bytes received make 2 targets and the last 4 bytes are
        // dropped.
        extra = static_cast<int>(received / MsgkTargetKeySize);
    }
    MsgQueueUseCommand(u, body.data(), u.targetCount, keys.data(), extra);
    return 0;
}

// Applies an effect event to its entity. What is settled by the event returns early; the rest
// passes through the result switch and may end up as a queued command for the entity to present.
int Unflat_1604(CPacketReader* reader) {
    std::vector<uint8_t> body;
    if (!MsgReadBody(reader, MsgkEffectEventSize, "skill-effect.cut", &body)) return 0;
    ByteReader r(body.data(), body.size());
    const uint8_t event = r.U8();
    const HalixID2 key = MsgReadKey(r);
    SkillEffectRecord effect;
    SkillEffectRecord::Read(body.data() + MsgkEffectOffset, SkillEffectRecord::kSize, &effect);
    const uint8_t result = body[45];
    NetEntityClass2* e = FindSceneNetEntity(key);
    const SkillInfo* info = FindSkillInfo(effect.skillId);
    CSkillSlotManager* skills = e ? e->GetSkillSlotManager() : nullptr;
    // An entity outside the scene, an unknown skill or an entity without a skill manager ends the
    // message here, so all three pointers hold from now on.
    if (!e || !info || !skills) return 0;
    const uint16_t id = effect.skillId;
    // Switch-on skills have their own path: a successful add or end is applied and finished here,
    // while their other events and results go on to the result switch.
    if (info->kind == MsgkSwitchOnKind) {
        if (event == MsgkEventAdd && result == 0) {
            MsgAddFresh(skills, effect);
            return 0;
        }
        if (event == MsgkEventEnd && result == 0) {
            skills->EndSkillEffect(id);
            return 0;
        }
        if (id == 0x904A && event == MsgkEventValue) {
            NetEntityLink::Get().PlayEtcEffect(key, 0, 118);
            if (e->IsLocalPlayer()) {
                // Four bytes, lowest first: 2C 01 00 00 reads as 300. The top byte is made
                // unsigned before its shift, because a value from 0x80 up would not fit a signed
                // int.
                const int32_t value = static_cast<int32_t>(body[41] | body[42] << 8 | body[43] << 16 |
                                                           static_cast<uint32_t>(body[44]) << 24);
                const std::string line = std::string(skilluse::Text(4102)) + " " + std::to_string(value) +
                                         " " + skilluse::Text(4103);
                Services().Chat().AddSystemMessage(line.c_str(), 10);
            }
        }
    } else if (event == MsgkEventAdd) {
        if (result == 0) {
            if (CFeatureSwitch::Instance().IsEnabled(146) && (id == 0x9021 || id == 0xA00F))
                Services().Sound().PlayInterfaceSound("BattleMode_Use.wav");
            MsgStartEffect(e, skills, info, effect);
        } else if (result == 2) {
            // A start refused with result 2 ends here without the chat line MsgReportResult would
            // give it.
            return 0;
        }
    } else if (event == MsgkEventEnd) {
        // Done before the effect itself is ended, and for any result. The mode belongs to the
        // local player, so other entities skip it.
        if ((id == 16406 || id == 16425) && e->IsLocalPlayer()) MsgEndSpecialMode(e);
        if (id == 2067) e->SetSpeedScale(1.0f);
        if (result == 0 || result == 1 || result == 3) {
            const bool partyFeature = CFeatureSwitch::Instance().IsEnabled(MsgkPartyFeature);
            // With result 0 the offer closes whoever the entity is; with 1 or 3 only when the
            // effect was on the local player.
            if (id == 0xA024 && partyFeature && (result == 0 || e->IsLocalPlayer())) MsgClosePartyBox();
            if (id == 32838 && CFeatureSwitch::Instance().IsEnabled(MsgkRobberFeature)) {
                MsgTransformWindow(1, e->GetID());
                if (result != 0 && e->IsLocalPlayer()) {
                    MsgTransformWindow(2, e->GetID());
                    Services().Chat().AddSystemMessage(skilluse::Text(10003), 12);
                }
            }
            // Guild skill effects were added by AddGuildSkillEffect and must be taken off by its
            // counterpart.
            if (MsgIsGuildSkill(id))
                skills->EndGuildSkillEffect(id);
            else
                skills->EndSkillEffect(id);
            // A plain end is complete here. Results 1 and 3 go on to the switch for their further
            // consequences.
            if (result == 0) return 0;
        }
    }
    switch (result) {
        case 3:
            if (id != 1077) {
                e->SetHP(0);
                // The state message is sent only if the entity does not count as dead after its HP
                // went to 0, so one already dying is not put into 0x80001 a second time.
                if (!e->IsDead())
                    if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
                        router->SendDelayedEntityMessage(0.0f, CEntityMessageRouter::kStateMessage, key, key,
                                                         StateID(0x80001));
            }
            return 0;
        case 1:
            // Skill 293 is the exception: its effect is not ended in this case, and it goes on to
            // the queue test below.
            if (id != 293) {
                if (id == 0xA024 && CFeatureSwitch::Instance().IsEnabled(MsgkPartyFeature))
                    MsgClosePartyBox();
                if (MsgIsGuildSkill(id))
                    skills->EndGuildSkillEffect(id);
                else
                    skills->EndSkillEffect(id);
                return 0;
            }
            break;
        default:
            MsgReportResult(e, info, effect, result);
            break;
    }
    // Effects shorter than a second are not queued: 999 ms is left out, 1000 ms goes in. Switch-on
    // skills are queued whatever their duration.
    if (effect.durationMs > 999 || info->kind == MsgkSwitchOnKind) MsgQueueEffectCommand(key, body, effect);
    return 0;
}

// Only add events count here, and the mode chooses the use: 1 sets the entity's extra text for
// skill 0x903B, 2 renews a refreshable skill, and any other mode does nothing.
int Unflat_160D(CPacketReader* reader) {
    std::vector<uint8_t> body;
    if (!MsgReadBody(reader, MsgkEffectTextSize, "skill-effect-text.cut", &body)) return 0;
    ByteReader r(body.data(), body.size());
    const uint8_t event = r.U8();
    const HalixID2 key = MsgReadKey(r);
    SkillEffectRecord effect;
    SkillEffectRecord::Read(body.data() + MsgkEffectOffset, SkillEffectRecord::kSize, &effect);
    r.Seek(41);
    const uint32_t mode = r.U32();
    const SkillInfo* info = FindSkillInfo(effect.skillId);
    NetEntityClass2* e = FindSceneNetEntity(key);
    CSkillSlotManager* skills = e ? e->GetSkillSlotManager() : nullptr;
    if (event != MsgkEventAdd || !info || !skills) return 0;
    // The level record serves only as a test: a skill with no defined level adds no effect.
    if (!MsgLevelOrFirst(info, effect.level)) return 0;
    if (mode == 1) {
        if (effect.skillId != 0x903B) return 0;
        e->SetExtraText(SocialFieldText(body.data() + MsgkEffectTextOffset, MsgkEffectTextWidth));
        MsgAddFresh(skills, effect);
    } else if (mode == 2) {
        if (!CSkillSlotManager::IsRefreshableSkill(effect.skillId)) return 0;
        MsgAddFresh(skills, effect);
    }
    return 0;
}

// Reads the answer to the request Flat_160B writes. Only the result and the skill id are used; the
// last 4 of the 10 bytes are left unread.
int Unflat_160B(CPacketReader* reader) {
    std::vector<uint8_t> body;
    if (!MsgReadBody(reader, MsgkSpecialAnswerSize, "special-skill.cut", &body)) return 0;
    ByteReader r(body.data(), body.size());
    const int32_t result = r.I32();
    const uint16_t skillId = r.U16();
    if (result != 0 && CPlayer::GetLocalPlayer()) CSkillSlotManager::ReportSkillError(result);
    // Whatever the answer, the erase window lets its item go; 0x1610 carries the erase itself.
    if (skillId == 4133 || skillId == 4152)
        if (const auto& answered = GetSkillWindowHooks().eraseAbilityAnswered; answered) answered();
    return 0;
}

int Unflat_1808(CPacketReader* reader) {
    std::vector<uint8_t> body;
    if (!MsgReadBody(reader, MsgkStatUpdateSize, "stat-update.cut", &body)) return 0;
    // The answer to a stat raise: the status page takes presses again.
    if (const auto& answered = GetEntityAppearanceServices().statRaiseAnswered) answered();
    ApplyCharacterStatUpdate(body.data(), body.size());
    return 0;
}

namespace {

// The use record a command carries (skill and action commands alike keep it in their action part).
SkillUseRecord MsgUseOf(const NetCommandRecord& c) {
    SkillUseRecord u;
    const NetCommandAction& a = c.m_Action;
    u.owner = a.m_Actor;
    u.skillId = a.m_ActionCode;
    u.phase = a.m_ActionType;
    std::memcpy(u.carried, a.m_Reserved, sizeof u.carried);
    u.level = a.m_ActionValue;
    u.targetCount = a.m_TargetCount;
    u.target = a.m_FirstTarget;
    return u;
}

}  // namespace

// Runs a queued command once its entity gets to it. The item skill flag tells the two kinds apart:
// effect events hold their record in the body behind event and key, and skill uses are rebuilt
// from the action part.
void RunSkillCommand(NetEntityClass2* entity, const NetCommandRecord& c, uint8_t phase) {
    CSkillSlotManager* skills = entity ? entity->GetSkillSlotManager() : nullptr;
    if (!skills) return;
    if (c.m_ItemSkillFlag) {
        SkillEffectRecord effect;
        if (!SkillEffectRecord::Read(c.m_ActionBody + MsgkEffectOffset, SkillEffectRecord::kSize, &effect))
            return;
        // The event's own record follows its key: an end event shows the effect's end on the entity.
        if (phase == MsgkEventEnd) skills->PresentEffect(effect, SkillUseRecord::kEffectEnded, false);
        // The whole 46 bytes are passed, event and key included, so the manager has to read the
        // value at its place in the full message.
        if (phase == MsgkEventValue) skills->ApplySkillValue(c.m_ActionBody, MsgkEffectEventSize);
        return;
    }
    // Other phases do nothing here, as the start and the end of a use arrive through the startCast
    // and handleSkillEnd hooks.
    if (phase == SkillUseRecord::kTakeEffect) skills->ApplySkillUse(MsgUseOf(c), false);
}

// Sets the three command hooks and registers the readers; until it has run, queued skill commands
// do not reach RunSkillCommand. Each hook checks the entity for null itself or leaves that to
// RunSkillCommand.
int RegisterSkillRecordMessages() {
    NetEntityPursuitHooks& hooks = GetNetEntityPursuitHooks();
    hooks.updateSkillEffect = [](NetEntityClass2* e, const NetCommandRecord& c, uint8_t phase) {
        RunSkillCommand(e, c, phase);
    };
    hooks.startCast = [](NetEntityClass2* e, const NetCommandRecord& c) {
        if (CSkillSlotManager* skills = e ? e->GetSkillSlotManager() : nullptr)
            skills->BeginSkillCast(MsgUseOf(c));
    };
    hooks.handleSkillEnd = [](NetEntityClass2* e, const NetCommandRecord& c) {
        if (CSkillSlotManager* skills = e ? e->GetSkillSlotManager() : nullptr)
            skills->HandleSkillEnd(MsgUseOf(c));
    };
    // These rows hold readers only. The writer for 0x160B comes from RegisterSkillLearnMessages,
    // so that id gets its two halves from two tables.
    static const MessageFunctions kFunctions[] = {
        {0x1603, nullptr, nullptr, "Unflat_1603", Unflat_1603},
        {0x1604, nullptr, nullptr, "Unflat_1604", Unflat_1604},
        {0x160B, nullptr, nullptr, "Unflat_160B", Unflat_160B},
        {0x160D, nullptr, nullptr, "Unflat_160D", Unflat_160D},
        {0x1808, nullptr, nullptr, "Unflat_1808", Unflat_1808},
    };
    return RegisterMessageFunctions(kFunctions);
}
