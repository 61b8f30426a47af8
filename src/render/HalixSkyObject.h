#pragma once
// The scene's sky object, made from the map preference's sky name.
// It keeps its folder and name and counts its updates; the sky itself is drawn by the terrain holder's
// sky dome and the cloud dome.
#include <string>

class Halix3DClass;

class HalixSkyObject {
public:
    HalixSkyObject(Halix3DClass* system, std::string folder, std::string name)
        : m_pSystem(system), m_Folder(std::move(folder)), m_Name(std::move(name)) {}
    virtual ~HalixSkyObject() = default;
    HalixSkyObject(const HalixSkyObject&) = delete;
    HalixSkyObject& operator=(const HalixSkyObject&) = delete;

    void Update(float step) {
        m_LastStep = step;
        ++m_Updates;
    }
    Halix3DClass* GetSystem() const { return m_pSystem; }
    const std::string& GetFolder() const { return m_Folder; }
    const std::string& GetName() const { return m_Name; }
    int GetUpdateCount() const { return m_Updates; }
    float GetLastStep() const { return m_LastStep; }

private:
    Halix3DClass* m_pSystem;
    std::string m_Folder;
    std::string m_Name;
    int m_Updates = 0;
    float m_LastStep = 0.0f;
};
