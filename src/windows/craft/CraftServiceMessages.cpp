/*
 * Registers the readers of five replies with the message catalogue, in two separate calls that
 * share no state, and returns what the catalogue answers.
 */
#include "windows/craft/CraftServiceMessages.h"

#include "net/messages/ProtocolCatalogue.h"
#include "windows/craft/CUIEquipMentReinforce.h"
#include "windows/craft/CUIEquipmentExtraction.h"
#include "windows/craft/CUIProcessingInfo.h"
#include "windows/craft/CUIRobber.h"

int RegisterCraftServiceMessages() {
    static const MessageFunctions kFunctions[] = {
        {ExtractionReply::kMessage, nullptr, nullptr, "Unflat_2309", Unflat_2309},
        {ReinforceReply::kMessage, nullptr, nullptr, "Unflat_230F", Unflat_230F},
        {ProcessingReply::kMessage, nullptr, nullptr, "Unflat_2315", Unflat_2315},
    };
    // The same three ids carry request and reply, so they stand here as well as in the reader
    // table.
    static const uint16_t kSent[] = {ExtractionReply::kMessage, ReinforceReply::kMessage,
                                     ProcessingReply::kMessage};
    MarkSentMessages("crafting service windows", kSent);
    return RegisterMessageFunctions(kFunctions);
}

// Only readers are registered here; neither id is marked as sent.
int RegisterStealMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x144B, nullptr, nullptr, "Unflat_144B", Unflat_144B},
        {0x144C, nullptr, nullptr, "Unflat_144C", Unflat_144C},
    };
    return RegisterMessageFunctions(kFunctions);
}
