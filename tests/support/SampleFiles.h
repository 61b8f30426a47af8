#pragma once
// Writes the files of the sample's data. A start into a folder an earlier start filled must leave the same
// files: what is added to a file replaces what an earlier start added.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "fixtures/TableWriter.h"

namespace testsupport {

// Writes one file, replacing what was there (its folder must exist).
void WriteSampleFile(const std::string& path, const std::string& bytes);

// Adds item table records to the data folder's table file (its name as the tables give it, "\\" first or
// not) after what it holds already: other parts of the sample list items of their own. A record of the
// same item type (the word at 4) is replaced.
void AppendSampleItemRecords(const std::string& data, std::string_view name, size_t recordSize,
                             const std::vector<TableRecordBuilder>& records);

// Sets a console variable in the folder's config.cfg: "setvariable <name> <value>", in place of an earlier
// line for the same variable.
void SetSampleVariable(const std::string& folder, const std::string& name, const std::string& value);

}  // namespace testsupport
