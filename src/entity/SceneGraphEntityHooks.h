#pragma once
// Lets the scene graph create server entities and the local player through the entity factory.
class CEntityFactory;
class SceneGraphClass;

// Installs the record and creation hooks of the scene graph and registers the factory's entities in
// `graph`; the releaser hands removed entities back to the factory.
void InstallSceneGraphEntityHooks(CEntityFactory& factory, SceneGraphClass& graph);
