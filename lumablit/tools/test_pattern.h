// The display test pattern: the graphics library on the platform's window.
#pragma once

// Shows the pattern full screen (8 bits) or, windowed, in a 640x480 window at the desktop's
// depth, until Esc or the window closes. Needs PlatformOpen and ddSetHost first.
void RunTestPattern(bool windowed);
