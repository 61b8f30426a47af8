/*
 * Maps each command kind to an excuter that passes the command on to the action master's extern
 * module. The factory is filled from the master's constructor, before the master's instance
 * pointer is set. Excuters therefore look the module up on each Execute; calling GetInstance from
 * their constructors would start building another master.
 */
#include "skill/ActionExcuterFactory.h"

#include "skill/ActionMasterExcuter.h"

namespace {

ActionMasterExcuter_ExternModule* Module() {
    ActionMasterExcuter* master = ActionMasterExcuter::GetInstance();
    return master ? master->GetExternModule() : nullptr;
}

}  // namespace

AbstractActionExcuter::AbstractActionExcuter(int32_t kind, const char* name, std::string description)
    : m_nKind(kind), m_Name(name), m_Description(std::move(description)) {}

// The slot must be 0 to 6, the bounds of m_ParamNames. GetSlots returns the slots in the order of
// these calls.
void AbstractActionExcuter::UseSlot(int32_t slot, const char* name) {
    m_ParamNames[slot] = name;
    m_Slots.push_back(slot);
}

OnHitTempo::OnHitTempo()
    : AbstractActionExcuter(0, "OnHiTempo", " HitPosition == Left(0) , Right(1) , Back(2) , Front (3)") {
    UseSlot(3, "CurrentHitNO");
    UseSlot(4, "Total_Hit_Count");
    UseSlot(5, "HitPosition");
    UseSlot(6, "HitPower");
}

void OnHitTempo::Execute(const ActionCommand& command, NetEntityClass2* entity) {
    // Without a module the command is ignored.
    if (ActionMasterExcuter_ExternModule* module = Module()) module->OnHitTempo(command, entity);
}

OnAniSoundCreate::OnAniSoundCreate() : AbstractActionExcuter(1, "OnAniSoundCreate") {
    UseSlot(0, "Sound Name");
}

void OnAniSoundCreate::Execute(const ActionCommand& command, NetEntityClass2* entity) {
    if (ActionMasterExcuter_ExternModule* module = Module()) module->OnAniSoundCreate(command, entity);
}

// The description is the data tool's own text (code page 949).
OnAniFrameSliding::OnAniFrameSliding()
    : AbstractActionExcuter(2, "OnAniFrameSliding",
                            " Sliding_Factor\xb4\xc2 \xb8\xf0\xb5\xe7 \xbd\xc7\xbc\xf6\xb0\xaa\xc0\xbb "
                            "\xb0\xa1\xc1\xfa\xbc\xf6 \xc0\xd6\xbd\xc0\xb4\xcf\xb4\xd9.") {
    UseSlot(3, "Sliding_Factor");
}

void OnAniFrameSliding::Execute(const ActionCommand& command, NetEntityClass2* entity) {
    if (ActionMasterExcuter_ExternModule* module = Module()) module->OnAniFrameSliding(command, entity);
}

// Each key must match the kind its excuter passes to the base constructor, since Find goes by the
// key alone. A second call replaces the excuters and leaves pointers from earlier Find calls
// dangling.
void ActionExcuterFactory::RegisterExcuters() {
    m_Excuters[0] = std::make_unique<OnHitTempo>();
    m_Excuters[1] = std::make_unique<OnAniSoundCreate>();
    m_Excuters[2] = std::make_unique<OnAniFrameSliding>();
}

AbstractActionExcuter* ActionExcuterFactory::Find(int32_t kind) const {
    // Kinds come straight from the data file; find, unlike operator[], adds no empty entry for an
    // unknown one.
    auto it = m_Excuters.find(kind);
    return it == m_Excuters.end() ? nullptr : it->second.get();
}
