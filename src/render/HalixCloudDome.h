#pragma once
// The cloud dome; its model and drawing come with a later issue.

class Halix3DClass;

class HalixCloudDome {
public:
    explicit HalixCloudDome(Halix3DClass* owner) : m_Owner(owner) {}

private:
    [[maybe_unused]] Halix3DClass* m_Owner;
};
