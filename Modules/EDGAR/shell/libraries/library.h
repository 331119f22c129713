// library: the base of the reference libraries (CIKs, series and classes,
// reporting owners). It finds the library folder, opens, creates, converts
// and rewrites the shared control file "libctrl.bin", checks the password,
// keeps one editor per folder (the control file's write lock; readers are
// never refused), and offers the backups, the block container and the safe
// rewrite of a data file under the editor's lock.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Modules/EDGAR/shell/libraries/library_control_file.h"
#include "Platform/win_types.h"

class dialog_page;

class data_table;

// The records of a CSV text, read as the table build reads them (lines end
// at CR LF, LF or CR; blank lines are no record; a quoted field may run on
// over line ends, which its text keeps as "\r"; a doubled quote in a quoted
// field is one quote; a cell's text is cut as a table cell's is), without
// the table's document and cell records: the imports read row after row.
class csv_rows {
 public:
  // 0, or ERROR_OVERFLOW for a line longer than a document line may be
  // or a text of 1 GB or more.
  int read(const char* text);
  int rows() const { return static_cast<int>(row_starts.size()) - 1; }
  // The most fields a record has.
  int columns() const { return widest; }
  // A cell's text; empty past the end of its record.
  void cell(int row, int column, std::string* out) const;

 private:
  // A field's place in the text (texts of 1 GB and more are refused, so
  // that it fits in eight bytes).
  struct field_s {
    uint32_t start;
    uint32_t length : 30;
    uint32_t quoted : 1;
    uint32_t joined : 1;  // it runs over a line end
  };
  std::string text;  // the records, their line ends inside quotes as "\n"
  std::vector<field_s> fields;
  std::vector<uint32_t> row_starts{0};  // into fields, one more than rows
  int widest = 0;
};

class library {
 public:
  library();
  virtual ~library();
  library(const library&) = delete;
  library& operator=(const library&) = delete;

  // access 0 reads, anything else edits; silent 0 takes the object's own.
  virtual int open(int access, int silent);
  virtual int create(char* control_path);
  virtual int close();
  virtual int check_close(dialog_page* page);

  int has_password();
  // A handle with CSV text to import: source 1 the clipboard (through a
  // temporary file named in `name`, which the caller deletes), else a file
  // the user chooses (the caller closes it; `name` stays empty).
  int get_csv(void** file, char* name, int source);
  // The CSV file the user chooses to export to (4096 bytes of `name`).
  int get_csv_fn(char* name);
  // The managers' Tools steps: CSV text onto the clipboard (for the window
  // `owner`) or into a file the user names; CSV from the clipboard or from a
  // file the user chooses handed to `import`, the handle closed and the
  // clipboard's temporary file deleted after. The step's code.
  int put_csv(HWND owner, const std::string& text, int to_clipboard);
  int take_csv(int from_clipboard, const std::function<int(HANDLE)>& import);
  int is_dirty(const char* data_file_name);
  // The table of a CSV text (null reads as empty); the table build's code,
  // having shown 6110 when it fails and the library is not silent.
  int csv_table(const char* text, data_table* table) const;
  // The same as records read row after row.
  int csv_rows_of(const char* text, csv_rows* rows) const;

  // The library folder: the "Library" setting, or the application-data
  // folder joined with "Library", which is then stored back.
  static std::string folder();
  // The password remembered for the rest of the process (shared by the
  // three libraries); kept in memory only.
  static char sRememberPass[library_control::PASSWORD_SIZE];
  static void forget_remembered_password();

  // Asks for the password (when the library has one) and opens for
  // editing: the password prompt of each library's manager. `prompt`
  // runs the password dialog: 0 with the password and the remember box,
  // or its negative result. 0 when open.
  typedef int (*password_prompt)(char* password, int* remember);
  int open_for_editing(password_prompt prompt);

  library_control::header_s header;
  HANDLE control_file = INVALID_HANDLE_VALUE;
  HANDLE data_file = INVALID_HANDLE_VALUE;
  int created = 0;
  int header_dirty = 0;
  int modified = 0;
  int read_only = 1;
  int locked = 0;
  int is_open = 0;
  int silent = 0;
  int auto_convert = 0;
  uint64_t data_time = 0;  // FILETIME ticks of the data file at the last load or save
  char entered_password[library_control::PASSWORD_SIZE] = {};

 protected:
  // The data file of the subclass in the folder of the control file: opened
  // for reading (shared with everyone) or for editing (others may read),
  // or created empty. Sets data_file; 0, or the system error (negative).
  int open_data_file(const std::string& path, bool editing, bool create_missing, uint32_t* system_error);
  // The whole content of the open data file.
  int read_data_file(std::string* bytes, uint32_t* system_error);
  // Keeps the backups of the data file and writes `bytes` in its place
  // through the safe save, the editor's lock held across the rename; the
  // new file becomes data_file. 0; ERROR_CANCEL when the backup failed and
  // the user gave up the save; ERROR_FATAL (system error set) when the
  // write failed, the old file untouched.
  int save_data_file(const std::string& path, const std::string& bytes, uint32_t* system_error);
  void close_data_file();
  void record_data_time(const std::string& path);
  bool box_allowed() const { return silent == 0; }
  // The two halves of close: the header rewritten when needed (ERROR_FATAL
  // with both files closed when that fails), then the control file let go
  // (1 when it was open). A library saves its records between the two, so
  // that its data file is rewritten while the editor's lock is held.
  int write_header();
  int release_control();
  std::string data_path(const char* name) const;

  // The subclasses' create after the control file: their data file made,
  // one left from an earlier library emptied (its content kept as the
  // newest backup); 6095 (also when silent, with `always_shown`) and the
  // library closed when that fails.
  int create_data_file(const char* data_name, bool always_shown);
  // The subclasses' open once their data is read: its time noted, and a
  // library opened for reading let go of its data file and left closed.
  int finish_open(const std::string& path, int access);
  // The subclasses' close: an edited library of an older data version
  // stamped with the current one (its header byte `version_at`), the header
  // written, and when modified the bytes `make_data` gives saved as
  // `data_name` under the editor's lock. `make_data` answers its failure
  // with `*unsaved` set when nothing could be made (an internal error of
  // `close_name`, nothing written) or clear (shown as 6096, like a failed
  // write). A cancelled save keeps the old data and header; a failed one
  // gives ERROR_FATAL with the old data and data version kept (6096 shown
  // also when silent with `always_shown`).
  using data_maker = std::function<int(std::string* bytes, bool* unsaved)>;
  int close_library(const char* data_name, int version_at, const char* close_name, bool always_shown,
                    const data_maker& make_data);

  std::string control_path;

 private:
  int fail_open(int message, const char* arg, uint32_t error);
  int read_header(bool editing, int* version);
};

namespace library_csv {

// Appends one field of a library's CSV text (a comma first unless it is the
// first): quoted when it holds a delimiter, a quote, a line end or blanks
// at its ends, quotes doubled inside.
void append_field(std::string* out, std::string_view text, bool first);

}  // namespace library_csv

namespace library_messages {

// The system error text of a Windows error number.
std::string error_text(uint32_t error);

}  // namespace library_messages
