// The conversion log of Paste Special. The pane's header names window
// messages the view's header names too, so this file keeps to the pane and
// the log alone and builds on its own.
#include "FrameWork/TextEdit/commands/tv_paste_log.h"

#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"

int tv_paste_log_collect(info_view_log* log, mapped_data* converted, const char* title,
                         const tv_paste_log_place_s& place) {
  if (!log || !converted) return ERROR_PARAMETER;
  if (title && title[0]) {
    iv_index_entry_s heading{};
    heading.type = IV_TYPE_FATAL;
    heading.start_line = heading.end_line = -1;
    heading.target = place.document_name;
    heading.owner_window = place.owner;
    if (const int added = log->add_string(&heading, title); added < 0) return added;
  }
  const int titled = log->get_message_count();
  if (converted->get_reference_objects()) {
    // The objects carry their own lines: the offset places them.
    const int added =
        log->add_from_object_list(converted, place.document_name, place.owner, place.first_line, place.end_line);
    if (added < 0 && added != ERROR_EOD) return added;
  } else if (info_view::tab_count_available_messages(converted, nullptr, nullptr, nullptr) > 0) {
    const int mark = log->get_message_count();
    const int added = log->add_from_mapped_data(converted, place.document_name, place.owner, 0, 0);
    if (added < 0) return added;
    // Line records count from the inserted file's first line.
    if (place.first_line != 0 && log->get_message_count() > mark) {
      if (const int moved = log->bias_message_array(place.first_line); moved < 0) return moved;
    }
  }
  return log->get_message_count() - titled;
}

int tv_paste_log_show(info_view_log* log) {
  if (!log || log->get_message_count() == 0) return 0;
  return log->display_tab("Paste Special", nullptr);
}
