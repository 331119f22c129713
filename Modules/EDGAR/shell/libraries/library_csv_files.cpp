// The CSV sources and targets the libraries' imports and exports offer: the
// clipboard's CSV through a temporary file, a file chosen to import, and a
// file chosen to export to.
#include <cstring>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "Modules/EDGAR/shell/libraries/library.h"
#include "Modules/EDGAR/submission/edgar_strings.h"
#include "Platform/file_save.h"
#include "Platform/win_error.h"

namespace {

// "CSV Files (*.csv)|*.csv|All Files (*.*)|*.*|" with each bar a NUL.
char lib_csv_filters[] = "CSV Files (*.csv)\0*.csv\0All Files (*.*)\0*.*\0";

// Reads the system's last error, so it has to be called before another system call can replace it.
std::string lib_csv_system_error() { return library_messages::error_text(win_error::get_last()); }

}  // namespace

// Appends one field to a CSV row, with a comma before it unless it is the first; the line end is
// left to the caller. The text a "b", c becomes "a ""b"", c", while an empty text adds nothing but
// its comma.
void library_csv::append_field(std::string* out, std::string_view text, bool first) {
  if (!first) out->push_back(',');
  // Blanks at either end also call for quotes, since a reader may trim them from an unquoted
  // field.
  bool quote = !text.empty() && (text.front() == ' ' || text.back() == ' ' || text.front() == '\t' || text.back() == '\t');
  for (char c : text)
    if (c == ',' || c == '"' || c == '\r' || c == '\n') {
      quote = true;
      break;
    }
  if (!quote) {
    out->append(text);
    return;
  }
  out->push_back('"');
  for (char c : text) {
    if (c == '"') out->push_back('"');
    out->push_back(c);
  }
  out->push_back('"');
}

int library::get_csv(void** file, char* name, int source) {
  // The name stays empty unless a temporary file is made. take_csv relies on this to tell a file
  // it has to delete from one the user chose.
  name[0] = 0;
  *file = INVALID_HANDLE_VALUE;
  if (source == 1) {
    clipboard board;
    if (const int code = board.open_existing(nullptr); code < 0) return code;
    int result = 0;
    // The temporary file is written where it stands, to be read back at once.
    file::stream_creates in_place;
    HANDLE made = file::create(name, file::FO_TEMP_FILE, &result, "library::get_csv");
    if (made == INVALID_HANDLE_VALUE) {
      // The error text is fetched while the arguments are built, before closing the clipboard can
      // change the last error.
      mb::ok(edgar_strings::instance(), 6108, "create temp", lib_csv_system_error().c_str());
      board.close();
      return ERROR_FILE_EXTERNAL;
    }
    if (const int code = board.get_csv(made); code < 0) {
      file::close(made);
      mb::ok(edgar_strings::instance(), 6109);
      board.close();
      return code;
    }
    board.close();
    // The caller reads the CSV from the start.
    file::set_position(made, 0, 1);
    *file = made;
    return 0;
  }
  file_browse_s request{};
  char title[] = "Import From CSV...";
  request.filters = lib_csv_filters;
  request.title = title;
  // A negative code from the file dialog goes back unchanged, with the handle still invalid and no
  // message shown here.
  if (const int code = browse::open_file(&request); code < 0) return code;
  int result = 0;
  HANDLE opened = file::open(request.file_name, file::FO_READ | file::FO_SHARE_READ, &result);
  if (opened == INVALID_HANDLE_VALUE) {
    mb::ok(edgar_strings::instance(), 6108, "open", lib_csv_system_error().c_str());
    return ERROR_FILE_EXTERNAL;
  }
  *file = opened;
  return 0;
}

// Asks for the target, then lets save_file_exist refuse the name. `name` is written only on
// success and must have room for the whole path, as no size is passed; put_csv gives it 4096
// bytes.
int library::get_csv_fn(char* name) {
  file_browse_s request{};
  char title[] = "Export to CSV...";
  request.filters = lib_csv_filters;
  request.title = title;
  if (const int code = browse::save_file(&request); code < 0) return code;
  if (const int code = browse::save_file_exist(request.file_name, 0); code < 0) return code;
  std::strcpy(name, request.file_name);
  return 0;
}

int library::put_csv(HWND owner, const std::string& text, int to_clipboard) {
  if (to_clipboard != 0) {
    clipboard board;
    if (const int code = board.create_new(owner); code < 0) return code;
    // The result is kept so that the clipboard is closed whether or not the text could be posted.
    const int code = board.post_csv(text.c_str());
    board.close();
    return code;
  }
  char name[4096] = {};
  if (const int code = get_csv_fn(name); code < 0) return code;
  return platform::save_whole_file(name, text.data(), text.size()) ? 0 : ERROR_FILE_EXTERNAL;
}

// Gets the CSV, hands its open handle to `import` and returns that function's code. The handle is
// closed here, so `import` must leave it open.
int library::take_csv(int from_clipboard, const std::function<int(HANDLE)>& import) {
  void* handle = nullptr;
  char name[4096] = {};
  if (const int code = get_csv(&handle, name, from_clipboard != 0 ? 1 : 0); code < 0) return code;
  const int code = import(static_cast<HANDLE>(handle));
  file::close(static_cast<HANDLE>(handle));
  // Deleted after the handle is closed and whatever the import returned. A file the user chose
  // never gets here, because its name was left empty.
  if (from_clipboard != 0 && name[0] != 0) file::delete_file(name);
  return code;
}
