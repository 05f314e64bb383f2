// The HUD library's GL ES 3 backend includes <GLES3/gl3.h>; here that header routes every
// call through libepoxy, the one GL entry point of the window front end.
#pragma once
#include <epoxy/gl.h>
// libepoxy's header declares the desktop names too; without them the backend keeps to
// GL ES 3.0 (no polygon mode, no clip origin).
#undef GL_POLYGON_MODE
#undef GL_CLIP_ORIGIN
