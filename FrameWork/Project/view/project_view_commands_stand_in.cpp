// The project property pages that the inspector leads to. A stand-in until
// they are built: it keeps its name and signature, records that it was
// asked (see project_view_commands_stand_in.h) and answers plainly.
#include "FrameWork/Project/view/project_view_commands_stand_in.h"

#include <cstring>

#include "FrameWork/Project/view/project_view.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

project_view_stand_in::calls_s stand_in_calls;

}  // namespace

namespace project_view_stand_in {

calls_s& calls() { return stand_in_calls; }

}  // namespace project_view_stand_in

int project_view::project_properties() {
  ++stand_in_calls.properties;
  return 0;
}
