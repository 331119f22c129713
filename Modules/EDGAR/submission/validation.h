// The validation record: one field value on its way through the value
// checks, with the settings that say how a failed check is reported (to a
// validation log, or as a question in a dialog that has no log).
#pragma once
#include <cstdint>

#include "Platform/win_types.h"

class info_view_log;

// Message classes of qvxedgar_validate_s::severity.
constexpr int VALIDATE_ADVISORY = 2;
constexpr int VALIDATE_WARNING = 3;
constexpr int VALIDATE_ERROR = 0;

struct qvxedgar_validate_s {
  static constexpr int LABEL_SIZE = 128;
  static constexpr int VALUE_SIZE = 4100;
  static constexpr int VALUE_LIMIT = 4096;  // longest value text a check takes
  static constexpr int SELECTION_SIZE = 33;
  static constexpr int MESSAGE_SIZE = 512;
  static constexpr int FORM_NAME_SIZE = 64;

  uint32_t token;
  uint32_t parent_token;
  int32_t field;
  char label[LABEL_SIZE];
  char value[VALUE_SIZE];
  const char* alternate_text;
  int32_t selection[SELECTION_SIZE];  // ended by -1; a first -1: nothing selected
  int32_t index;
  int32_t list_index;
  int32_t page;
  char message[MESSAGE_SIZE];
  int32_t position[4];  // start line, end line, start column, end column
  info_view_log* log;
  const char* document_key;  // the project document the log entries point to
  HWND owner_window;
  char form_name[FORM_NAME_SIZE];
  int32_t severity;
  int32_t required;
  int32_t quiet;
  int32_t truncate;
  int32_t check_alternate;
};
