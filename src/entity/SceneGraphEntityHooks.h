#pragma once
// Lets the scene graph create server entities and the local player through the entity factory.
class CEntityFactory;
class SceneGraphClass;

// Installs the record and creation hooks of the scene graph; the releaser hands entities removed from
// `graph` back to the factory.
void InstallSceneGraphEntityHooks(CEntityFactory& factory, SceneGraphClass& graph);
