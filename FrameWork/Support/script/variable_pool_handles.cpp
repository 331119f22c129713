// The variable pool's seam to the owner's handle registry: objects that
// handle variables own are released there when the pool lets them go.
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/variable_pool.h"

// The object is found in the owner's registry by pointer; one the registry
// does not hold is only forgotten.
int variable_pool::release_handle_object(void* object) {
  if (owner == nullptr || object == nullptr) return 0;
  int result = owner->release_object(object);
  return result < 0 && result != ERROR_EOD ? result : 0;
}
