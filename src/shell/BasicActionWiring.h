#pragma once
// The basic actions behind the action icons and quick slots, and the target record's calls into them.
void InstallBasicActionWiring();
