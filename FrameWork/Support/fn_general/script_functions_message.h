// Message box functions of the scripts: the detail and identifier that the
// next box shows, and the kinds of box a script can ask for.
#pragma once

constexpr int SL_BOX_DETAIL_SIZE = 512;     // 511 characters and the NUL
constexpr int SL_BOX_IDENTIFIER_SIZE = 32;  // 31 characters and the NUL

struct sl_box_state_s {
  char detail[SL_BOX_DETAIL_SIZE] = {};
  char identifier[SL_BOX_IDENTIFIER_SIZE] = {};
};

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
