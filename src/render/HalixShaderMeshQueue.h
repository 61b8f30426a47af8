#pragma once
// What the 3D system holds of the model layer's mesh drawing: an object it owns and deletes.
class HalixShaderMeshQueue {
public:
    virtual ~HalixShaderMeshQueue() = default;
};
