#pragma once
// The basic actions behind the action icons and quick slots, and the target record's calls into them.
void InstallBasicActionWiring();
// The menu on a right-clicked player (window 171) and the frame's call that opens it.
void InstallPlayerMenuWiring();
