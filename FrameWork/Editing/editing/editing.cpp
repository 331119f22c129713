// The editing library's start-up, its default record and string table, and
// the `editing` object every command stands on.
#include "FrameWork/Editing/editing/editing.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/dll_control.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/resource_table.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "Platform/module_path.h"

// The library's resources (header_footer_tools.cpp) and the dialogs and
// menu compiled from pages/page_break_dialogs.rc.
const support::resource_entry_s* editing_resource(const char* type, const char* name);
int register_page_break_dialogs(HINSTANCE module);
int register_go_to_dialogs(HINSTANCE module);
int register_insert_dialogs(HINSTANCE module);
// Has the same shape as read_entry below, an id in and a text out, so instance() can register both
// as string readers of this module.
const char* symbol_sets_string(int id);

namespace {

// The caption of the record check's box stays the Windows file name.
constexpr char LIBRARY_FILE_NAME[] = "qvxediting.dll";
constexpr char MODULE_NAME[] = "Editing";
constexpr uint32_t MODULE_VERSION = 0x00620006;

// Only the address matters, the value is not read. It serves as the module's handle in instance()
// and tells platform::module_file_name which library to name, so it must stay a single object
// inside this library.
const char editing_library_mark = 0;

// The library's one descriptor. set_app_data starts it and then fills in its instance;
// module_object() hands out its address.
dll_control editing_module;
// Points at a record this file does not own, or at the static default record. It is null until the
// load step below or a caller sets it, and app() covers that case.
dll_control_s* kept_record = nullptr;

// Cuts a text that is too long to size - 1 characters and still ends it with a NUL; a null text is
// stored as an empty string.
void copy_record_text(char* out, size_t size, const char* text) {
  std::snprintf(out, size, "%s", text != nullptr ? text : "");
}

// Filled when the library loads, so that a command run before set_app_data
// reads defined values: the names, the library's own path and the system's
// temporary folder; the handles that mean "none" are -1.
dll_control_s* make_default_record() {
  // Static storage, so the returned pointer stays valid for the life of the process. The fields
  // not filled below keep the zeros of the initializer.
  static dll_control_s record{};
  copy_record_text(record.app_name, sizeof record.app_name, "Quorvane Default DLL");
  copy_record_text(record.app_title, sizeof record.app_title, "Quorvane Default DLL");
  copy_record_text(record.app_path, sizeof record.app_path,
                   platform::module_file_name(&editing_library_mark).c_str());
  copy_record_text(record.tmp_path, sizeof record.tmp_path, platform::temp_folder().c_str());
  record.hResult = INVALID_HANDLE_VALUE;
  record.hfADM = INVALID_HANDLE_VALUE;
  return &record;
}

// The library's load: the record pointer points at the default record.
struct editing_library_life {
  // The pointer is null from constant initialization, before constructors of globals run. If an
  // initializer in another source file has already stored a record, the test keeps that record
  // instead of putting the default over it.
  editing_library_life() {
    if (kept_record == nullptr) kept_record = editing::default_record();
  }
} editing_life;

// The library's string table, sorted by id.
const support::string_table_entry editing_table[] = {
    {1001, "|X||Could not locate block segment to select."},
    {1005, "|X||Table %s could not be located at this caret/cursor position."},
    {1006,
     "|I||The table has coding errors. The selection may not be as expected.|Run the Display HTML Errors under the "
     "Review ribbon to display errors within the table."},
    {1021,
     "|X||Deselect text for before inserting a character.|A single character can be selected to translate into a "
     "special character entity. All other select modes are not supported."},
    {1022,
     "|X||Only a single special character may be selected for conversion.|A single character can be selected to "
     "translate into a special character entity. All other select modes are not supported."},
    {1023,
     "|X||A special character, such as a dagger or copyright, must be selected for conversion.|The character "
     "conversion function requires that a suitable character be selected for conversion. Standard characters cannot "
     "be converted."},
    {1024, "|X||Select a character before continuing."},
    {1025,
     "|X||Cannot insert a symbol inside of a tag or existing entity.|Position the caret outside of tags or character "
     "entities prior to inserting a symbol."},
    {1031, "|X||An inappropriate select mode is being used."},
    {1032, "|X||Deleting cell or cell(s) will result in empty row(s). Delete the row rather than the cell."},
    {1033,
     "|X||Table contains coding errors that prevent this operation from completing.|Check the document for errors "
     "and manually correct the errors."},
    {1034,
     "|ID||One or more of the cell(s) deleted contained a width. Widths were not adjusted. Use the Column Width "
     "function to correct the widths."},
    {1035,
     "|ID||Could not adjust column widths.|the widths will only be adjusted if the original sizes are specified as "
     "percentages and the table layout is correctly formatted."},
    {1041, "|X||Deselect and point to an insert position or select a linear area to replace text with a page break."},
    {1051, "|X||Deselect to trim complete file or select a linear area."},
    {1052, "|I||No lines trimmed."},
    {1053, "|I||1 line trimmed."},
    {1054, "|I||%d lines trimmed."},
    {1061,
     "|X||A page start or end marker could not be located.|Page select relies on page code (0x0C), EDGAR <PAGE> "
     "tags or, in the case of HTML, style \"page-break-\" properties to identify page boundaries."},
    {1062, "|X||Cannot select page from this position."},
    {1071, "|X||No %s items found."},
    {1076, "|X||Deselect prior to using this function."},
    {1077, "|X||Cannot place table inside table."},
    {1085, "|X||Deselect prior to inserting a page."},
    {1087,
     "|X||Coding errors are preventing creating an HTML splice point.|Check the document for errors and correct any "
     "nesting errors to continue."},
    {1088, "|X||Select mode not supported for page properties."},
    {1089, "|X||No compatible page breaks in selected area."},
    {1090,
     "|X||Syntax error in page field.|The page field contains error in the content, structure or actual field "
     "data.\r\n\r\nEither go to Code View and manually correct the errors or replace the break with a new macro "
     "(insert page over existing break)."},
    {1091, "|X||Select mode not supported for remove page breaks."},
    {1092, "|Q||Remove all page breaks?"},
    {1093, "|I||Removed %d page breaks."},
    {1094, "|X||Text and code content exceeds the maximum size of %d characters by %d characters."},
    {1095, "|X||Deselect prior to using this function."},
    {1096,
     "|X||Only the Header/Footer combination may be applied to a complete section. Uncheck the 'Apply Changes to "
     "Section' option."},
    {1098, "|X||Select the header or footer text to apply properties."},
    {1101, "|X||Could not locate page break."},
    {1111, "|X||Page number type required."},
    {1112, "|X||Syntax error in number type required."},
    {1113,
     "|X||No page fields were found to update.|Automatic page numbers require page field codes be inserted for each "
     "page. See the Reference Manual."},
    {1114, "|I||%s %s"},
    {1115, "|QD||Apply changes to selected area?"},
    {1116,
     "|I||There were coding inconsistencies in the source document. This may lead to errors in the HTML "
     "code.|Certain grouping or incorrect incoming coding will result is coding errors being introduced.\r\n\r\nFor "
     "example, Formavex will sometimes group pages in pages. As these are replaced, the closing DIVs will not be "
     "removed."},
    {1117,
     "|X||Coding errors were encountered during the renumber process.  Check the document for errors. %d item(s) "
     "were processed.|Use the 'Review|Display HTML Errors' function and correct the coding errors."},
    {1121, "|X||Selected type is not eligible to be cleared."},
    {1122,
     "|X||Coding errors prevented some cells from being clear or cleared correctly. Check the document for "
     "errors.|Use the 'Review|Display HTML Errors' function and correct the coding errors."},
    {1131, "No page fields updates."},
    {1132, "One page field updated."},
    {1133, "%d page fields updated."},
    {1134, "No page numbers updates."},
    {1135, "One page number updated."},
    {1136, "%d page numbers updated."},
    // The lists of the page-break dialogs: each runs from its first id to
    // the first id without a text.
    {5000, "1, 2, 3 ..."},
    {5001, "A, B, C ..."},
    {5002, "a, b, c ..."},
    {5003, "I, II, III ..."},
    {5004, "i, ii, iii ..."},
    {5010, "(none)"},
    {5011, "^L (page break)"},
    {5012, "<PAGE>"},
    {5013, "<HR>"},
    {5014, "<P STYLE=\"Page-Break-Before: Always\">"},
    {5020, "As Footer"},
    {5021, "As Header"},
    {5030, "Left"},
    {5031, "Right"},
    {5032, "Center"},
    {5033, "Left and Right"},
    {5100, "Date Only"},
    {5101, "Time Only"},
    {5102, "Date then Time"},
    {5103, "Date at Time"},
    {5104, "Time then Date"},
    {5105, "Date 'T' and Time (ISO-8601)"},
    {5110, "HH:MM (24-hour)"},
    {5111, "HH:MM (12-hour)"},
    {5112, "HH:MM:SS (24-hour)"},
    {5113, "HH:MM:SS (12-hour)"},
    {5200, "(continue)"},
    {5201, "1"},
    {5202, "2"},
    {5203, "3"},
    {5204, "4"},
    {5205, "5"},
    {5210, "(current)"},
    {5211, "Cover/ROC"},
    {5212, "Main"},
    {5213, "Part A"},
    {5214, "Part B"},
    {5215, "Part C"},
    {5216, "Part I"},
    {5217, "Part II"},
    {5220, "Header/Footer"},
    {5221, "Header Only"},
    {5222, "Footer Only"},
    {5250, "("},
    {5251, "-"},
    {5252, "A-"},
    {5253, "B-"},
    {5254, "C-"},
    {5255, "F-"},
    {5256, "II-"},
    {5260, ")"},
    {5261, "-"},
    {5270, "1 (Arabic)"},
    {5271, "A (Letter)"},
    {5272, "a (Letter)"},
    {5273, "i (Roman)"},
    {5274, "I (Roman)"},
    {5280, "TableOfContents"},
    {5281, "toc"},
    {5290, "index"},
    {5300, "Table of Contents"},
    {5301, "(table of contents)"},
    {5310, "Index"},
    {5311, "(index)"},
    {5320, "(default)"},
    {5321, "6pt"},
    {5322, "12pt"},
    {5323, "18pt"},
    {5324, "24pt"},
};

// Wraps the table in the plain function that register_string_table takes. New entries must keep
// the ascending order of ids, and the gaps count too: the list at 5000 ends with 5004 because 5005
// has no text, so adding 5005 would add a sixth row to that list. Texts with %d or %s are formats,
// so their number and order of arguments must match the code that fills them: 1094 takes two
// numbers, 1114 two strings.
const char* read_entry(int id) { return support::find_table_string(editing_table, id); }

}  // namespace

// ---- The module ----

dll_control_s* editing::default_record() {
  // Made on the first call, whoever makes it, and only once even with several threads. This is why
  // the load step can use it without depending on the order of global constructors. The platform
  // calls behind it must therefore work while the library is still loading.
  static dll_control_s* made = make_default_record();
  return made;
}

// Does not return null: without a kept record it falls back to the static default one. Callers can
// read the record's fields before set_app_data has run.
dll_control_s* editing::app() { return kept_record != nullptr ? kept_record : default_record(); }

dll_control* editing::module_object() { return &editing_module; }

// Returns the same handle on each call and registers the library's strings, resources and dialogs
// on the first one. Code that needs any of these through the handle gets them by asking for the
// handle here.
HINSTANCE editing::instance() {
  static std::once_flag registered;
  HINSTANCE module = reinterpret_cast<HINSTANCE>(const_cast<char*>(&editing_library_mark));
  // Other threads wait here until the first registration is complete, so none gets the handle with
  // half the tables in place. The functions called inside must use the module they are passed: a
  // call back to instance() would wait on this same flag and not return.
  std::call_once(registered, [module] {
    support::register_string_table(module, read_entry);
    support::register_string_table(module, symbol_sets_string);
    support::register_resource_table(module, editing_resource);
    register_page_break_dialogs(module);
    register_go_to_dialogs(module);
    register_insert_dialogs(module);
  });
  return module;
}

// Stores the pointer without the record check and without touching the descriptor. Passing null
// makes app() return the default record again.
void editing::keep_app_record(dll_control_s* record) { kept_record = record; }

// Checks the program's record, starts the descriptor and only then takes the record into use. The
// pointer is kept, not a copy, so the record must outlive the library's use of it, and later
// changes the program makes to it are seen through app().
int editing::set_app_data(dll_control_s* record) {
  // 1. to 4. The record check (its box on failure), the descriptor named
  // after the library's file and registered once.
  const int result = editing_module.start(record, LIBRARY_FILE_NAME, MODULE_NAME,
                                          reinterpret_cast<const void*>(&editing::set_app_data), MODULE_VERSION);
  // On a negative result the record in use stays as it was, so a refused record does not replace
  // the default or an earlier good one. Other results go on and are reported as 0.
  if (result < 0) return result;
  // The call also triggers the one-time registration, so after a successful start the library's
  // strings and dialogs are available.
  editing_module.instance = instance();
  kept_record = record;
  return 0;
}

// ---- The object ----

editing::editing() : work_buffer(new char[EDITING_WORK_BUFFER_SIZE]()) {}

editing::~editing() = default;

// The two objects then refer to the same exchange and document, but each keeps its own work
// buffer, whose bytes are copied in full. The parser is not assigned. The parameters are not taken
// from the other object either: they are read anew from the application record in use at this
// moment.
editing& editing::operator=(const editing& other) {
  // Assigning an object to itself must stop here, since memcpy may not be given overlapping
  // memory.
  if (this == &other) return *this;
  exchange = other.exchange;
  document = other.document;
  command_flags = other.command_flags;
  no_query = other.no_query;
  silent = other.silent;
  std::memcpy(work_buffer.get(), other.work_buffer.get(), EDITING_WORK_BUFFER_SIZE);
  parameters.set_parameter_string(app()->c_function_params);
  return *this;
}

// Ties the object to one edit and prepares its parser and parameters, so it comes before work that
// reads the document through them. An exchange that is null or has no document is refused before
// any member changes.
int editing::setup_sgml_stuff(edit_data_exchange* given) {
  // 1.
  if (given == nullptr || given->document == nullptr) {
    // Reports the failure as an internal error, since a missing exchange comes from the calling
    // code; the caller also gets ERROR_CONDITION.
    mb::internal("editing::setup_sgml_stuff", 1, -1);
    return ERROR_CONDITION;
  }
  // Both pointers are borrowed from the caller, so the exchange and its document must stay alive
  // while this object works on them.
  exchange = given;
  document = given->document;
  // 2. The document's DTD (made when it has none), the whole document.
  if (dtd::set_edit_file_dtd(document, 0, 0) >= 0) parser.setup(document, -1, -1, -1, -1);
  // Set after parser.setup, so that the mode holds for the parsing that follows whatever setup did
  // to the parser.
  parser.parse.set_comment_mode(2);
  // 3. The exchange carries no parameter text of its own: the text of the
  // menu function being run is the application record's.
  parameters.set_parameter_string(app() != nullptr ? app()->c_function_params : nullptr);
  // The two flags are only raised here, not cleared. A 1 set earlier, for instance by assignment
  // from another object, stays even when the parameter text does not ask for it.
  if (parameters.is_no_query()) no_query = 1;
  if (parameters.is_silent()) silent = 1;
  return 0;
}
