#pragma once
// The sprite queue; its layers and pools come with a later issue.

class Halix3DClass;

class HalixSpriteQueue {
public:
    explicit HalixSpriteQueue(Halix3DClass* owner) : m_Owner(owner) {}

private:
    [[maybe_unused]] Halix3DClass* m_Owner;
};
