#pragma once
// The process-wide registry of named text variables: start-up switches and developer switches read
// from config.cfg, plus the defaults the game client manager registers. Lives only in memory.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Converts like the Windows C runtime's atof: leading blanks, sign, digits, fraction, exponent;
// no hexadecimal, infinity or NaN forms; independent of the process locale.
double CrtAtof(std::string_view text);

class CVariable {
public:
    CVariable(std::string_view name, std::string_view text);

    const std::string& GetName() const { return m_Name; }
    // The cached conversion, for holders of a default-variable handle; movement code also writes it.
    float GetValue() const { return m_Value; }
    void SetValue(float value) { m_Value = value; }

private:
    friend class CVariableManagerClass;
    void SetText(std::string_view text);

    std::string m_Name;
    std::string m_Text;
    float m_Value = 0.0f;
};

class CVariableManagerClass {
public:
    CVariableManagerClass() = default;
    ~CVariableManagerClass();
    CVariableManagerClass(const CVariableManagerClass&) = delete;
    CVariableManagerClass& operator=(const CVariableManagerClass&) = delete;

    // The process-wide registry that start-up creates; null before that.
    static CVariableManagerClass* GetInstance();
    static void SetInstance(CVariableManagerClass* manager);

    // Takes the record. A name already registered is refused (false) and the record handed back
    // through `refused`, so the caller decides what becomes of it.
    bool RegisterVariable(std::unique_ptr<CVariable> variable, std::unique_ptr<CVariable>* refused = nullptr);
    // Records are never freed while the registry lives, so the pointer stays valid.
    CVariable* FindVariable(std::string_view name) const;

    // atof of the current text; 0.0 when not registered.
    float GetFloat(std::string_view name) const;
    // The current text; empty when not registered.
    std::string GetString(std::string_view name) const;
    void SetString(std::string_view name, std::string_view text);
    // Stores v formatted with "%f" (1.0 becomes "1.000000").
    void SetFloat(std::string_view name, float v);

    // Reads "setvariable <name> <value>" entries; a missing file reads nothing.
    void LoadConfigFile(std::string_view path);

    // Keeps a record alive that is not in the map (a refused default whose handle is still in use).
    CVariable* KeepUnregistered(std::unique_ptr<CVariable> variable);

private:
    mutable std::mutex m_Lock;
    std::map<std::string, std::unique_ptr<CVariable>, std::less<>> m_Variables;
    std::vector<std::unique_ptr<CVariable>> m_Unregistered;
};

// Handles to the default records, for hot code that reads the cached value without a look-up.
struct CDefaultCVariables {
    CVariable* m_pTimeout = nullptr;
    CVariable* m_pRate = nullptr;
    CVariable* m_pPushLatency = nullptr;
    CVariable* m_pNoPred = nullptr;
    CVariable* m_pNoDelta = nullptr;
    CVariable* m_pUpSpeed = nullptr;
    CVariable* m_pForwardSpeed = nullptr;
    CVariable* m_pBackSpeed = nullptr;
    CVariable* m_pSideSpeed = nullptr;
    CVariable* m_pMoveSpeedKey = nullptr;
    CVariable* m_pYawSpeed = nullptr;
    CVariable* m_pPitchSpeed = nullptr;
    CVariable* m_pAngleSpeedKey = nullptr;
    CVariable* m_pSoftwareMode = nullptr;
    CVariable* m_pHardwareMode = nullptr;
    CVariable* m_pMultiTexture = nullptr;
    CVariable* m_pCameraClipEnable = nullptr;
    CVariable* m_pZFar = nullptr;
    CVariable* m_pXSize = nullptr;
    CVariable* m_pYSize = nullptr;
    CVariable* m_pHangulFnt = nullptr;
    CVariable* m_pEnglishFnt = nullptr;
};

// The handles filled by the last RegisterDefaultCVariables.
CDefaultCVariables& DefaultCVariables();

// Builds and registers the defaults (what the game client manager's RegisterCVariable does).
// A name config.cfg already defined keeps the file's text; its handle designates the refused default
// record, so code reading through the handle sees the default.
CDefaultCVariables& RegisterDefaultCVariables(CVariableManagerClass& manager);
