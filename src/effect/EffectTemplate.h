/*
 * Stores one effect definition that is filled through AddItem and the setters and read back
 * through the getters. Parts are kept apart by type, so an item is found by its list plus its
 * index there. The list getters return const references: a caller cannot add or remove entries,
 * yet the parts behind the pointers stay changeable. EffectTemplateLibrary::Add writes the name
 * and, on success, the serial, so values set earlier for these two do not last.
 */
#pragma once
// One effect definition: a header and five lists of owned part templates. Filled by the effect-file
// reader, owned by the template library, never changed by the instances made from it.
#include <cstdint>
#include <memory>
#include <vector>

#include "effect/EffectTypeName.h"

class EffectPartTemplate;
class EmitterSystemPartTemplate;
class SoundPartTemplate;
class ProgramaticPartTemplate;
class InertPartTemplate;
class ParticlePartTemplate;

class EffectTemplate {
public:
    // The part classes are only declared in this header, while a unique_ptr needs the complete
    // type to delete its object. Constructor and destructor therefore have to be defined where all
    // five part types are complete.
    EffectTemplate();
    ~EffectTemplate();
    EffectTemplate(const EffectTemplate&) = delete;
    EffectTemplate& operator=(const EffectTemplate&) = delete;

    // Takes ownership; returns the item's index in its list.
    int AddItem(std::unique_ptr<EmitterSystemPartTemplate> item);
    int AddItem(std::unique_ptr<SoundPartTemplate> item);
    int AddItem(std::unique_ptr<ProgramaticPartTemplate> item);
    int AddItem(std::unique_ptr<InertPartTemplate> item);
    int AddItem(std::unique_ptr<ParticlePartTemplate> item);

    // Prepares the keys of every item but the inert ones and numbers them from 0.
    void NumberItems();

    void GetName(EffectTypeName* out) const {
        if (out) *out = m_Name;
    }
    // Refers to the stored string itself, so the reference must not outlive the template and its
    // text changes with SetName. GetName hands out a copy instead.
    const std::string& GetNameString() const { return m_Name.GetString(); }
    void SetName(const EffectTypeName& name) { m_Name = name; }
    EffectTypeName GetSecondName() const { return m_SecondName; }
    void SetSecondName(EffectTypeName name) { m_SecondName = std::move(name); }

    int GetParticleItemCount() const { return static_cast<int>(m_ParticleItems.size()); }
    ParticlePartTemplate* GetParticleItem(int index) const;

    int32_t GetHeaderValueA() const { return m_HeaderValueA; }
    void SetHeaderValueA(int32_t value) { m_HeaderValueA = value; }
    int32_t GetHeaderValueB() const { return m_HeaderValueB; }
    void SetHeaderValueB(int32_t value) { m_HeaderValueB = value; }
    uint8_t GetFlag() const { return m_Flag; }
    void SetFlag(uint8_t flag) { m_Flag = flag; }
    uint32_t GetSerial() const { return m_Serial; }
    void SetSerial(uint32_t serial) { m_Serial = serial; }

    const std::vector<std::unique_ptr<EmitterSystemPartTemplate>>& GetEmitterSystemItems() const {
        return m_EmitterSystemItems;
    }
    const std::vector<std::unique_ptr<SoundPartTemplate>>& GetSoundItems() const { return m_SoundItems; }
    const std::vector<std::unique_ptr<ProgramaticPartTemplate>>& GetProgramaticItems() const {
        return m_ProgramaticItems;
    }
    const std::vector<std::unique_ptr<InertPartTemplate>>& GetInertItems() const { return m_InertItems; }
    const std::vector<std::unique_ptr<ParticlePartTemplate>>& GetParticleItems() const {
        return m_ParticleItems;
    }

private:
    EffectTypeName m_Name;
    int32_t m_HeaderValueA = 4;
    int32_t m_HeaderValueB = 0;
    uint8_t m_Flag = 0;
    EffectTypeName m_SecondName;
    std::vector<std::unique_ptr<EmitterSystemPartTemplate>> m_EmitterSystemItems;
    std::vector<std::unique_ptr<SoundPartTemplate>> m_SoundItems;
    std::vector<std::unique_ptr<ProgramaticPartTemplate>> m_ProgramaticItems;
    std::vector<std::unique_ptr<InertPartTemplate>> m_InertItems;
    std::vector<std::unique_ptr<ParticlePartTemplate>> m_ParticleItems;
    // Stays 1 until set; the library gives the first template it accepts 2, the second 3.
    uint32_t m_Serial = 1;
};
