// The messages a Paste Special conversion leaves in its converted file, for
// the information pane's "Paste Special" tab.
#pragma once
#include "Platform/win_types.h"

class info_view_log;
class mapped_data;

// Where the inserted file lands in the document.
struct tv_paste_log_place_s {
  const char* document_name;  // the messages' target
  HWND owner;                 // the edit window
  int first_line;             // the line the insert starts at
  int end_line;               // the document's lines plus the inserted file's
};

// Adds the title (when there is one, as a kind-5 line) and the converted
// file's messages, from its object list or else from its line records, at the
// document lines the insert gives them. Returns the number of messages of
// the conversion (the title not counted) or an error code.
int tv_paste_log_collect(info_view_log* log, mapped_data* converted, const char* title,
                         const tv_paste_log_place_s& place);

// Shows the log as the "Paste Special" tab (nothing to do when it is empty).
int tv_paste_log_show(info_view_log* log);
