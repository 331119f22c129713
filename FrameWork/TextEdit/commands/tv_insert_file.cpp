// Insert File: another file's text at the caret, as one undoable step. Plain
// text goes in as it is; any other file (Word, Excel, RTF, CSV, HTML ...) is
// converted through the translation front end to text, or to HTML for an
// HTML document, and the result spliced in so that inserted HTML closes and
// reopens the element around the caret.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_data.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/TextEdit/commands/tv_file_strings.h"
#include "FrameWork/TextEdit/options/textview_base.h"
#include "FrameWork/TextEdit/view/text_view.h"
#include "FrameWork/Translate/exchange/translate.h"

namespace {

// Inserts a file's text over the linear selection or at the caret. insert_file() finds the name
// and the type, then takes one of two paths: plain text is read directly, and other types go
// through insert_file_import(), which converts into a temporary file that insert_converted_file()
// reads back. Both paths join line ends as a single CR and finish in insert_splice_text(). The
// text is complete before the transaction opens, so a failure to read or convert leaves the
// document as it was.
constexpr uint32_t INSERT_TYPE_ANSI = 6145, INSERT_TYPE_HTML = 6401, INSERT_TYPE_MHT = 22533;
constexpr uint32_t INSERT_TYPE_VERSION_BITS = 0x00FF0000u;
constexpr int32_t INSERT_IMPORT_FLAGS = 0x2100000;
constexpr int INSERT_LINE_LENGTH = 2048;

// Compares the top byte alone, so 0x82000005 counts as a cancel whatever its lower bits are. The
// import uses this to return without an error message.
bool tv_insert_cancel_class(int code) { return (static_cast<uint32_t>(code) & 0xFF000000u) == 0x82000000u; }

bool insert_into_html(const text_view& view) {
  return view.document != nullptr && file_types::is_type_html(view.document->file_type) != 0;
}

// The open document of a file in the edit manager, or null.
mapped_data* insert_open_document(const char* name) {
  auto* manager = static_cast<edit_manager*>(textview::app()->edit_manager);
  if (manager == nullptr) return nullptr;
  const int index = manager->find_entry(name);
  return index >= 0 ? manager->get_mapped_data(index) : nullptr;
}

// The exchange's linear selection, or the caret point.
edit_area_s insert_target_area(edit_data_exchange& exchange) {
  // Just the first selection record is used. Other selection modes fall through to the caret.
  if (exchange.select_mode == EDO_LINEAR_SELECT && exchange.select_count > 0) {
    const edx_select_s& s = exchange.select_array()[0];
    return {s.start_column, s.start_line, s.end_column, s.end_line};
  }
  // Start and end are equal, so the area is empty and the write replaces nothing.
  return {exchange.caret_column, exchange.caret_line, exchange.caret_column, exchange.caret_line};
}

// Writes the text over the area as one transaction; the caret goes to its end.
int insert_splice_text(edit_data_exchange& exchange, const edit_area_s& area, std::string* text) {
  if (const int opened = exchange.transaction_open(0); opened < 0) return opened;
  exchange.segment = md_segment_s{};
  exchange.segment.region = area;
  // The segment borrows the string's buffer, so the caller's text has to stay alive and unchanged
  // until write_segment() returns.
  exchange.segment.text = text->data();
  const int written = exchange.write_segment();
  // Closes before the result is tested, so a failed write does not leave the transaction open. The
  // caret and selection are then left alone.
  exchange.transaction_close();
  if (written < 0) return written;
  exchange.set_caret_position(-1, -1);
  exchange.reset_select(0);
  exchange.update_window_as_required(1);
  return 0;
}

// A pool's text, or empty.
std::string insert_pool_text(xStringPool& pool) {
  // An empty pool is answered without asking for its string. The copy ends at the first zero byte
  // in the pool.
  return pool.get_pool_size() > 0 ? std::string(pool.get_string_pointer(0)) : std::string();
}

// A text file's contents with CR LF and LF line ends made into CR.
std::string insert_segment_text(const std::string& file) {
  std::string text;
  text.reserve(file.size());
  for (size_t i = 0; i < file.size(); ++i) {
    // Drops the CR of a CR LF pair; the LF that follows becomes the CR on the next pass.
    // "a\r\nb\nc" gives "a\rb\rc", and a lone CR is kept.
    if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n') continue;
    text += file[i] == '\n' ? '\r' : file[i];
  }
  return text;
}

// The converted file read as one segment text; a mapping failure that is
// not severe is reported as the command's own.
int insert_read_converted(const char* name, std::string* text) {
  mapped_data converted;
  md_map_control_s request{};
  std::snprintf(request.file_name, sizeof request.file_name, "%s", name);
  request.handle = INVALID_HANDLE_VALUE;
  request.max_line_length = INSERT_LINE_LENGTH;
  const int mapped = converted.map_file(&request);
  if (mapped < 0) {
    // Severe codes go back unchanged and without a message from here. Other mapping failures are
    // reported and become ERROR_CONDITION.
    if (IsSevere(mapped)) return mapped;
    mb::internal("text_view::insert_file", 2, mapped);
    return ERROR_CONDITION;
  }
  text->clear();
  // read_line() is given no buffer size, so the room has to be reserved here: a longest line of
  // 100 gives 316 bytes.
  std::vector<char> line(static_cast<size_t>(converted.longest_line) * 3 + 16);
  for (int n = 0; n < converted.get_total_lines(); ++n) {
    int length = 0;
    if (const int read = converted.read_line(n, line.data(), &length); read < 0) return read;
    // The CR goes between lines and not after the last, so three lines give two CRs and the insert
    // adds no line end of its own.
    if (n > 0) *text += '\r';
    text->append(line.data(), static_cast<size_t>(length));
  }
  return 0;
}

// Removes a temporary file on every path.
struct insert_temporary_file {
  // Stays empty until a name is made, and the destructor deletes nothing while it is empty.
  char name[4096] = {};
  ~insert_temporary_file() {
    if (name[0]) file::delete_file(name);
  }
};

}  // namespace

// A null or empty name opens the file dialog. Negative codes are failures or a dialog that gave no
// file, and 0 means the text was written.
int text_view::insert_file(char* name) {
  tv_file_strings::register_table();
  if (document == nullptr) return ERROR_CONDITION;
  // 1.
  std::string source = name != nullptr ? name : "";
  if (source.empty()) {
    file_browse_s request{};
    request.instance = textview::instance();
    request.owner = textview::app()->hwFrame;
    request.scope_mode = BROWSE_OPEN;
    const bool html = insert_into_html(*this);
    request.title_id = html ? tv_file_strings::INSERT_HTML_TITLE : tv_file_strings::INSERT_TEXT_TITLE;
    request.filter_id = html ? tv_file_strings::INSERT_HTML_FILTERS : tv_file_strings::INSERT_TEXT_FILTERS;
    if (!document->is_untitled()) {
      const std::string own = document->get_filename();
      // Starts the dialog in the document's own folder: "C:\docs\a.txt" is cut to "C:\docs\", with
      // the separator kept. An untitled document has no folder to offer.
      const size_t cut = own.find_last_of("/\\");
      if (cut != std::string::npos)
        std::snprintf(request.path, sizeof request.path, "%s", own.substr(0, cut + 1).c_str());
    }
    if (const int chosen = browse::open_file(&request); chosen < 0) return chosen;
    source = request.file_name;
  }
  // 2. The file's type.
  mapped_data* open = insert_open_document(source.c_str());
  uint32_t type = 0;
  if (open != nullptr) {
    // For a file that is already open, its document supplies the type and the disk is not asked.
    type = open->file_type;
  } else {
    file_data_s data{};
    const int found = file_types::get_file_type(source.c_str(), &data);
    // A negative result is an error code and otherwise it is the type. Severe errors return
    // silently, file errors are reported with the file's name, and the rest become ERROR_CONDITION
    // after an internal message.
    if (found < 0) {
      if (IsSevere(found)) return found;
      if ((static_cast<uint32_t>(found) & 0xFF000000u) == static_cast<uint32_t>(ERROR_FILE)) {
        file::report_open_file_error(source.c_str(), found);
        return found;
      }
      mb::internal("text_view::insert_file", 1, found);
      return ERROR_CONDITION;
    }
    type = static_cast<uint32_t>(found);
    // The detailed record overrules the returned type for this one format.
    if (data.f_type == INSERT_TYPE_MHT) type = INSERT_TYPE_MHT;
  }
  // Clears bits 16 to 23 before the comparison: 0x00031801 becomes 0x1801, which is 6145, and so
  // counts as plain text.
  type &= ~INSERT_TYPE_VERSION_BITS;
  if (type != INSERT_TYPE_ANSI) return insert_file_import(source.c_str());
  // 3. Plain text at the caret.
  std::string text;
  // Takes the text from the open document, so edits not yet saved are part of the insert.
  if (open != nullptr) {
    xStringPool pool;
    if (const int exported = open->export_to_pool(&pool); exported < 0) return exported;
    text = insert_segment_text(insert_pool_text(pool));
  } else {
    xStringPool pool;
    if (const int read = pool.append_from_file(source.c_str()); read < 0) {
      if (!IsSevere(read)) file::report_open_file_error(source.c_str(), read);
      return read;
    }
    text = insert_segment_text(insert_pool_text(pool));
  }
  edit_data_exchange exchange;
  if (const int filled = emx_get_edx(&exchange); filled < 0) return filled;
  return insert_splice_text(exchange, insert_target_area(exchange), &text);
}

// Converts the named file to a temporary one and inserts that. The temporary file's object is
// declared first, so the file outlives the reading and is deleted on each return after it was
// named.
int text_view::insert_file_import(const char* name) {
  insert_temporary_file output;
  if (const int made = file::get_temp_filename(output.name, insert_into_html(*this) ? "htm" : "txt", "Insert File");
      made < 0)
    return made;
  translate_select_s select{};
  std::snprintf(select.source, sizeof select.source, "%s", name);
  std::snprintf(select.destination, sizeof select.destination, "%s", output.name);
  select.temp_made = 1;
  // Has to follow the same test as the temporary file's extension above, or the name and the
  // contents would disagree.
  select.destination_format = insert_into_html(*this) ? INSERT_TYPE_HTML : INSERT_TYPE_ANSI;
  select.caption = "Insert Document File";
  select.flags = INSERT_IMPORT_FLAGS;
  translate converter;
  const int converted = converter.import_file(&select);
  if (converted < 0) {
    if (tv_insert_cancel_class(converted)) return converted;
    if (!IsSevere(converted)) file::report_open_file_error(name, converted);
    return converted;
  }
  progress window;
  window.set_flags(256);
  window.create("Insert File", 500, nullptr, nullptr);
  // The result is held so that the progress window is destroyed after a failed insert too.
  const int result = insert_converted_file(output.name, &window);
  window.destroy();
  return result;
}

int text_view::insert_converted_file(const char* converted, progress* window) {
  edit_data_exchange exchange;
  if (const int filled = emx_get_edx(&exchange); filled < 0) return filled;
  // Taken before the HTML step, which may replace it with an adjusted area.
  edit_area_s area = insert_target_area(exchange);
  // Inserted HTML closes the elements open at the caret and reopens them.
  std::vector<char> before(HFS_SPLICE_TEXT_SIZE), after(HFS_SPLICE_TEXT_SIZE);
  // Both buffers start zero-filled, so in a document that is not HTML they act as empty strings
  // and the joining below adds nothing.
  if (insert_into_html(*this)) {
    html_file_scan scan;
    if (const int found = scan.find_insert_point(document, area.start_x, area.start_y, 1); found < 0) return found;
    // Works on a copy, and area changes only once the splice strings were made.
    edit_area_s splice = area;
    if (const int got = scan.get_splice_strings(&splice, before.data(), after.data(), 0); got < 0) return got;
    area = splice;
  }
  if (window != nullptr) window->set_message("Assemble Data for Insert ...");
  std::string text;
  if (const int read = insert_read_converted(converted, &text); read < 0) return read;
  // The order matters: closing tags, then the inserted text, then the tags that reopen the
  // elements. Both buffers are read up to their first zero byte.
  text = std::string(before.data()) + text + after.data();
  if (window != nullptr) window->set_message("Insert...");
  return insert_splice_text(exchange, area, &text);
}
