// The html_paste object: binding to the exchange, the dispatcher over the
// control record's operation code, the clipboard HTML, the checks of the
// place of insertion and the covering of an empty block; and html_access.
#include "FrameWork/Clipboard/paste/html_paste.h"

#include <cstring>
#include <new>

#include "FrameWork/Clipboard/module/clip_messages.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/structure/html_outline.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// The reader's areas for the record's strings.
constexpr int DISPATCH_STRING_SIZE = 16384;
constexpr int DISPATCH_LIST_SIZE = 2097151;
constexpr int LOAD_STRING_SIZE = 16384;

// The names of the operations without a paste, by code.
const char* const operation_names[] = {
    "CB_OP_TEXT",         "CB_OP_TEXT_BLOCK",    "CB_OP_TEXT_ARRAY",       "CB_OP_LINK",
    "CB_OP_HTML",         "CB_OP_FORM",          "CB_OP_CSS_PALETTE",      "CB_OP_CODE",
    "CB_OP_IMAGE",        "CB_OP_AUDIO",         "CB_OP_VIDEO",            "CB_OP_OBJECT",
    "CB_OP_TABLE",        "CB_OP_TABLE_CELLS",   "CB_OP_TABLE_REGION",     "CB_OP_TABLE_COLUMNS",
    "CB_OP_TABLE_ROWS",   "CB_OP_TABLE_LAYOUT",  "CB_OP_SPREADSHEET_CELLS", "CB_OP_HTML_META",
    "CB_OP_HTML_LINK",    "CB_OP_HTML_SCRIPT",   "CB_OP_HTML_BLOCK_STYLE", "CB_OP_HTML_INLINE_STYLE",
};
static_assert(sizeof operation_names / sizeof operation_names[0] == CB_OP_LAST_NAMED + 1);

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The folder part of a path, with its delimiter ("" for a bare name).
std::string folder_of(const char* path) {
  if (path == nullptr) return "";
  const std::string text = path;
  const size_t cut = text.find_last_of("/\\");
  return cut == std::string::npos ? "" : text.substr(0, cut + 1);
}

}  // namespace

html_paste::html_paste() = default;
html_paste::~html_paste() = default;

int html_paste::create_paste_log() {
  if (!paste_log) {
    paste_log.reset(new (std::nothrow) log());
    if (!paste_log) return ERROR_MEMORY;
  }
  return 0;
}

int html_paste::setup_sgml_stuff(edit_data_exchange* exchange) {
  if (exchange == nullptr || exchange->document == nullptr) return ERROR_PARAMETER;
  // 1.
  edx = exchange;
  md = exchange->document;
  // 2.
  if (const int result = dtd::set_edit_file_dtd(md, 0, 0); result < 0) return result;
  // 3.
  caret_x = exchange->caret_column;
  caret_y = exchange->caret_line;
  const dtd* vocabulary = static_cast<const dtd*>(md->document_dtd);
  dtd_kind = vocabulary != nullptr ? static_cast<int>(vocabulary->dtd_type) : 0;
  return 0;
}

// Reads the control record into the areas of one buffer, every string cut
// at its area.
int html_paste::read_control(int string_size, int list_size) {
  control_strings.assign(static_cast<size_t>(string_size) * 3, '\0');
  control_list.assign(static_cast<size_t>(list_size) + 1, '\0');
  control = cb_control_s{};
  cb_ctrl_size_s sizes{};
  for (int n = 0; n < 3; ++n) {
    control.strings[n] = control_strings.data() + static_cast<size_t>(n) * string_size;
    sizes.sizes[n] = string_size;
  }
  control.strings[3] = control_list.data();
  sizes.sizes[3] = list_size;
  return clip.get_control(&control, &sizes);
}

int html_paste::paste_not_complete(int operation) {
  if (clip::app()->adm_flag != 0) {
    const std::string text = std::string("Paste ") + operation_names[operation] + " not complete";
    mb::ok(text.c_str(), "I");
  }
  return 0;
}

int html_paste::paste_qvx_dispatch(edit_data_exchange* exchange) {
  if (exchange == nullptr || exchange->document == nullptr) return ERROR_PARAMETER;
  // 1.
  if (!clipboard::control_available()) {
    mb::internal("html_paste::paste_dispatch", 1, -1);
    return ERROR_CANCEL;
  }
  // 2. and 3.
  if (const int result = clip.open_existing(nullptr, 0); result < 0) return result;
  if (const int result = read_control(DISPATCH_STRING_SIZE, DISPATCH_LIST_SIZE); result < 0) return result;
  // 4.
  source_folder = folder_of(control.source);
  if (source_folder.size() > 4096) source_folder.resize(4096);
  target_folder = folder_of(exchange->document->get_filename());
  if (exchange->document->is_untitled()) target_folder.clear();
  // 5.
  setup_sgml_stuff(exchange);
  // 6. and 7.
  const int operation = control.type;
  int result = 0;
  switch (operation) {
    case CB_OP_TEXT:
      result = paste_ansi_to_html();
      return result < 0 ? result : 0;
    case CB_OP_HTML:
      result = paste_html();
      return result < 0 ? result : 0;
    // The results of these pastes are not passed on: their messages told.
    case CB_OP_TABLE:
    case CB_OP_SPREADSHEET_CELLS:
      paste_table();
      return 0;
    case CB_OP_TABLE_CELLS:
      paste_table_cells();
      return 0;
    case CB_OP_TABLE_REGION:
      paste_table_region();
      return 0;
    case CB_OP_HTML_BLOCK_STYLE:
      paste_style();
      return 0;
    case CB_OP_TABLE_COLUMNS:
      paste_table_columns();
      return 0;
    case CB_OP_TABLE_ROWS:
      return paste_table_rows();
    case CB_OP_TABLE_LAYOUT:
      return paste_table_layout();
    case CB_OP_IMAGE:
      return paste_image();
    default:
      if (operation <= CB_OP_LAST_NAMED) return paste_not_complete(operation);
      return 0;
  }
}

int html_paste::load_qvx_clipboard_data() {
  // 1.
  if (!clipboard::html_available()) return ERROR_EOD;
  // 2.
  if (!clip.is_clipboard_open())
    if (const int result = clip.open_existing(nullptr, 0); result < 0) return result;
  // 3.
  read_control(LOAD_STRING_SIZE, LOAD_STRING_SIZE);
  // 4.
  const int result = load_html_clipboard_data();
  return result < 0 ? result : 0;
}

int html_paste::load_html_clipboard_data() {
  paste_text = open_elements = close_elements = nullptr;
  // 1.
  html.block.clear();
  if (const int result = clip.read_html_block(&html.block); result < 0) return result;
  // 2. to 9.
  if (const int result = clip_html::load_block(&html); result < 0) return result;
  paste_text = html.paste_text;
  open_elements = html.open_elements;
  close_elements = html.close_elements;
  return 0;
}

int html_paste::setup_and_test_insert_context(int allow_nested_table) {
  // 1.
  if (const int result = scan.find_insert_point(md, caret_x, caret_y, 1); result < 0) return result;
  // 2.
  if (scan.is_in_table() && allow_nested_table == 0 && (clip::app()->flags & APP_FLAG_EDGAR) != 0) {
    const int answer = mb::ok_cancel(clip::instance(), clip::MESSAGE_NESTED_TABLE);
    if (answer == mb::IDCANCEL || answer < 0) return ERROR_CANCEL;
  }
  // 3.
  uint32_t status = 0;
  scan.get_edit_field_status(&status);
  if ((status & 0x2) != 0 && (control.flags & CB_FLAG_BLOCK_CONTENT) != 0) {
    mb::ok(clip::instance(), clip::MESSAGE_INLINE_FIELD);
    return ERROR_SOFT;
  }
  if ((status & 0x1) != 0) mb::ok(clip::instance(), clip::MESSAGE_UPDATED_FIELD);
  return 0;
}

int html_paste::paste_html_cover_block(int column, int line, edit_area_s* area) {
  if (area == nullptr) return ERROR_PARAMETER;
  sgml_access access;
  if (const int result = access.setup(md, -1, -1, -1, -1); result < 0) return result;
  // 1.
  edit_area_s extent{column, line, -1, -1};
  char content[257] = {};
  const int result = access.parse.find_closing_element(&extent, content, 256, 0x2, nullptr);
  if (result == ERROR_OVERFLOW || (result < 0 && (result & 0xFF000000) == (ERROR_OVERFLOW & 0xFF000000)))
    return 0;
  if (result < 0) return result;
  // 2.
  size_t length = std::strlen(content);
  while (length > 0 && is_blank(content[length - 1])) --length;
  content[length] = 0;
  if (length != 0 && std::strcmp(content, "&nbsp;") != 0 && std::strcmp(content, "&#160;") != 0) return 0;
  *area = extent;
  return 1;
}

// The exchange's segment text is the code; the hook may put other text there.
int html_paste::call_hook(char** text) {
  if (callback == nullptr) return 0;
  edx->segment.text = *text;
  callback->pre_insert_data(edx, paste_log.get(), nullptr);
  if (edx->segment.text != nullptr) *text = edx->segment.text;
  return 0;
}

// One write of the paste: over the area, or at the end of the previous write.
int html_paste::write_piece(const char* text, bool replace_area, const edit_area_s* area) {
  if (replace_area) {
    edx->set_segment(area);
  } else {
    const int column = edx->segment.end_column_after, line = edx->segment.end_line_after;
    edx->set_segment(line, line, column, column);
  }
  edx->segment.text = const_cast<char*>(text);
  return edx->write_segment();
}

// ---- html_access ----

html_access::html_access() = default;

html_access::~html_access() {
  delete access;
  delete outline;
}

int html_access::map_clipboard_data() {
  // 1.
  html_paste paste;
  if (const int result = paste.load_qvx_clipboard_data(); result < 0) return result;
  // 2.
  if (paste.paste_text == nullptr) return ERROR_EOD;
  // 3.
  if (access == nullptr) {
    access = new (std::nothrow) sgml_access();
    if (access == nullptr) return ERROR_MEMORY;
  }
  if (const int result = access->set_string(paste.paste_text); result < 0) return result;
  // 4.
  if (outline == nullptr) {
    outline = new (std::nothrow) html_outline();
    if (outline == nullptr) return ERROR_MEMORY;
  }
  return 0;
}

int html_access::get_block_as_text(int, char*, int) { return 0; }
