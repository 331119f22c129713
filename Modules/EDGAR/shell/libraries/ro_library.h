// ro_library: the reporting-owner library, the owners of Section 16
// ownership filings with up to 20 relations each to issuers, kept in
// "rodata.bin" beside the control file as CSV lines (one relation a line,
// the owner's fields repeated), with the issuer list built at load, the
// CSV export, the sorts of the reader and the imports.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Modules/EDGAR/shell/libraries/cik_library.h"
#include "Modules/EDGAR/shell/libraries/library.h"

class data_table;
class info_view_log;
class progress;
class xStringPool;
struct ro_import_s;

constexpr int RO_MAX_RELATIONS = 20;

// One relation of an owner to an issuer; texts are offsets into the
// library's pool (0 or -1: empty), flags are 1 when set.
struct ro_relation_s {
  int32_t issuer_cik, issuer_name;
  int32_t is_ten_percent, is_director, is_officer, is_other;
  int32_t officer_title, other_text, signature, ticker;
};

struct ro_owner_s {
  int32_t cik, ccc, name, street1, street2, city, state, zip;
  ro_relation_s relations[RO_MAX_RELATIONS];
  int32_t relation_count;
  int32_t deleted;

  // All zero, the eight owner texts -1.
  static ro_owner_s blank();
};

// The limits of the relation texts through imports and dialogs.
namespace ro_limits {
constexpr int OFFICER_TITLE = 30, OTHER_TEXT = 30, SIGNATURE = 255, TICKER = 32;
}  // namespace ro_limits

class ro_library : public library {
 public:
  static constexpr const char* DATA_NAME = "rodata.bin";
  static constexpr size_t SELECTION_SIZE = 0xFFFFF;
  static constexpr const char* EXPORT_HEADER =
      "Reporting Owner CIK,Reporting Owner CCC,Name,Street 1,Street 2,City,State,Zip,Issuer CIK,Issuer Name,"
      "Is 10% Owner,Is Director,Is Officer,Is Other,Officer Title,Other Text,Signature,Ticker";

  ro_library();
  ~ro_library() override;

  int open(int access, int silent) override;
  int create(char* control_path) override;
  int close() override;

  int is_dirty() { return library::is_dirty(DATA_NAME); }

  // The module's one reporting-owner library.
  static ro_library& module_library();
  // Drops every owner, relation and issuer (a close after it, with
  // `modified` set, writes the empty library).
  void clear() { reset_tables(); }

  // Position in the issuer list of the pool index (or a text equal to it
  // without case), or of the CIK text exactly; ERROR_EOD when none.
  int find_issuer(int32_t text) const;
  int find_issuer(const char* cik) const;
  // The position when the CIK is listed, else 0 after appending it.
  int okay_to_add_issuer(const char* cik);

  // owner_order / issuer_order: 0 .. count-1 sorted by last name, then
  // first name, without case (deleted owners sorted along).
  int sort_owners();
  int sort_issuers();
  static int sort_owner_by_name(void* lib, const void* a, const void* b);
  static int sort_issuers_by_name(void* lib, const void* a, const void* b);

  // The live owners as CSV lines ended by CR LF; header 1 the user form
  // (header line, flags Y/N), 0 the storage form (flags 1/0).
  int export_csv(std::string* out, int header);
  int export_csv(xStringPool* pool, int header);
  // The lines of one owner, joined by CR LF, without the last CR LF.
  int export_csv_entry(std::string* out, int header, int owner);

  // The lines of the data file read under a reporting-owner data version
  // (the load's parser, also used by the tests and the fuzz target): 0, or
  // ERROR_CONDITION after the internal-error report of a short line.
  int load_lines(const std::string& text, int version);

  // The imports (changing the tables in memory; the caller marks the
  // library modified). replace 1 marks every owner deleted first.
  int import_csv(HANDLE file, int replace);
  int import_csv(const char* text, int replace);
  int import_csv(data_table* table, int replace);
  // The owner import of the Section 16 documents' rows, logging into the
  // caller's log; its messages are always shown.
  int import_csv_internal(xStringPool* text, info_view_log* log, progress* meter, int replace);
  // The relations of one owner (position in the table) from a CSV file or text.
  int import_csv_relation(HANDLE file, int owner);
  int import_csv_relation(const char* text, int owner);
  // The table form; show 0 keeps the result list away (the fuzz target).
  int import_csv_relation(data_table* table, int owner, int show = 1);
  int import_csv_row(ro_import_s* state);
  int import_csv_relation_row(ro_import_s* state, int owner);

  // The log of an import shown as the result list "Import CSV Data" (replace
  // 1) or "Merge CSV Data" with the module's import or merge icon.
  static int show_import_results(info_view_log* log, int replace);

  // The log of the last import (its lines, for the result list).
  info_view_log* last_log() { return import_log.get(); }
  // A fresh log for the next import, kept as the last log.
  info_view_log* new_import_log();

  // The dialogs (ro_reader_dlg.cpp, ro_manager_dlg.cpp).
  int run_reader(char* issuer_cik, char* ticker);
  int run_editor();

  const char* text(int32_t at) const { return strings.get(at); }
  // The name text of the issuer at a position of the issuer list.
  const char* issuer_name(int position) const;

  ro_owner_s last{};
  cik_text_pool strings;
  std::vector<ro_owner_s> owners;
  std::vector<int32_t> owner_order;
  std::vector<int32_t> issuers;       // CIK texts
  std::vector<int32_t> issuer_names;  // beside them, the name texts
  std::vector<int32_t> issuer_order;
  std::unique_ptr<char[]> selection;
  int32_t no_relation_index = 0;

 private:
  int ro_version() const { return header.bytes[library_control::AT_RO_VERSION]; }
  int effective_silent(int silent_arg) const { return silent_arg != 0 ? silent_arg : silent; }
  void reset_tables();
  // The import's table steps shared by the owner and relation imports.
  int import_table(data_table* table, int replace, bool section16, info_view_log* outside_log,
                   progress* outside_meter, int owner, bool quiet, bool show = true);

  std::unique_ptr<info_view_log> import_log;
};
