// A decoder that includes a viewer: the formats layer must not build with it.
#include "view/text/text_viewer.h"
