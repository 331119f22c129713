// The text view's clipboard commands: what they share with their tests (the
// paste popup's list and the record of pasted images for the project).
#pragma once
#include <string>
#include <vector>

class text_view;

// The paste popup's function ids for the view's document and the clipboard,
// ended by 0 (room for 8).
int tv_paste_popup_ids(const text_view& view, int* ids);

// Images written by a picture paste, with the document they were pasted
// into: what the project gets once projects take pasted images.
struct tv_pasted_image_s {
  std::string document;
  std::string image;
};
std::vector<tv_pasted_image_s>& tv_pasted_images();

// The redirected clipboard's hooks over a drag's record (the hooks' param):
// availability, read and write of a format; 0 or null without a record.
int clipboard_hook_available(unsigned format, void* drag);
void* clipboard_hook_get_data(unsigned format, void* drag);
void* clipboard_hook_set_data(unsigned format, void* block, void* drag);
