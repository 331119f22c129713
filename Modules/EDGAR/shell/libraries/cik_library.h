// cik_library: the CIK library, the filer's address book of EDGAR entities
// (companies, individuals, agents) kept in "cikdata.bin" beside the
// control file, with its CSV export, its imports and the look-up of one
// CIK for other modules.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Modules/EDGAR/shell/libraries/library.h"

class data_table;
class xStringPool;
class info_view_log;
struct cik_import_s;

constexpr int CIK_SROS_SLOTS = 13;

// One entry; a text is an offset into the library's pool (0 or -1: empty).
struct cik_entry_s {
  int32_t cik, ccc, name, street1, street2, city, state, zip;
  uint8_t type;  // 1 company, 2 individual, 3 agent, 0 unknown
  int32_t contact, phone;
  int32_t sros[CIK_SROS_SLOTS];  // ends at the first -1
  int32_t emails;
  int32_t inv_type, acc_status;  // list indexes, -1 none
  uint8_t flag_well, flag_voluntary, flag_shell, flag_smaller;
  int32_t fye;
  uint8_t flag_emerging, flag_extended;
  int32_t irs, file_num, ticker, comments, group;
  int32_t deleted;

  // All texts empty, the lists and indexes -1, the flags 0.
  static cik_entry_s blank();
};

// The texts of the entries, NUL-separated; offset 0 is the empty text.
class cik_text_pool {
 public:
  cik_text_pool() { reset(); }
  void reset() { data.assign(1, '\0'); }
  int32_t add(std::string_view text);
  const char* get(int32_t at) const { return at <= 0 || static_cast<size_t>(at) >= data.size() ? "" : data.data() + at; }
  bool empty_at(int32_t at) const { return get(at)[0] == 0; }
  // Takes back the texts added after `size`.
  void truncate(size_t size) {
    if (size >= 1 && size < data.size()) data.resize(size);
  }
  size_t size() const { return data.size(); }
  void reserve(size_t more) { data.reserve(data.size() + more); }

 private:
  std::string data;
};

class cik_library : public library {
 public:
  static constexpr const char* DATA_NAME = "cikdata.bin";

  cik_library();
  ~cik_library() override;

  int open(int access, int silent) override;
  int create(char* control_path) override;
  int close() override;

  int is_dirty() { return library::is_dirty(DATA_NAME); }

  // The reader dialog over the library opened for reading: 0 after OK
  // (the chosen entry in `last`), ERROR_CANCEL, or the open's error.
  int run_reader();
  // The manager dialog after the password prompt, over the library opened
  // for editing; the library is closed (and saved when changed) after it.
  int run_editor();

  int get_cik(const char* cik, int silent);
  // The look-up for other modules: a short numeric CIK is padded with
  // zeros to 10 digits; callers are kept apart by a lock of their own.
  static int get_cik_from_lib(const char* cik);
  // The module's one CIK library.
  static cik_library& module_library();

  int get_last_cik(char** out) { return last_text(last.cik, out); }
  int get_last_ccc(char** out) { return last_text(last.ccc, out); }
  int get_last_name(char** out) { return last_text(last.name, out); }
  int get_last_street1(char** out) { return last_text(last.street1, out); }
  int get_last_street2(char** out) { return last_text(last.street2, out); }
  int get_last_city(char** out) { return last_text(last.city, out); }
  int get_last_state(char** out) { return last_text(last.state, out); }
  int get_last_zip(char** out) { return last_text(last.zip, out); }
  int get_last_contact(char** out) { return last_text(last.contact, out); }
  int get_last_phone(char** out) { return last_text(last.phone, out); }
  int get_last_irs(char** out) { return last_text(last.irs, out); }
  int get_last_file_num(char** out) { return last_text(last.file_num, out); }
  int get_last_ticker(char** out) { return last_text(last.ticker, out); }
  int get_last_fye(char** out) { return last_text(last.fye, out); }
  int get_last_acc_status(char* out);
  int get_last_flag_well() const { return last.flag_well; }
  int get_last_flag_voluntary() const { return last.flag_voluntary; }
  int get_last_flag_shell() const { return last.flag_shell; }
  int get_last_flag_smaller() const { return last.flag_smaller; }
  int get_last_flag_emerging() const { return last.flag_emerging; }
  int get_last_flag_extended() const { return last.flag_extended; }

  int find_group(int32_t text);
  // All entries not deleted as CSV lines; user 1 the user form with its
  // header line, 0 the storage form.
  int export_csv(std::string* out, int user);
  // The same into a string pool (reset first), as the script functions take it.
  int export_csv(xStringPool* pool, int user);

  // The imports (changing only the entries in memory; the caller marks
  // the library modified). replace 1 marks every entry deleted first.
  int import_csv(const char* text, int replace);
  int import_csv_file(HANDLE file, int replace);
  int import_csv(data_table* table, int replace);
  int import_csv_row(cik_import_s* state);
  // The older desktop product's entity file: the chooser's path, or the
  // given text of the file.
  int import_xml(int replace);
  int import_xml_text(const char* text, size_t size, int replace);

  // The lines of the data file of a data version into the entries (the
  // load's parser, also used by the tests and the fuzz target): 0, or
  // ERROR_CONDITION after the internal-error report.
  int load_lines(const std::string& text, int version);

  // The import log of the last import (its lines, for the result list).
  info_view_log* last_log() { return import_log.get(); }

  cik_entry_s last{};
  cik_text_pool strings;
  std::vector<cik_entry_s> entries;
  std::vector<int32_t> groups;

 private:
  int last_text(int32_t at, char** out);
  void add_group(int32_t text);
  int cik_version() const { return header.bytes[library_control::AT_CIK_VERSION]; }
  int effective_silent(int silent_arg) const { return silent_arg != 0 ? silent_arg : silent; }
  int finish_import(info_view_log* log, int added, int replaced, bool xml, int replace);
  // The rows of a table or of records read from a text (row 0 names the
  // columns).
  int import_rows(cik_import_s* state, int rows, int columns, int replace);
  int store_entry(const cik_entry_s& entry, int row, bool xml, info_view_log* log, int* added, int* replaced);

  // The first entry not deleted of each key an import replaces by (CIK
  // and file number for CSV, CIK for entity files), built as an import
  // starts: an open-addressed table of entry positions whose keys are the
  // entries' own texts, so that a row costs no key copy.
  void index_entries(bool xml);
  void index_reserve(size_t more);
  // The entry indexed with the key of `entry`, or -1 after `position` was
  // indexed for it.
  int64_t index_find_or_add(const cik_entry_s& entry, size_t position);
  size_t import_hash(const cik_entry_s& entry) const;
  bool import_same(const cik_entry_s& a, const cik_entry_s& b) const;

  std::unique_ptr<info_view_log> import_log;
  // Each slot: the key's hash in the high half, the entry's position + 1
  // in the low half; 0 is free.
  std::vector<uint64_t> import_slots;
  size_t import_used = 0;
  bool import_by_cik_only = false;
  // The groups' texts in lower case, for add_group.
  std::unordered_map<std::string, size_t> group_index;
};
