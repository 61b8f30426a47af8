/*
 * Turns the server's character status messages (money, level, hit points, mana, return point, lost
 * experience, damage) into changes on the client's entities and lines for the local player. Each
 * handler first reads its whole fixed-size body, then checks that the entity or player concerned
 * is there, and acts through NetEntityLink, or through the command queue or the entity message
 * router. All handlers return 0, also when they drop a message. RegisterCharacterStatusMessages
 * ties them to their message numbers.
 */
#include "entity/CharacterStatusMessages.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/FormatText.h"
#include "core/StateID.h"
#include "entity/EntityAppearance.h"
#include "net/CEntityMessageRouter.h"
#include "net/CNetCommandManager.h"
#include "net/NetCommand.h"
#include "net/NetEntityLink.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"

namespace {

using Ids = CharacterStatusIds;

// Body sizes in bytes, which must match the reads in the handlers: money is 1 + 8 + 8 = 17, a life
// or mana change 4 + 8 + 1 + 4 + 4 = 21.
constexpr size_t kMoneySize = 17;
constexpr size_t kLevelUpSize = 40;
constexpr size_t kReturnPointSize = 5;
constexpr size_t kResultSize = 1;
constexpr size_t kLifeManaSize = 21;
constexpr size_t kLostExperienceSize = 12;
constexpr size_t kActionSize = 8;
constexpr size_t kDamageNoticeSize = 20;
constexpr uint32_t kPlayerKind = 3;
constexpr uint8_t kQueuedActionNumber = 4;
constexpr uint32_t kLevelUpLifeMana = 4;
constexpr uint32_t kDamageLifeMana = 0;
constexpr uint32_t kOtherLifeMana = 2;

// A cut body would read as zeros (a level 0, no hit points left): it is dropped instead.
bool ReadWhole(CPacketReader* reader, size_t size, uint16_t id, std::vector<uint8_t>& block) {
    // Holds "0x1506" and its terminator, 7 characters; a 16-bit id never needs more than four
    // digits.
    char what[8];
    std::snprintf(what, sizeof what, "0x%04X", id);
    block = ReadWholeBlock(reader, size, "status message", what);
    return !block.empty();
}

// The type word comes before the id word, and separate statements keep the two reads in that
// order.
HalixID2 ReadKey(ByteReader& r) {
    HalixID2 key;
    key.m_Type = r.U32();
    key.m_ID = r.U32();
    return key;
}

void Say(NetEntityLink& link, const std::string& line, int32_t kind) {
    link.AddSystemMessage(line, kind);
}

struct LifeManaChange {
    uint32_t sequence;
    HalixID2 key;
    uint8_t reason;
    int32_t amount;
    int32_t value;
};

// Steps shared by the hit-point and mana changes: the entity must live, and the local player hears of
// potions and regeneration.
bool PrepareLifeMana(NetEntityLink& link, const LifeManaChange& c, int32_t gainText, int32_t lossText,
                     int32_t regenText) {
    // False tells the caller to drop the change altogether. For a living entity other than the
    // local player the answer is true without a line, so the value is still applied.
    if (!link.EntityExists(c.key) || link.IsDead(c.key)) return false;
    if (!link.IsLocalPlayer(c.key)) return true;
    auto text = [&link](int32_t id) { return link.Text(id); };
    // A potion may also take points away: the sign picks the leading text, and the number keeps
    // its minus, so -30 is shown as "-30". A zero amount says nothing.
    if (c.reason == Ids::kHitPotion && c.amount != 0) {
        const int32_t head = c.amount > 0 ? gainText : lossText;
        Say(link, FormatText("%s %d %s", text(head).c_str(), c.amount, text(1209).c_str()), Ids::kNoticeKind);
    } else if (c.reason == Ids::kHitRegeneration && c.amount > 0) {
        Say(link,
            FormatText("%s %s %d %s", text(1213).c_str(), text(regenText).c_str(), c.amount,
                       text(4103).c_str()),
            Ids::kNoticeKind);
    }
    return true;
}

// Leaves c untouched when the body is short. The fields are read in the order of the struct, and
// value is the new total while amount is only what the player is told.
bool ReadLifeMana(CPacketReader* reader, uint16_t id, LifeManaChange& c) {
    std::vector<uint8_t> block;
    if (!ReadWhole(reader, kLifeManaSize, id, block)) return false;
    ByteReader r(block.data(), block.size());
    c.sequence = r.U32();
    c.key = ReadKey(r);
    c.reason = r.U8();
    c.amount = r.I32();
    c.value = r.I32();
    return true;
}

}  // namespace

// Compares the new balance with the one still held to decide what to say, so the balance is stored
// last; storing it earlier would make every gain look like no change.
int Unflat_1506(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadWhole(reader, kMoneySize, 0x1506, block)) return 0;
    NetEntityLink& link = NetEntityLink::Get();
    if (!link.HasLocalPlayer()) return 0;
    ByteReader r(block.data(), block.size());
    const uint8_t reason = r.U8();
    const uint64_t amount = r.U64();
    const uint64_t money = r.U64();
    if (reason == Ids::kMoneyConsignment) link.ConsignMoneyChanged();
    auto text = [&link](int32_t id) { return link.Text(id); };
    // Gain lines depend on the total, not on the reason alone. The reason picks only the wording
    // and the message kind, and an unlisted reason shows the bare amount.
    if (money > link.LocalMoney()) {
        const std::string unit = text(1501);
        switch (reason) {
            case 5:
                Say(link, FormatText("%s %" PRIu64 " %s", text(7643).c_str(), amount, unit.c_str()),
                    Ids::kGainKind);
                break;
            case 34:
                Say(link, FormatText("%s %" PRIu64 " %s", text(1900018).c_str(), amount, unit.c_str()),
                    Ids::kNoticeKind);
                break;
            case 35:
                Say(link, FormatText("%s %" PRIu64 " %s", text(1900022).c_str(), amount, unit.c_str()),
                    Ids::kNoticeKind);
                break;
            default:
                Say(link, FormatText("%" PRIu64 " %s", amount, unit.c_str()), Ids::kGainKind);
                break;
        }
    } else if (reason == Ids::kMoneyRefused) {
        Say(link, text(1900069), Ids::kNoticeKind);
    }
    // Tested apart from the gain and refusal branches, so the loss line appears whichever way the
    // total moved.
    if (reason == Ids::kMoneyLoss) {
        // The amount is a signed change carried in an unsigned word.
        const int64_t signedAmount = static_cast<int64_t>(amount);
        // A change of -500 arrives as 18446744073709551116, and subtracting that from 0 in
        // unsigned arithmetic gives 500. Negating the signed value instead would overflow for the
        // smallest 64-bit number.
        const uint64_t magnitude =
            signedAmount < 0 ? 0 - static_cast<uint64_t>(signedAmount) : static_cast<uint64_t>(signedAmount);
        Say(link, FormatText("%" PRIu64 "  %s", magnitude, text(12040).c_str()), Ids::kChatKind);
    }
    // The 64-bit total is passed as low word, then high word: 4294967301 becomes 5 and 1.
    link.SetMoney(static_cast<uint32_t>(money), static_cast<uint32_t>(money >> 32));
    return 0;
}

// Applies a level-up to any known entity, while the chat lines, the level-up hook, the quest
// refresh and the window are for the local player only.
int Unflat_180A(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadWhole(reader, kLevelUpSize, 0x180A, block)) return 0;
    ByteReader r(block.data(), block.size());
    const uint32_t sequence = r.U32();
    const HalixID2 key = ReadKey(r);
    const uint8_t level = r.U8();
    // The seeks step over gaps between fields: 13 bytes are read so far and the stat points start
    // at 16, the skill points at 20 and the four life and mana values at 24, ending at 40.
    r.Seek(16);
    const uint16_t statPoints = r.U16();
    r.Seek(20);
    const uint16_t skillPoints = r.U16();
    r.Seek(24);
    const int32_t hp = r.I32();
    const int32_t maxHp = r.I32();
    const int32_t mp = r.I32();
    const int32_t maxMp = r.I32();

    NetEntityLink& link = NetEntityLink::Get();
    if (!link.EntityExists(key)) return 0;
    const bool local = link.IsLocalPlayer(key);
    if (local) {
        auto text = [&link](int32_t id) { return link.Text(id); };
        // The message carries the new total, so the gain is the difference from the points still
        // held: 8 against 3 gives 5. It must be taken before SetLevelRecord stores the new total.
        const int gained = static_cast<int>(statPoints) - static_cast<int>(link.LocalStatPoints());
        Say(link, FormatText("[%d] %s", level, text(9700).c_str()), Ids::kChatKind);
        Say(link, FormatText("%s %d%s", text(9701).c_str(), gained, text(9702).c_str()), Ids::kChatKind);
        Say(link, text(9704), Ids::kChatKind);
    }
    link.SetLevelRecord(key, level, statPoints, skillPoints);
    // The hook may be unset, and runs only after the new level is recorded.
    if (local)
        if (const auto& levelUp = GetEntityAppearanceServices().statusLevelUp) levelUp(level);
    link.ApplyLifeMana(key, kLevelUpLifeMana, sequence, hp, mp);
    link.SetMaxHP(key, maxHp);
    link.SetMaxMP(key, maxMp);
    link.PlayEtcEffect(key, 0, 112);
    if (local) {
        link.RefreshNpcQuestStates();
        if (link.FeatureEnabled(153)) link.OpenWindow(307, 0);
    }
    return 0;
}

int Unflat_180D(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadWhole(reader, kReturnPointSize, 0x180D, block)) return 0;
    ByteReader r(block.data(), block.size());
    const uint8_t result = r.U8();
    const uint32_t point = r.U32();
    NetEntityLink& link = NetEntityLink::Get();
    // Only result 0 moves the return point; any other result is dropped without a line.
    if (result != 0 || !link.HasLocalPlayer()) return 0;
    Say(link, link.Text(140014), Ids::kChatKind);
    link.SetReturnPoint(point);
    link.PlayEtcEffect(link.LocalPlayerKey(), 3, 82);
    return 0;
}

int Unflat_180E(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadWhole(reader, kResultSize, 0x180E, block)) return 0;
    const uint8_t result = block[0];
    NetEntityLink& link = NetEntityLink::Get();
    // Result 0 shows text 86, 39 shows 2924, and every other value falls to 7402.
    const int32_t id = result == 0 ? 86 : result == 39 ? 2924 : 7402;
    Say(link, link.Text(id), Ids::kChatKind);
    return 0;
}

// Sets hit points. ApplyLifeMana takes both values at once, so the entity's present mana is passed
// back to leave it as it is.
int Unflat_1812(CPacketReader* reader) {
    LifeManaChange c{};
    if (!ReadLifeMana(reader, 0x1812, c)) return 0;
    NetEntityLink& link = NetEntityLink::Get();
    if (!PrepareLifeMana(link, c, 1208, 1210, 4102)) return 0;
    // Changes that are not damage end here, so only the two damage reasons can lead to the death
    // request below.
    if (c.reason != Ids::kHitDamage && c.reason != Ids::kHitDamageOther) {
        link.ApplyLifeMana(c.key, kOtherLifeMana, c.sequence, c.value, link.Mana(c.key));
        return 0;
    }
    link.ApplyLifeMana(c.key, kDamageLifeMana, c.sequence, c.value, link.Mana(c.key));
    const uint32_t state = link.CurrentState(c.key).Get();
    // Further damage messages may arrive at zero hit points; the state test keeps them from asking
    // an entity already dead or dying to die again.
    if (c.value <= 0 && state != Ids::kDeadState && state != Ids::kDyingState) {
        // The entity is both sender and receiver, and the delay is zero. The state change goes
        // through the router, and without one no request is sent.
        if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
            router->SendDelayedEntityMessage(0.0f, Ids::kStateMessage, c.key, c.key,
                                             StateID(Ids::kDeadState));
    }
    return 0;
}

// The mana counterpart of 0x1812: here the value is mana and the present hit points are passed
// back. Reaching zero has no further effect.
int Unflat_1813(CPacketReader* reader) {
    LifeManaChange c{};
    if (!ReadLifeMana(reader, 0x1813, c)) return 0;
    NetEntityLink& link = NetEntityLink::Get();
    if (!PrepareLifeMana(link, c, 1211, 1212, 4104)) return 0;
    link.ApplyLifeMana(c.key, kOtherLifeMana, c.sequence, link.HitPoints(c.key), c.value);
    return 0;
}

int Unflat_182B(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadWhole(reader, kLostExperienceSize, 0x182B, block)) return 0;
    ByteReader r(block.data(), block.size());
    const int64_t lost = r.I64();
    const float percent = r.F32();
    // An infinite or NaN percentage drops the message before anything changes, leaving the stored
    // loss as it was.
    if (!std::isfinite(percent)) return 0;
    NetEntityLink& link = NetEntityLink::Get();
    // Both figures must be positive for an offer. A loss of 1200 with 0 percent therefore clears
    // the stored amount and shows text 2916.
    if (lost > 0 && percent > 0.0f) {
        link.SetLostExperience(lost);
        link.OfferLostExperience(lost, percent);
        return 0;
    }
    link.SetLostExperience(0);
    Say(link, link.Text(2916), Ids::kChatKind);
    return 0;
}

int Unflat_130A(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadWhole(reader, kActionSize, 0x130A, block)) return 0;
    ByteReader r(block.data(), block.size());
    const HalixID2 key = ReadKey(r);
    NetEntityLink& link = NetEntityLink::Get();
    // Done before the checks below, so the local player's targets are cleared even when no command
    // follows.
    if (link.IsLocalPlayer(key)) link.ClearTargets();
    if (!link.EntityExists(key) || link.HitPoints(key) <= 0) return 0;
    CNetCommandManager* commands = CNetCommandManager::GetInstance();
    if (!commands) return 0;
    // The record comes from the manager's own pool and is filled in completely before AddCommand
    // queues it. The target count of 0 marks it as having no targets.
    NetCommandRecord* command = commands->Pool().Acquire();
    if (!command) return 0;
    command->m_FirstWord = NetCommandRecord::kAttackResult;
    command->m_Entity = key;
    command->m_ActionKind = kQueuedActionNumber;
    command->m_TargetCount = 0;
    commands->AddCommand(command);
    return 0;
}

int Unflat_130D(CPacketReader* reader) {
    std::vector<uint8_t> block;
    if (!ReadWhole(reader, kDamageNoticeSize, 0x130D, block)) return 0;
    ByteReader r(block.data(), block.size());
    const HalixID2 attacker = ReadKey(r);
    const HalixID2 target = ReadKey(r);
    const int32_t damage = r.I32();
    NetEntityLink& link = NetEntityLink::Get();
    // Fights between others are ignored: the local player must be one of the two sides.
    if (!link.HasLocalPlayer() || (!link.IsLocalPlayer(attacker) && !link.IsLocalPlayer(target))) return 0;
    // Only the first key has to exist, since the number and the name shown below both come from
    // it.
    if (!link.EntityExists(attacker) || damage <= 0) return 0;
    link.AddStrikeInfo(attacker, FormatText("%d", damage), 0, Ids::kStrikeDelay, 0);
    std::string name = link.DisplayName(attacker);
    // The upper 16 bits of the type are the entity's kind: 0x00030800 gives 3, a player. If bit 0
    // of the player's flags is also set, a fixed text replaces the name, and 0x800 wins when
    // 0x8000 is set too.
    if ((attacker.m_Type >> 16) == kPlayerKind && (link.PlayerFlags(attacker) & 1u) != 0) {
        if (attacker.m_Type & 0x800u)
            name = link.Text(2005);
        else if (attacker.m_Type & 0x8000u)
            name = link.Text(2008);
    }
    Say(link,
        FormatText("%s%s %d %s", name.c_str(), link.Text(1215).c_str(), damage, link.Text(1210).c_str()),
        Ids::kNoticeKind);
    return 0;
}

// The number in each row decides which message reaches the handler; the one a handler passes to
// ReadWhole only labels the body, so keep the two equal. The table is static and outlives the
// call.
int RegisterCharacterStatusMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1506, nullptr, nullptr, "Unflat_1506", Unflat_1506},
        {0x180A, nullptr, nullptr, "Unflat_180A", Unflat_180A},
        {0x180D, nullptr, nullptr, "Unflat_180D", Unflat_180D},
        {0x180E, nullptr, nullptr, "Unflat_180E", Unflat_180E},
        {0x1812, nullptr, nullptr, "Unflat_1812", Unflat_1812},
        {0x1813, nullptr, nullptr, "Unflat_1813", Unflat_1813},
        {0x182B, nullptr, nullptr, "Unflat_182B", Unflat_182B},
        {0x130A, nullptr, nullptr, "Unflat_130A", Unflat_130A},
        {0x130D, nullptr, nullptr, "Unflat_130D", Unflat_130D},
    };
    return RegisterMessageFunctions(kFunctions);
}
