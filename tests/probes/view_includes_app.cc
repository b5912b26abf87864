// A viewer that includes the application: the view layer must not build with it.
#include "app/browser.h"
