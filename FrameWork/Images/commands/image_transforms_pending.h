// The picture transforms (resize, crop, rotate) are not built yet:
// their entry points answer ERROR_FUNCTION_NOT_SUPPORTED and change nothing,
// keeping the last request so that the commands in front of them can be
// checked for what they ask.
#pragma once
#include <cstdint>

struct transform_request_s {
  int calls = 0;
  int width = 0, height = 0;
  uint32_t mode = 0;
  int function = 0;  // a filter's function id
};

transform_request_s& last_transform_request();
