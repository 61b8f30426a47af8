#pragma once
// What the network side's scene link asks of the windows, the items, the skills and the chat window.
class SceneNetEntityLink;

void InstallNetEntityLinkHooks(SceneNetEntityLink& link);
