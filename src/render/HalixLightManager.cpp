/*
 * Hands out hardware light indices and owns the light objects behind them. AddLight picks an
 * index, records it in the slot table and lets the light initialise itself; UpdateLights discards
 * the lights whose UpdateFade returns false. The list keeps a light until it is discarded, while a
 * slot points at the light now using that index, so a light can stay listed with index -1 and no
 * slot.
 */
#include "render/HalixLightManager.h"

#include <algorithm>

#include "core/PerformanceTime.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixLight.h"

HalixLightManager::HalixLightManager(Halix3DClass* owner) : HalixSkyLighting(owner), m_Owner(owner) {
    // Without a device or a positive light limit the table has 8 slots, so FindFreeIndex hands out
    // 1 to 7.
    HalixD3DDevice* device = owner ? owner->GetDevice() : nullptr;
    m_SlotCount = device && device->GetMaxLights() > 0 ? device->GetMaxLights() : 8;
    m_Slots.assign(static_cast<size_t>(m_SlotCount), nullptr);
}

HalixLightManager::~HalixLightManager() {
    IDirect3DDevice9* d3d = D3D();
    for (HalixLight* light : m_Lights) {
        if (light->GetIndex() >= 1 && d3d) d3d->LightEnable(static_cast<DWORD>(light->GetIndex()), 0);
        delete light;
    }
}

IDirect3DDevice9* HalixLightManager::D3D() const {
    HalixD3DDevice* device = m_Owner ? m_Owner->GetDevice() : nullptr;
    return device ? device->GetD3DDevice() : nullptr;
}

HalixLight* HalixLightManager::GetSlot(int index) const {
    return index >= 0 && index < m_SlotCount ? m_Slots[static_cast<size_t>(index)] : nullptr;
}

void HalixLightManager::SetSlot(int index, HalixLight* light) {
    if (index >= 0 && index < m_SlotCount) m_Slots[static_cast<size_t>(index)] = light;
}

HalixLight* HalixLightManager::FindByIndex(int index) const {
    for (HalixLight* light : m_Lights)
        if (light->GetIndex() == index) return light;
    return nullptr;
}

// The search starts at 1. With 8 slots all taken, index 7 is returned and its holder set to -1,
// but the slot still names that holder until the caller overwrites it.
int HalixLightManager::FindFreeIndex() {
    for (int i = 1; i < m_SlotCount; ++i)
        if (!m_Slots[static_cast<size_t>(i)]) return i;
    const int last = m_SlotCount - 1;
    if (HalixLight* holder = GetSlot(last)) holder->SetIndex(-1);
    return last;
}

HalixLight* HalixLightManager::AddLight(HalixLightDesc desc) {
    const int index = FindFreeIndex();
    auto* light = new HalixLight();
    // The slot is the new light's before Apply, so it does not look for another one.
    SetSlot(index, light);
    light->Init(desc.kind, index, this, desc.range, desc.red, desc.green, desc.blue, desc.position,
                desc.lifetime, static_cast<float>(GetPerformanceTime()), desc.theta, desc.phi,
                desc.attenuation, desc.dx, desc.dy, desc.dz);
    SetSlot(index, light);
    m_Lights.push_back(light);
    return light;
}

void HalixLightManager::Discard(std::list<HalixLight*>::iterator it) {
    HalixLight* light = *it;
    const int index = light->GetIndex();
    // A light that lost its index reads -1, so neither a slot nor the device is touched for it.
    if (GetSlot(index) == light) SetSlot(index, nullptr);
    if (index >= 1)
        if (IDirect3DDevice9* d3d = D3D()) d3d->LightEnable(static_cast<DWORD>(index), 0);
    delete light;
    m_Lights.erase(it);
}

void HalixLightManager::RemoveLight(HalixLight* light) {
    // Compares pointers only, so a null or unlisted pointer is ignored without being read.
    auto it = std::find(m_Lights.begin(), m_Lights.end(), light);
    if (it != m_Lights.end()) Discard(it);
}

void HalixLightManager::UpdateLights() {
    const float now = static_cast<float>(GetPerformanceTime());
    for (auto it = m_Lights.begin(); it != m_Lights.end();) {
        // Taken first, because Discard erases the node and invalidates its iterator.
        auto next = std::next(it);
        if (!(*it)->UpdateFade(now)) Discard(it);
        it = next;
    }
}

void HalixLightManager::SetLightPosition(HalixLight* light, const float* position) {
    if (std::find(m_Lights.begin(), m_Lights.end(), light) == m_Lights.end()) return;
    light->SetPosition(position);
    light->AcquireIndex();
    light->Apply();
}
