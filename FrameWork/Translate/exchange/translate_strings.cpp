// The translation front end's messages. Messages begin with their kind
// between bars, as the message boxes read them.
#include "FrameWork/Translate/exchange/translate_strings.h"

#include <mutex>

#include "FrameWork/Support/core/string_table.h"

namespace {

// Sorted by id.
const support::string_table_entry translate_table[] = {
    {1011, "|X||Destination View/Mode not compatible with conversion format."},
    {1012, "|X||An appropriate translation module could not be located.|A direct conversion for the selected file "
           "format is not available. Consult the reference manual or Technical Support for more information and "
           "options."},
    {1013, "|X||The destination window type must match the requested type."},
    {1016, "|X||Source and destination filenames must be different."},
    {1155, "|X||A Postscript file cannot be opened directly. Press F1 to access on-line help for more "
           "information.|Open the document in Adobe Reader, copy the document to the clipboard and paste the "
           "document into an edit window. If possible, use the source document as opposed to Postscript."},
    {1156, "|X||A WordPerfect document cannot be opened directly. Press F1 to access on-line help for more "
           "information.|Save the document from WordPerfect as a Word or RTF document and open that file instead."},
    {1157, "|X||A DIF data file cannot be opened directly. Press F1 to access on-line help for more information."
           "|Save the data as comma delimited (CSV) text and open that file instead."},
    {1158, "|X||A SYLK data file cannot be opened directly. Press F1 to access on-line help for more information."
           "|Save the data as comma delimited (CSV) text and open that file instead."},
    {1159, "|X||A Generic Object cannot be opened directly. Press F1 to access on-line help for more information."},
    {1160, "|X||A zipped/compressed file cannot be opened directly. Press F1 to access on-line help for more "
           "information."},
    {1161, "|X||A cabinet or installer file list cannot be opened directly. Press F1 to access on-line help for "
           "more information."},
    {1162, "|X||A page layout (PageMaker or InDesign) document cannot be opened directly. Press F1 to access "
           "on-line help for more information.|Export the document as PDF and open the PDF instead."},
    {1163, "|X||A QuarkXPress document cannot be opened directly. Press F1 to access on-line help for more "
           "information.|Export the document as PDF and open the PDF instead."},
    {1200, "Select Destination File..."},
    {1201, "All Files (*.*)|*.*||"},
    {1210, "Select Destination HTML File..."},
    {1211, "HTML Files (*.htm;*.html)|*.htm;*.html|All Files (*.*)|*.*||"},
    {1220, "Select Destination Text File..."},
    {1221, "Text Files (*.txt)|*.txt|All Files (*.*)|*.*||"},
    {3048, "(select view type)"},
    {3049, "Text View/Edit"},
    {3050, "Code View/Edit"},
    {3051, "Page View/Edit"},
    {3052, "Data View/Edit"},
    {3053, "Special/Process"},
};

const char translate_module_mark = 0;

}  // namespace

namespace translate_strings {

const char* text(int id) { return support::find_table_string(translate_table, id); }

HINSTANCE module() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&translate_module_mark)); }

void register_tables() {
  static std::once_flag registered;
  std::call_once(registered, [] { support::register_string_table(module(), text); });
}

}  // namespace translate_strings
