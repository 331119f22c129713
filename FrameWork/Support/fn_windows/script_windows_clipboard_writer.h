// The step every clipboard writer takes once its parameters are read.
#pragma once

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"

// Room for a clipboard format's name parameter.
constexpr int CLIPBOARD_CODE_NAME_SIZE = 256;

// A writer stops before posting on extra parameters, when there is no
// clipboard object to write to, or when its source was refused (a pool
// handle that is no pool): true then, with the call's answer in *answer.
inline bool clipboard_writer_stops(script* engine, sp_call_s* call, int n, const void* object, int refused,
                                   int* answer) {
  if (engine->check_last_parameter(call, n) < 0) *answer = SP_ERROR_EXTRA;
  else if (object == nullptr) *answer = engine->set_return_code_value(call, ERROR_SOFT);
  else if (refused < 0) *answer = engine->clipboard_post_result(call, refused);
  else return false;
  return true;
}
