#pragma once
// A hook slot: a std::function that knows its name. Asked whether it is set while it is empty, it logs
// its name once (an empty hook is never skipped in silence), and every live hook is listed for the
// wiring check, which compares the empty ones with the list of what later subsystems will install.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/ClientLog.h"

// Marks a seam: a hook whose empty state is the production behaviour (the caller's own default, such as
// sending through the dispatcher or reading the system clock) and which only tests fill, to stand in
// for what lies outside the process. An empty seam is not reported and not waited for.
struct HookSeam {};

class HookBase {
public:
    explicit HookBase(const char* name, bool seam = false);
    HookBase(const HookBase& other);
    HookBase& operator=(const HookBase&) { return *this; }  // a copy keeps its own name and registration
    virtual ~HookBase();

    const char* Name() const { return m_Name; }
    virtual bool IsSet() const = 0;

    // Logs "hook <name> is empty" the first time; what an empty hook's caller does instead follows.
    void ReportEmpty() const;

protected:
    // Leaves the census before the callable part is destroyed, so a census never asks a half-gone hook.
    void Unregister();

public:
    bool IsSeam() const { return m_Seam; }

    struct Entry {
        std::string name;
        bool set = false;
        bool seam = false;
    };
    // Every live hook by name; a name counts as set when any live instance of it is set.
    static std::vector<Entry> Census();

private:
    friend class HookRegistry;
    const char* m_Name;
    HookBase* m_Prev = nullptr;
    HookBase* m_Next = nullptr;
    bool m_Registered = false;
    bool m_Seam = false;
    ClientLogOnceMark m_Reported;
};

template <class F>
class Hook;

template <class R, class... Args>
class Hook<std::function<R(Args...)>> : public HookBase, public std::function<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    explicit Hook(const char* name) : HookBase(name) {}
    Hook(const char* name, HookSeam) : HookBase(name, true) {}
    template <class G>
    requires(!std::is_base_of_v<HookBase, std::remove_cvref_t<G>>) Hook(const char* name, G&& initial)
        : HookBase(name), Function(std::forward<G>(initial)) {}
    Hook(const Hook& other) = default;
    ~Hook() override { Unregister(); }
    Hook& operator=(const Hook& other) {
        Function::operator=(static_cast<const Function&>(other));
        return *this;
    }
    template <class G>
    requires(!std::is_base_of_v<HookBase, std::remove_cvref_t<G>>) Hook& operator=(G&& value) {
        Function::operator=(std::forward<G>(value));
        return *this;
    }

    bool IsSet() const override { return static_cast<bool>(static_cast<const Function&>(*this)); }
    // Whether a caller may call it; an empty hook reports its name once.
    explicit operator bool() const {
        if (IsSet()) return true;
        if (!IsSeam()) ReportEmpty();
        return false;
    }
};
