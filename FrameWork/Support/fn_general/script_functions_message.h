// Message box functions of the scripts: the detail and identifier that the
// next box shows, and the kinds of box a script can ask for.
#pragma once

#include "FrameWork/Support/script/script_function_state.h"

// The box kinds of message_box_show.
enum sl_box_kind {
  SL_BOX_OK,
  SL_BOX_OK_CANCEL,
  SL_BOX_YES_NO,
  SL_BOX_YES_NO_CANCEL,
  SL_BOX_ADMIN_YES_NO,
  SL_BOX_REMEMBER_YES_NO,
  SL_BOX_REMEMBER_YES_NO_CANCEL,
};
