// Hooks for tests and the soak that drive a headless run in the same process.
//
// A headless run in a test: PlatformOpen({.headless = true, .scriptText = "..."}), then drive
// it with PlatformFramePresented / PlatformWait / PlatformHeadlessCommand; PlatformClose and
// PlatformOpen again start afresh (keys up, clock 0, cursor count 0, no events).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/window.h"

// Installs the window's handlers without activating it (PlatformRun does both).
void PlatformSetHandlers(const BattleFiledEvents& events);
// Headless: sets the virtual clock (GetTickCount) to ms.
void PlatformHeadlessSetClock(uint32_t ms);
// Headless: runs one script command now, without a frame number ("keydown 37",
// "mousemove 300 300", "close", ...). False with the reason in *error if it is malformed.
bool PlatformHeadlessCommand(const std::string& command, std::string* error);
// Pending window events (not yet delivered by DoEvents).
size_t PlatformPendingEvents();
// The keyboard fighters' keys the game last told (PlatformFighterKeys); zeros until it has.
void PlatformToldFighterKeys(int32_t (&keys)[2][6]);

// Draws the setup overlay (platform/overlay.h) over the last frame and shows it once, as the
// window shows it while it is open; false without a host or when the host cannot show it.
bool PlatformShowOverlay();
