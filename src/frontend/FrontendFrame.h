#pragma once
// One whole frame drawn by a front-end picture outside the frame manager's display stage: begin the
// scene, queue the 2D drawing, flush the sprite layers and present. Nothing happens without a 3D
// system, except that queued drawing still reaches the installed 2D batcher.
namespace frontendframe {

void Begin(int red, int green, int blue, float lightRed, float lightGreen, float lightBlue);
void FlushAndPresent();

}  // namespace frontendframe
