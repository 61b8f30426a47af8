/*
 * Handles the 0x1A0F broadcast and registers it with the message catalogue. A body goes through a
 * fixed 20-byte copy to an actor key and a motion code; the actor is looked up in the scene graph,
 * and only if that player accepts the motion is an entity message sent.
 */
#include "windows/skill/SocialMotionMessages.h"

#include <cstdint>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/HalixID2.h"
#include "entity/CPlayer.h"
#include "net/CEntityMessageRouter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "windows/skill/CBasicAction.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kSocialMotionBodySize = 20;
constexpr int kSocialMotionEntityMessage = 513;
constexpr uint32_t kSocialMotionState = 0x70001;

}  // namespace

// Returns 0 on every path, whether the motion was played or dropped.
int Unflat_1A0F(CPacketReader* reader) {
    if (!reader) return 0;
    const int remaining = reader->Remaining();
    if (remaining < kSocialMotionBodySize) {
        ClientLogOnce("social.short", "social motion: 0x1A0F cut short (%d of %d bytes); ignored", remaining,
                      kSocialMotionBodySize);
        // Consumes the remainder, so the cut-off bytes are not left for a later read.
        reader->m_nReadPos = reader->m_nLength;
        return 0;
    }
    std::vector<uint8_t> body(kSocialMotionBodySize);
    reader->ReadBytes(kSocialMotionBodySize, body.data());
    ByteReader r(body.data(), body.size());
    HalixID2 actor;
    actor.m_Type = r.U32();
    actor.m_ID = r.U32();
    r.U32();  // the target key: the motion needs only the actor
    r.U32();
    const int32_t code = static_cast<int32_t>(r.U32());
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    auto* player = dynamic_cast<CPlayer*>(graph ? graph->FindEntity(actor) : nullptr);
    // The cast yields null for a missing graph, an unknown key or another class, so one test
    // covers them all.
    if (!player || !player->IsPlayer() || !player->RequestSocialMotion(code)) return 0;
    if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
        router->SendEntityMessage(kSocialMotionEntityMessage, actor, actor, StateID(kSocialMotionState));
    return 0;
}

int RegisterSocialMotionMessages() {
    static const uint16_t kSent[] = {CBasicAction::kSocialMotion};
    MarkSentMessages("basic actions: social motions", kSent);
    static const MessageFunctions kFunctions[] = {
        {0x1A0F, nullptr, nullptr, "Unflat_1A0F", Unflat_1A0F},
    };
    return RegisterMessageFunctions(kFunctions);
}
