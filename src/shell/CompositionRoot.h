#pragma once
#include <string>

#include "ui/CUIWindowMgr.h"
// The composition root: the one place that installs every service and hook of every subsystem, in the
// game client manager's creation order. A frame installs only what lives and dies with it. Tests that
// need the real wiring call these same functions and replace only what lies outside the process (or the
// one neighbour they isolate).

// The service hub's slots: each subsystem's services (the chat slot holds the front end's stand-in until
// the game interface builds the chat windows). Runs first, before any manager can call a service.
void InstallServices();
// World streaming (actor cache, entity factory, placements), water, sky and lights. Runs once the world's
// managers exist.
void InstallWorldWiring();
// Items: players' item slots, the items other players wear, dressing a built player model and the
// meshes of equipment changes. Runs before the entity factory builds its pooled players.
void InstallItemWiring();
// Entities: the scene graph's lookups, state machines, appearance and equipment.
void InstallEntityWiring();
// Interface: cursor, fonts, message boxes, web errors, window manager reach-backs.
void InstallInterfaceWiring();
// The HUD and common windows: the window classes the window manager builds by table row (the info
// box). Runs with the interface wiring, before any window manager is built.
void InstallHudWiring();
// The chat windows the window manager builds by table row (the main chat window) and their input
// line's keys. Runs with the HUD wiring, before any window manager is built.
void InstallChatWindowClasses();
// The keyboard reader's game partner (the hotkeys' questions to the game, the chat keys among them).
void InstallGameKeyboardPartner();
// Chat: the chat window set, created by the window manager before its windows and deleted after them,
// with the chat services over it in the service hub while it exists. Runs with the HUD wiring.
void InstallChatWiring();
// A chat window class: the window manager builds it by table row and the chat window set lists it.
void RegisterChatWindowClass(const std::string& className, CUIWindowMgr::WindowFactory factory);
// The slash-command processor (made after the windows, deleted once they are gone) and the channel
// chat windows' classes. Runs after the chat wiring, whose window-manager hooks it extends.
void InstallSlashWiring();
// The game master's windows (the notice box, the penalty window, the help window).
void InstallGmWindows();
// Message readers and writers: each family's owner puts its functions into the dispatcher's catalogue
// over the placeholders. Runs right after the catalogue is registered.
void InstallMessageReaders();
// Takes back what holds on to the manager's own objects (the scene graph's creation hooks name its
// entity factory), so nothing points at them once the game client manager is gone.
void RemoveWiring();

// Every window class and window-manager step of the game interface: the HUD, the chat windows, the chat
// window set and the slash-command processor, in the order they depend on each other.
void InstallGameWindowWiring();
