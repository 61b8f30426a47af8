/*
 * Loads fixed-size command records and files them in a tree: type word, then animation, then named
 * set, then commands in file order. LoadBytes cuts the bytes into records and AddCommand creates
 * the missing nodes on the way down. FindCommands walks the same path without creating anything
 * and fills a pending list with pointers to the stored commands. Loading should therefore be
 * finished before lists are filled, and those lists must be emptied before Destroy.
 */
#include "skill/ActionMasterExcuter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/HalixActorClass.h"
#include "entity/NetEntityClass2.h"
#include "platform/win32/Paths.h"
#include "skill/ActionCommandList.h"
#include "skill/ActionExcuterFactory.h"

namespace {

constexpr size_t kTextField = 64;

// The order of these reads is the file layout: kind, time, three texts, four numbers. LoadBytes
// goes on with the set name, type word and animation from the same reader.
ActionCommand ReadCommand(ByteReader& in) {
    ActionCommand c;
    c.m_nKind = in.I32();
    c.m_fTime = in.F32();
    for (std::string& text : c.m_Text) text = in.FixedString(kTextField);
    for (uint32_t& n : c.m_Numeric) n = in.U32();
    return c;
}

}  // namespace

// Reinterprets the stored bits instead of converting the number: 0x3F000000 gives 0.5. An index
// outside 0 to 3 gives 0.
float ActionCommand::NumericFloat(int index) const {
    float f = 0.0f;
    if (index >= 0 && index < kNumericParams) std::memcpy(&f, &m_Numeric[index], sizeof f);
    return f;
}

// Needs an entity whose actor is loaded. Only the sound name comes from the command; the numeric
// parameters play no part here, unlike in ActionCommandList::Dispatch.
void Zerav_ActionMasterExcuter_ExternModule::OnAniSoundCreate(const ActionCommand& command,
                                                              NetEntityClass2* entity) {
    if (!entity) return;
    HalixActorClass* actor = entity->GetActor();
    if (!actor || !actor->CheckLoaded()) return;
    Services().Sound().PlayEntitySound(command.m_Text[0].c_str(), entity->GetPosition(), false, 1.0f,
                                       1000000000.0f, 1.0f, 0);
}

ActionMasterExcuter::ActionMasterExcuter() : m_pFactory(std::make_unique<ActionExcuterFactory>()) {
    m_pFactory->RegisterExcuters();
}

ActionMasterExcuter* ActionMasterExcuter::GetInstance() {
    if (!s_pInstance) s_pInstance = new ActionMasterExcuter;
    return s_pInstance;
}

// The destructor resets the instance pointer, so the next GetInstance builds a new master with an
// empty tree and no extern module. Calling this without an instance does nothing.
void ActionMasterExcuter::Destroy() {
    delete s_pInstance;
}

ActionMasterExcuter::~ActionMasterExcuter() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void ActionMasterExcuter::Load(const char* path) {
    // The path is remembered even when the file cannot be opened; a null path is stored as empty.
    m_Path = path ? path : "";
    if (!path) return;
    std::ifstream file(win32::HostPath(path), std::ios::binary);
    if (!file) return;
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    LoadBytes(bytes.data(), bytes.size());
}

// Adds to the tree without clearing it, so loading the same bytes twice files each command twice.
// Input too short for the leading count changes nothing.
void ActionMasterExcuter::LoadBytes(const void* data, size_t size) {
    ByteReader file(data, size);
    uint32_t count = file.U32();
    if (!file.Ok()) return;
    if (count > kMaxRecords) count = kMaxRecords;
    for (uint32_t i = 0; i < count; ++i) {
        if (file.Remaining() < kRecordSize) {
            ClientLogOnce("ZeravActionMaster.act short", "ZeravActionMaster.act: %u of %u records present",
                          static_cast<unsigned>(i), static_cast<unsigned>(count));
            break;
        }
        // The offset is what the outer reader has consumed, so it must be taken before the Skip.
        // With 708 bytes, 704 remain after the count and the first record starts at 4; the second
        // starts at 356.
        const uint8_t* record = static_cast<const uint8_t*>(data) + (size - file.Remaining());
        file.Skip(kRecordSize);
        // A reader of its own confines the fields to this record, while the outer one always
        // advances by the full 352 bytes, whatever the fields use up.
        ByteReader in(record, kRecordSize);
        ActionCommand command = ReadCommand(in);
        std::string setName = in.FixedString(kTextField);
        uint32_t typeWord = in.U32();
        std::string animation = in.FixedString(kTextField);
        if (!in.Ok()) break;
        // A time that is no number could neither be sorted nor reached.
        if (!std::isfinite(command.m_fTime)) {
            ClientLogOnce("ZeravActionMaster.act time", "ZeravActionMaster.act: record %u has no valid time",
                          static_cast<unsigned>(i));
            // Only this record is dropped; the next one still starts at the right place because
            // the Skip has already been made.
            continue;
        }
        AddCommand(typeWord, animation, setName, command);
    }
}

void ActionMasterExcuter::SetExternModule(std::unique_ptr<ActionMasterExcuter_ExternModule> module) {
    m_pExternModule = std::move(module);
}

void ActionMasterExcuter::AddCommand(uint32_t typeWord, const std::string& animation,
                                     const std::string& setName, const ActionCommand& command) {
    // The type node is made before the animation name is checked, so a record with an empty name
    // still counts in GetTypeCount.
    ActionTypeNode* type = AddType(typeWord);
    ActionAnimationNode* node = AddAnimation(*type, animation);
    // Filed under no animation: kept nowhere, as it could never be found.
    if (!node) return;
    AddCommandToSet(*AddSet(*node, typeWord, setName), command);
}

ActionTypeNode* ActionMasterExcuter::AddType(uint32_t typeWord) {
    // The reference is to the map's own slot, so filling it stores the node. Nodes live on the
    // heap and keep their address as the map grows.
    std::unique_ptr<ActionTypeNode>& slot = m_Types[typeWord];
    if (!slot) {
        slot = std::make_unique<ActionTypeNode>();
        slot->m_TypeWord = typeWord;
    }
    return slot.get();
}

ActionAnimationNode* ActionMasterExcuter::AddAnimation(ActionTypeNode& type, const std::string& animation) {
    if (animation.empty()) return nullptr;
    std::unique_ptr<ActionAnimationNode>& slot = type.m_Animations[animation];
    if (!slot) {
        slot = std::make_unique<ActionAnimationNode>();
        slot->m_Name = animation;
    }
    return slot.get();
}

ActionSetNode* ActionMasterExcuter::AddSet(ActionAnimationNode& animation, uint32_t typeWord,
                                           const std::string& setName) {
    // Sets are few enough to be kept in a plain vector in order of first appearance; a repeated
    // name returns the existing set, so its commands gather in one place.
    for (auto& set : animation.m_Sets)
        if (set->m_SetName == setName) return set.get();
    auto set = std::make_unique<ActionSetNode>();
    set->m_SetName = setName;
    set->m_TypeWord = typeWord;
    set->m_AnimationName = animation.m_Name;
    animation.m_Sets.push_back(std::move(set));
    return animation.m_Sets.back().get();
}

void ActionMasterExcuter::AddCommandToSet(ActionSetNode& set, const ActionCommand& command) {
    // Stores a copy. Growing the vector can move its commands and invalidate the pointers that
    // FindCommands has handed out.
    set.m_Commands.push_back(command);
}

const ActionTypeNode* ActionMasterExcuter::FindType(uint32_t typeWord) const {
    auto it = m_Types.find(typeWord);
    return it == m_Types.end() ? nullptr : it->second.get();
}

const ActionAnimationNode* ActionMasterExcuter::FindAnimation(uint32_t typeWord,
                                                              const std::string& animation) const {
    const ActionTypeNode* type = FindType(typeWord);
    if (!type) return nullptr;
    auto it = type->m_Animations.find(animation);
    return it == type->m_Animations.end() ? nullptr : it->second.get();
}

const ActionSetNode* ActionMasterExcuter::FindSet(uint32_t typeWord, const std::string& animation,
                                                  const std::string& setName) const {
    const ActionAnimationNode* node = FindAnimation(typeWord, animation);
    if (!node) return nullptr;
    for (const auto& set : node->m_Sets)
        if (set->m_SetName == setName) return set.get();
    return nullptr;
}

void ActionMasterExcuter::FindCommands(uint32_t typeWord, const std::string& animation,
                                       const std::string& setName, ActionCommandList& list) const {
    // Clearing first means that a failed lookup leaves the list empty instead of holding the
    // previous animation's commands.
    list.Clear();
    const ActionSetNode* set = FindSet(typeWord, animation, setName);
    if (!set) return;
    // The list gets addresses inside the set, not copies, hence the loop by reference.
    for (const ActionCommand& c : set->m_Commands) list.Add(&c);
    list.SortByTime();
}
