// The theme start-up of the user-interface support: without a windowed
// desktop there are no visual styles to open and no colour scheme to read.
#include "Applications/Console/modules/linked_modules.h"

namespace theme {

int initialize(void*) { return 0; }

}  // namespace theme
