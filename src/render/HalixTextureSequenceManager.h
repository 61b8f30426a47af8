#pragma once
// Texture sequences; they come with a later issue.

class Halix3DClass;

class HalixTextureSequenceManager {
public:
    explicit HalixTextureSequenceManager(Halix3DClass* owner) : m_Owner(owner) {}

private:
    [[maybe_unused]] Halix3DClass* m_Owner;
};
