// The text view's clipboard commands: copy, cut and clear of the selection,
// paste of text (over a box, at the caret or over a linear selection), the
// family's own data into HTML documents, Paste Special and its conversions,
// which write the clipboard data to temporary files, convert them and splice
// the result into the document as one transaction.
#include "FrameWork/TextEdit/commands/tv_clipboard.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "FrameWork/Clipboard/copy/html_post.h"
#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Clipboard/paste/html_paste.h"
#include "FrameWork/Clipboard/offers/paste_types.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Format/reformat/reformat.h"
#include "FrameWork/InfoView/log/info_view_log.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/TextEdit/commands/tv_command_frame.h"
#include "FrameWork/TextEdit/commands/tv_paste_log.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/options/tv_strings.h"
#include "FrameWork/Translate/conversion/conversion_options.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "FrameWork/Translate/exchange/translate_options.h"
#include "Platform/win/menu.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace {

// Ids of string resources, not texts: mb::ok gets them together with textview::instance(). The
// commands that show them call textview::register_strings first, so a new command that uses one
// should do the same.
constexpr int MESSAGE_SELECT_TO_COPY = 1021, MESSAGE_PASTE_AT_POINT = 1022, MESSAGE_SINGLE_LINE_ONLY = 1023,
              MESSAGE_NOTHING_TO_PASTE = 1025;
constexpr int EDIT_PASTE_SPECIAL = 11080;
constexpr int FT_ANSI_TYPE = 6145;
// Longest text that can go over a box, in bytes without the ending null; paste_over_box adds one
// for that.
constexpr int BLOCK_TEXT_LIMIT = 1024;
constexpr int PROGRESS_AT_ONCE_SIZE = 10000;
constexpr UINT SET_NEXT_X_POSITION = 2458;
// Bit n stands for command 11048 + n. Bits 10, 13 and 14 are clear, so 11058, 11061 and 11062 are
// not treated as pictures, while the highest bit, 17, admits 11065.
constexpr uint32_t PICTURE_MASK = 0x39BFF;  // bits of 11048 + n

// Both top bits must be set, so 0xC6000001 is severe while a cancel such as 0x82000001, with only
// the top bit, is not. Both are negative as int, so a plain test for less than zero can't tell
// them apart.
bool tv_clip_severe(int code) { return (static_cast<uint32_t>(code) & 0xC0000000u) == 0xC0000000u; }
// Compares the whole top byte and ignores the lower 24 bits, so every code from 0x82000000 to
// 0x82FFFFFF counts as a cancel.
bool tv_clip_cancel_class(int code) { return (static_cast<uint32_t>(code) & 0xFF000000u) == 0x82000000u; }

// A view without a document counts as not HTML, so callers need no null check of their own.
bool is_html_document(const text_view& view) {
  return view.document && file_types::is_type_html(view.document->file_type) != 0;
}

// Posts rather than sends, so the paste command that called this returns before the frame handles
// the new one. Without a frame window the command is dropped and the caller isn't told.
void post_to_frame(int id) {
  HWND frame = textview::app()->hwFrame;
  if (frame) win::PostMessageA(frame, win::WM_COMMAND, static_cast<WPARAM>(id), 0);
}

// Removes the conversion files on every path.
struct conversion_files {
  // A name must be added as soon as its file exists, since the destructor deletes only what is
  // listed here. Empty names are skipped.
  std::vector<std::string> names;
  ~conversion_files() {
    for (const std::string& name : names)
      if (!name.empty()) file::delete_file(name.c_str());
  }
};

// The exchange's first selection area, or the caret point.
edit_area_s target_area(const edit_data_exchange& exchange) {
  // Only a linear selection yields an area to replace. In the other case start and end are both
  // the caret, an area of no width, so the same write becomes a plain insert.
  if (exchange.select_mode == 1 && exchange.select_count > 0) {
    // The cast is needed because select_array is called through a const reference here; the area
    // is only read.
    const edx_select_s& s = const_cast<edit_data_exchange&>(exchange).select_array()[0];
    return {s.start_column, s.start_line, s.end_column, s.end_line};
  }
  return {exchange.caret_column, exchange.caret_line, exchange.caret_column, exchange.caret_line};
}

// The file's text with its lines joined by CR, as segments carry them; the
// messages the conversion left in it go to the log first, placed where the
// insert puts them.
int read_converted_file(const std::string& name, int max_line_length, std::string* text, info_view_log* log,
                        const char* title, tv_paste_log_place_s place, int document_lines, int* logged) {
  mapped_data converted;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", name.c_str());
  request.handle = INVALID_HANDLE_VALUE;
  request.max_line_length = max_line_length;
  const int mapped = converted.map_file(&request);
  // A severe code goes back unchanged so that the caller still sees its class. A milder failure is
  // reported here and becomes ERROR_CONDITION, because without the mapped file there is nothing to
  // insert.
  if (mapped < 0) {
    if (tv_clip_severe(mapped)) return mapped;
    mb::internal("text_view::edit_clipboard_paste_special", 2, mapped);
    return ERROR_CONDITION;
  }
  const int lines = converted.get_total_lines();
  if (log) {
    // An upper limit for the lines the messages can land on: a document of 5 lines taking in a
    // file of 3 gives 8. The caller leaves this field at 0 because the file's line count is known
    // only here.
    place.end_line = document_lines + lines;
    // A failure to collect messages stops the paste only when it is severe. Any other negative
    // count is taken as no messages, and the text is still inserted.
    const int count = tv_paste_log_collect(log, &converted, title, place);
    if (count < 0 && tv_clip_severe(count)) return count;
    *logged = count > 0 ? count : 0;
  }
  text->clear();
  // One buffer serves all lines, sized from the longest one with some room to spare. It isn't
  // cleared between reads, so only the returned length says where a line ends.
  std::string line(static_cast<size_t>(converted.longest_line) + 16, '\0');
  for (int n = 0; n < lines; ++n) {
    int length = 0;
    if (const int read = converted.read_line(n, line.data(), &length); read < 0) return read;
    // The CR goes between lines and not after the last: lines "a" and "b" give "a\rb", and a
    // single line gives no break at all, so it can be inserted in the middle of a line. A file
    // without lines gives an empty text.
    if (n > 0) *text += '\r';
    text->append(line.data(), static_cast<size_t>(length));
  }
  return 0;
}

}  // namespace

// One list for the whole process, made on first use and handed out by reference, so a caller can
// change it. Paste Special appends a record after each picture that was pasted successfully.
std::vector<tv_pasted_image_s>& tv_pasted_images() {
  static std::vector<tv_pasted_image_s> images;
  return images;
}

// The caller's array must hold 8 entries: at most one text, two CSV and four RTF ids, then the
// ending 0. The returned count leaves out that 0. An HTML document gets none of the conversions
// here, only EDIT_PASTE_NONE, so the list is never empty.
int tv_paste_popup_ids(const text_view& view, int* ids) {
  int count = 0;
  if (!is_html_document(view)) {
    if (clipboard::ansi_available()) ids[count++] = clip::EDIT_PASTE_TEXT;
    if (clipboard::csv_available()) {
      ids[count++] = clip::EDIT_PASTE_CSV;
      ids[count++] = clip::EDIT_PASTE_CSV_ANSI;
    }
    if (clipboard::rtf_available()) {
      ids[count++] = clip::EDIT_PASTE_RTF_ANSI;
      ids[count++] = clip::EDIT_PASTE_RTF_ASCII;
      if (textview::app()->dev_flag) ids[count++] = clip::EDIT_PASTE_RTF_UNICODE;
      ids[count++] = clip::EDIT_PASTE_RTF_AUTOFORMAT;
    }
  }
  if (count == 0) ids[count++] = clip::EDIT_PASTE_NONE;
  ids[count] = 0;
  return count;
}

// ---- copy, cut and clear ----

int text_view::edit_clipboard_copy(int cut) {
  textview::register_strings();
  if (select_mode == 0) {
    mb::ok(textview::instance(), MESSAGE_SELECT_TO_COPY);
    return ERROR_SOFT;
  }
  edit_data_exchange exchange;
  if (const int filled = emx_get_edx(&exchange); filled < 0) return filled;
  progress window;
  window.set_flags(256);
  window.create("Copy", 2000, nullptr, nullptr);
  window.set_message("Copying data to clipboard");
  copy_paste object;
  const int result = object.copy_ansi(&exchange, &window);
  window.destroy();
  if (result < 0) return result;
  notify_position();
  // Runs only after the copy has succeeded; a failed copy returned above, so the selection stays
  // in the document.
  if (cut) edit_clear(-1);
  return 0;
}

namespace {

// The function code name of an id in the application's function table; ""
// when the table does not know it.
std::string function_code_of(int id) {
  // The menu pointer is untyped in the application record, so its class is checked before any use.
  auto* application_menu = static_cast<menu_support*>(textview::app()->menu);
  if (!menu_support::is_valid_class(application_menu)) return "";
  char code[64] = "";
  if (application_menu->find_function(id, code, nullptr) < 0) return "";
  return code;
}

}  // namespace

int text_view::edit_clipboard_copy_special(int id) {
  edit_data_exchange exchange;
  if (const int filled = emx_get_edx(&exchange); filled < 0) return filled;
  // The command is recognized by its name in the function table and not by its number. An id the
  // table doesn't know gives an empty name, matches none of the cases below and ends in 0 with
  // nothing copied.
  const std::string code = function_code_of(id);
  if (code == "EDIT_COPY_SPECIAL_LAYOUT" || code == "EDIT_COPY_SPECIAL_STYLE") {
    html_post copier;
    const int result = code == "EDIT_COPY_SPECIAL_LAYOUT" ? copier.copy_layout(&exchange) : copier.copy_style(&exchange);
    return result < 0 ? result : 0;
  }
  if (code == "EDIT_COPY_SPECIAL_APPEND" || code == "EDIT_COPY_SPECIAL_EXPORT" || code == "EDIT_COPY_SPECIAL_LINK")
    mb::ok("to be completed", "I");
  return 0;
}

// The menus come from the view's resources by name; the layer reports a menu
// it cannot load.
int text_view::edit_clipboard_copy_special_popup(win::POINT* point) {
  auto* application_menu = static_cast<menu_support*>(textview::app()->menu);
  if (!menu_support::is_valid_class(application_menu)) {
    mb::internal("text_view::edit_clipboard_copy_special_popup", 1, -1);
    return ERROR_CONDITION;
  }
  // Must come before track_popup, which is given the menu only by name.
  tv_register_command_resources();
  const char* name = is_html_document(*this) ? "CV_EditCopyPopup" : "EditCopyPopup";
  return application_menu->track_popup(textview::instance(), name, point, nullptr);
}

int text_view::edit_clear(int) {
  if (select_mode != 1 && select_mode != 2 && select_mode != 3) return ERROR_EOD;
  edit_data_exchange exchange;
  if (const int filled = emx_get_edx(&exchange); filled < 0) return filled;
  if (const int opened = exchange.transaction_open(0); opened < 0) return opened;
  // From the last area up, so that earlier areas keep their positions.
  int first_column = 0, first_line = 0, result = 0;
  for (int n = exchange.select_count - 1; n >= 0 && result >= 0; --n) {
    const edx_select_s& s = exchange.select_array()[n];
    if (select_mode == 2) {
      // A box: realized columns on every line.
      for (int line = s.end_line; line >= s.start_line && result >= 0; --line) {
        // The same realized column can be a different native column on each line, so both edges
        // are converted line by line. Each write stays within one line, so a box clear never joins
        // lines.
        int from = s.start_column, to = s.end_column;
        document->realized_to_native_position(line, s.start_column, &from);
        document->realized_to_native_position(line, s.end_column, &to);
        exchange.segment = md_segment_s{};
        exchange.segment.region = {from, line, to, line};
        // Replacing a region with an empty text is how text is deleted; the cast is there only
        // because the segment's pointer isn't const.
        exchange.segment.text = const_cast<char*>("");
        result = exchange.write_segment();
      }
      document->realized_to_native_position(s.start_line, s.start_column, &first_column);
    } else {
      exchange.segment = md_segment_s{};
      exchange.segment.region = {s.start_column, s.start_line, s.end_column, s.end_line};
      exchange.segment.text = const_cast<char*>("");
      result = exchange.write_segment();
      first_column = s.start_column;
    }
    first_line = s.start_line;
  }
  // Closed after a failed write too, so that the transaction doesn't stay open; the error is
  // returned only afterwards.
  exchange.transaction_close();
  if (result < 0) return result;
  exchange.set_caret_position(first_column, first_line);
  exchange.reset_select(0);
  exchange.update_window_as_required(1);
  return 0;
}

// ---- paste ----

namespace {

// One line of text into every line of the box.
int paste_over_box(text_view& view, edit_data_exchange* exchange) {
  // The text is read and checked before the transaction opens, so a refused paste leaves the
  // document as it was.
  copy_paste reader;
  if (const int opened = reader.open_existing(nullptr); opened < 0) return opened;
  char text[BLOCK_TEXT_LIMIT + 1] = "";
  const int read = reader.get_ansi(text, sizeof text);
  reader.close();
  if (read < 0) return read;
  // A break at the very end counts as well: "abc" followed by CR LF is refused, even though it
  // shows as one line.
  if (std::strpbrk(text, "\r\n\f")) {
    mb::ok(textview::instance(), MESSAGE_SINGLE_LINE_ONLY);
    return ERROR_CANCEL;
  }
  if (exchange->select_count < 1) return ERROR_CANCEL;
  // A copy, so the loop's bounds and columns don't depend on what the writes do to the exchange's
  // array.
  const edx_select_s box = exchange->select_array()[0];
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  int result = 0;
  for (int line = box.start_line; line <= box.end_line && result >= 0; ++line) {
    int from = box.start_column, to = box.end_column;
    view.document->realized_to_native_position(line, box.start_column, &from);
    view.document->realized_to_native_position(line, box.end_column, &to);
    exchange->segment = md_segment_s{};
    exchange->segment.region = {from, line, to, line};
    exchange->segment.text = text;
    result = exchange->write_segment();
  }
  exchange->transaction_close();
  if (result < 0) return result;
  exchange->update_window_as_required(1);
  return 0;
}

}  // namespace

int text_view::paste_ansi_at_caret(edit_data_exchange* given) {
  edit_data_exchange own;
  edit_data_exchange* exchange = given;
  // A caller with an exchange at hand passes it in; with null one is filled from the view and
  // lives only for this call.
  if (!exchange) {
    if (const int filled = emx_get_edx(&own); filled < 0) return filled;
    exchange = &own;
  }
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  exchange->flags |= EDX_TRANSACTION_OPEN;
  copy_paste object;
  // The view's own caret fields are passed by address, so the paste can move the caret directly,
  // unlike edit_clipboard_paste, which passes local variables.
  const int result = object.paste_ansi(exchange, &caret_column, &caret_line, 0);
  exchange->transaction_close();
  return result < 0 ? result : 0;
}

int text_view::edit_clipboard_paste(win::POINT*) {
  textview::register_strings();
  // The cases run from the most special to plain text, and the first that applies ends the
  // command. A box with no text on the clipboard falls through to the next check, which refuses it
  // with a message.
  if (select_mode == 2 && clipboard::ansi_available()) {
    edit_data_exchange exchange;
    if (const int filled = emx_get_edx(&exchange); filled < 0) return filled;
    return paste_over_box(*this, &exchange);
  }
  if (select_mode != 0 && select_mode != 1) {
    mb::ok(textview::instance(), MESSAGE_PASTE_AT_POINT);
    return ERROR_CANCEL;
  }
  edit_data_exchange exchange;
  if (const int filled = emx_get_edx(&exchange); filled < 0) return filled;
  // The family's table layouts and block styles into HTML documents.
  {
    copy_paste reader;
    cb_control_s record{};
    if (clipboard::control_available() && reader.open_existing(nullptr) == 0 && reader.get_control(&record, nullptr) >= 0) {
      reader.close();
      // For another record type or a document that isn't HTML, the record is ignored and the paste
      // goes on to the RTF and text cases.
      if ((record.type == 22 || record.type == 17) && is_html_document(*this)) {
        html_paste paste;
        return paste.paste_qvx_dispatch(&exchange);
      }
    }
  }
  // RTF into a plain text document asks how.
  if (document && static_cast<int>(document->file_type & 0xFFFF) == FT_ANSI_TYPE && clipboard::rtf_available()) {
    copy_paste chooser;
    const int chosen = chooser.paste_special(&exchange, 0, nullptr);
    // The value 2 has to be caught before the test for zero or more, or it would be posted as a
    // command. A negative code that is neither cancel nor severe passes both tests, and the paste
    // goes on as plain text.
    if (chosen == 2 || tv_clip_cancel_class(chosen) || tv_clip_severe(chosen)) return chosen;
    if (chosen >= 0) {
      // The conversion isn't run here: the chosen id goes through the frame and comes back to the
      // view as a command of its own.
      post_to_frame(chosen);
      return 0;
    }
  }
  // Text.
  const int lines_before = select_mode == 0 && document ? document->get_total_lines() : -1;
  const int column_before = caret_column;
  if (const int opened = exchange.transaction_open(0); opened < 0) return opened;
  copy_paste object;
  int column = 0, line = 0;
  const int result = object.paste_ansi(&exchange, &column, &line, 0);
  exchange.transaction_close();
  if (result < 0) return result;
  // lines_before is -1 when there was a selection, which rules this out. Otherwise it applies when
  // the paste added no line: with the caret at column 10 and one word pasted, the edit window is
  // sent 10, the column before the paste.
  if (lines_before >= 0 && document->get_total_lines() == lines_before && edit_window)
    win::SendMessageA(edit_window, SET_NEXT_X_POSITION, static_cast<WPARAM>(column_before), 0);
  return 0;
}

int text_view::edit_clipboard_paste_popup(win::POINT* point) {
  // Room for the seven ids that tv_paste_popup_ids can list and the ending 0; adding an id there
  // means enlarging this array.
  int ids[8];
  tv_paste_popup_ids(*this, ids);
  auto* application_menu = static_cast<menu_support*>(textview::app()->menu);
  if (!menu_support::is_valid_class(application_menu)) return ERROR_CONDITION;
  win::HMENU menu = application_menu->create_menu(ids, 0);
  if (!menu) {
    mb::internal("text_view::edit_clipboard_paste_popup", 2, -1);
    return ERROR_WINDOWS_API | static_cast<int>(win::GetLastError());
  }
  // Nothing is pasted here: the result of the popup goes back to the caller, which has to act on
  // it. The menu was created for this one call and is destroyed before returning.
  const int chosen = application_menu->track_popup(menu, point, nullptr, PP_RETURN_COMMAND);
  win::DestroyMenu(menu);
  return chosen;
}

// ---- Paste Special ----

int text_view::html_paste_special(void*, int id, copy_paste* object, progress* window, const std::string& source,
                                  const std::string& destination) {
  translate converter;
  switch (id) {
    case clip::EDIT_PASTE_HTML_CLEANED: {
      if (const int read = object->get_html(source.c_str()); read < 0) return read;
      // The clipboard is let go before the conversion, which needs only the file, so other
      // programs aren't kept waiting for it.
      object->close();
      window->set_message("Translate HTML...");
      hth_options_s options;
      object->get_hth_options(&options);
      return converter.html_to_html(source.c_str(), destination.c_str(), 0x400000, window, &options);
    }
    case clip::EDIT_PASTE_HTML_NATIVE:
      // No conversion, so the data goes straight into the destination file and source stays
      // unused. The clipboard is still open on return; the caller closes it.
      return object->get_html(destination.c_str());
    case clip::EDIT_PASTE_TEXT_HTML: {
      if (const int read = object->get_ansi(source.c_str()); read < 0) return read;
      object->close();
      window->set_message("Translate to HTML...");
      return converter.print_image_to_html_block(source.c_str(), destination.c_str(), 0x400000, window);
    }
    default:
      mb::internal("text_view::html_paste_special", 1, -1);
      return static_cast<int>(0xC6000001u);
  }
}

int text_view::edit_clipboard_paste_special(int id) {
  textview::register_strings();
  // 1.
  if (select_mode != 0 && select_mode != 1) {
    mb::ok(textview::instance(), MESSAGE_PASTE_AT_POINT);
    return ERROR_CANCEL;
  }
  edit_data_exchange exchange;
  if (const int filled = emx_get_edx(&exchange); filled < 0) return filled;
  // 2.
  if (id == EDIT_PASTE_SPECIAL) {
    // This id only asks. The pick is posted to the frame and reaches this method again with its
    // own id, which then takes one of the paths below.
    copy_paste chooser;
    const int chosen = chooser.paste_special(&exchange, 1, nullptr);
    if (chosen < 0) return chosen;
    post_to_frame(chosen);
    return 0;
  }
  // The ids that need nothing read.
  if (id == clip::EDIT_PASTE_NONE) {
    mb::ok(textview::instance(), MESSAGE_NOTHING_TO_PASTE);
    return ERROR_CANCEL;
  }
  if (id == clip::EDIT_PASTE_META_HTML || id == clip::EDIT_PASTE_META_TEXT) {
    mb::ok("Image Paste not Complete", "I");
    return ERROR_CANCEL;
  }
  if (id >= clip::EDIT_PASTE_XBRL_ALL && id <= clip::EDIT_PASTE_XBRL_HTML_IN_CELL) {
    mb::internal("text_view::edit_clipboard_paste_special", 1, -1);
    // Both top bits are set, so callers that test for a severe code treat this as one.
    return static_cast<int>(0xC6000001u);
  }
  // 3.
  progress window;
  window.set_flags(256);
  window.create("Paste Special", 500, nullptr, nullptr);
  window.set_message("Getting Data From Clipboard (waiting) ...");
  // 4. Pictures.
  if (id >= 11048 && id <= 11065 && (PICTURE_MASK >> (id - 11048)) & 1) {
    html_paste paste;
    char written[4096 + 2] = "";
    const int result = paste.paste_html_image(&exchange, id, written, &window);
    window.destroy();
    if (result < 0) return result;
    // Recorded only after success. A view with no document, or a document with no file name, is
    // stored under an empty name.
    tv_pasted_images().push_back({document && document->get_filename() ? document->get_filename() : "", written});
    return 0;
  }
  // 5. The data into the temporary files, converted where the id says.
  copy_paste object;
  if (const int opened = object.open_existing(nullptr); opened < 0) return opened;
  if (const int made = object.create_temp_file_set(); made < 0) return made;
  // From here on the two files are used by name only, by the clipboard readers, the converters and
  // the final read.
  object.close_temp_file_set();
  conversion_files files;
  const std::string source = object.source_temp_name(), destination = object.destination_temp_name();
  // Every return from here on deletes both files, so the result must be in the document before
  // this method ends.
  files.names = {source, destination};
  // The size tested is that of the clipboard's plain text, whichever conversion was picked.
  if (object.get_ansi_size() > PROGRESS_AT_ONCE_SIZE) window.create_now();
  translate converter;
  int result = 0;
  switch (id) {
    case clip::EDIT_PASTE_TEXT:
      // Formats that need no conversion are written directly to the destination, since that is the
      // only file read at the end. The converting cases fill source first.
      result = object.get_ansi(destination.c_str());
      break;
    case clip::EDIT_PASTE_CSV:
      result = object.get_csv(destination.c_str());
      break;
    case clip::EDIT_PASTE_CSV_ANSI:
    case clip::EDIT_PASTE_CSV_HTML:
      result = object.get_csv(source.c_str());
      // Closed before the result is tested, so the clipboard is released whether or not the read
      // worked, and before the conversion starts.
      object.close();
      if (result < 0) break;
      window.set_message("Translate CSV...");
      result = id == clip::EDIT_PASTE_CSV_HTML ? converter.csv_to_html(source.c_str(), destination.c_str(), &window)
                                               : converter.csv_to_print_image(source.c_str(), destination.c_str(), &window);
      break;
    case clip::EDIT_PASTE_RTF_ANSI:
    case clip::EDIT_PASTE_RTF_ASCII:
    case clip::EDIT_PASTE_RTF_UNICODE: {
      result = object.get_rtf(source.c_str());
      object.close();
      if (result < 0) break;
      window.set_message("Translate RTF...");
      rpi_options_s options;
      object.get_rpi_options(&options);
      // The output kind goes into the low bits of the flags: 0x420001 for ANSI, 0x420000 for ASCII
      // and 0x420002 for Unicode.
      const uint32_t code = id == clip::EDIT_PASTE_RTF_ANSI ? 1 : id == clip::EDIT_PASTE_RTF_ASCII ? 0 : 2;
      result = converter.rtf_to_print_image(source.c_str(), destination.c_str(), 0x420000 + code, &window, &options);
      break;
    }
    case clip::EDIT_PASTE_RTF_AUTOFORMAT: {
      char print_image[4096];
      // This path has two stages and needs a third file between them: RTF to a print image, then
      // the print image through auto_format into the destination.
      if (const int made = file::get_temp_filename(print_image, nullptr, "Paste Special"); made < 0) {
        mb::internal("text_view::edit_clipboard_paste_special", 1, made & 0xFFFF);
        result = made;
        break;
      }
      // Listed before anything is written to it, so it is deleted on the failing paths as well.
      files.names.push_back(print_image);
      result = object.get_rtf(source.c_str());
      object.close();
      if (result < 0) break;
      window.set_message("Translate RTF ...");
      rpi_options_s options;
      object.get_rpi_options(&options);
      result = converter.rtf_to_print_image(source.c_str(), print_image, 0x420002, &window, &options);
      if (result < 0) break;
      int show_options = 0;
      object.get_rta_options(&show_options);
      reformat formatter;
      // The two flag values differ in one bit, 0x10, which is set when the options are not to be
      // shown.
      result = formatter.auto_format(print_image, destination.c_str(), show_options ? 0x10080 : 0x10090, nullptr);
      break;
    }
    case clip::EDIT_PASTE_HTML_CLEANED:
    case clip::EDIT_PASTE_HTML_NATIVE:
    case clip::EDIT_PASTE_TEXT_HTML:
      result = html_paste_special(nullptr, id, &object, &window, source, destination);
      break;
    default:
      // The other conversions have no form of their own: they insert the
      // empty destination file.
      break;
  }
  // Needed for the cases that read straight into the destination or read nothing; the converting
  // ones have already closed the clipboard.
  object.close();
  window.destroy();
  if (result < 0) return result;
  // 7. The destination file spliced in as one transaction, its conversion
  // messages logged at the lines they land on.
  const edit_area_s target = target_area(exchange);
  info_view_log log;
  log.tab_icon = reinterpret_cast<intptr_t>(copy_paste::paste_special_get_icon());
  // The last field is only a placeholder; read_converted_file fills it in its own copy once it
  // knows how many lines were converted.
  const tv_paste_log_place_s place{document ? document->get_filename() : nullptr, edit_window, target.start_y, 0};
  const char* title = id == clip::EDIT_PASTE_RTF_AUTOFORMAT ? "RTF Import to Auto Format" : nullptr;
  std::string text;
  int logged = 0;
  // A document that expands tabs takes longer lines.
  const int max_line_length = document && (document->state & MD_STATE_EXPAND_TABS) ? 18432 : 2048;
  if (const int read = read_converted_file(destination, max_line_length, &text, &log, title, place,
                                           document ? document->get_total_lines() : 0, &logged);
      read < 0)
    return read;
  // Opened only now that the whole text is in memory, so a failed clipboard read or conversion
  // never leaves a transaction behind.
  if (const int opened = exchange.transaction_open(0); opened < 0) return opened;
  exchange.segment = md_segment_s{};
  exchange.segment.region = target;
  // Points into text, which must stay alive and unchanged until write_segment returns.
  exchange.segment.text = text.data();
  result = exchange.write_segment();
  exchange.transaction_close();
  // The messages explain a failed insert as well as a finished one.
  if (logged > 0) tv_paste_log_show(&log);
  if (result < 0) return result;
  exchange.set_caret_position(-1, -1);
  exchange.reset_select(0);
  exchange.update_window_as_required(1);
  return 0;
}
