#include "ui/MsgBoxRequests.h"

#include <algorithm>
#include <vector>

#include "core/ByteReader.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"

int SendMsgBoxRequest(uint16_t id, const ByteWriter* body, size_t fixedSize) {
    CDisposer* disposer = CDisposer::GetInstance();
    if (!disposer) return 1;
    const CPlayer* player = MsgBoxLocalPlayer();
    const HalixID2 sender = player ? player->GetID() : HalixID2();
    if (!body) return disposer->SendProtocol(id, nullptr, sender);
    // The writer copies its fixed size whatever the answer filled: the rest goes out as zeros.
    std::vector<uint8_t> bytes = body->Bytes();
    bytes.resize(std::max(bytes.size(), fixedSize), 0);
    return disposer->SendProtocol(id, bytes.data(), sender);
}

CPlayer* MsgBoxLocalPlayer() {
    return CPlayer::GetLocalPlayer();
}

uint32_t MsgBoxLocalPlayerId() {
    return CPlayer::GetLocalPlayerId();
}
