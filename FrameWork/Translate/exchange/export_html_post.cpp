// The document the HTML export reads and its DTD, and the delivery of the
// exported text: into the chosen file through the save routine, or onto
// the clipboard as plain text and as HTML.
#include <cstring>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Translate/exchange/export_html.h"

int export_html::set_mapped_data(mapped_data* document, int x1, int y1, int x2, int y2) {
  document_access.setup(document, x1, y1, x2, y2);
  return 0;
}

int export_html::set_dtd(int code) { return document_access.set_dtd(code == -1 ? options.dtd_version : code); }

int export_html::post_data(xStringPool* pool, const export_html_s* chosen) {
  xStringPool* source = pool != nullptr ? pool : &output_pool;
  const export_html_s& o = chosen != nullptr ? *chosen : options;
  const char* text = source->get_pool_size() > 0 ? source->get_string_pointer(0) : "";
  if (text == nullptr) text = "";
  if (o.destination_mode == 0) {
    const int result = file_cloud::save_whole_file(o.destination, text, std::strlen(text));
    if (result < 0) {
      file::report_open_file_error(o.destination, result);
      return result;
    }
    return 0;
  }
  clipboard::register_formats();
  clipboard board;
  int result = board.create_new(nullptr);
  if (result < 0) return result;
  result = board.post_ansi(text);
  if (result >= 0) result = board.post_html(text, "", "");
  board.close();
  return result < 0 ? result : 0;
}
