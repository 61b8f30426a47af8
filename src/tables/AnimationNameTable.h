#pragma once
// Animation ids and names. Only the lookups live here for now: the effect engine fills the
// table's fixed contents when it is built, so until then FindId answers 0 for every name
// that nobody inserted.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class AnimationNameTable {
public:
    AnimationNameTable();
    ~AnimationNameTable();
    AnimationNameTable(const AnimationNameTable&) = delete;
    AnimationNameTable& operator=(const AnimationNameTable&) = delete;

    // The one instance, set by the constructor and cleared by the destructor.
    static AnimationNameTable* GetInstance() { return s_Instance; }

    // An existing id keeps its name.
    void Insert(int32_t id, std::string_view name);
    std::string GetName(int32_t id) const;
    // The id of the first name equal to the given one, ignoring ASCII case; 0 when none.
    int32_t FindId(std::string_view name) const;

private:
    std::map<int32_t, std::string> m_Names;
    static AnimationNameTable* s_Instance;
};
