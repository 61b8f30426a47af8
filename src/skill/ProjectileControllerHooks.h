#pragma once
// The entity layer's projectile hand-off served by the projectile controllers.
void InstallProjectileControllerHooks();
