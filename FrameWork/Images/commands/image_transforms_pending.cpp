// The picture transforms that the resize, crop and rotate commands and the
// canvas drag call, until those operations are built: each answers
// ERROR_FUNCTION_NOT_SUPPORTED and changes nothing.
#include "FrameWork/Images/commands/image_transforms_pending.h"

#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/result_codes.h"

transform_request_s& last_transform_request() {
  static transform_request_s request;
  return request;
}

int image_view::tool_resize(int width, int height, uint32_t mode) {
  transform_request_s& request = last_transform_request();
  ++request.calls;
  request.width = width, request.height = height, request.mode = mode, request.function = 0;
  return ERROR_FUNCTION_NOT_SUPPORTED;
}

int image_view::tool_rotate(double, int, int) {
  ++last_transform_request().calls;
  return ERROR_FUNCTION_NOT_SUPPORTED;
}
