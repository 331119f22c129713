// The variable pool's seam to the owner's handle registry: objects that
// handle variables own are released there when the pool lets them go.
#include "FrameWork/Support/variable_pool.h"

// The handle registry releases registered objects with the script; until it
// can be asked by pointer, the pool only forgets the object.
int variable_pool::release_handle_object(void* object) {
  (void)object;
  return 0;
}
