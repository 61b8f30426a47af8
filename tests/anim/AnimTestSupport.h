/*
 * Gives each test its own manager, material table, null Direct3D device and temporary folder, and
 * takes them down in a fixed order. Meshes reach the device through the static MeshDeviceSeam:
 * UsePath fills the device record with the factories and installs a callback that returns it. That
 * callback is shared by the whole program, so a second world alive at the same time would replace
 * the first one's.
 */
#pragma once
// A model-layer test world: a resource manager with the core classes registered, a material
// table, the null device's buffer factories for the chosen chunk path, and a folder for files.
#include <memory>
#include <string>

#include "anim/HalixCoreMesh.h"
#include "anim/HalixMaterialTable.h"
#include "anim/HalixModelLayer.h"
#include "core/GemFileSystem.h"
#include "core/HalixResourceManager.h"
#include "platform/d3d9/D3D9.h"
#include "platform/win32/MessageBox.h"
#include "render/HalixVertexBuffer.h"
#include "support/TempDir.h"

namespace animtest {

struct AnimWorld {
    explicit AnimWorld(bool shaderPath = true) {
        HalixModelLayer::RegisterResourceClasses();
        manager = new HalixResourceManager();
        manager->SetBudgets(64u << 20, 64u << 20, 64u << 20, 64u << 20);
        table = std::make_unique<HalixMaterialTable>();
        D3DPRESENT_PARAMETERS params{};
        params.BackBufferWidth = 64;
        params.BackBufferHeight = 64;
        IDirect3DDevice9::CreateNull(params, 0, &d3d);
        skin68 = std::make_unique<HalixVertexBufferFactory>(0, d3d, 68);
        skin52 = std::make_unique<HalixVertexBufferFactory>(0, d3d, 52);
        static36 = std::make_unique<HalixVertexBufferFactory>(0x152, d3d, 36);
        static44 = std::make_unique<HalixVertexBufferFactory>(0x252, d3d, 44);
        indices = std::make_unique<HalixIndexBufferFactory>(d3d);
        UsePath(shaderPath);
        win32::ClearMessageBoxHistory();
    }
    // The callback goes first because it captures this. Table and manager go before the factories,
    // and the factories before the device they were built with; dir outlives this body, since
    // members are destroyed after it.
    ~AnimWorld() {
        HalixCoreMesh::MeshDeviceSeam() = nullptr;
        table.reset();
        delete manager;
        skin68.reset();
        skin52.reset();
        static36.reset();
        static44.reset();
        indices.reset();
        if (d3d) d3d->Release();
    }
    void UsePath(bool shaderPath) {
        device.shaderPath = shaderPath;
        device.skin68 = skin68.get();
        device.skin52 = skin52.get();
        device.static36 = static36.get();
        device.static44 = static44.get();
        device.indices = indices.get();
        // The record is read at each call, so a later UsePath switches the path without rebuilding
        // the factories.
        HalixCoreMesh::MeshDeviceSeam() = [this] { return device; };
    }
    // A request for a file written into the folder.
    ResourceRequest Request(const std::string& name, const std::string& bytes, int kind = 10) {
        ResourceRequest r;
        r.path = dir.Write(name, bytes);
        r.kind = kind;
        return r;
    }

    HalixResourceManager* manager = nullptr;
    std::unique_ptr<HalixMaterialTable> table;
    IDirect3DDevice9* d3d = nullptr;
    std::unique_ptr<HalixVertexBufferFactory> skin68, skin52, static36, static44;
    std::unique_ptr<HalixIndexBufferFactory> indices;
    HalixMeshDevice device;
    testsupport::TempDir dir;
};

}  // namespace animtest
