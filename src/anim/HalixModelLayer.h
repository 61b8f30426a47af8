#pragma once
// Installs the model layer into the layers below it: the object pools and resource categories of
// the core classes (skeletons 10, meshes 20, animations 30), and the 3D system's hooks: start-up
// (material table, model-load gate), the opaque and alpha mesh draws, and the cloud dome's model.
class HalixModelLayer {
public:
    // Pool classes and category factories; safe to call more than once.
    static void RegisterResourceClasses();
    // Registers the classes and sets the 3D system's model-layer hook; called before the 3D
    // system starts.
    static void Install();
};
