// A decoder that includes the emulated PC: decoders read bytes, so this must not build.
#include "machine/pc.h"
