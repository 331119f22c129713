// The dialog library's string table: the user messages of its controls
// and browse dialogs.
#include <mutex>

#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Support/core/packed_texts.h"
#include "FrameWork/Support/core/string_table.h"

namespace {

// Sorted by id.
constexpr support::string_table_entry dialog_table_rows[] = {
    {5020,
     "|X||File \"%s\" is locked by another application or user.|The file may be open on your computer by another "
     "user or open on another computer on the network."},
    {5021,
     "|X||Path for file \"%s\" is invalid or does not exist.|Check that the folder for the file actually exists on "
     "the specified device and try again."},
    {5022,
     "|X||Your computer or user does not have rights to access \"%s\".|Check your privileges to access this file or "
     "folder prior to continuing. Your user account may not have rights to the folder or to the specific file. If the "
     "file is read-only, go to Explorer, change its properties and try again. Check with your network/computer "
     "administrator."},
    {5024,
     "|X||Error %d while accessing file \"%s\" or device.|Check your privileges to access this device prior to "
     "continuing. Your user account may not have rights to the device, or the device may not be not turned on, "
     "plugged in or connected. Check with your network/computer administrator."},
    {5025, "|X||Syntax error in filename \"%s\" (Windows error 123)."},
    {5026, "|X||Filename is missing (Windows error 123)."},
    {5027, "|Q||File \"%s\" already exists. Do you want to overwrite it?"},
    {5028,
     "|X||File name \"%s\" is not EDGAR compliant (%s), continue?|See EDGAR Filer Manual 5.1.1. The name can be "
     "used internally but not included as part of a EDGAR submission. Go to File|Options|Preferences to disable this "
     "feature."},
    {5029, "|X||Resulting filename(s) and path is too large."},
    {5031,
     "|X||File/path location is outside of allowed path scope.|The application or deployment of the application has "
     "restricted where files can be saved or located."},
    {5032,
     "|ID||The file being opened for editing is outside the path scope. You will not be able to save changes back "
     "to this location.|The application or deployment of the application has restricted where files can be saved or "
     "located."},
    {5065, "|X||Unable to create directory %s. %s"},
    {5066,
     "|X||Directory names cannot contain \\0029\\\\\\0029, \\0029/\\0029, \\0029:\\0029, \\0029*\\0029, "
     "\\0029?\\0029, \\0029<\\0029, \\0029>\\0029 or \\0029|\\0029."},
    {5067, "|X||Specify a directory name before continuing."},
    {5102, "|X||Unable to create folder (error 0x%08X)."},
    {5103, "|X||Combination of file name and path is too large."},
    {5104, "|X||File or Folder '%s' does not exist.\r\r\r\r(0x%08X)"},
    {5105, "|X||Drive '%s' does not exist or is not accessible."},
    {5106, "|X||Too many items selected (max %d items allowed)."},
    {5107, "|X||Selected path does not exist or is not accessible."},
    {5108, "|Q||File \"%s\" already exists, overwrite?"},
    {5109,
     "|X||Cannot write to this volume or location.|If it is a physical drive, check to make sure the device is not "
     "write protected. Make sure your user privileges allow writing. Also, certain protocols do not allow direct "
     "write such as HTTP."},
    {5110, "|X||Select one or more entries to use this function."},
    {5111,
     "|X||Error accessing device, network or cloud (0x%08X).\r\r%s|Check for network errors, settings problems or "
     "other setup issues."},
    {5112,
     "|X||Cannot %s. The Volume or Place does not support writing.|The physical volume may be write protected or not "
     "support writing or the user credentials do allow for modifying the volume."},
    {5113, "|I||%s cancelled. Check the log and folder for the status of the incomplete transaction."},
    {5114, "|X||Select a single file or folder to rename."},
    {5115, "|X||Change the of the file or folder to continue."},
    {5116, "|X||Unable to rename file/folder because %s."},
    {5117,
     "|X||Select a single file or folder to copy a file and path name.|Note that cloud path names will not work "
     "outside of the application."},
    {5118, "|X||Could not locate chares for specified host-name."},
    {5121,
     "|X||Invalid characters in file or folder name.|File and folder names cannot contain: \\ / : * ? \\ < > or |"},
    {5122, "|X||Name already exists."},
    {5131, "|X||Cannot browse without a local base path."},
    {5132,
     "|X||Path could not be resolved.|The requested path from the file browse in not in scope of the base path for "
     "the current dialog."},
    {5141, "|X||%s does not match%s."},
    {5200, "All Files (*.*)|*.*"},
    {5300,
     "|X||One or more of the selected fields is protected and cannot be modified or deleted.|In order to change the "
     "field(s), the data must be unlocked. The protection can be set on a row, column or an individual cell."},
    {5301,
     "|QD||One or more of the selected fields is designated read-only. Do you want to continue?|The protection can "
     "be set on a row, column or an individual cell."},
    // The border styles as the border style picker describes them.
    {5401, "<B>Default</B>\r(as the style sheet sets it)"},
    {5402, "<B>None</B>\r(no border is drawn)"},
    {5403, "<B>Hidden</B>\r(no border, and its space is kept)"},
    {5404, "<B>Dotted</B>\r(a row of round dots)"},
    {5405, "<B>Dashed</B>\r(a row of short dashes)"},
    {5406, "<B>Solid</B>\r(one unbroken line)"},
    {5407, "<B>Double</B>\r(must be at least 3 pixels)"},
    {5408, "<B>Groove</B>\r(looks cut into the page)"},
    {5409, "<B>Ridge</B>\r(looks raised from the page)"},
    {5410, "<B>Inset</B>\r(the box looks pressed in)"},
    {5411, "<B>Outset</B>\r(the box looks lifted out)"},
    // The sizes of the font size box.
    {5470, "(default)"},
    {5471, "7pt"},
    {5472, "8pt"},
    {5473, "9pt"},
    {5474, "10pt"},
    {5475, "11pt"},
    {5476, "12pt"},
    {5477, "14pt"},
    {5478, "16pt"},
    {5479, "18pt"},
    {5480, "20pt"},
    {5481, "24pt"},
    {5482, "36pt"},
    {5483, "48pt"},
    {5484, "72pt"},
    {5485, "XX-Small"},
    {5486, "X-Small"},
    {5487, "Small"},
    {5488, "Medium"},
    {5489, "Large"},
    {5490, "X-Large"},
    {5491, "XX-Large"},
    {5492, "Larger"},
    {5493, "Smaller"},
};
// Packed: the texts in one block beside the ids, no pointers to relocate.
constexpr auto dialog_table = CADREL_PACKED_ID_TEXTS(dialog_table_rows);

const char* read_entry(int id) {
  return dialog_table.find(id);
}

}  // namespace

namespace dialog_strings {

// Registers the table under the library's module handle once.
void register_table() {
  static std::once_flag registered;
  std::call_once(registered, [] { support::register_string_table(dialog_module::instance(), read_entry); });
}

}  // namespace dialog_strings
