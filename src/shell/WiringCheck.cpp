#include "shell/WiringCheck.h"

#include <cstdio>
#include <map>
#include <set>

#include "core/Hook.h"
#include "core/ServiceHub.h"
#include "net/messages/ProtocolCatalogue.h"

namespace {

bool IsFrameEntry(const std::string& subsystem) {
    return subsystem == "gate frame" || subsystem == "game frame";
}

const char* CurrentFrameName(WiringStage stage) {
    switch (stage) {
        case WiringStage::GateFrame:
            return "gate frame";
        case WiringStage::GameFrame:
            return "game frame";
        default:
            return "";
    }
}

}  // namespace

std::string MessageFamilyName(uint16_t id) {
    char name[24];
    std::snprintf(name, sizeof(name), "message 0x%02X", id >> 8);
    return name;
}

WiringReport BuildWiringReport(WiringStage stage) {
    WiringReport report;
    std::map<std::string, std::string> listed;
    for (const WiringListEntry& entry : WiringList()) listed[entry.name] = entry.subsystem;
    std::set<std::string> empty;
    auto installedButListed = [&](const std::string& name) {
        auto it = listed.find(name);
        if (it != listed.end() && !IsFrameEntry(it->second)) report.installedButListed.push_back(name);
    };

    for (const HookBase::Entry& hook : HookBase::Census()) {
        if (hook.seam) {
            ++report.seams;
            continue;
        }
        ++report.hooksDeclared;
        if (hook.set) {
            ++report.hooksInstalled;
            installedButListed(hook.name);
        } else {
            empty.insert(hook.name);
        }
    }
    for (const ServiceHub::Slot& slot : Services().Census()) {
        ++report.servicesDeclared;
        std::string name = "service " + slot.name;
        if (!slot.installed) {
            empty.insert(name);
            continue;
        }
        ++report.servicesInstalled;
        if (slot.standIn) {
            ++report.servicesOnStandIns;
            std::string line = slot.name + ", waiting for " + slot.subsystem;
            for (const ServiceBase::UnservedMethod& m : slot.unserved)
                line += std::string("\n  ") + m.method + ": " + m.filler;
            report.standIns.push_back(line);
        }
        installedButListed(name);
    }

    std::vector<uint16_t> placeholders = PlaceholderCatalogueIds();
    report.messageIds = static_cast<int>(ProtocolCatalogue().size());
    report.messageIdsOnPlaceholder = static_cast<int>(placeholders.size());
    report.messageIdsWithReader = report.messageIds - report.messageIdsOnPlaceholder;
    for (const SentMessage& sent : SentMessages()) {
        ++report.sentIds;
        const ProtocolCatalogueEntry* entry = nullptr;
        for (const ProtocolCatalogueEntry& e : ProtocolCatalogue())
            if (e.id == sent.id) entry = &e;
        if (entry && entry->write && !IsPlaceholderWriter(entry->write)) continue;
        char text[160];
        std::snprintf(text, sizeof(text), "message 0x%04X sent by %s: %s", sent.id, sent.owner,
                      !entry         ? "not in the catalogue"
                      : entry->write ? "placeholder writer"
                                     : "no writer");
        report.sentWithoutWriter.push_back(text);
    }
    std::set<std::string> waitingFamilies;
    for (uint16_t id : placeholders) {
        std::string family = MessageFamilyName(id);
        if (!listed.count(family)) {
            char text[64];
            std::snprintf(text, sizeof(text), "message 0x%04X (placeholder)", id);
            report.unlisted.push_back(text);
        } else {
            waitingFamilies.insert(family);
        }
    }
    for (const auto& [name, subsystem] : listed)
        if (name.rfind("message ", 0) == 0 && !waitingFamilies.count(name))
            report.installedButListed.push_back(name + " (no id of it is on a placeholder)");

    for (const std::string& name : empty) {
        auto it = listed.find(name);
        if (it == listed.end())
            report.unlisted.push_back(name);
        else if (it->second == CurrentFrameName(stage))
            report.unlisted.push_back(name + " (its frame is current)");
        else
            report.waiting.push_back({name, it->second});
    }
    for (const std::string& family : waitingFamilies) report.waiting.push_back({family, listed[family]});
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
    for (const std::string& slot : report.standIns) text += "stand-in: service " + slot + "\n";

    std::map<std::string, std::vector<std::string>> bySubsystem;
    for (const WiringReport::Wait& wait : report.waiting) bySubsystem[wait.subsystem].push_back(wait.name);
    for (const auto& [subsystem, names] : bySubsystem) {
        std::snprintf(line, sizeof(line), "waiting for %s: %zu\n", subsystem.c_str(), names.size());
        text += line;
        for (const std::string& name : names) text += "  " + name + "\n";
    }
    for (const std::string& name : report.unlisted)
        text += "EMPTY AND NOT ON THE WIRING LIST: " + name + "\n";
    for (const std::string& name : report.installedButListed)
        text += "INSTALLED BUT STILL ON THE WIRING LIST: " + name + "\n";
    for (const std::string& name : report.sentWithoutWriter)
        text += "SENT WITHOUT A REAL WRITER: " + name + "\n";
    text += report.Passes() ? "wiring: ok\n" : "wiring: FAILED\n";
    return text;
}
