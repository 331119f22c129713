// The clipboard library's string table: the messages of the copies and pastes.
#include "FrameWork/Clipboard/module/clip_messages.h"

#include <mutex>

#include "FrameWork/Support/core/string_table.h"

namespace {

// Sorted by id.
const support::string_table_entry clip_table[] = {
    {1001, "|X||Cannot copy %s data type to clipboard."},
    {1002,
     "|X||Too many nested elements to stack. Check the HTML code for errors.|The incoming code must be set into "
     "context and the nesting stack ran out of room. This indicates one or more coding errors."},
    {1003,
     "|I||Nothing selected to copy.|If no actual text or special characters are selected, then there is nothing to "
     "post on the clipboard."},
    {1011, "|X||Text must not be selected to use this function."},
    {1012, "|X||Unable to locate block/paragraph to pick up style."},
    {1021, "|X||Text must not be selected to use this function."},
    {1022, "|X||Unable to locate table to pick up layout."},
    {1031, "|X||The HTML on the clipboard is corrupt or incorrectly formatted (%d)."},
    {1032, "|I||Deselect prior to pasting in a block or complex information."},
    {1033,
     "|X||Cannot insert block/table level data into an inline style field.|Inline fields, such as a sequence "
     "field, can only contain text."},
    {1034,
     "|ID||Data is being inserted into a field that may be later revised through a field update.|Any data within "
     "certain fields can be updated during page renumbering, update field function or within certain auto fields."},
    {1035,
     "|ID||The source data on the clipboard contained image links that cannot be connected since the target "
     "window is untitled.|If you save the untitled window into the same folder as the source material, the images "
     "will automatically link. If you save to a different folder, the image links may remain broken or point to "
     "the wrong images."},
    {1041, "|X||Deselect prior to pasting image."},
    {1042,
     "|X||Move the caret to a valid position prior to pasting image.|The caret must be within an image (selected "
     "image) or must be within a valid text position."},
    {1043,
     "|X||File name \"%s\" is not EDGAR compliant (%s), continue?|See EDGAR Filer Manual 5.1.1. The name can be "
     "used internally but not included as part of a EDGAR submission. Go to File|Options|Preferences to disable this "
     "feature."},
    {1044, "|X||Image path \"%s\" is not allowed for an EDGAR submission."},
    {1045,
     "|X||File must be saved to a folder prior to pasting an image.|Image files require a reference point/path."},
    {1046, "|X||There is an issue with the object on the clipboard (%d)."},
    {1047, "|X||Cannot copy link across different paths."},
    {1051, "|X||Deselect prior to pasting style."},
    {1052, "|X||Unable to locate block/paragraph to apply style."},
    {1061, "|X||Deselect prior to pasting table or table components."},
    {1062,
     "|ID||The destination has a different number of columns than the data on the clipboard. Continue?|Continuing "
     "will result in a table with differing cells per row. This generally not structurally desirable and may "
     "result in certain functions not being able to manipulate the table.\r\n\r\nThe number of cells per row can "
     "be manually corrected during the editing process, as necessary."},
    {1063,
     "|QD||EDGAR does not allow a table inside of a table. Continue and correct later?|If you are inserting "
     "hanging paragraphs as tables, try converting the hangs to manually coded block paragraphs and then "
     "pasting.\r\n\r\nFor other tables that must be processed either prior to pasting or after."},
    {1064,
     "|ID||Unable to locate an appropriate row to set widths for table, widths will not be written.|The Paste "
     "Layout function will write cell/column widths on the first table row that has a discrete cell for every "
     "column and is a data row (TD)."},
    {1065, "|I||Table layout on the clipboard does not contain the same number of columns as the target. Continue?"},
    {1066, "|X||Unable to locate position to paste data."},
    {1067, "|I||Clipboard region is larger than existing table boundary. Excess data will not be added, continue?"},
    {1071,
     "|X||Deselect or select linear prior to pasting.|Object, array and other select modes are cannot be pasted "
     "over."},
    {1081, "|X||Select a format for paste."},
    {1082, "|X||Correct file errors to continue:\r\r%s."},
    {1083, "|X||Enter a filename to continue."},
    {1084, "|Q||File \"%s\" already exists, overwrite?"},
    {1085, "|X||Cannot create file \"%s\"\r\r%s"},
    {1086,
     "|X||Save the active window to continue.|In order to perform an image paste, the active window must have a path "
     "to reference the location of the new image file."},
    {1091,
     "|X||The data on the clipboard is not compatible with any of the application view types.|Check what data was "
     "selected and copied or try opening the desired view and using Paste Special."},
};

// Gives the lookup a plain id-to-text signature, so that register_string_table can take it as a
// callback without knowing the table. paste_choice.cpp passes some ids as bare numbers: 1043, 1044
// and 1081 to 1086 have no name in message_id, so a search for the enum names does not find those
// uses. The %s and %d of a text are filled from the caller's arguments in order; 1043 takes the
// file name and then the reason, so text and call must change together.
const char* read_entry(int id) { return support::find_table_string(clip_table, id); }

// What counts is the address of this byte, which instance() turns into the library's module
// handle; the value is not read. It must stay an object with static storage, so that the handle is
// unique in the process and does not change between calls.
const char module_mark = 0;

}  // namespace

namespace clip {

// Callers pass the result to the mb functions together with an id, and resource_module() registers
// the dialog templates under the same handle. Taking the handle from here, not from module_mark
// directly, is what ensures that the table is registered before a message is looked up.
HINSTANCE instance() {
  // The flag has a constexpr constructor, so it is ready even when the first call comes from the
  // initialiser of another static.
  static std::once_flag registered;
  // The result is an opaque key, not the base address of a loaded module. The const_cast merely
  // fits the handle type; nothing may write through it.
  HINSTANCE module = reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark));
  // Concurrent first callers wait here until the registration has finished, so none of them leaves
  // with a handle that has no table behind it. If the call throws, the flag stays open and the
  // next caller tries again.
  std::call_once(registered, [module] { support::register_string_table(module, read_entry); });
  return module;
}

}  // namespace clip
