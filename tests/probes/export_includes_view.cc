// The export including a viewer: the export must not build with it.
#include "view/picture/picture_viewer.h"
