// `editing`: the general HTML and text editing commands of the text edit
// window. A command builds one object on its stack, hands it the exchange of
// its document and destroys it when the command returns; the state that
// outlives a command (page-break defaults, the automatic-update switch) is
// kept per process. The module "Editing" is started by set_app_data.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/parameter.h"
#include "Platform/win_types.h"

class dll_control;
class html_page_break;
class mem_object;
class edit_data_exchange;
namespace win {
struct POINT;
}
class mapped_data;
class xStringPool;
struct dll_control_s;
struct edit_area_s;
struct edx_select_s;
struct hpb_entry_s;

// Bits of editing::command_flags.
constexpr int32_t EDITING_QUIET_SELECT = 0x1;

// Size of the work buffer: break strings and lines.
constexpr int EDITING_WORK_BUFFER_SIZE = 0x10000;

// The selection kind of a page-break selection.
constexpr int EDITING_SELECT_PAGE_BREAK = 10;
// The kinds of the structural selections.
constexpr int EDITING_SELECT_ALL = 1, EDITING_SELECT_BLOCK = 2, EDITING_SELECT_CELL = 3, EDITING_SELECT_COLUMN = 4,
              EDITING_SELECT_ROW = 5, EDITING_SELECT_TABLE = 7, EDITING_SELECT_PAGE = 9;

// Messages of the library's string table.
namespace editing_messages {
constexpr int NO_BLOCK_SEGMENT = 1001;
constexpr int TABLE_NOT_LOCATED = 1005;
constexpr int TABLE_CODING_ERRORS = 1006;
constexpr int NO_PAGE_MARKER = 1061;
constexpr int NO_PAGE_FROM_HERE = 1062;
constexpr int WRONG_SELECT_MODE = 1031;
constexpr int EMPTY_ROW = 1032;
constexpr int TABLE_CODING_ERROR_STOP = 1033;
constexpr int WIDTHS_NOT_ADJUSTED = 1034;
constexpr int WIDTHS_NOT_ADJUSTABLE = 1035;
constexpr int NOT_ELIGIBLE_TO_CLEAR = 1121;
constexpr int CLEAR_CODING_ERRORS = 1122;
constexpr int DESELECT_TO_INSERT = 1085;
constexpr int NO_SPLICE_POINT = 1087;
constexpr int PROPERTIES_SELECT_MODE = 1088;
constexpr int NO_BREAKS_IN_AREA = 1089;
constexpr int FIELD_SYNTAX = 1090;
constexpr int REMOVE_SELECT_MODE = 1091;
constexpr int REMOVE_ALL_QUERY = 1092;
constexpr int REMOVED_COUNT = 1093;
constexpr int CODE_TOO_LONG = 1094;
constexpr int DESELECT_FIRST = 1095;
constexpr int SECTION_NEEDS_BOTH = 1096;
constexpr int NO_PAGE_BREAK = 1101;
constexpr int NO_FIELDS_TO_UPDATE = 1113;
constexpr int UPDATED_TEXTS = 1114;
constexpr int APPLY_TO_SELECTION = 1115;
constexpr int NUMBER_TYPE_REQUIRED = 1111;
constexpr int NUMBER_TYPE_SYNTAX = 1112;
constexpr int SELECT_HEADER_OR_FOOTER = 1098;
constexpr int CODING_INCONSISTENCIES = 1116;
constexpr int RENUMBER_CODING_ERRORS = 1117;
constexpr int FIELDS_NONE = 1131;
constexpr int FIELDS_ONE = 1132;
constexpr int FIELDS_COUNT = 1133;
constexpr int NUMBERS_NONE = 1134;
constexpr int NUMBERS_ONE = 1135;
constexpr int NUMBERS_COUNT = 1136;
constexpr int PRINT_IMAGE_SELECT = 1041;
constexpr int SYMBOL_DESELECT = 1021;
constexpr int SYMBOL_SINGLE_CHARACTER = 1022;
constexpr int SYMBOL_SPECIAL_CHARACTER = 1023;
constexpr int SYMBOL_SELECT_CHARACTER = 1024;
constexpr int SYMBOL_INSIDE_MARKUP = 1025;
constexpr int32_t SYMBOL_REFUSED_SELECTION = static_cast<int32_t>(0x82002000u);
constexpr int32_t SYMBOL_REFUSED_CHARACTER = static_cast<int32_t>(0x82003000u);
constexpr int32_t SYMBOL_NO_CHARACTER = static_cast<int32_t>(0x82004000u);
constexpr int PARTS_DESELECT = 1076;
constexpr int PARTS_TABLE_IN_TABLE = 1077;
constexpr int32_t PARTS_REFUSED = static_cast<int32_t>(0x82100000u);
constexpr int TRIM_SELECT_LINEAR = 1051;
constexpr int TRIM_NONE = 1052;
constexpr int TRIM_ONE = 1053;
constexpr int TRIM_COUNT = 1054;
}  // namespace editing_messages

// The apply-to-section options of the page-break properties dialog,
// remembered for the process.
struct page_section_options {
  int32_t apply_section;  // 0 or 1
  int32_t pages;          // 0 all, 1 left (even), 2 right (odd)
  int32_t ignore_first;   // 0 or 1
  int32_t spare;
};

// What an editor shows for a header or footer code that differs between
// the edited breaks.
constexpr char EDITING_MIXED_CODE[] = "<SPAN STYLE='font: 9pt Arial; color: Gray'>(mixed)</SPAN>";

// A ready-made header or footer: its name and its table.
struct hf_template_s {
  std::string name;
  std::string code;
};
// Templates a list holds at most.
constexpr int HF_TEMPLATE_LIMIT = 199;

// The page-numbering control of a print image (one per document).
struct pi_page_control_s {
  mapped_data* document;
  int32_t numbering_on;
  int32_t numbering_type;  // 0 digits, 1 A, 2 a, 3 I, 4 i
  int32_t position;        // 0 footer, 1 header
  int32_t alignment;       // 0 left, 1 right, 2 centre, 3 left and right
  int32_t next_page;
  int32_t conform_spacing;
  int32_t lines_before;
  int32_t lines_after;
  char separator[128];
  char left_string[256];
  char right_string[256];
};

// Room for one text of the insert-date formats.
constexpr int EDITING_DATE_TEXT_SIZE = 256;

// One entry of a parts index: the four fields of a list line ("" when the
// line has fewer).
struct parts_entry_s {
  char* field[4];
};

// The markup-aware flag of a case-change mode.
constexpr int EDITING_CASE_MARKUP = 0x10000;

class editing {
 public:
  editing();
  ~editing();
  editing(const editing&) = delete;
  // Copies the whole object: the pointers, the flags and the parameter text
  // (the parser is set up again by the next command).
  editing& operator=(const editing& other);

  // ---- The module ----
  // Takes the program's record: checked, kept, the module named "Editing"
  // and registered. 0, or ERROR_PARAMETER after the box for a record of the
  // wrong size (nothing kept or registered).
  static int set_app_data(dll_control_s* record);
  // The program's record, or the library's default one before set_app_data.
  static dll_control_s* app();
  // The library's own default record (filled when the library loads).
  static dll_control_s* default_record();
  // The module object (registered only once set_app_data accepted a record).
  static dll_control* module_object();
  // The handle of the library's string table (registered by the first call).
  static HINSTANCE instance();
  // Points the library at a record the program already handed over (null:
  // its own default record again), without the start-up's checks.
  static void keep_app_record(dll_control_s* record);

  // The common preparation of every HTML command: the exchange and its
  // document kept, the parser over the whole document in comment mode 2,
  // the parameter text read ("NoQuery" and "Silent" set flags that stay set).
  int setup_sgml_stuff(edit_data_exchange* exchange);

  // ---- Page breaks ----
  // Loads the page-break defaults once per process; 0.
  static int html_ps_init();
  // The defaults new breaks are built from (loaded on first use).
  static hpb_entry_s* page_break_defaults();
  // The pool that holds the defaults' header and footer texts.
  static xStringPool* page_break_defaults_pool();
  // Copies a break's data into the defaults, its eight texts into the pool.
  static int copy_into_defaults(const hpb_entry_s* record);
  // The switch that page fields are renumbered by every command that writes
  // breaks (on by default).
  static int& page_fields_auto_update();
  // Finds the page field at the caret: with an area, writes it there;
  // without, selects it. ERROR_EOD when none, ERROR_SYNTAX for an opening
  // comment without its close; both with message 1101 unless quiet.
  int html_page_break_select(edit_data_exchange* exchange, edit_area_s* area, int quiet, int forward);
  int html_page_break_insert(edit_data_exchange* exchange);
  int html_page_break_delete(edit_data_exchange* exchange);
  // The number of page fields plus page numbers updated.
  int html_page_break_renumber(edit_data_exchange* exchange, int quiet);
  // The properties dialog over the break at the caret or the breaks of a
  // linear selection; what it confirms is written as one transaction.
  int html_page_break_properties(edit_data_exchange* exchange);
  // The set-up dialog over the defaults; confirmed, they may be written
  // over the breaks of a linear selection (message 1115 asked first).
  int html_page_break_setup(edit_data_exchange* exchange);
  // Copies the data of the break at the caret into the defaults; with a
  // selection message 1095 and 0x82100000.
  int html_page_break_set_default(edit_data_exchange* exchange);
  // Writes the defaults over the breaks of a linear selection (message 1115
  // asked first when `ask`); 0 without one.
  int html_page_break_apply(edit_data_exchange* exchange, int ask);

  // Shows a message of the library's table unless silent; the answer (OK
  // when silent).
  template <typename... Args>
  int say(int string_id, Args... args) {
    return silent ? mb::IDOK : mb::ok(instance(), string_id, args...);
  }
  template <typename... Args>
  int ask_ok_cancel(int string_id, Args... args) {
    return silent ? mb::IDOK : mb::ok_cancel(instance(), string_id, args...);
  }

  edit_data_exchange* exchange = nullptr;
  mapped_data* document = nullptr;
  parameter parameters;
  int32_t command_flags = 0;
  sgml_access parser;
  std::unique_ptr<char[]> work_buffer;
  int32_t no_query = 0;
  int32_t silent = 0;

 private:
  // The field search of html_page_break_select: 0 with the area, or the
  // error (no message).
  int find_page_field(edit_area_s* area, int forward);
  int read_document_line(int line, std::string* text);
  int abandon_transaction(int code);
  // Writes back the entries of a page map whose change word has bit 1 (the
  // break text from the entry's data) or bit 2 (its first tag alone).
  int html_page_break_apply_map_changes(html_page_break* breaks, mem_object* map,
                                        const std::vector<uint32_t>& changes);
  int write_defaults_over_selection(html_page_break* breaks, mem_object* map, int ask);

 public:
  // The remembered apply-to-section options.
  static page_section_options& section_options();
  // Step 6 of the properties command, once its dialog was confirmed: the
  // edited record over the breaks of a linear selection, over the pages of
  // the caret's section the options pick, or over the one break `area`
  // (the field at the caret); renumbered, one transaction.
  int write_page_properties(const hpb_entry_s* record, const edit_area_s* area);

  // ---- Header and footer tools ----
  // The templates of "HeaderFooterList.htm" in the template folders, else of
  // the resource "HDR_FTR_LIST"; their number, or ERROR_CONDITION.
  static int load_header_footer_templates(std::vector<hf_template_s>* out);
  // The templates of a template document: a "{name}" paragraph before each
  // table, at most HF_TEMPLATE_LIMIT; their number.
  static int parse_header_footer_templates(const std::string& text, std::vector<hf_template_s>* out);
  // The page-number field with its prefix and suffix; the type is the first
  // character of the number combo's text. ERROR_SOFT after 1111 or 1112.
  int page_number_field(const char* prefix, const char* type_text, const char* suffix, std::string* out);
  // The suffix that follows a chosen prefix.
  static std::string suffix_for_prefix(const std::string& prefix, const std::string& suffix);
  // The code of a header (`header` 1) or footer editor as the dialog's OK
  // reads it: ERROR_SOFT after message 1094 for 4096 characters or more, or
  // with `errors` holding the list's title and the coding errors found;
  // else 0 with the grey "(mixed)" text as "(mixed)", an empty editor as
  // the no-break space and any other code reduced (reduce_editor_code).
  int read_editor_code(const char* text, int header, std::string* out, std::vector<std::string>* errors);
  // A header or footer's code without what does not belong in a block: a
  // whole document gives its BODY's content (nothing without a BODY); the
  // code ends at the first document-level tag; white space runs become one
  // blank, none after a closing block tag.
  int reduce_editor_code(const char* code, std::string* out);
  // Writes a record as "Page Break Default" of the settings file (null: the
  // default one). Nothing else in the library writes the settings.
  static int save_page_break_default(const hpb_entry_s* record, const char* file);

 private:
  int apply_to_section(html_page_break* breaks, const hpb_entry_s* record, const page_section_options& options,
                       mem_object* map, std::vector<uint32_t>* changes);
  int adjust_split_table(int table_x, int table_y, int written_x, int written_y, int* cell_x, int* cell_y);
 public:
  // ---- Go to ----
  // The page list and the item list of kind 1 to 6 (bookmarks, IDs, links,
  // images, objects, scripts); the caret follows the list, a cancel puts the
  // view back.
  int go_to_page(edit_data_exchange* exchange);
  int go_to_item(edit_data_exchange* exchange, int kind);
  int go_to_bookmark(edit_data_exchange* exchange) { return go_to_item(exchange, 1); }
  int go_to_id(edit_data_exchange* exchange) { return go_to_item(exchange, 2); }
  int go_to_hyperlink(edit_data_exchange* exchange) { return go_to_item(exchange, 3); }
  int go_to_image(edit_data_exchange* exchange) { return go_to_item(exchange, 4); }
  int go_to_object(edit_data_exchange* exchange) { return go_to_item(exchange, 5); }
  int go_to_script(edit_data_exchange* exchange) { return go_to_item(exchange, 6); }
  // Next and previous item of the last kind chosen; 0x81000001 past either end.
  int go_to_page_down(edit_data_exchange* exchange);
  int go_to_page_up(edit_data_exchange* exchange);
  // "%d:%d", a blank, 0xBB, a blank and the text of the last item; "" when
  // the item map holds none. 0.
  static int get_last_navigation(char* out);
  // The name of a kind (-1: the last chosen) and its dialog template name.
  static int get_last_type(char* name, int kind, char* dialog);
  // Releases the page map, so that the next go to page maps again.
  static int go_to_delete_map();
 public:
  // ---- Structural selection ----
  // x, y -1: the caret's native position (select page takes only a line).
  int html_select_all(edit_data_exchange* exchange);
  int html_select_block(edit_data_exchange* exchange, int x, int y);
  int html_select_page(edit_data_exchange* exchange, int x, int y);
  int html_select_table(edit_data_exchange* exchange, int x, int y);
  // Cells and rows gather into a multiple selection; `toggle` takes a
  // selected one out again.
  int html_select_table_cell(edit_data_exchange* exchange, int x, int y, int toggle);
  int html_select_table_row(edit_data_exchange* exchange, int x, int y, int toggle);
  int html_select_table_column(edit_data_exchange* exchange, int x, int y);
  // Not built: each shows "Not complete" and answers 0.
  int html_select_sentence(edit_data_exchange* exchange, int x, int y);
  int html_select_division(edit_data_exchange* exchange, int x, int y);
  int html_select_form(edit_data_exchange* exchange, int x, int y);

 private:
  int select_position(int* x, int* y);
  void select_repaint(WPARAM code);
  int select_cell_or_row(edit_data_exchange* exchange, int x, int y, int toggle, int kind);
  int not_complete();
 public:
  // ---- Clearing and deleting table parts ----
  // Clear empties the cells of a cell, column, row or table selection and
  // keeps every table tag; the deletes remove the selected unit (or the one
  // at the caret, selected quietly) and bring the widths back into line.
  int html_clear(edit_data_exchange* exchange);
  int html_delete_table_cell(edit_data_exchange* exchange);
  int html_delete_table_column(edit_data_exchange* exchange);
  int html_delete_table_row(edit_data_exchange* exchange);
  int html_delete_table_table(edit_data_exchange* exchange);
  // The text of an area with "&nbsp;" for the content of every cell.
  int html_clear_get_section(const edit_area_s* area, std::string* out);

 private:
  int html_clear_cells();
  int html_clear_rows();
  int html_clear_table();
  int clear_areas(const std::vector<edx_select_s>& areas);
  int html_delete(int kind);
  int html_delete_blank(int line);
  int html_set_caret_position(int x, int y);
  int html_find_valid_table_position(int* x, int* y);
  int html_table_is_single_cell(int x0, int y0, int x1, int y1);
  int html_table_is_cell_width(int x, int y);
  int select_quietly(int kind);
  int delete_rows_or_columns(edit_data_exchange* exchange, int kind);
  uint32_t table_token(const char* name);
  bool is_cell_start(uint32_t token);
  bool is_cell_end(uint32_t token);
  uint32_t tag_at(int x, int y);
  static bool edx_before(int x1, int y1, int x2, int y2);
  bool deleted_table = false;

 public:
  // ---- Case change and trim (text/) ----
  // Converts a NUL-terminated text into `out` (its length plus 1 bytes) in
  // mode 2 to 6, markup-aware with EDITING_CASE_MARKUP; 0xC6000003 for
  // another mode.
  static int case_change(const char* text, char* out, int mode);
  // Converts the selection in place, one transaction.
  int case_change(edit_data_exchange* exchange, int mode);
  // Trims the line ends of the document or a linear selection; 0 after the
  // count's message.
  int trim_trailing_spaces(edit_data_exchange* exchange);
  int trim_leading_spaces(edit_data_exchange* exchange);

 private:
  int convert_area(int start_column, int start_line, int end_column, int end_line, int mode,
                   std::vector<char>* source, std::vector<char>* target);
 public:
  // ---- Print-image pages (insert/) ----
  // Writes a page separator (with the page-number line when numbering is
  // on) at the caret or over a linear selection; `width` is the line width
  // the number is aligned in.
  int pi_insert_page(edit_data_exchange* exchange, int width);
  // The numbering dialog "Auto Page Numbering Setup" for the document's
  // control; OK copies the settings into it.
  int pi_insert_page_props(edit_data_exchange* exchange);
  static int pi_insert_page_set_default_break(const char* text);
  // The document's control, made on first use; null without memory.
  static pi_page_control_s* pi_ip_get_control(mapped_data* document);
  // Drops the control of a document that is closed.
  static void pi_ip_forget_control(mapped_data* document);
  // The undo hook: the counter back to `number` when it is still one past.
  static int pi_ip_undo(mapped_data* document, uint32_t number, int32_t, uint64_t);
 public:
  // ---- Symbols (insert/) ----
  // Writes one character as a character reference at the caret or over a
  // linear selection, inside a FONT element with that font family when
  // `font` is not empty. ERROR_CANCEL after 1022 (box or multiple
  // selection) or 1025 (the caret inside a tag or an entity); ERROR_PARAMETER
  // for a code outside 0 to 0x10FFFF.
  int html_insert_symbol(edit_data_exchange* exchange, int code, const char* font);
  // The symbol command: a special character (or none) selected, the
  // character chosen in the dialog "Insert HTML/Web Symbol" (with "NoQuery:
  // true" from the parameters "EntityValue", "EntityName" and "EntityFont")
  // written as a reference (numeric where the DTD asks for numbers), inside
  // a FONT or SPAN with the font family when a font other than the one in
  // force at the caret is chosen; the values returned as function
  // responses. 1021 or 1022 and 0x82002000, 1023 and 0x82003000, 1025 and
  // ERROR_CANCEL; with no character given 0x82004000; a cancelled dialog's
  // ERROR_CANCEL.
  int html_insert_symbol(edit_data_exchange* exchange);
  // The value of `name` in section "Symbol Map" of the symbol settings
  // file: "number, text" into `code` and `font` (256 bytes). 0; ERROR_EOD
  // when no file is named or the name is not set; ERROR_SYNTAX for a value
  // that does not start with a number.
  static int html_get_symbol_style_option(const char* name, int* code, char* font);
  // The symbol settings file (empty: none is named).
  static std::string& symbol_settings_file();
  // Shows "EditingHTMLSymbolPopup" at the point: the function id chosen,
  // or a negative code when none was.
  static int html_symbol_popup(const win::POINT* point);
  // The library's instance and the first id of its Unicode symbol set. 0.
  static int get_unicode_symbol_set(HINSTANCE* instance, int* first_id);

 private:
  // The text html_insert_symbol writes for the document's DTD.
  std::string symbol_text(int code, const char* font);
  // True (after message 1025 unless silent) when the caret lies inside a
  // tag or a character entity.
  bool caret_inside_markup();

 public:
  // ---- Quick parts and big parts (insert/) ----
  // Builds the index of a parts list held in the pool (its text is split
  // in place; the index points into it): one entry per line that has no
  // "--" and is not blank, four fields each ("" when absent). A line counts
  // when its first field (or with `quick` its second) is not empty. The
  // number of entries, or the allocation error.
  static int load_parts_index(xStringPool* list, mem_object* index, int quick);
  // The popup of an index: command 100 + i for entry i; with `quick` a
  // first field opens a submenu of that name that takes the entries after
  // it. The chosen entry's index; ERROR_CANCEL for no choice;
  // ERROR_CONDITION without the menu support.
  static int present_parts_popup(mem_object* index, const win::POINT* point, int quick);
  // The text of the chosen entry of "QuickParts" at the caret, escapes
  // turned into characters (field 4 in HTML documents when set).
  int insert_quick_parts(edit_data_exchange* exchange, const win::POINT* point);
  // The file of the chosen entry of a list at the caret, unchanged.
  int insert_big_parts(edit_data_exchange* exchange, const win::POINT* point, const char* list_name);
  // The file spliced into the HTML at the insert point at the caret, its
  // code conformed to the document's DTD. 1076 and 0x82100000 with a
  // selection; 1077 and 0x82100000 inside a table in EDGAR mode.
  int html_insert_big_parts(edit_data_exchange* exchange, const win::POINT* point, const char* list_name);

 public:
  // ---- Insert date (insert/) ----
  // Asks for a format in "Insert Date" (with "NoQuery: true" the code of
  // the parameter "Format", else the remembered one) and writes the time
  // the dialog was opened in it at the caret; the code is remembered.
  int insert_date(edit_data_exchange* exchange);
  // A time in a format code; the ISO order is written with its fixed code.
  // `out` holds EDITING_DATE_TEXT_SIZE bytes. The length.
  static int insert_date_text(const SYSTEMTIME& time, int32_t code, char* out);
  // The 49 codes of the date list, in order.
  static const int32_t* insert_date_codes(int* count);
  // The code the next dialog starts from (0x02000011 before the first use).
  static int32_t& insert_date_remembered_code();
  // Where the dialog takes its time (the local time unless replaced).
  typedef void (*insert_date_clock_fn)(SYSTEMTIME* time);
  static insert_date_clock_fn& insert_date_clock();

 private:
  int choose_part(const char* list_name, int quick, const win::POINT* point, xStringPool* list, mem_object* index);
  int read_part_file(const char* name, const char* operation, int step, xStringPool* text);
  int write_at_caret(const char* text);
};



