/*
 * Resolves each service request to the installed object or, for an empty slot, to a function-local
 * static that answers neutrally, so callers need no null test. For five slots a call on that
 * static runs the neutral base's method, which reports through Unserved to EmptySlot; chat and
 * screens have no neutral base and call EmptySlot from their own overrides. Census reads the
 * stored pointers directly and so still sees which slots are empty. The hub does not own the
 * services, so each must outlive its installation.
 */
#include "core/ServiceHub.h"

#include <string>

#include "core/ClientLog.h"
#include "core/NeutralServices.h"

namespace {

// An empty slot is asked every frame: once its line is written, its key is not looked up again.
void EmptySlot(const char* slot, const ClientLogOnceMark& reported) {
    if (reported.Written()) return;
    // The key is per slot, service.sound for "sound", so different operations on one empty slot
    // share a single line.
    ClientLogOnce(std::string("service.") + slot, "service slot %s is empty: nothing installed it", slot);
    reported.Mark();
}

class EmptySound final : public NeutralSoundServices {
protected:
    void Unserved(const char*) override { EmptySlot("sound", m_Reported); }
    ClientLogOnceMark m_Reported;
};

class EmptyChat final : public ChatServices {
public:
    void AddSystemMessage(const char*, int) override { EmptySlot("chat", m_Reported); }
    void OpenInput() override { EmptySlot("chat", m_Reported); }
    bool ProcessInputText(const char*) override {
        EmptySlot("chat", m_Reported);
        return false;
    }
    ClientLogOnceMark m_Reported;
};

class EmptySkills final : public NeutralSkillServices {
    // Private here, yet the base can still call it: access is checked on the class named in the
    // call, not on the override.
    void Unserved(const char*) override { EmptySlot("skills", m_Reported); }
    ClientLogOnceMark m_Reported;
};

class EmptyEffects final : public NeutralEffectServices {
    void Unserved(const char*) override { EmptySlot("effects", m_Reported); }
    ClientLogOnceMark m_Reported;
};

class EmptyTargeting final : public NeutralTargetingServices {
    void Unserved(const char*) override { EmptySlot("targeting", m_Reported); }
    ClientLogOnceMark m_Reported;
};

class EmptyItemWindows final : public NeutralItemWindowServices {
    void Unserved(const char*) override { EmptySlot("item windows", m_Reported); }
    ClientLogOnceMark m_Reported;
};

class EmptyScreens final : public ScreenServices {
public:
    int32_t CurrentFrameId() override { return Empty(); }
    int32_t CurrentSheetId() override { return Empty(); }
    SheetClass* FindSheet(int32_t) override {
        Empty();
        return nullptr;
    }
    // Empty gives 0, so this yields false; going through it also logs the empty slot.
    bool GameFrameExists() override { return Empty() != 0; }
    void ShowLoginErrorBox(int32_t) override { Empty(); }
    void SetLoginStep(int32_t) override { Empty(); }
    void ReportLoginFail(int32_t, int32_t) override { Empty(); }

private:
    int32_t Empty() {
        EmptySlot("screens", m_Reported);
        return 0;
    }
    ClientLogOnceMark m_Reported;
};

}  // namespace

ServiceHub& ServiceHub::Get() {
    static ServiceHub hub;
    return hub;
}

SoundServices& ServiceHub::Sound() {
    // Built on the first call even when a service is installed. The choice is made per call, so a
    // reference kept from before SetSound goes on naming the old object.
    static EmptySound empty;
    return m_pSound ? *m_pSound : empty;
}

ChatServices& ServiceHub::Chat() {
    static EmptyChat empty;
    return m_pChat ? *m_pChat : empty;
}

SkillServices& ServiceHub::Skills() {
    static EmptySkills empty;
    return m_pSkills ? *m_pSkills : empty;
}

EffectServices& ServiceHub::Effects() {
    static EmptyEffects empty;
    return m_pEffects ? *m_pEffects : empty;
}

TargetingServices& ServiceHub::Targeting() {
    static EmptyTargeting empty;
    return m_pTargeting ? *m_pTargeting : empty;
}

ItemWindowServices& ServiceHub::ItemWindows() {
    static EmptyItemWindows empty;
    return m_pItemWindows ? *m_pItemWindows : empty;
}

ScreenServices& ServiceHub::Screens() {
    static EmptyScreens empty;
    return m_pScreens ? *m_pScreens : empty;
}

std::vector<ServiceHub::Slot> ServiceHub::Census() const {
    auto slot = [](const char* name, const char* subsystem, const ServiceBase* service) {
        const bool standIn = service != nullptr && service->IsStandIn();
        return Slot{name, subsystem, service != nullptr, standIn,
                    standIn ? service->UnservedMethods() : std::vector<ServiceBase::UnservedMethod>{}};
    };
    return {slot("sound", "sound (4)", m_pSound),
            slot("chat", "chat and social (16)", m_pChat),
            slot("skills", "skills and combat effects (14)", m_pSkills),
            slot("effects", "effect engine (13)", m_pEffects),
            slot("targeting", "mouse handler, picking and targeting (UI, 10)", m_pTargeting),
            slot("item windows", "items (12): inventory, market and item-use windows", m_pItemWindows),
            slot("screens", "application shell: frame manager (1)", m_pScreens)};
}
