// The ribbon's tool options read into `tool_flags`: the size box so far.
#include "FrameWork/Dialog/controls/ribbon_controls.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/result_codes.h"
#include "Platform/win/message.h"

using namespace win;

int image_view::tool_size() {
  if (size_ctrl == nullptr) return 0;
  const LRESULT answer = SendMessageA(size_ctrl, WM_TOOL_CONTROL_GET, 0, 0);
  const auto* value = reinterpret_cast<const rc_updown_value_s*>(answer);
  if (value == nullptr) return ERROR_CONDITION;
  const int size = value->value;
  tool_flags = (tool_flags & ~(TF_HALF_SIZE | TF_ODD_SIZE)) | (static_cast<uint32_t>(size / 2) & TF_HALF_SIZE) |
               ((size & 1) ? TF_ODD_SIZE : 0);
  if (int* kept = remembered_flags(current_tool)) *kept = static_cast<int>(tool_flags);
  return 0;
}
