/*
 * Owns the part templates of one effect, in a separate list for each kind. The AddItem overloads
 * take ownership and return the item's place in its own list. Once the items are in, NumberItems
 * prepares their keys and gives out an index that runs on across lists.
 */
#include "effect/EffectTemplate.h"

#include "effect/EmitterSystemPartTemplate.h"
#include "effect/InertPartTemplate.h"
#include "effect/ParticlePartTemplate.h"
#include "effect/ProgramaticPartTemplate.h"
#include "effect/SoundPartTemplate.h"

namespace {

template <typename T>
int Append(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> item) {
    list.push_back(std::move(item));
    return static_cast<int>(list.size()) - 1;
}

}  // namespace

EffectTemplate::EffectTemplate() = default;

// Clears the lists in a fixed order, sounds first and particles last, instead of leaving it to the
// members' declaration order.
EffectTemplate::~EffectTemplate() {
    m_SoundItems.clear();
    m_EmitterSystemItems.clear();
    m_ProgramaticItems.clear();
    m_InertItems.clear();
    m_ParticleItems.clear();
}

int EffectTemplate::AddItem(std::unique_ptr<EmitterSystemPartTemplate> item) {
    return Append(m_EmitterSystemItems, std::move(item));
}
int EffectTemplate::AddItem(std::unique_ptr<SoundPartTemplate> item) {
    return Append(m_SoundItems, std::move(item));
}
int EffectTemplate::AddItem(std::unique_ptr<ProgramaticPartTemplate> item) {
    return Append(m_ProgramaticItems, std::move(item));
}
int EffectTemplate::AddItem(std::unique_ptr<InertPartTemplate> item) {
    return Append(m_InertItems, std::move(item));
}
int EffectTemplate::AddItem(std::unique_ptr<ParticlePartTemplate> item) {
    return Append(m_ParticleItems, std::move(item));
}

void EffectTemplate::NumberItems() {
    int32_t next = 0;
    auto number = [&next](EffectPartTemplate& item) {
        item.PrepareKeys();
        // The counter carries on from list to list: with two programatic items, one emitter system
        // and three sounds, the sounds get 3 to 5 and the particles start at 6.
        item.m_Index = next++;
    };
    for (const auto& item : m_ProgramaticItems) number(*item);
    for (const auto& item : m_EmitterSystemItems) {
        number(*item);
        // Copied on each run, so a later change to the track length reaches the system only when
        // NumberItems runs again.
        item->GetSystem().pathTimeScale = item->m_StartTrackLength;
    }
    for (const auto& item : m_SoundItems) number(*item);
    for (const auto& item : m_ParticleItems) number(*item);
}

ParticlePartTemplate* EffectTemplate::GetParticleItem(int index) const {
    // The index is cut to 16 bits before the range test: -1 becomes 65535, which gives null unless
    // the list is that long.
    const uint16_t slot = static_cast<uint16_t>(index);
    return slot < m_ParticleItems.size() ? m_ParticleItems[slot].get() : nullptr;
}
