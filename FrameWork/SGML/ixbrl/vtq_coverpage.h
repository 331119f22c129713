// Linked cover pages: a cover kept in a file of its own whose text is placed
// into the main document between two comment markers, saved back into its
// file as Inline XBRL, or taken out again; the log entries that point into
// the inserted text are moved to the cover file.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/text_find.h"

class edit_data_exchange;
class log;
class mapped_data;
class sgml_access;

constexpr const char* VTQ_COVER_START = "<!-- VTQCOVERPAGESTART -->";
constexpr const char* VTQ_COVER_END = "<!-- VTQCOVERPAGEEND -->";

class vtq_coverpage {
 public:
  vtq_coverpage();
  ~vtq_coverpage();
  vtq_coverpage(const vtq_coverpage&) = delete;
  vtq_coverpage& operator=(const vtq_coverpage&) = delete;

  // The cover link of a document: 0 with the file (4,096 bytes) and area
  // name (64 bytes), either output may be null; ERROR_EOD when the codes
  // ahead of the content hold none; ERROR_OVERFLOW for an area name of more
  // than 63 characters; a scan error.
  static int get_cover_link(mapped_data* document, char* file_name, char* area_name);
  // Opens file_name and reads its cover area into text (string 0).
  int get_cover_area(class log* messages, int quiet);
  // The taxonomy and extensions of the open cover.
  int get_cover_properties();
  int insert_cover(mapped_data* document, class log* messages);
  int save_cover_page(mapped_data* document, class log* messages);
  int adjust_log_only(mapped_data* document, class log* messages);
  // Takes the markers and the text between them out of the exchange's
  // document; the transaction is left open for the caller.
  static int force_remove_cover(edit_data_exchange* exchange);
  // The segment between the markers (outer: the markers with it): 0, or
  // ERROR_EOD without a start marker followed by an end marker.
  static int find_cover_markers(mapped_data* document, edit_area_s* segment, int outer);

  std::string file_name;
  char area_name[64] = {};
  const nsd_entry_s* namespaces = nullptr;
  int32_t namespace_count = 0;
  char taxonomy[64] = {};
  int32_t extensions = -1;
  edit_area_s source_area = {0, 0, 0, 0};
  int32_t destination[4] = {0, 0, 0, 0};
  edit_data_exchange* exchange = nullptr;
  xStringPool text;

 private:
  int clear();
  int get_source_position(sgml_access* access);
  int get_destination_position(mapped_data* document);
  int read_cover_text(mapped_data* document, const edit_area_s& area);
  void move_log_entries(class log* messages, const edit_area_s& inner);

  // What the Inline XBRL header of a cover held before it was stripped on
  // reading, written into the header again when the cover is saved.
  std::string kept_contexts, kept_units, kept_schema;
  std::vector<nsd_entry_s> kept_namespaces;
};
