#include "core/ServiceHub.h"

#include "core/ClientLog.h"
#include "core/NeutralServices.h"

namespace {

void EmptySlot(const char* slot) {
    ClientLogOnce(std::string("service.") + slot, "service slot %s is empty: nothing installed it", slot);
}

class EmptySound final : public NeutralSoundServices {
protected:
    void Unserved(const char*) override { EmptySlot("sound"); }
};

class EmptyChat final : public ChatServices {
public:
    void AddSystemMessage(const char*, int) override { EmptySlot("chat"); }
    void OpenInput() override { EmptySlot("chat"); }
    bool ProcessInputText(const char*) override {
        EmptySlot("chat");
        return false;
    }
};

class EmptySkills final : public NeutralSkillServices {
    void Unserved(const char*) override { EmptySlot("skills"); }
};

class EmptyEffects final : public NeutralEffectServices {
    void Unserved(const char*) override { EmptySlot("effects"); }
};

class EmptyTargeting final : public NeutralTargetingServices {
    void Unserved(const char*) override { EmptySlot("targeting"); }
};

class EmptyItemWindows final : public NeutralItemWindowServices {
    void Unserved(const char*) override { EmptySlot("item windows"); }
};

class EmptyScreens final : public ScreenServices {
public:
    int32_t CurrentFrameId() override { return Empty(); }
    int32_t CurrentSheetId() override { return Empty(); }
    SheetClass* FindSheet(int32_t) override {
        Empty();
        return nullptr;
    }
    bool GameFrameExists() override { return Empty() != 0; }
    void ShowLoginErrorBox(int32_t) override { Empty(); }
    void SetLoginStep(int32_t) override { Empty(); }
    void ReportLoginFail(int32_t, int32_t) override { Empty(); }

private:
    static int32_t Empty() {
        EmptySlot("screens");
        return 0;
    }
};

}  // namespace

ServiceHub& ServiceHub::Get() {
    static ServiceHub hub;
    return hub;
}

SoundServices& ServiceHub::Sound() {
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
