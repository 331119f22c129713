// Image documents: a new blank picture (of a proposed size or the
// clipboard picture's), a picture file opened into a view, and the base
// transaction that starts the undo history of either. The working picture
// is a screen-compatible bitmap in `image_dc`; the edit manager's document
// keeps only the file's identity.
#include <cstdio>
#include <cstring>
#include <memory>

#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Images/documents/image_documents.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/window_message.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/ui/theme.h"
#include "Platform/win/clipboard.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

using namespace win;

namespace {

constexpr uint64_t NEW_MAP_FLAGS = 0x8000;
constexpr uint64_t OPEN_MAP_FLAGS = 0x118010;
constexpr uint64_t SHARE_OPEN_FLAGS = 0x10010;
constexpr uint64_t LEAVE_FILE_ALONE = 0x80;
constexpr int32_t IMAGE_VIEW_REQUEST_FLAGS = 16;
constexpr int NEW_DEPTH = -24;
constexpr float NEW_RESOLUTION = 72.0f;
constexpr int PROPOSED_SIZE = 100;
constexpr int WINDOWS_NOT_ENOUGH_MEMORY = 8;

edit_manager* manager_of_record() { return static_cast<edit_manager*>(images::app()->edit_manager); }

bool is_severe(int code) { return (static_cast<uint32_t>(code) & 0xC0000000u) == 0xC0000000u; }
bool is_cancel_class(int code) {
  return (static_cast<uint32_t>(code) & 0xFF000000u) == (static_cast<uint32_t>(ERROR_CANCEL) & 0xFF000000u);
}

int new_entry(edit_manager* manager, int* index, em_entry_s** entry) {
  int result = manager->new_entry(index);
  if (result < 0) return result;
  *entry = manager->get_entry(*index, 1);
  if (*entry != nullptr) return 0;
  manager->delete_entry(*index);
  return ERROR_CONDITION;
}

// Steps 4 to 6 of a new image window: the MDI window of class "Image View",
// the entry made current with its caption and icon, and the view object of
// the container's slot 0. A failure closes the entry's document and deletes
// the entry.
image_view* create_view_window(edit_manager* manager, int index, em_entry_s* entry, HICON icon, const char* name,
                               int* result) {
  auto request = std::make_unique<fw_create_window_s>();
  std::memset(request.get(), 0, sizeof *request);
  frame::create_windows_cs_init(request.get());
  request->kind = FW_MDI_CHILD;
  request->flags = IMAGE_VIEW_REQUEST_FLAGS;
  request->frame = static_cast<frame_window_s*>(images::app()->frame);
  std::snprintf(request->views[0].class_name, sizeof request->views[0].class_name, "%s", IMAGE_VIEW_CLASS);
  *result = frame::create_window(request.get());
  if (*result >= 0) {
    entry->container = request->window;
    *result = manager->sync_mdi_container_data(entry);
    if (*result < 0 && IsWindow(request->window)) DestroyWindow(request->window);
  }
  if (*result < 0) {
    entry->data->close();
    manager->delete_entry(index);
    return nullptr;
  }
  manager->set_edx(index);
  manager->set_caption(entry, nullptr);
  manager->set_icon(entry, icon != nullptr ? icon : images::small_icon());
  HWND view = reinterpret_cast<HWND>(SendMessageA(entry->container, WM_MDI_GET_VIEW_HANDLE, 0, 0));
  if (view == nullptr) {
    mb::internal(name, 2, -1);
    *result = ERROR_CONDITION;
    return nullptr;
  }
  auto* object = static_cast<image_view*>(message::get_window_class(view));
  if (object == nullptr) {
    mb::internal(name, 3, -1);
    *result = ERROR_CONDITION;
  }
  return object;
}

}  // namespace

// ---- The clipboard picture's size ----

int image_documents::clipboard_picture_size(int* height, int* width) {
  if (!IsClipboardFormatAvailable(CF_DIB)) return ERROR_EOD;
  if (!OpenClipboard(nullptr)) return ERROR_WINDOWS_API | static_cast<int>(GetLastError());
  int result = ERROR_CONDITION;
  HANDLE block = GetClipboardData(CF_DIB);
  const auto* header = block != nullptr ? static_cast<const BITMAPINFOHEADER*>(GlobalLock(block)) : nullptr;
  if (header != nullptr) {
    // A header that is too short or names no picture is not a picture.
    if (GlobalSize(block) >= sizeof(BITMAPINFOHEADER) && header->biSize >= sizeof(BITMAPINFOHEADER) &&
        header->biWidth > 0 && header->biHeight != 0 && header->biHeight != INT32_MIN) {
      *width = header->biWidth;
      *height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
      result = 0;
    }
    GlobalUnlock(block);
  }
  CloseClipboard();
  return result;
}

bool image_documents::size_allowed(int height, int width) {
  return height > 0 && width > 0 && int64_t{height} * width * 4 <= IMAGE_BITMAP_LIMIT;
}

// ---- New pictures ----

int image_view::new_props(int* height, int* width, COLORREF* color, int skip_dialog) {
  // 1. and 2.
  *height = PROPOSED_SIZE;
  *width = PROPOSED_SIZE;
  int h = 0, w = 0;
  if (image_documents::clipboard_picture_size(&h, &w) == 0) *height = h, *width = w;
  // 3.
  *color = 0xFFFFFF;
  if (skip_dialog) return 0;
  // 4.
  return image_documents::run_new_image_dialog(height, width, color);
}

int image_view::mdi_new_image(int function_id, HICON icon) {
  static const char* const NAME = "image_view::mdi_new_image";
  // 1.
  int height = PROPOSED_SIZE, width = PROPOSED_SIZE;
  COLORREF color = 0xFFFFFF;
  int result = 0;
  if (function_id == 0) {
    result = new_props(&height, &width, &color, 0);
    if (result < 0) return result;
  } else {
    result = image_documents::clipboard_picture_size(&height, &width);
    if (result < 0) return result;
  }
  if (!image_documents::size_allowed(height, width)) {
    mb::memory_user(NAME, WINDOWS_NOT_ENOUGH_MEMORY);
    return ERROR_MEMORY;
  }
  // 2.
  edit_manager* manager = manager_of_record();
  if (manager == nullptr) {
    mb::internal(NAME, 1, -1);
    return ERROR_CONDITION;
  }
  // 3.
  const int untitled = manager->get_untitled_window_number();
  int index = -1;
  em_entry_s* entry = nullptr;
  result = new_entry(manager, &index, &entry);
  if (result < 0) return result;
  result = entry->data->map_new(NEW_MAP_FLAGS, 0, 0);
  if (result < 0) {
    manager->delete_entry(index);
    return result;
  }
  entry->untitled = untitled;
  entry->data->untitled_number = static_cast<uint32_t>(untitled);
  // 4. to 6.
  image_view* view = create_view_window(manager, index, entry, icon, NAME, &result);
  if (view == nullptr) return result;
  // 7.
  result = view->new_image(height, width, color);
  if (result < 0) return result;
  // 8. A function run in the new picture (EDIT_PASTE pastes the clipboard
  // picture), ended by the Enter the view is sent afterwards.
  if (function_id != 0) {
    dll_control_s* record = images::app();
    static char parameters[] = "NoQuery: True; Silent: True;";
    record->c_function_params = parameters;
    if (record->hwFrame != nullptr)
      SendMessageA(record->hwFrame, WM_COMMAND, static_cast<WPARAM>(function_id), 0);
    PostMessageA(view->window, WM_KEYDOWN, VK_RETURN, 0);
  }
  return 0;
}

int image_view::make_picture(int height, int width, const char* name) {
  if (!image_documents::size_allowed(height, width)) {
    mb::memory_user(name, WINDOWS_NOT_ENOUGH_MEMORY);
    return ERROR_MEMORY;
  }
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  if (dc == nullptr) {
    const int code = static_cast<int>(GetLastError());
    ReleaseDC(nullptr, screen);
    mb::memory_user(name, -1);
    return ERROR_WINDOWS_API | code;
  }
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  ReleaseDC(nullptr, screen);
  if (bitmap == nullptr) {
    const int code = static_cast<int>(GetLastError());
    DeleteDC(dc);
    mb::memory_user(name, -2);
    return ERROR_WINDOWS_API | code;
  }
  SelectObject(dc, bitmap);
  if (image_dc != nullptr) {
    SelectObject(image_dc, theme::getstockbmp());
    DeleteDC(image_dc);
  }
  if (image_bitmap != nullptr) DeleteObject(image_bitmap);
  image_dc = dc;
  image_bitmap = bitmap;
  return 0;
}

int image_view::reset_history() {
  // The recording starts again, and so do the three logs.
  int result = undo_make_meta(nullptr);
  if (result < 0) return result;
  undo_log.assign(50, ie_undo_entry_s{});
  undo_count = 0;
  redo_log.assign(50, ie_undo_entry_s{});
  redo_count = 0;
  clip_files.clear();
  clip_files.reserve(10);
  undo_log_allocated = true;
  transaction_id = 0;
  return 0;
}

int image_view::new_image(int height, int width, COLORREF color) {
  // 1.
  image_info = image_info_s{};
  image_info.height = height;
  image_info.width = width;
  image_info.colors = NEW_DEPTH;
  image_info.x_resolution = image_info.y_resolution = NEW_RESOLUTION;
  // 2. to 4.
  int result = make_picture(height, width, "image_view::new_image");
  if (result < 0) return result;
  result = reset_history();
  if (result < 0) return result;
  // 5. The base transaction: the filled picture, below which undo never goes.
  undo_start_transaction();
  const RECT all{0, 0, width, height};
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(image_dc, &all, brush);
  FillRect(undo_meta, &all, brush);
  DeleteObject(brush);
  undo_finish_transaction(1);
  // 6.
  extent_y = zoom * height / 100;
  extent_x = zoom * width / 100;
  scrollbar_update(1);
  if (window != nullptr) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
  scrollbar_update(1);
  update_frame_status(nullptr, nullptr);
  // 7.
  if (document != nullptr) document->file_type = FT_BITMAP;
  set_document_view(document, this);
  return 0;
}

// ---- Opened pictures ----

int image_view::mdi_open_image(const char* file_name, int file_type, HICON icon) {
  static const char* const NAME = "image_view::mdi_open_image";
  // 1.
  edit_manager* manager = manager_of_record();
  if (manager == nullptr) {
    mb::internal(NAME, 1, -1);
    return ERROR_CONDITION;
  }
  if (file_name == nullptr || file_name[0] == 0) return ERROR_PARAMETER;
  // 2. The file is mapped once to prove that it opens.
  md_map_control request;
  std::snprintf(request->file_name, sizeof request->file_name, "%s", file_name);
  request->handle = INVALID_HANDLE_VALUE;
  request->map_flags = OPEN_MAP_FLAGS;
  int index = -1;
  em_entry_s* entry = nullptr;
  int result = new_entry(manager, &index, &entry);
  if (result < 0) return result;
  result = entry->data->map_file(request.get());
  if (result < 0) {
    if (is_severe(result) || is_cancel_class(result)) {
      manager->delete_entry(index);
      return result;
    }
    entry->data->map_file_report_error(request.get());
    manager->delete_entry(index);
    return ERROR_SOFT | (request->result & 0xFFFF);
  }
  // 3.
  entry->data->file_type = static_cast<uint32_t>(file_type);
  image_view* view = create_view_window(manager, index, entry, icon, NAME, &result);
  if (view == nullptr) return result;
  // 4. The document keeps the file's name and type, not its text.
  mapped_data* shown = view->document != nullptr ? view->document : entry->data;
  shown->close();
  std::snprintf(shown->file.file_name, file_object::NAME_SIZE, "%s", file_name);
  shown->current_name = shown->file.file_name;
  shown->file_type = static_cast<uint32_t>(file_type);
  shown->state |= LEAVE_FILE_ALONE;
  // 5.
  result = view->open_image();
  if (result < 0) {
    if (is_severe(result)) {
      PostMessageA(entry->container, WM_CLOSE, 0, 0);
      return result;
    }
    mb::ok(images::instance(), IMAGE_MESSAGE_LOAD_FAILED, result);
  }
  return 0;
}

int image_view::open_image() {
  static const char* const NAME = "image_view::open_image";
  if (document == nullptr) return ERROR_CONDITION;
  // 1.
  document->state |= LEAVE_FILE_ALONE;
  const std::string name = document->get_filename();
  auto picture = std::make_unique<image>();
  int result = picture->load(name.c_str(), 1);
  if (result >= 0 && !image_documents::size_allowed(picture->height, picture->width)) {
    mb::memory_user(NAME, WINDOWS_NOT_ENOUGH_MEMORY);
    result = ERROR_MEMORY;
  }
  // 2. A picture that does not load leaves a white one in its place.
  if (result < 0) {
    file::report_open_file_error(name.c_str(), result);
    new_image(PROPOSED_SIZE, PROPOSED_SIZE, 0xFFFFFF);
    return result;
  }
  // 3.
  image_documents::copy_description(*picture, &image_info);
  // 4. The file stays open for sharing only, as its lock.
  md_map_control share;
  std::snprintf(share->file_name, sizeof share->file_name, "%s", name.c_str());
  share->handle = INVALID_HANDLE_VALUE;
  share->map_flags = SHARE_OPEN_FLAGS;
  share->owner_id = "Image View";
  if (document->map_file_open_only(share.get()) < 0) {
    mb::internal(NAME, 1, -1);
    return ERROR_CONDITION;
  }
  document->state |= LEAVE_FILE_ALONE;
  // 5.
  result = make_picture(image_info.height, image_info.width, NAME);
  if (result < 0) return result;
  result = reset_history();
  if (result < 0) return result;
  // 6. The base transaction: the picture as loaded.
  undo_start_transaction();
  picture->copyto(image_dc);
  picture->copyto(undo_meta);
  undo_finish_transaction(1);
  // 7.
  set_document_view(document, this);
  extent_y = zoom * image_info.height / 100;
  extent_x = zoom * image_info.width / 100;
  if (window != nullptr) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
  scrollbar_update(1);
  update_frame_status(nullptr, nullptr);
  // 8. The content's type against the name's.
  const uint32_t content = image_info.type;
  if (content != document->file_type) {
    if (content == FT_EXIF && document->file_type == FT_JPEG) {
      document->file_type = FT_EXIF;
    } else {
      mb::ok(images::instance(), IMAGE_MESSAGE_EXTENSION);
      extension_mismatch = 1;
      document->file_type = content;
    }
  }
  // 9. At most one warning about the colours.
  if (std::strcmp(image_info.options, "CMYK Color") == 0 || std::strcmp(image_info.options, "YCbCrK Color") == 0)
    mb::ok(images::instance(), IMAGE_MESSAGE_CMYK);
  else if (image_info.colors < -32)
    mb::ok(images::instance(), IMAGE_MESSAGE_DEEP);
  else if (std::strstr(image_info.options, "and Alpha") != nullptr)
    mb::ok(images::instance(), IMAGE_MESSAGE_ALPHA);
  return 0;
}
