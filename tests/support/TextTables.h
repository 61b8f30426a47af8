#pragma once
// Texts put straight into an in-memory text table (no Text.bin on disk), each as the file's record.
#include <cstdint>
#include <string>
#include <string_view>

#include "fixtures/TableWriter.h"
#include "tables/CTextTable.h"

namespace testsupport {

inline void AddText(CTextTable& table, int32_t id, std::string_view text) {
    const std::string bytes = tables::TextRecord(id, text).Bytes();
    table.AddTextRecord(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace testsupport
