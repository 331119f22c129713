// The SGML library's string table, compiled in and registered with the base
// library's table registry the first time the library asks for it.
#include "FrameWork/SGML/core/sgml_strings.h"

#include <mutex>

#include "FrameWork/Support/core/packed_texts.h"
#include "FrameWork/Support/core/string_table.h"

namespace {

// Sorted by id.
constexpr support::string_table_entry sgml_table_rows[] = {
    {1101, "|X||Parameter \"%s\" is required. Enter a value to continue."},
    {1102, "|X||There is an error in parameter \"%s\": %s\r\r%s"},
    {1103, "|X||The specified units are not allowed for parameter \"%s\".|Units must be an absolute size specification:\r\n      in - inches\r\n      cm - centimeters\r\n      mm - millimeters\r\n      px - pixels\r\n      pt - points, or\r\n      pc - picas"},
    {1104, "|X||The specified units are not allowed for parameter \"%s\".|Units must be an size/length specification:\r\n      in - inches\r\n      cm - centimeters\r\n      mm - millimeters\r\n      px - pixels\r\n      pt - points\r\n      pc - picas\r\n      em - Em value\r\n      ex - x-height, or\r\n      %% - percent"},
    {1105, "|X||Parameter \"%s\" must be a%s number.|The field cannot have units and may not allow +/-. See help for more information."},
    {1107, "|X||The incoming value was in error for \"%s\". Select or enter an item.|Attributes and properties that are in error are loaded into dialog properties as \"(error)\". Replace this value with an acceptable value. Check the online help reference for information on the specific field. Validating the document can also display more information as to the nature of the original error."},
    {1108, "|X||Parameter \"%s\" is required. Select a value to continue."},
    {1109, "|X||Parameter \"%s\" is too large (%d maximum).|This is an arbitrary internal limit on the size of this field. HTML/SGML/XML may actually support larger fields. Check the language specification and edit in Code View if necessary."},
    {1116, "|X||Log must be checked if tagging error checks are set."},
    {1121, "HTML escape character '%c' in word '%s' must be represented by a character entity '%s'"},
    {1122, "Control character %d in word '%s'"},
    {1123, "Non-ASCII character '%d' in word '%s' must be represented by a character entity '%s'"},
    {1124, "ASCII character %d in word '%s' is an invalid character"},
    {1301, "|X||No Taxonomy is defined for the current document.  Please set a taxonomy to continue."},
    {1302, "|X||Linked Cover Page \"%s\" could not be opened. %s"},
    {1511, "There is an improperly formatted rule (no declaration found)."},
    {1521, "Comment not properly terminated \"*/\""},
    {1525, "The selector or declaration is too large for application (max %d characters)."},
    {1526, "The class/ID selector component is too large (max %d characters)."},
    {1530, "There is a syntax error in the attribute selector: %s."},
    {1531, "The selector is too complex (max %d components)."},
    {1532, "There is an unknown pseudo class/element: %s."},
    {1533, "Additional data is not allowed on pseudo-class/element: %s."},
    {1534, "There is a missing language specifier on pseudo-class/element: %s."},
    {1535, "There is an unknown element: %s."},
    {1536, "There is an unknown attribute selector: %s."},
    {1537, "The selector is too complex (max %d parts)."},
    {2001, "|X||An ID cannot be set for more than one element.|The ID is part of the document namespace and must be unique within the document. The \"(default)\" selection can be used to clear IDs on multiple selections."},
    {2501, "CSS border information within HR will display inconsitently between various browsers)"},
    // Table-of-contents templates: table start and end, rows of levels 0 to 8.
    {3100, "<TABLE CELLSPACING='0' CELLPADDING='0'{TableClass}{TableStyle}>\r"},
    {3101, "</TABLE>\r"},
    {3102, "<TR{RowClass}>\r    <TD{CellLinkClass}>{Link}</TD></TR>\r"},
    {3103, "<TR{RowClass}>\r    <TD{CellLinkClass}>{Link}</TD></TR>\r"},
    {3104, "<TR{RowClass}>\r    <TD{CellLinkClass} STYLE=\"padding-left: 10pt\">{Link}</TD></TR>\r"},
    {3105, "<TR{RowClass}>\r    <TD{CellLinkClass} STYLE=\"padding-left: 20pt\">{Link}</TD></TR>\r"},
    {3106, "<TR{RowClass}>\r    <TD{CellLinkClass} STYLE=\"padding-left: 30pt\">{Link}</TD></TR>\r"},
    {3107, "<TR{RowClass}>\r    <TD{CellLinkClass} STYLE=\"padding-left: 40pt\">{Link}</TD></TR>\r"},
    {3108, "<TR{RowClass}>\r    <TD{CellLinkClass} STYLE=\"padding-left: 50pt\">{Link}</TD></TR>\r"},
    {3109, "<TR{RowClass}>\r    <TD{CellLinkClass} STYLE=\"padding-left: 60pt\">{Link}</TD></TR>\r"},
    {3110, "<TR{RowClass}>\r    <TD{CellLinkClass} STYLE=\"padding-left: 70pt\">{Link}</TD></TR>\r"},
    {3501, "Unknown Command (%s) on line %d."},
    {3502, "Invalid parameter count for command %s on line %d."},
    {3503, "Failure to close quoted parameter on line %d."},
    {3504, "Could not decode base64 data on line %d."},
    {3505, "Parameter error on line %d.  Precision value must be a number from -16 to 16."},
    {3531, "Value for 'id' required for inline tag <%s>"},
};
// Packed: the texts in one block beside the ids, no pointers to relocate.
constexpr auto sgml_table = CADREL_PACKED_ID_TEXTS(sgml_table_rows);

// Only the address of this byte matters: it serves as the library's module handle, and its value
// is not read here. A named object with static storage has an address of its own for the whole
// run, so the handle cannot coincide with that of another live object. Keep it a single
// namespace-scope object, because a local or per-call one would give a different handle each time.
const char module_mark = 0;

// The callback handed to the table registry. It is a plain function with no state, and the table
// it reads is constexpr, so it can be called even while other files' static objects are still
// being constructed.
const char* read_entry(int id) {
  // The result of the search is passed on unchanged. The ids have gaps, for example 1106 between
  // 1105 and 1107, so an id inside the overall range may still have no row.
  return sgml_table.find(id);
}

}  // namespace

namespace sgml_strings {

// Every caller gets the same handle, and registration is complete before any call returns. Threads
// that arrive during the first call wait in call_once until it has finished. Registration must not
// call back into this function, as it would then wait for itself.
HINSTANCE module() {
  static std::once_flag registered;
  // The cast only fits the const byte to the handle type. The object stays const, so nothing may
  // write through the handle.
  HINSTANCE handle = const_cast<char*>(&module_mark);
  // If registration throws, the flag stays unset, the exception reaches the caller, and the next
  // call tries again.
  std::call_once(registered, [handle] { support::register_string_table(handle, read_entry); });
  return handle;
}

// Calling module() as an argument makes sure the table is registered before the look-up starts, so
// callers need no set-up step. Placeholders are not filled in here: row 1122 has %d and then %s,
// so whoever formats that text must supply a number first and a string second. Changing a row's
// placeholders therefore means changing the code that formats it.
const char* load(int id) { return support::load_module_string(module(), id); }

}  // namespace sgml_strings
