// The geometry of the layout in use, read by the overlays, tracking and the
// envelope, stands here until the layouts are in this build; this file goes
// when layout.cpp defines it.
#include "display/layout.h"

namespace velka {

LayoutGeometry Layout;

}  // namespace velka
