/*
 * Keeps one process-wide list of live hooks, so that a census can tell which names are set. The
 * HookBase constructors add a hook and Unregister or the destructor takes it out, all through the
 * same registry and under its lock. The links live inside the hooks, so listing one allocates
 * nothing.
 */
#include "core/Hook.h"

#include <map>
#include <mutex>

#include "core/ClientLog.h"

// An intrusive list: hooks live in static hook structs and in objects made and freed all session.
class HookRegistry {
public:
    static HookRegistry& Get() {
        // Never freed: hooks in static storage unregister during the process's exit.
        static HookRegistry* registry = new HookRegistry;
        return *registry;
    }
    void Add(HookBase* hook) {
        std::lock_guard lock(m_Lock);
        // The new hook goes in at the head and its m_Prev stays null, which is how Remove
        // recognises the first hook.
        hook->m_Registered = true;
        hook->m_Next = m_Head;
        if (m_Head) m_Head->m_Prev = hook;
        m_Head = hook;
    }
    void Remove(HookBase* hook) {
        std::lock_guard lock(m_Lock);
        // Hook's destructor unregisters first and ~HookBase then calls here again; the flag turns
        // that second call into a no-op.
        if (!hook->m_Registered) return;
        hook->m_Registered = false;
        if (hook->m_Prev)
            hook->m_Prev->m_Next = hook->m_Next;
        else if (m_Head == hook)
            m_Head = hook->m_Next;
        if (hook->m_Next) hook->m_Next->m_Prev = hook->m_Prev;
        hook->m_Prev = hook->m_Next = nullptr;
    }
    std::vector<HookBase::Entry> Census() {
        std::map<std::string, HookBase::Entry> byName;
        std::lock_guard lock(m_Lock);
        for (HookBase* hook = m_Head; hook; hook = hook->m_Next) {
            // Instances sharing a name merge into one entry: one set and one empty give set =
            // true.
            HookBase::Entry& entry = byName[hook->Name()];
            entry.name = hook->Name();
            entry.set |= hook->IsSet();
            entry.seam |= hook->IsSeam();
        }
        std::vector<HookBase::Entry> entries;
        entries.reserve(byName.size());
        for (auto& [name, entry] : byName) entries.push_back(entry);
        return entries;
    }

private:
    std::mutex m_Lock;
    HookBase* m_Head = nullptr;
};

// Only the pointer is kept, so the name must outlive the hook.
HookBase::HookBase(const char* name, bool seam) : m_Name(name), m_Seam(seam) {
    HookRegistry::Get().Add(this);
}

HookBase::HookBase(const HookBase& other) : m_Name(other.m_Name), m_Seam(other.m_Seam) {
    HookRegistry::Get().Add(this);
}

HookBase::~HookBase() {
    HookRegistry::Get().Remove(this);
}

void HookBase::Unregister() {
    HookRegistry::Get().Remove(this);
}

void HookBase::ReportEmpty() const {
    if (m_Reported.Written()) return;
    ClientLogOnce(std::string("hook.") + m_Name, "hook %s is empty: nothing installed it", m_Name);
    m_Reported.Mark();
}

std::vector<HookBase::Entry> HookBase::Census() {
    return HookRegistry::Get().Census();
}
