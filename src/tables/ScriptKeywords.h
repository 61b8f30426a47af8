#pragma once
// Keyword texts in table files turned into their enumerated values. A keyword matches only the
// whole text, case-sensitively; an unknown text gives the table's default.
#include <cstdint>
#include <string_view>

constexpr uint32_t kNullAddOnType = 0x80000000u;

// Building codes the siege building records need by name.
constexpr int32_t kSiegeBuildingCastleCenter = 3;
constexpr int32_t kSiegeBuildingAddOn = 15;

int32_t ParseTriggerAction(std::string_view keyword);
int32_t ParseCaptureShape(std::string_view keyword);
int32_t ParseSiegeBuildingType(std::string_view keyword);
int32_t GetSiegeBuildingClass(int32_t buildingType);
uint32_t ParseAddOnType(std::string_view keyword);
uint32_t ParseItemAddOnType(std::string_view keyword);
int32_t ParseItemPetAbility(std::string_view keyword);
