// Inside the image documents: the module's message ids, the bitmap size
// cap, the clipboard picture's size, the picture's description and the
// document-to-view links that printing reads.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Images/view/image_view.h"

class image;

// The module's messages.
constexpr int IMAGE_MESSAGE_LOAD_FAILED = 1011;
constexpr int IMAGE_MESSAGE_CMYK = 1012;
constexpr int IMAGE_MESSAGE_ALPHA = 1013;
constexpr int IMAGE_MESSAGE_DEEP = 1014;
constexpr int IMAGE_MESSAGE_EXTENSION = 1015;
constexpr int IMAGE_MESSAGE_UNKNOWN_TYPE = 1020;
constexpr int IMAGE_MESSAGE_UNSUPPORTED_TYPE = 1021;
constexpr int IMAGE_SAVE_TITLE = 1100;
constexpr int IMAGE_SAVE_FILTERS = 1101;

// The largest working bitmap (width x height x 4 bytes): a larger new or
// opened picture is refused with the memory message before any allocation.
constexpr int64_t IMAGE_BITMAP_LIMIT = int64_t{1} << 30;

class dialog_page;

namespace image_documents {

// The size of the device-independent bitmap on the clipboard: 0, ERROR_EOD
// when there is none, another negative code when it cannot be read or its
// header is not sound.
int clipboard_picture_size(int* height, int* width);
// Whether a picture of that size fits under the cap.
bool size_allowed(int height, int width);
// The check of a size page's Height (201) and Width (202) fields, 1 to
// 120000 each: 0, or the field's report.
int validate_size_fields(dialog_page* page);
// The New Image dialog over the proposal: 0 after OK, else its result.
int run_new_image_dialog(int* height, int* width, COLORREF* color);
// The loaded picture's description in the view's form.
void copy_description(const image& picture, image_info_s* info);
// The name the save dialog proposes: the document's, with the extension of
// its real type when the opened file's extension did not match it.
std::string proposed_save_name(const image_view& view);
// The texts of the Image Details page and the file page's status.
std::string type_text(uint16_t type);
std::string colour_text(int depth);
std::string transparency_text(const image_info_s& info);
std::string status_text(const mapped_data& document);

}  // namespace image_documents
