// VTQ codes ("engrams"): the decoded record of one code (vtq_data), the
// plain records its parameter values are read into, and the static
// operations of vtq_support that read, write, check and describe codes and
// the texts around them.
#pragma once
#include <cstdint>

#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/text_find.h"

class progress;
class sgml_access;
class sgml_parse;

// Parameter kinds of a slot, each led by its marker letter in the id text.
constexpr int16_t VTQ_PARAM_PLAIN = 0;
constexpr int16_t VTQ_PARAM_PRECISION = 1;     // p
constexpr int16_t VTQ_PARAM_CONTEXT = 2;       // c
constexpr int16_t VTQ_PARAM_DISPLAY = 3;       // d
constexpr int16_t VTQ_PARAM_ELEMENT = 4;       // e
constexpr int16_t VTQ_PARAM_ROW_DISPLAY = 5;   // i
constexpr int16_t VTQ_PARAM_UNIQUE_ID = 6;     // z
constexpr int16_t VTQ_PARAM_CALCULATION = 7;   // m
constexpr int16_t VTQ_PARAM_UNIT = 8;          // u
constexpr int16_t VTQ_PARAM_FOOTNOTES = 9;     // f
constexpr int16_t VTQ_PARAM_DIMENSION = 10;    // h
constexpr int16_t VTQ_PARAM_CONTINUATION = 11; // g

constexpr int VTQ_MAX_PARAMS = 20;
constexpr int VTQ_PARAM_TEXT = 4096;  // a slot's text, NUL included
constexpr int VTQ_MAX_ID = 4095;      // an id text, NUL excluded

// Results of the code operations besides 0.
constexpr int VTQ_ERROR_TYPE = static_cast<int>(0x84002000u);     // missing or bad kind digits
constexpr int VTQ_ERROR_FIELD = static_cast<int>(0x84003000u);    // OR the field index
constexpr int VTQ_ERROR_TOO_MANY = static_cast<int>(0x84000001u); // the checks' "Too many parameters"

struct vtq_param_s {
  int16_t kind;
  char text[VTQ_PARAM_TEXT];
};

// One decoded code: its kind, delimiter and up to 20 parameters. The slots
// in use run unbroken from slot 0; the first empty text ends them.
class vtq_data {
 public:
  vtq_data();
  ~vtq_data();
  vtq_data(const vtq_data&) = delete;
  vtq_data& operator=(const vtq_data&) = delete;

  void clear();
  // The first slot in use of the kind, or ERROR_EOD.
  int find_code(uint8_t kind) const;
  // The number of slots in use.
  int param_count() const;

  uint32_t type = 0;
  int32_t param_offset = 0;
  char delimiter = 0;
  vtq_param_s* params;
};

struct vtq_calc_s {
  char id[32];
  uint32_t mode;  // 0 add, 1 subtract, 2 total
};

struct vtq_grouping_s {
  char id[32];
  int32_t order;  // -1 when none
};

// An element parameter with everything that qualifies it.
struct vtq_element_s {
  int32_t code;
  char element[256];
  uint32_t period_match;  // 0 default/duration, 1 instant, 2 beginning, 3 ending
  uint32_t indent;        // 0 to 99
  uint32_t negated, total, abstract, date, calculation, main;
  int32_t relation;  // 0 auto, 1 child, 2 before, 3 after
  char parent[256];
  char precision[8];
  char power[8];
  uint32_t display;
  char unit[64];
  vtq_calc_s calculations[5];
  int32_t calculation_count;
  char* value_override;
  char dimension[4096];
};

// A decoded context: ISO 8601 dates and up to ten dimension/member pairs,
// all pointing into a pool the caller owns.
constexpr int VTQ_MAX_CONTEXT_PAIRS = 10;
struct vtq_c_context_s {
  char* start;
  char* end;
  char* dimensions[VTQ_MAX_CONTEXT_PAIRS];
  char* members[VTQ_MAX_CONTEXT_PAIRS];
};

// Table-level codes (48, 136, 137, 165).
struct vtq_table_s {
  uint32_t code;
  char element[256];
  int32_t type;  // index into the presentation type list
  char name[256];
  char precision[8];
  char counted[8];
  uint32_t display_u, display_d;
};

// Cell context codes (65, 73).
struct vtq_context_s {
  int32_t code;
  char context[4096];
};

// A Date Row code (67).
struct vtq_row_ce_s {
  char context[4096];
  vtq_element_s element;
};

// A Column Dimension code (75): its dimension/member list.
struct vtq_col_ce_s {
  char context[4096];
};

// A Series Begin code (160).
struct vtq_rr_series_s {
  char legal_entity[256];
  char document[256];
};

// Inline and Block Fact codes (144, 152).
struct vtq_fact_s {
  int32_t code;
  char context[4096];
  vtq_element_s element;
  char footnote_refs[64];
  char override_text[2048];
  vtq_grouping_s grouping;
};

// One entry of a document's code array: the carrying element's area, the
// code kind, flags and the id text's offset in the id pool.
struct vtq_array_entry_s {
  int32_t start_x, start_y, end_x, end_y;
  int32_t type;
  int32_t flags;
  int32_t pool_index;
};

// The link fields of a document, in slot order.
constexpr int VTQ_LINK_XFR = 0;
constexpr int VTQ_LINK_XET = 1;
constexpr int VTQ_LINK_SO = 2;
constexpr int VTQ_LINK_COUNT = 3;

// Stop-kind value that matches every code kind.
constexpr uint8_t VTQ_STOP_ANY_KIND = 255;

// A table's summary attribute and class attribute texts.
struct vtq_summary_s {
  char name[512];
  char label[512];
};
struct vtq_class_s {
  char phnt_text[512];
  char classes[4096];
};

// Display-type bits of a display parameter.
constexpr uint32_t VTQ_DISPLAY_TYPE_MASK = 0xF0000000u;
constexpr uint32_t VTQ_DISPLAY_CARDINAL = 0x10000000u;
constexpr uint32_t VTQ_DISPLAY_CARDINAL_MIXED = 0x20000000u;
constexpr uint32_t VTQ_DISPLAY_BOOLEAN = 0x30000000u;
constexpr uint32_t VTQ_DISPLAY_DATE = 0x40000000u;
constexpr uint32_t VTQ_DISPLAY_DURATION = 0x80000000u;
constexpr uint32_t VTQ_DISPLAY_SUBTYPE_MASK = 0x0F000000u;
constexpr uint32_t VTQ_DISPLAY_NONE_FOR_ZERO = 0x00000001u;
constexpr uint32_t VTQ_DISPLAY_NO_FOR_ZERO = 0x00000002u;
constexpr uint32_t VTQ_DISPLAY_DASH_FOR_ZERO = 0x00000004u;
constexpr uint32_t VTQ_DISPLAY_NO_COMMAS = 0x00000008u;
constexpr uint32_t VTQ_DISPLAY_USE_NEGATIVE = 0x00000010u;
constexpr uint32_t VTQ_DISPLAY_HIDDEN_HIDE = 0x00000100u;
constexpr uint32_t VTQ_DISPLAY_HIDDEN_LINK = 0x00000200u;
constexpr uint32_t VTQ_DISPLAY_INVERT = 0x00010000u;
constexpr uint32_t VTQ_DISPLAY_PERCENT = 0x00100000u;
constexpr uint32_t VTQ_DISPLAY_TABLE_U = 0x00200000u;
constexpr uint32_t VTQ_DISPLAY_TABLE_D = 0x00400000u;

// One record of a VTQ structure file: texts are offsets in the caller's
// pool, -1 for none; a name of -1 marks a group record.
struct vtq_structure_s {
  int32_t group;
  int32_t name;
  int32_t text_a;
  int32_t text_b;
  int32_t text_c;
  int32_t value;
  int32_t flags;
};
// A record with this flag is not written back.
constexpr int32_t VTQ_STRUCTURE_NOT_SAVED = 0x10000000;

class vtq_support {
 public:
  vtq_support();
  ~vtq_support();
  vtq_support(const vtq_support&) = delete;
  vtq_support& operator=(const vtq_support&) = delete;

  // ---- The code array of a document (the parser must be attached) ----
  // Scans the area (an end of -1, -1 is the document's end) and appends its
  // codes: 0 at the area's end or a stop token, the kind of a code that
  // matched the stop kinds (zero-terminated lists, 255 any kind), or an error.
  int build_vtq_array(const edit_area_s* area, const uint8_t* stop_kinds, const uint32_t* stop_tokens,
                      progress* bar, int backward);
  int vtq_in_area(const edit_area_s* area, progress* bar);
  int get_engram_at_position(int column, int line, vtq_data* record);
  int xam_reset();
  int array_look_back(uint8_t kind);
  int array_look_back(const uint8_t* kinds);
  int array_find_by_file_position(int column, int line);
  int array_truncate(int count);
  int array_load_engram(int index, vtq_data* record);
  int array_set_parse_to_index(int index);
  int array_find_taxonomy(int quiet);
  int dump_array();
  int get_xfr_link(char* output, edit_area_s* area);

  int array_count() const { return array.acd.used; }
  // The entry at the index, or null outside the array.
  const vtq_array_entry_s* array_entry(int index) const;
  // The id text of the entry, or null.
  const char* array_text(int index);

  // ---- Table, cell and fact codes (a null record is the current one) ----
  int load_table_element(vtq_table_s* table, vtq_data* record);
  int load_table_element(vtq_table_s* table, const vtq_summary_s* summary);
  int set_table_element(const vtq_table_s* table, vtq_data* record, int append);
  int load_table_cell_element(vtq_element_s* element, vtq_data* record);
  int set_table_cell_element(const vtq_element_s* element, vtq_data* record, int append);
  int load_table_cell_context(vtq_context_s* context, vtq_data* record);
  int set_table_cell_context(const vtq_context_s* context, vtq_data* record, int append);
  int load_table_row_context_element(vtq_row_ce_s* row, vtq_data* record);
  int set_table_row_context_element(const vtq_row_ce_s* row, vtq_data* record, int append);
  int load_table_col_context_element(vtq_col_ce_s* column, vtq_data* record);
  int set_table_col_context_element(const vtq_col_ce_s* column, vtq_data* record, int append);
  // The parameters joined again as a column dimension's text (kinds 17, 75).
  int load_dimension_text(const vtq_data* record, char* output, int size);
  int load_rr_series(vtq_rr_series_s* series, vtq_data* record);
  int set_rr_series(const vtq_rr_series_s* series, vtq_data* record, int append);
  int load_complete_fact(vtq_fact_s* fact, vtq_data* record);
  int set_complete_fact(const vtq_fact_s* fact, vtq_data* record, int append);
  // Label texts of the row or column whose code the parser stands on.
  int load_table_row_label(char* output, int size);
  int load_table_column_label(char* output, int size);
  static int is_heading(const vtq_data* record);
  static int get_element_param(const vtq_data* record, char* output);

  // The own record's id (see the static form).
  int data_to_id(char* output, int add_unique) { return data_to_id(&current, output, add_unique); }

  // ---- What the object carries ----
  sgml_parse* parser = nullptr;  // not owned
  mem_object array;
  xStringPool ids;
  vtq_data current;
  int32_t last_area[4] = {-1, -1, -1, -1};
  char last_code[VTQ_MAX_ID + 1] = {};
  char* link_target[VTQ_LINK_COUNT] = {};  // caller-supplied, 4,096 bytes each
  int32_t link_area[VTQ_LINK_COUNT][4] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}};
  // Made and freed by the script layer; this object only carries them.
  sgml_access* access = nullptr;
  xStringPool* pool = nullptr;

  // ---- One code: the id text and the record ----
  static int id_to_data(const char* text, vtq_data* record, int keep_markers);
  // The output must hold VTQ_MAX_ID + 1 bytes.
  static int data_to_id(const vtq_data* record, char* output, int add_unique);
  static char create_check_character(const char* text);
  static int is_engram(const char* text);
  // Writes "z" and up to 11 base-62 digits (13 bytes with the NUL).
  static int make_unique_id(char* output);
  // Seeds the unique-id generator (done once per process on first use).
  static void seed_unique_ids(uint32_t seed);
  static int add_param_markers(vtq_data* record);
  // In place: the output grows by one character per "_" and ":".
  static int encode_param_text(char* text);
  static int get_engram_parameter(const vtq_data* record, uint16_t kind, char* output, int size);

  // Building a record.
  static int data_reset(uint8_t type, vtq_data* record);
  static int data_set_type(uint8_t type, vtq_data* record);
  static int data_add_parameter(const char* text, int kind, vtq_data* record);
  static int data_add_parameter(int value, int kind, vtq_data* record);
  static int data_add_parameter(unsigned char value, int kind, vtq_data* record);
  static int data_add_parameter(unsigned short value, int kind, vtq_data* record);
  static int data_add_parameter(uint32_t value, int kind, vtq_data* record);

  // ---- Parameter values (a slot, or a bare text) ----
  static int precision_to_values(const vtq_param_s* slot, char* precision, char* power);
  static int precision_to_values(const vtq_param_s* slot, int* precision, int* power);
  static int values_to_precision(const char* precision, const char* power, char* output);
  static int display_type_to_value(const vtq_param_s* slot, uint32_t* value);
  static int value_to_display_type(uint32_t value, char* output);
  static int rowdata_to_value(const vtq_param_s* slot, vtq_element_s* element);
  static int rowdata_to_value(const char* text, vtq_element_s* element);
  // letters: 256 bytes, parent: 256 bytes.
  static int rowdata_to_value(const char* text, char* letters, char* parent, int* relation);
  static int value_to_rowdata(const vtq_element_s* element, char* output);
  static int context_to_value(const vtq_param_s* slot, char* output);
  static int value_to_context(const char* text, char* output);
  static int context_to_data(const char* text, vtq_c_context_s* context, xStringPool* pool);
  static int context_to_data(const vtq_param_s* slot, vtq_c_context_s* context, xStringPool* pool);
  static int data_to_context(const vtq_c_context_s* context, char* output, char* message);
  static int encode_element(const char* text, char* output);
  static int element_to_value(const vtq_param_s* slot, char* output);
  static int encode_member(const char* text, char* output, int in_id);
  static int calculation_to_values(const vtq_param_s* slot, vtq_calc_s* calc);
  static int calculation_to_values(const char* text, vtq_calc_s* calc);
  static int values_to_calculation(const vtq_calc_s* calc, char* output, char* message);
  static int grouping_to_values(const vtq_param_s* slot, vtq_grouping_s* grouping);
  static int grouping_to_values(const char* text, vtq_grouping_s* grouping);
  static int values_to_grouping(const vtq_grouping_s* grouping, char* output);
  static int unit_to_values(const vtq_param_s* slot, char* output);
  static int unit_to_values(const char* text, char* output);
  static int values_to_unit(const char* name, char* output);
  // output: 65 bytes.
  static int footref_to_values(const char* text, char* output);
  static int values_to_footrefs(const char* text, char* output);
  static int period_match_to_string(uint32_t value, char* output);
  static int element_relationship_to_string(uint32_t value, char* output);
  static int calc_relationship_to_string(uint32_t value, char* output);

  // ---- Attribute texts and code texts ----
  static int summary_to_data(const char* text, vtq_summary_s* summary);
  static int data_to_summary(const vtq_summary_s* summary, char* output);
  static int class_to_data(const char* text, vtq_class_s* data);
  static int data_to_class(const vtq_class_s* data, char* output);
  // The result is in buffer (at most 1,048,575 characters and a NUL).
  static int encode_special_param(const char* text, char* buffer);
  static int decode_special_param(const char* text, char* buffer);
  // output: 32 bytes.
  static int build_continuation_id(uint32_t code, const char* text, char* output);
  // output null rewrites text in place (512 bytes).
  static int fix_taxonomy_param(char* text, char* output);

  // ---- Descriptions ----
  static int get_vtq_code_description(uint32_t code, char* long_name, char* short_name, int style);
  static int get_vtq_parameter_description(int kind, char* output);
  static int get_engram_description(const vtq_data* record, char* output);

  // ---- Checks: 0, or a code with a message of at most 47 characters ----
  static int check_engram_parameters(const vtq_data* record, char* message, const char* id, int check_mode);
  static int cep_check_element(const char* text, char* message);
  static int cep_check_context(const char* text);
  static int cep_check_context_partial(const char* text);
  static int cep_is_empty(const vtq_data* record);

  // ---- Structure files ----
  static int load_structure_file(const char* path, mem_object* array, xStringPool* pool);
  static int save_structure_file(const char* path, mem_object* array, xStringPool* pool);
};
