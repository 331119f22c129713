// The stage of a run that the engine does not have yet: the uncruncher.
// It logs "not presently supported" with a
// note naming the missing stage, so a run fails cleanly at the first one.
#include "FrameWork/Support/script.h"

#include "FrameWork/Support/result_codes.h"

namespace {

constexpr int CODE_NOT_SUPPORTED = static_cast<int>(0x8000170Eu);  // 5902

}  // namespace

int script::uncrunch_source(xStringPool*) {
  set_extended_error_data("[Crunched scripts not built yet]");
  log_error(-1, -1, CODE_NOT_SUPPORTED);
  return CODE_NOT_SUPPORTED | ERROR_REPORTED;
}
