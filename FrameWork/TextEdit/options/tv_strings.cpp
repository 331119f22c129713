// The string table of the text view library.
#include "FrameWork/TextEdit/options/tv_strings.h"

#include <mutex>

#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/TextEdit/options/textview_base.h"

namespace {

// Sorted by id.
const support::string_table_entry strings[] = {
    {1011, "A serious error occurred during the rendering of the document"},
    {1021, "|X||Select text prior to attempting to cut or copy.|Text can be selected by dragging with the mouse, by "
           "using the Shift key and arrows or by multiple mouse clicks."},
    {1022, "|X||Paste can only be performed at a point or over a linear selected portion of text."},
    {1023, "|X||Only simple single line text can be pasted over a block/box selection."},
    {1025, "|X||No compatible format available to paste."},
    {1032, "|SD||This file contains lines that exceed the width of the edit when tabs are expanded.|The underlying edit "
           "functions are limited to 65,535 characters in width. If an operation nears the limit an overflow error "
           "will occur.\r\n\r\nCheck the file carefully, it may be corrupted. Do not save the file. Rather, reopen "
           "the file and adjust the line lengths prior to continuing."},
    {1075, "|XD||The file contains binary data which will not be preserved if the file is saved.|This file contains "
           "characters that interfere with the operation of the editor and its functions. Zeros have been replaced "
           "with '~' character. Use caution saving the file since the content will be altered and the zero bytes "
           "altered."},
    {1076, "|ID||This file is in UNICODE format. The application will not save in UNICODE format. See the help system "
           "for additional details."},
    {1077, "|ID||This file contains lines longer that the editor's maximum of %d characters. These lines will be "
           "wrapped.|When saved, the line will be reconnected. Use caution editing."},
    {1081, "|X||Font Size must be from 4 to 24 points. For example: 8.5pt."},
    {1095, "|X||Cannot close window because it is running a script debug session."},
    {1200, "Text/Financial Document"},
    {1201, "HTML Coded Document"},
    {1202, "XML File"},
    {1203, "Program or Script File"},
    {1210, "7pt"},
    {1211, "7.5pt"},
    {1212, "8pt"},
    {1213, "8.5pt"},
    {1214, "9pt"},
    {1215, "10pt"},
    {1216, "11pt"},
    {1217, "12pt"},
    // Revision marking of printed text pages.
    {1550, "Ignore"},
    {1551, "Underline"},
    {1552, "Double Underline"},
    {1553, "Margin Marking"},
    {1554, "Shading"},
};

}  // namespace

namespace textview {

// Looks the id up in the table above and returns null for an id it lacks, such as 1300. The texts
// are literals, so a returned pointer stays valid for the whole run and must not be freed. Some
// texts need work by the caller: 1077 holds a %d for the line limit. Runs of ids are addressed
// from their first one, so FONT_SIZE_FIRST + 2 is 1212, "8pt"; an id put inside such a run would
// shift the choices after it.
const char* read_string(int id) { return support::find_table_string(strings, id); }

// May be called from several places and threads; callers that arrive during the first registration
// wait until it has finished.
void register_strings() {
  // Static, so that all calls share the one flag; a flag local to each call would register the
  // table again every time.
  static std::once_flag once;
  // Hands over the function, not the table, so later lookups by instance go through read_string as
  // well. instance() is first asked for here, when the call is made, and not while static objects
  // are being set up. If the registration throws, the flag stays unset and the next call tries
  // again.
  std::call_once(once, [] { support::register_string_table(instance(), read_string); });
}

}  // namespace textview
