#include "tables/AnimationNameTable.h"

#include "platform/win32/Crt.h"

AnimationNameTable* AnimationNameTable::s_Instance = nullptr;

AnimationNameTable::AnimationNameTable() {
    s_Instance = this;
}

AnimationNameTable::~AnimationNameTable() {
    if (s_Instance == this) s_Instance = nullptr;
}

void AnimationNameTable::Insert(int32_t id, std::string_view name) {
    m_Names.emplace(id, std::string(name));
}

std::string AnimationNameTable::GetName(int32_t id) const {
    auto it = m_Names.find(id);
    return it == m_Names.end() ? std::string() : it->second;
}

int32_t AnimationNameTable::FindId(std::string_view name) const {
    for (const auto& [id, entry] : m_Names)
        if (win32::EqualsIgnoreCase(entry, name)) return id;
    return 0;
}
