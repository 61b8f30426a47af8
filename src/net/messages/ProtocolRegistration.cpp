/*
 * Walks the protocol catalogue and hands the entries of one set at a time to the dispatcher, all
 * with the same registration record but for one receive-only id. The public functions only choose
 * the set or add up the counts.
 */
#include "core/CVariableManagerClass.h"
#include "net/CDisposer.h"
#include "net/messages/ProtocolCatalogue.h"

namespace {

int RegisterProtocolSet(ProtocolSet set) {
    CDisposer* disposer = CDisposer::GetInstance();
    if (!disposer) return 0;
    using R = ProtocolRegistrationRecord;
    int registered = 0;
    for (const ProtocolCatalogueEntry& e : ProtocolCatalogue()) {
        if (e.set != set) continue;
        const bool receiveOnly = e.id == R::kReceiveOnlyId;
        // A result of 0 counts as registered; an entry that gives anything else is left out of the
        // total and the loop goes on.
        if (disposer->RegisterProtocol(e.id, R::kQueueChoice, R::kSendAtOnce, e.write, e.read,
                                       receiveOnly ? 0 : R::kKind, receiveOnly ? 1 : R::kPriority, R::kByte,
                                       R::kLimit, R::kLifetime) == 0)
            ++registered;
    }
    return registered;
}

}  // namespace

int RegisterGateProtocols() {
    return RegisterProtocolSet(ProtocolSet::Gate);
}

int RegisterGameProtocols() {
    return RegisterProtocolSet(ProtocolSet::Game);
}

int RegisterChatProtocols() {
    return RegisterProtocolSet(ProtocolSet::Chat);
}

int RegisterAllProtocols() {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    // Without a variable manager the mode cannot be read, and registration goes ahead.
    if (variables && variables->GetFloat("LOCALMODE") != 0.0f) return 0;
    return RegisterGateProtocols() + RegisterGameProtocols() + RegisterChatProtocols();
}
