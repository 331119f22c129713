// The file commands' strings: the encoding and edit-object warnings of Save
// and Save As, and the dialogs' titles and filter lists ("|" separates a
// filter's description from its patterns).
#include "FrameWork/TextEdit/commands/tv_file_strings.h"

#include <mutex>

#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/TextEdit/options/textview_base.h"

namespace {

// Sorted by id.
const support::string_table_entry file_command_strings[] = {
    {1091, "|ID||This file was opened as UNICODE. Saving will save as ANSI losing UNICODE characters, Continue?|"
           "UNICODE files have 16 bits characters while ANSI has 8-bit. If you intend to save as UNICODE, open the "
           "file in Windows Notepad.  Alternatively, run AutoFormat to convert all characters. If you have run "
           "AutoForm Text, then the file can be saved without issue."},
    {1092, "|ID||This file contains or contained UNICODE characters. Saving will save as ANSI losing UNICODE "
           "characters, Continue?|Run AutoFormat to convert all characters. If you have run AutoFormat Text, then "
           "the file can be saved without issue."},
    {1093, "|I||Save As for an Edit Object will disconnect the file from the source sheet, do you want to "
           "continue?|Edit Objects are attached to items such as data sheet cells, Saving As will save to a new "
           "file and be disassociated from the original data cell."},
    {1100, "Save Text File As..."},
    {1101, "Text Files (*.txt)|*.txt"},
    {1102, "HTML Files (*.htm, *.html)|*.htm;*.html"},
    {1103, "All File Types (*.*)|*.*"},
    {1110, "Save HTML File As..."},
    {1111, "HTML Files (*.htm, *.html)|*.htm;*.html"},
    {1112, "Text Files (*.txt)|*.txt"},
    {1113, "All File Types (*.*)|*.*"},
    {1120, "Save HTML File As..."},
    {1121, "HTML Files (*.htm, *.html)|*.htm;*.html"},
    {1122, "Text Files (*.txt)|*.txt"},
    {1123, "PHP Files (*.php)|*.php"},
    {1124, "All File Types (*.*)|*.*"},
    {1131, "Text Files (*.txt)|*.txt"},
    {1132, "HTML Files (*.htm, *.html)|*.htm;*.html"},
    {1133, "Batch Files (*.bat)|*.bat"},
    {1134, "C Files (*.c, *.cpp, *.h)|*.c;*.cpp;*.h"},
    {1135, "CSS Files (*.css)|*.css"},
    {1136, "JavaScript Files (*.js)|*.js"},
    {1137, "Java Files (*.java)|*.java"},
    {1138, "Cadrel Script Files (*.cx)|*.cx"},
    {1139, "PerlScript Files (*.pl)|*.pl"},
    {1140, "PHP Files (*.php)|*.php"},
    {1141, "Resource Files (*.rc)|*.rc"},
    {1142, "Visual Basic Files (*.vbs)|*.vbs"},
    {1143, "XML Data Files (*.xml)|*.xml"},
    {1144, "XML Schema Files (*.xsd)|*.xsd"},
    {1145, "XML Style Files (*.xsl)|*.xsl"},
    {1146, "All File Types (*.*)|*.*"},
    {1150, "Save Script File As..."},
    {1151, "Cadrel (*.cx, *.ms)|*.cx;*.ms"},
    {1152, "Resource Script (*.rc)|*.rc"},
    {1153, "All File Types (*.*)|*.*"},
    {1155, "Save XML File As..."},
    {1156, "XML Data Files (*.xml)|*.xml"},
    {1157, "XML Schema Files (*.xsd)|*.xsd"},
    {1158, "All File Types (*.*)|*.*"},
    {1160, "Insert Text File..."},
    {1161, "All File Types (*.*)|*.*"},
    {1162, "Word Documents (*.doc, *.docx)|*.doc;*.docx"},
    {1163, "Excel Workbooks (*.xls, *.xlsx)|*.xls;*.xlsx"},
    {1164, "Text Files (*.txt)|*.txt"},
    {1165, "HTML Files (*.htm, *.html)|*.htm;*.html"},
    {1166, "CSV Files (*.csv)|*.csv"},
    {1167, "RTF Files (*.rtf)|*.rtf"},
    {1170, "Insert HTML File..."},
    {1171, "All File Types (*.*)|*.*"},
    {1172, "Word Documents (*.doc, *.docx)|*.doc;*.docx"},
    {1173, "Excel Workbooks (*.xls, *.xlsx)|*.xls;*.xlsx"},
    {1174, "CSV Files (*.csv)|*.csv"},
    {1175, "HTML Files (*.htm, *.html)|*.htm;*.html"},
    {1176, "Metafiles (*.wmf, *.emf)|*.wmf;*.emf"},
    {1177, "RTF Files (*.rtf)|*.rtf"},
    {1178, "Text Files (*.txt)|*.txt"},
};

// register_string_table is handed this function rather than the table, so a lookup needs nothing
// but the id. The ids in the table must agree with the constants in tv_file_strings.h:
// tv_save_dialog_setup, for example, answers title 1120 and filters from 1121 for an HTML document
// outside EDGAR mode, and the dialog request carries those numbers, not the texts.
const char* read_file_command_string(int id) { return support::find_table_string(file_command_strings, id); }

}  // namespace

namespace tv_file_strings {

// file_save and file_save_as call this first, even before testing for a document, because the
// encoding question may need text 1091 or 1092 soon after. Repeated calls are harmless: an
// untitled document's Save passes through here twice, once in file_save and again in file_save_as,
// and the second call registers nothing.
void register_table() {
  // The flag is shared by all callers for the life of the process, so the registration is not tied
  // to a view or a document.
  static std::once_flag once;
  // Threads arriving together wait until the running registration has finished, so none of them
  // goes on to a message box before the table is in place. If the registration throws, the flag
  // stays unset and the next call tries again. textview::instance() is read inside the lambda, at
  // the first command rather than at load time, so the module handle must be set by then.
  std::call_once(once, [] { support::register_string_table(textview::instance(), read_file_command_string); });
}

}  // namespace tv_file_strings
