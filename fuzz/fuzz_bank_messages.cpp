// The bank replies with hostile bodies: the open replies (0x1D2A, 0x1D2B), the money (0x1D13), the moves
// inside the bank (0x1D14-0x1D17) and the item library's deposit and take-out answers (0x1D0E, 0x1D0F)
// that reach the bank window through its links, the remote open replies (0x1448, 0x1449) and the PIN
// replies (0x1D18, 0x8005, 0x8006). A local inventory, the NPC bank window and the bank manager (feature
// 135) with a few items (one of them on the mouse), the PIN windows and the program's bank wiring. The
// first byte picks the id, the PIN window's action and the bank window; the rest is the body.
#include <memory>
#include <string>
#include <vector>

#include "FuzzItemScripts.h"
#include "FuzzTarget.h"
#include "fixtures/GrItemBuilder.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "shell/BankWiring.h"
#include "support/BankReplies.h"
#include "support/FakeItemDisposer.h"
#include "support/ScopedFeatures.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "ui/CMouseHandler.h"
#include "windows/npc/CUIBankMgr.h"
#include "windows/npc/CUIBankPin.h"
#include "windows/npc/CUINpcBanker.h"

namespace {

constexpr uint32_t kPotion = 0x280002;
constexpr uint16_t kIds[] = {0x1D2A, 0x1D2B, 0x1D13, 0x1D14, 0x1D15, 0x1D16, 0x1D17,
                             0x1D0E, 0x1D0F, 0x1D18, 0x8005, 0x8006, 0x1448, 0x1449};

struct BankClient {
    BankClient() {
        CItemScript& script = scripts.Add(*catalogue.GetScriptTable(), kPotion, 3, "potion");
        script.m_Attributes.Set(10, 5);
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);
        InstallBankWiring();
        RegisterBankMessages();
        RegisterBankPinMessages();
    }
    // Bank items in the first cells and a bag item, again whenever a reply took them; one held.
    void Populate(CUIBankBase& bank) {
        bank.SetSlotCount(bank.GetId() == CUIBankMgr::kWindowId ? 72 : 54);
        for (int s : {0, 1, 2, 60})
            if (s < bank.GetSlotCount() && !bank.GetBankItem(s))
                bank.SetBankItem(catalogue.CreateItemFromID(HalixID2(kPotion, 100u + s)), s, 1);
        if (!slots.FindItemByID(7)) {
            HalixItem* item = catalogue.CreateItemFromID(HalixID2(kPotion, 7));
            if (item && slots.SetItem(1, 2, item, nullptr) != 1) delete item;
        }
        mouse.PickUpItem(bank.GetBankItem(0), CMouseHandler::kHeldBankItem);
    }

    HalixItemManager catalogue{"no-such-data-folder"};
    fuzzsupport::ItemScripts scripts;
    HalixItemSlotManager slots;
    testsupport::FakeItemDisposer sends;
    CMouseHandler mouse{nullptr};
    CUINpcBanker bank{nullptr};
    CUIBankMgr manager{nullptr};
    CUIBank_SecretNum entry{nullptr};
    CUIBank_SecretNumAdjustment change{nullptr};
};

BankClient& Client() {
    static BankClient* client = new BankClient;
    return *client;
}

std::vector<std::string> BankSeeds() {
    auto seed = [](uint8_t pick, const std::string& body) {
        return std::string(1, static_cast<char>(pick)) + body;
    };
    testsupport::BankOpenReplyBuilder open;
    open.money = 1234;
    for (uint32_t i = 0; i < 5; ++i)
        open.records.push_back(
            testsupport::GrItemBuilder(kPotion, 200 + i).Slot(static_cast<uint8_t>(i * 20)));
    testsupport::BankOpenReplyBuilder full = open;
    full.count = 255;
    full.slotCount = 108;
    return {seed(0, open.Bytes()),
            seed(0, full.Bytes()),
            seed(1, open.BytesWithExchange()),
            seed(0, open.Bytes().substr(0, 100)),
            seed(2, std::string(8, '\xFF')),
            seed(3, std::string("\0\0\x09", 3)),
            seed(4, std::string("\0\x33\0\0\0\x01\x01\x0A\x04", 9)),
            seed(5, std::string("\0\x01\0\x02\x05", 5)),
            seed(6, std::string("\0\x00\xFF", 3)),
            seed(7, std::string("\0\x07\0\0\0\x05", 6)),
            seed(8, std::string("\0\x01\x09", 3)),
            seed(9, std::string("\0\x01\x01", 3)),
            seed(10, std::string(1, '\x24')),
            seed(10 + 14, std::string(1, '\0')),
            seed(11, std::string("\0\x01", 2)),
            seed(12, open.RemoteBytes(kPotion, 7, 1, 2, 0)),
            seed(13, full.RemoteBytes(kPotion, 7, 1, 2, 3, true)),
            seed(140, full.Bytes()),
            seed(140 + 3, std::string("\0\x3C\x47", 3)),
            seed(140 + 5, std::string("\0\x01\0\x3C\x05", 5))};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_bank_messages, BankSeeds) {
    if (size < 1) return 0;
    const bool managed = data[0] >= 140;
    testsupport::ScopedFeatures features{{135, managed ? 1 : 0}};
    BankClient& client = Client();
    CUIBankBase& bank = managed ? static_cast<CUIBankBase&>(client.manager) : client.bank;
    client.Populate(bank);
    client.slots.TryGetFromBank(0x50001, 1, 1, -1);
    if (HalixItem* bagged = client.slots.FindItemByID(7); bagged && bank.GetRemoteItem().IsNull())
        bank.SendRemoteOpen(*bagged);
    client.entry.SetAction(data[0] / 14 % 5);
    client.sends.sent.clear();
    testsupport::FakeItemDisposer::Deliver(kIds[data[0] % (sizeof kIds / sizeof kIds[0])],
                                           std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    return 0;
}
