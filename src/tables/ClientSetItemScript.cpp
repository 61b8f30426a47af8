/*
 * Loads the set records of ItemSet.bin, keeps them by type, and lists those of kind 3, 4 or 11 in
 * tables sorted by type. The constructor reads, adds and sorts in one pass; SetTextures then walks
 * the kind lists to fill the icon map behind GetIconHandle, which gives the null handle until that
 * has run. The kind lists hold plain pointers, so each listed record must stay owned by
 * m_SetsByType or m_Replaced.
 */
#include "tables/ClientSetItemScript.h"

#include <algorithm>

#include "core/HalixException.h"
#include "platform/win32/Crt.h"
#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

ClientSetItemScript::ClientSetItemScript(const char* dataFolder) {
    CBinTableReader reader(kRecordSize);
    const std::string path = std::string(dataFolder ? dataFolder : "") + "\\ItemSet.bin";
    if (reader.Load(path.c_str()))
        for (const auto& rec : reader.Records()) AddRecord(rec.data(), rec.size());
    SortKindTables();
}

ClientSetItemScript::~ClientSetItemScript() {
    m_Icons.clear();
}

void ClientSetItemScript::SetTextures(const std::string& bitmapsFolder, const IconResolver& resolve) {
    auto resolveIcon = [&](const std::string& name) {
        std::string path = bitmapsFolder + "\\item\\" + name;
        for (char& c : path) c = win32::CrtToLower(c);
        return resolve ? resolve(path) : ResHandle::Null();
    };
    for (const std::vector<const SetItemRecord*>* list : {&m_Kind3, &m_Kind4, &m_Kind11}) {
        for (const SetItemRecord* set : *list) {
            ResHandle handle = resolveIcon(set->m_IconName);
            if (handle.IsNull()) handle = resolveIcon("Etc_Bag.gtx");
            if (handle.IsNull())
                HalixException(8, bitmapsFolder + "\\item\\" + set->m_IconName + " texture creation failed!",
                               "HalixItemManager::SetTextures", "item/ClientSetItemScript", 76);
            // Where two listed records share a type, the one visited last sets the icon, in the
            // order kind 3, 4, 11.
            m_Icons[set->m_Type] = handle;
        }
    }
}

ResHandle ClientSetItemScript::GetIconHandle(int32_t id) const {
    auto it = m_Icons.find(id);
    return it == m_Icons.end() ? ResHandle::Null() : it->second;
}

std::vector<const SetItemRecord*>* ClientSetItemScript::KindTable(int32_t kind) {
    switch (kind) {
        case 3:
            return &m_Kind3;
        case 4:
            return &m_Kind4;
        case 11:
            return &m_Kind11;
        default:
            return nullptr;
    }
}

const std::vector<const SetItemRecord*>* ClientSetItemScript::GetKindTable(int32_t kind) const {
    return const_cast<ClientSetItemScript*>(this)->KindTable(kind);
}

void ClientSetItemScript::AddRecord(const uint8_t* record, size_t size) {
    RecordView v(record, size);
    if (size < kRecordSize || v.U32(0) != 0) return;
    auto set = std::make_unique<SetItemRecord>();
    set->m_Type = v.I32(4);
    set->m_CodeName = v.Text(8, 50);
    set->m_Name = v.Text(58, 50);
    for (size_t k = 0; k < set->m_Values.size(); ++k) set->m_Values[k] = v.I32(108 + 4 * k);
    set->m_IconName = v.Text(132, 52);
    // The pointer taken here stays valid below, since moving a unique_ptr does not move the record
    // it owns.
    if (auto* list = KindTable(set->m_Values[0])) list->push_back(set.get());
    auto& slot = m_SetsByType[set->m_Type];
    // Overwriting the slot directly would destroy the older record while a kind list may still
    // point to it.
    if (slot) m_Replaced.push_back(std::move(slot));
    slot = std::move(set);
}

void ClientSetItemScript::SortKindTables() {
    // The stable sort keeps records of equal type in the order they were added.
    for (auto* list : {&m_Kind3, &m_Kind4, &m_Kind11})
        std::stable_sort(list->begin(), list->end(), [](const SetItemRecord* a, const SetItemRecord* b) {
            return a->m_Type < b->m_Type;
        });
}
