#pragma once
// The fixed translation between animation ids and animation names (ani_..., ani_char_... for
// player characters), and the per-template index of animation event records.
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class AnimationNameTable {
public:
    // Fills the fixed entries.
    AnimationNameTable();
    ~AnimationNameTable();
    AnimationNameTable(const AnimationNameTable&) = delete;
    AnimationNameTable& operator=(const AnimationNameTable&) = delete;

    // The one instance, set by the constructor and cleared by the destructor.
    static AnimationNameTable* GetInstance() { return s_Instance; }

    // An existing id keeps its name.
    void Insert(int32_t id, std::string_view name);
    // The empty name for an id without entry.
    std::string GetName(int32_t id) const;
    // The id of the first name (ascending ids) equal to the given one ignoring ASCII case; 0 when
    // none, which is also the standing animation's id.
    int32_t FindId(std::string_view name) const;
    size_t GetCount() const { return m_Names.size(); }
    const std::map<int32_t, std::string>& GetNames() const { return m_Names; }

private:
    std::map<int32_t, std::string> m_Names;
    static AnimationNameTable* s_Instance;
};

struct AnimationEventRecord {
    int32_t animationId = 0;
    int32_t eventKey = 0;
    int32_t value1 = 0;
    int32_t value2 = 0;
    std::string text1;
    std::string text2;
};

// Event records of one entity template: by animation id, then event key, in insertion order.
class AnimationEventIndex {
public:
    using EventList = std::list<std::unique_ptr<AnimationEventRecord>>;

    AnimationEventIndex() = default;
    ~AnimationEventIndex() = default;
    AnimationEventIndex(const AnimationEventIndex&) = delete;
    AnimationEventIndex& operator=(const AnimationEventIndex&) = delete;

    // The index owns the record from then on.
    void Add(int32_t animationId, int32_t eventKey, std::unique_ptr<AnimationEventRecord> record);
    // Null when nothing was added under (id, key).
    const EventList* Find(int32_t animationId, int32_t eventKey) const;
    bool Empty() const { return m_Events.empty(); }

private:
    std::map<int32_t, std::map<int32_t, EventList>> m_Events;
};
