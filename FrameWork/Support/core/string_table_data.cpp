// Entries of the base library's string table. Message strings begin with the
// delimiter '|' and their kind: "|S||text|hint".
#include "FrameWork/Support/core/string_table.h"

#include "FrameWork/Support/core/result_text_data.h"
#include "FrameWork/Support/core/script_messages.h"
#include "FrameWork/Support/core/packed_texts.h"

#include <algorithm>
#include <iterator>

namespace support {

namespace {
// Sorted by id.
constexpr id_text_row support_strings_rows[] = {
    // Clipboard operation types: 1600 + the type.
    {1600, "Print Image Text"},
    {1601, "Print Image Block"},
    {1602, "Print Image Array of Selects"},
    {1603, "Hyper Text Link"},
    {1604, "Raw HTML"},
    {1605, "Image Copy (direct from file)"},
    {1606, "Image Copy (direct from file)"},
    {1607, "Script Code  (script, etc.)"},
    {1608, "Image"},
    {1609, "Audio (MP3, etc)"},
    {1610, "Video (MPEG)"},
    {1611, "Non-Image Media (non-image)"},
    {1612, "Table"},
    {1613, "Table Cells (loose)"},
    {1614, "Table Cells (rectangle)"},
    {1615, "Table Column(s) or Cell(s)"},
    {1616, "Table Rows"},
    {1617, "Table Layout"},
    {1618, "Spreadsheet Cells"},
    {1619, "HTML Meta Data"},
    {1620, "HTML Link Data"},
    {1621, "HTML Script Data"},
    {1622, "HTML Block Style Data"},
    {1623, "HTML Inline Style Data"},
    {1624, "XBRL Presentation"},
    {1625, "XBRL Element Name"},
    {1626, "VTQ Engram"},
    // HTTP status texts: 2000 + 20 per class of status + the status mod 100.
    {2000, "Interim response received from server."},
    {2001, "The server is switching protocols."},
    {2020, "Request succeeded."},
    {2021, "Request succeeded with new resources created."},
    {2022, "Request accepted but further processing is needed."},
    {2023, "Request succeeded but is comprised of third party resources."},
    {2024, "Request succeeded but no content returned."},
    {2025, "Request succeeded.  Reload the current content."},
    {2026, "Request succeeded.  Content only partially loaded."},
    {2040, "Redirected with multiple choices."},
    {2041, "Resource has been moved permanently."},
    {2042, "Resource temporarily found under a different URI."},
    {2043, "Resource can be found under a different URI with GET method."},
    {2044, "Resource has not been modified."},
    {2045, "Resource must be accessed through a proxy."},
    {2046, "(Unused)"},
    {2047, "Resource can be found under a different URI with any method."},
    {2060, "Bad Request."},
    {2061, "User is unauthorized to access this resource."},
    {2062, "Payment is required to continue."},
    {2063, "User is forbidden to access this resource."},
    {2064, "Resource is not found."},
    {2065, "The requested method is not allowed."},
    {2066, "Client cannot accept the given response."},
    {2067, "Proxy authentication required."},
    {2068, "Request has timed out."},
    {2069, "Request conflicts with resource's current state."},
    {2070, "Request is gone with no forwarding URI."},
    {2071, "Content-Length required to continue."},
    {2072, "Preconditions failed."},
    {2073, "Requested entity is too large."},
    {2074, "Requested URI is too large."},
    {2075, "Request contains an unsupported media type."},
    {2076, "Requested range cannot be satisfied."},
    {2077, "Expectation could not be fulfilled."},
    {2080, "Internal server error."},
    {2081, "Request is not implemented."},
    {2082, "Bad gateway."},
    {2083, "Service unavailable.  Try again later."},
    {2084, "Gateway timeout."},
    {2085, "HTTP Version not supported."},
    {7001, "|S||Application internal error, bad pointer \"%s\"."},
    {7010, "|X||An unknown error occurred trying to access \"%s\" at location:\r\n\r\n\"%s\""},
    {7011,
     "|X||The specified file \"%s\" was not found at location:\r\n\r\n\"%s\".|Make sure the file name is not "
     "misspelled and the path location is correct."},
    {7012, "|X||The path \"%s\" was not found.|Make sure the path is not misspelled and the location is correct."},
    {7013,
     "|X||File \"%s\" cannot be opened because of a security or access rights error.|Check access rights for the "
     "specific file to be accessed. If the problem persists, have your system administrator check your access "
     "rights."},
    {7014,
     "|X||File \"%s\" is in use by another program/user.|Another program on your computer or on your network "
     "presently has this file opened and locked."},
    {7015,
     "|X||File \"%s\" is locked by another program/user.|Another program on your cloud connection presently has "
     "this file opened and locked."},
    {7016,
     "|X||File \"%s\" out of sync with the cloud platform.|Wait and try again. If the problem persists, check the "
     "cloud platform or lock arbitration to resolve the condition."},
    {7017,
     "|X||The file is to large to open.|The internal file manager cannot process files larger than 1,073,676,288 "
     "bytes (apx 1GB). Sorry."},
    {7018,
     "|X||The internal working temp file exceeds the 4.2GB size limit.|The internal file manager cannot process "
     "files larger than 4,294,967,295 bytes (apx 4.2GB). Sorry."},
    {7019,
     "|I||Nothing available to redo.|In order to redo, there must have been recent undo. If you undo and then edit, "
     "you cannot redo."},
    {7020, "|X||Error \"%s\" for file \"%s\" at location:\r\r\"%s\"."},
    {7021, "|X||Error reading file: %s"},
    {7022, "|S||A serious error occurred during a file write.\r\r%s"},
    {7023,
     "|S||Error accessing file (%s):\r    File: %s\r    Error: %s\r    %s|A serious error occurred while accessing a "
     "file which may lead to data loss.\r\n\r\nThe error may be the result of disk or network error. Attempt to "
     "correct the problem before continuing.\r\n\r\nCrashing the application may allow you to recover your work."},
    {7024,
     "|Q||File \"%s\" access is read only. Open as read only?|The \"Read-Only\" file attribute is set meaning the "
     "file can be read but not modified. Selecting Yes will open the file but it must be saved to a new file name if "
     "the content is modified. To change the attribute, go to Windows Explorer, right-click on the file name and "
     "select Properties."},
    {7026,
     "|S||There was a serious error renaming the completed output files. The new window may be corrupted "
     "(0x%08X).|If the .~sav file or bak files cannot be renamed, this error will occur. Make sure the files are "
     "available, close the working window and check your work. The ~sav file will contain that latest work."},
    {7031,
     "|Q||\"%s\" is marked as read only.\r\rContinue to Save As?|To save under the same name, close the file, "
     "open its properties, clear the read-only attribute and save again. Choose OK to save the file under another "
     "name with Save As."},
    {7032, "|X||Cannot Save As over the read only file source file.  Save to a different filename or location."},
    {7033,
     "|X||A serious error (%d) occurred while trying to reopen the source file.|There may be an issue with antivirus "
     "or network problems."},
    {7034, "|Q||\"%s\" already exists, overwrite?"},
    {7035,
     "|X||The file \"%s\" has been modified by an external application since it was opened. Continue to save?|Some "
     "external application or event has modified, renamed or deleted the file since it was opened. Saving will erase "
     "any changes made by that external application.\r\n\r\nIf this was not desired, change your file lock "
     "preferences to avoid this problem."},
    {7036,
     "|X||The file is open by an external application and cannot be saved. 'Save As' to a new name or close the file "
     "in the other application.|In order to save the operation requires exclusive access."},
    {7037, "|X||The path for the file is no longer valid. 'Save As' to a new location."},
    {7038, "|X||Cannot gain access to the file to write. %s"},
    {7039,
     "|I||The save cycle did not complete correctly. This does not necessarily mean your data is lost. The window "
     "will be closed. Check for a file in your data folder with the '.~sav' extension which can be renamed to recover "
     "your data.|After finding the '.~sav' file, rename it by changing the '.~sav' extension to the original file "
     "extension.\r\n\r\nThis is a fail-safe to avoid data loss. Contact technical support for more information."},
    {7040, "|S||Could not create working file for save, error %d\r\r%s|Check the device and access permissions."},
    {7041,
     "|X||An error prevented the file from saving. The file has not been saved but the currently open image should "
     "be intact provided there is not a problem with the volume where the data is located.|The original file has not "
     "been altered. Either correct the error or try saving to a different location and check the file carefully."},
    {7043, "|X||Error creating destination file: %s"},
    {7044,
     "|I||All or part of this document is marked as protected, do you want to override?|Fields such as Include-Text "
     "areas are protected by default; overriding lets the edit change them."},
    {7045, "|X||Could not add to custom dictionary. %s."},
    {7053, "|S||Application internal error %d at \"%s\"."},
    {7054, "|S||Application internal error %d at \"%s\", additional code %s."},
    {7055, "|S||Application internal error %d with parameter \"%s\" at \"%s\"."},
    {7056, "|S||Application internal error %d with parameter \"%s\" at \"%s\", additional code %s."},
    {7057,
     "|S||There is insufficient memory to complete the operation\r\r\"%s\" code %d.|Reduce memory usage by "
     "closing programs, by increasing the Page Swap File size or by adding memory to your computer. If your "
     "computer has sufficient memory, this may be an internal error that should be directed to technical "
     "support."},
    {7058,
     "|S||There is insufficient memory to complete the operation.|Reduce memory usage by closing programs, by "
     "increasing the Page Swap File size or by adding memory to your computer. If your computer has "
     "sufficient memory, this may be an internal error that should be directed to technical support.\r\rIt "
     "is also possible that the data set is too large."},
    // Field refusals of the dialog framework's field readers.
    {7061, "|X||The field \"%s\" is required.|Please enter the appropriate data in the field as specified."},
    {7062,
     "|X||The field \"%s\" can contain a maximum of %d characters.|The specified field is of fixed length and "
     "cannot accept any more data than shown."},
    {7063,
     "|X||Syntax error in the field \"%s\". The value must be %s.|Check the help system for the type of data that "
     "can be entered into the field."},
    {7064,
     "|X||The numeric value for field \"%s\" cannot be larger than %ld.|Check the help system for the type of "
     "data that can be entered into the field."},
    {7065, "|X||File specified does not exist for field \"%s\"."},
    {7066, "|X||File \"%s\" in field \"%s\" already exists, overwrite?"},
    {7067, "|X||Cannot access file \"%s\" for %s, field \"%s\". (0x%08X)"},
    {7068, "|X||Filename for \"%s\" must be a qualified path."},
    {7069, "|X||Filename for \"%s\" requires an extension."},
    {7070, "|X||Filename for \"%s\" must be a qualified local or network path."},
    {7071, "|X||Path specified does not exist for field \"%s\"."},
    {7072,
     "|X||Syntax error in the field \"%s\". |Check the help system for the type of data that can be entered into "
     "the field."},
    {7082,
     "|X||The value for field \"%s\" is out of range. It can be from %d to %d.|Check the help system for the type "
     "of data that can be entered into the field."},
    {7083,
     "|X||Syntax error in the field \"%s\".|Check the help system for the type of data that can be entered into "
     "the field."},
    {7084, "|X||Field \"%s\" is required."},
    // Clipboard messages.
    {7091, "|S||No appropriate formats available on the clipboard."},
    {7092,
     "|S||Windows does not have enough memory available to complete the clipboard operation.|Reduce the size of "
     "the item copied to the clipboard and try again or increase your physical and/or virtual memory."},
    {7093,
     "|S||Unable to retrieve data from the source application's clipboard (codes %d, %d, 0x%08X).|Try copying and "
     "pasting in sections or select a different clipboard format or copy in sections to identify the problem "
     "area."},
    {7094,
     "|S||Windows timed out getting data for the copy operation. Large copy operations can sometimes take extra "
     "time. If you wait and try again the problem may remedy itself.|Certain applications such as MS Word can "
     "take a long time to convert data on and post data to the clipboard.\r\n\r\nThe application is probably "
     "still converting. Wait a bit and try again.\r\n\r\nConsider (i) copying sections; (ii) converting using "
     "Save As; or, (iii) opening the document directly (if possible)."},
    {7095, "|S||Unable to access clipboard, another application may have the clipboard locked (0x%08X)."},
    {7096, "|S||Unable to access clipboard (0x%08X)."},
    {7097,
     "|S||This operation is not compatible between 32/64 platforms.|If cross platform copying is required, try "
     "copying between an intermediate platform such as Notepad."},
    {7098,
     "|ID||%s is not functional in this beta release of the software.|See the specific Release Notes for "
     "details regarding functionality within this version of the application. Check on-line support or "
     "contact Technical Support for further information."},
    {7099,
     "|ID||%s is only partially functional in this beta release of the software.|See the specific Release "
     "Notes for details regarding functionality within this version of the application. Check on-line "
     "support or contact Technical Support for further information."},
    {7121,
     "|X||Unable to locate the template file (base name '%s'). Check the installation, check which modules are "
     "install or contact Technical Support."},
    {7122, "|X||Error %08X while loading a template file (base name '%s')."},
    // Font-size pickers read from 7300, 7301 or 7302 to the first missing id.
    {7300, "(mixed)"},
    {7301, "(default)"},
    {7302, "7pt"},
    {7303, "8pt"},
    {7304, "9pt"},
    {7305, "10pt"},
    {7306, "11pt"},
    {7307, "12pt"},
    {7308, "14pt"},
    {7309, "16pt"},
    {7310, "18pt"},
    {7311, "20pt"},
    {7312, "24pt"},
    {7313, "36pt"},
    {7314, "48pt"},
};
// The lookup table is built from the rows above at compile time, and load_string searches this
// one. Keep the rows in id order when adding one, and mind the ids that are computed or walked. An
// HTTP status maps to 2000 + 20 * (class - 1) + status mod 100, so 404 gives 2000 + 60 + 4 = 2064
// and 503 gives 2083; each class has room for remainders 0 to 19 only. The font sizes must stay
// without gaps from 7300 to 7314, and 7315 must stay free, because the first missing id is what
// ends a picker's list.
constexpr auto support_strings = CADREL_PACKED_ID_TEXTS(support_strings_rows);
}  // namespace

// Asks up to three sources in a fixed order, and the first that claims the id decides the answer.
// The text comes back as stored: the leading kind such as "|X||", the hint after the next '|' and
// the printf-style placeholders are all still in it, so splitting and formatting are left to the
// caller. Changing the placeholders of a row therefore changes what its callers must pass: 7082
// takes a string and two ints in that order, 7064 a string and a long. The signature matches
// string_table_reader, so the function can itself serve as a reader.
const char* load_string(int id) {
  // The table of this file goes first, so a row added here with an id that a later source also
  // knows would hide that source's text. Null from find means only that this table has no such
  // row, not that the id is unknown, and the search goes on: 7034 is answered here, while 7025,
  // which falls in a gap between 7024 and 7026, passes on to the checks below. The test is on the
  // pointer, so a row with an empty text would still count as found.
  if (const char* text = support_strings.find(id)) return text;
  // The script engine's messages and the error texts (ids 8000 to 9006)
  // live in tables of their own.
  if (id >= SCRIPT_MESSAGE_FIRST && id <= SCRIPT_MESSAGE_LAST) return script_message_text(id);
  // Takes every id that neither the table above nor the script message range has claimed,
  // including zero, negative ids and the gaps in this file's rows. Nothing is asked after it, so
  // its result is passed on unchanged, and a null from it becomes the null that tells the caller
  // there is no entry. An id inside the script message range never gets here, even when
  // script_message_text has no text for it, so an error text given an id in that range could not
  // be reached through this function.
  return result_text::windows_error_text(id);
}

}  // namespace support
