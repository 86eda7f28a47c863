#pragma once
// How the page view is drawn. Qt draws the page view through OpenGL, and a window holding it
// is then composed through OpenGL as a whole on every update, however small: a status text, a
// progress step, a list row. With a graphics card that costs nothing. With only a software
// OpenGL (Mesa's llvmpipe on a virtual or remote display, a virtual machine) it costs both
// cores for every frame, and a harvest runs at a third of the network's speed. There the page
// view is drawn by the raster painter instead, and the window flushes only what changed.
#include <string_view>

namespace tavimo {

// Called once the application object exists and before the first page view is made. Leaves a
// choice made with QT_QUICK_BACKEND alone.
void drawPageViewWithoutSoftwareOpenGl();

// Whether this machine's OpenGL renders in software, or no context can be made at all.
bool onlySoftwareOpenGl();

// Whether an OpenGL renderer's name is one of the software rasterizers.
bool isSoftwareRenderer(std::string_view renderer);

}  // namespace tavimo
