// sc_library: the series and class library, the investment-company trusts
// with their series and the classes (contracts) of each series, kept in
// "scdata.bin" beside the control file. The reader ticks classes for a
// submission (their selection list), the manager and the CSV import edit
// the tables; removed entries carry a deleted mark until the next save.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Modules/EDGAR/shell/libraries/library.h"
#include "Modules/EDGAR/shell/libraries/sc_records.h"

class data_table;
class info_view_log;
class mem_object;
struct sc_import_s;

// What an import tells the manager's tree as rows come in (the manager
// dialog implements it; a null sink leaves the tree alone).
class sc_import_tree {
 public:
  virtual ~sc_import_tree() = default;
  // kind 0 trust, 1 series, 2 class; `index` the entry's table index.
  virtual void entry_added(int kind, int index) = 0;
  virtual void entry_replaced(int kind, int index) = 0;
};

class sc_library : public library {
 public:
  static constexpr const char* DATA_NAME = "scdata.bin";

  sc_library();
  ~sc_library() override;

  int open(int access, int silent) override;
  int create(char* control_path) override;
  int close() override;

  int is_dirty() { return library::is_dirty(DATA_NAME); }

  // Index of the first live series (class) whose ID equals `id` ignoring
  // case, -1 when none.
  int find_series(const char* id) const;
  int find_class(const char* id) const;

  // The selection list: one line of four quoted fields (series name,
  // series ID, class name, class ID) for every ticked class, into a buffer
  // of `size` bytes which is emptied first. 0, or ERROR_OVERFLOW when a
  // line no longer fits (the buffer then holds the lines before it).
  int get_sc_list(char* buffer, size_t size) const;

  // class_order[0] sorted for the reader by class_sort, class_order[1]
  // in table order.
  int sort_classes();

  // Empties the three tables (the script function that clears a library;
  // the caller marks the library modified).
  void clear();

  static int trust_comp(const sc_trust_s& a, const sc_trust_s& b);
  static int series_comp(const sc_series_s& a, const sc_series_s& b);
  static int classes_comp(const sc_class_s& a, const sc_class_s& b);
  static int class_sort(const sc_library* lib, int32_t a, int32_t b);

  // The records of a data file of `format` (the load's reader, also used by
  // the tests and the fuzz target): 0, or ERROR_EOD when the counts promise
  // more than `bytes` holds (nothing loaded then). Trust CIKs and CCCs are
  // decoded with `key`.
  int load_records(const std::string& bytes, int format, const _hash_key& key);
  // The file image of the live records, the CIKs and CCCs encoded.
  int save_records(std::string* bytes, const _hash_key& key) const;

  // The CSV imports (changing the tables in memory; the caller marks the
  // library modified). replace 1 marks every entry deleted first; summary
  // off 1 leaves out the closing counts.
  int import_csv(data_table* table, sc_import_tree* tree, int replace, int summary_off);
  int import_csv(HANDLE file, sc_import_tree* tree, int replace, int summary_off);
  int import_csv(const char* text, sc_import_tree* tree, int replace, int summary_off);
  int import_csv_row(sc_import_s* state, int several);
  // The import's rows after the table or the text reader made them: the
  // header's columns, the checks and the summary.
  int import_rows(sc_import_s* state, int rows, int columns, sc_import_tree* tree, int replace, int summary_off);

  // The reader: 0 after OK (the ticked classes selected, the sort choice
  // kept), ERROR_CANCEL, or the open's failure. The second form filters by
  // the CIKs of a submission: the filer, the subject company and a list
  // whose elements each begin with a co-registrant's CIK.
  int run_reader();
  int run_reader(const char* filer_cik, const char* subject_cik, mem_object* co_registrants);
  // The module's one series and class library (the one its manager's
  // entry points open).
  static sc_library& module_library();
  // The manager, after the password: 0 after OK (saved when changed),
  // ERROR_CANCEL, or the open's failure.
  int run_editor();

  // The script functions' steps: the library opened silently for editing,
  // emptied, or merged with CSV text (no dialog, no summary), then closed,
  // which saves it; a failed merge closes without saving. The open's, the
  // import's or the close's code.
  int clear_library();
  int import_library(const char* csv);

  // Shows an import's summary log: the result list by default, nothing
  // when null; a test or a batch run may put its own.
  typedef int (*summary_display)(info_view_log* log, int replace);
  static summary_display show_summary;

  // The log of the last import.
  info_view_log* last_log() { return import_log.get(); }

  std::vector<sc_class_s> classes;
  std::vector<sc_trust_s> trusts;
  std::vector<sc_series_s> series;
  std::vector<int32_t> class_order[2];
  // The reader's last "Sorting:" choice; -1 hides that box.
  int32_t reader_sort = -1;

 private:
  int sc_version() const { return header.bytes[library_control::AT_SC_VERSION]; }
  // Shown even when the library is silent.
  int fail_load(const char* text, int code);

  std::unique_ptr<info_view_log> import_log;
};
