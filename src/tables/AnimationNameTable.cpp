#include "tables/AnimationNameTable.h"

#include <cctype>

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
    for (const auto& [id, entry] : m_Names) {
        if (entry.size() != name.size()) continue;
        bool equal = true;
        for (size_t i = 0; i < name.size() && equal; ++i)
            equal = std::tolower(static_cast<unsigned char>(entry[i])) ==
                    std::tolower(static_cast<unsigned char>(name[i]));
        if (equal) return id;
    }
    return 0;
}
