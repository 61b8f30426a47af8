#pragma once
// The targets the set-composition windows offer (ItemSet.bin), by set kind 3, 4 and 11.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ResHandle.h"

struct SetItemRecord {
    virtual ~SetItemRecord() = default;

    int32_t m_Type = 0;
    std::string m_CodeName;
    std::string m_Name;
    std::array<int32_t, 6> m_Values{};  // element 0 is the set kind
    std::string m_IconName;
};

class ClientSetItemScript {
public:
    static constexpr size_t kRecordSize = 184;

    explicit ClientSetItemScript(const char* dataFolder);
    ~ClientSetItemScript();
    ClientSetItemScript(const ClientSetItemScript&) = delete;
    ClientSetItemScript& operator=(const ClientSetItemScript&) = delete;

    // The records of set kind 3, 4 or 11 sorted by type; null for any other kind.
    const std::vector<const SetItemRecord*>* GetKindTable(int32_t kind) const;

    // Turns a lower-cased icon path into a texture handle (the null handle when it does not resolve).
    using IconResolver = std::function<ResHandle(const std::string& path)>;
    // Resolves the icon of every record of kinds 3, 4 and 11 under bitmapsFolder + "\item\";
    // "Etc_Bag.gtx" stands in for a missing file. The owner calls it once after construction.
    void SetTextures(const std::string& bitmapsFolder, const IconResolver& resolve);
    // The record's icon; the null handle when it has none.
    ResHandle GetIconHandle(int32_t id) const;

    void AddRecord(const uint8_t* record, size_t size);
    void SortKindTables();

    std::map<int32_t, std::unique_ptr<SetItemRecord>> m_SetsByType;  // later wins

private:
    std::vector<const SetItemRecord*>* KindTable(int32_t kind);

    std::map<int32_t, ResHandle> m_Icons;
    std::vector<const SetItemRecord*> m_Kind3;
    std::vector<const SetItemRecord*> m_Kind4;
    std::vector<const SetItemRecord*> m_Kind11;
    // Records replaced by a later one of the same type stay alive for the kind lists.
    std::vector<std::unique_ptr<SetItemRecord>> m_Replaced;
};
