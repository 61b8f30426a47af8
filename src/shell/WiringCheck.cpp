#include "shell/WiringCheck.h"

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "core/ServiceHub.h"
#include "net/messages/ProtocolCatalogue.h"

namespace {

// The chat slot keeps the front end's stand-in until the game interface builds the chat window set.
bool StandInAllowed(WiringStage stage, const std::string& slot) {
    return stage == WiringStage::StartUp && slot == "chat";
}

}  // namespace

WiringReport BuildWiringReport(WiringStage stage) {
    WiringReport report;
    // A set, so the names come out sorted and a name met twice gives one EMPTY line. The counters
    // still count each entry, so the number of empty hooks printed can be higher than the number
    // of lines.
    std::set<std::string> empty;
    for (const HookBase::Entry& hook : HookBase::Census()) {
        // Seams leave the loop before the declared count, so an empty one cannot fail the check.
        if (hook.seam) {
            ++report.seams;
            continue;
        }
        ++report.hooksDeclared;
        if (hook.set)
            ++report.hooksInstalled;
        else
            empty.insert(hook.name);
    }
    for (const ServiceHub::Slot& slot : Services().Census()) {
        ++report.servicesDeclared;
        if (!slot.installed) {
            empty.insert("service " + slot.name);
            continue;
        }
        ++report.servicesInstalled;
        if (!slot.standIn) continue;
        ++report.servicesOnStandIns;
        // Slot and unserved methods go into one string with embedded line breaks, so the formatter
        // prints the whole block behind a single prefix.
        std::string line = slot.name + " (" + slot.subsystem + ")";
        for (const ServiceBase::UnservedMethod& m : slot.unserved)
            line += std::string("\n  ") + m.method + ": " + m.filler;
        (StandInAllowed(stage, slot.name) ? report.allowedStandIns : report.standIns).push_back(line);
    }
    report.empty.assign(empty.begin(), empty.end());

    const std::vector<uint16_t> placeholders = PlaceholderCatalogueIds();
    report.messageIds = static_cast<int>(ProtocolCatalogue().size());
    report.messageIdsOnPlaceholder = static_cast<int>(placeholders.size());
    // Obtained by subtraction, so it relies on each placeholder id being a catalogue entry: 300
    // entries with 4 placeholders give 296.
    report.messageIdsWithReader = report.messageIds - report.messageIdsOnPlaceholder;
    for (uint16_t id : placeholders) {
        char text[32];
        std::snprintf(text, sizeof(text), "message 0x%04X", id);
        report.placeholders.push_back(text);
    }

    for (const SentMessage& sent : SentMessages()) {
        ++report.sentIds;
        const ProtocolCatalogueEntry* entry = nullptr;
        // The search does not stop at a match, so with a duplicated id the last entry is the one
        // judged.
        for (const ProtocolCatalogueEntry& e : ProtocolCatalogue())
            if (e.id == sent.id) entry = &e;
        // A real writer is the only way past this line; the text below tells the three failures
        // apart.
        if (entry && entry->write && !IsPlaceholderWriter(entry->write)) continue;
        char text[160];
        std::snprintf(text, sizeof(text), "message 0x%04X sent by %s: %s", sent.id, sent.owner,
                      !entry         ? "not in the catalogue"
                      : entry->write ? "placeholder writer"
                                     : "no writer");
        report.sentWithoutWriter.push_back(text);
    }
    return report;
}

std::string FormatWiringReport(const WiringReport& report) {
    std::string text;
    char line[256];
    std::snprintf(line, sizeof(line),
                  "hooks: %d declared, %d installed, %d empty (and %d test seams, empty in the client)\n"
                  "service slots: %d declared, %d installed (%d on stand-ins), %d empty\n"
                  "message ids: %d in the catalogue, %d with their owner's functions, %d on a placeholder\n",
                  report.hooksDeclared, report.hooksInstalled, report.hooksDeclared - report.hooksInstalled,
                  report.seams, report.servicesDeclared, report.servicesInstalled, report.servicesOnStandIns,
                  report.servicesDeclared - report.servicesInstalled, report.messageIds,
                  report.messageIdsWithReader, report.messageIdsOnPlaceholder);
    text += line;
    text += "requests marked as sent: " + std::to_string(report.sentIds) + "\n";
    for (const std::string& slot : report.allowedStandIns)
        text += "front-end stand-in until the game interface exists: service " + slot + "\n";
    for (const std::string& name : report.empty) text += "EMPTY: " + name + "\n";
    for (const std::string& name : report.placeholders) text += "ON A PLACEHOLDER: " + name + "\n";
    for (const std::string& slot : report.standIns) text += "STAND-IN: service " + slot + "\n";
    for (const std::string& name : report.sentWithoutWriter)
        text += "SENT WITHOUT A REAL WRITER: " + name + "\n";
    text += report.Passes() ? "wiring: ok\n" : "wiring: FAILED\n";
    return text;
}
