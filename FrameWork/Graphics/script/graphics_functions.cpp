// The "Graphics" script functions: Image Objects made, loaded (from files
// and data objects), measured, resized and exported, and the group's name
// table and dispatcher.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Graphics/image/image_detail.h"
#include "FrameWork/Graphics/script/graphics.h"
#include "FrameWork/Support/core/mem.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_names.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_names.h"

namespace {

// The invalid-handle code of the group.
constexpr int INVALID_HANDLE = ERROR_FILE | 6;
// The cast turns the set top bit into a negative int, the sign the group's other failure codes
// carry. ImageLoad stores these three as the last error while still handing back a usable handle.
constexpr int CMYK_NOT_SUPPORTED = static_cast<int>(0x86000001u);
constexpr int TOO_MANY_COLORS = static_cast<int>(0x86000002u);
constexpr int ALPHA_NOT_SUPPORTED = static_cast<int>(0x86000004u);
// Marks an omitted colour for ImageExportPNG. Zero could not serve, because a script may pass
// colour 0 as the transparent one.
constexpr uint32_t NO_COLOR = 0xFF000000u;

// Each code carries the group code 0x57 in its top byte. The numbers have a gap between 0x57000019
// and 0x57000021, and a code in it falls to the dispatcher's default.
enum : uint32_t {
  ImageCreate = 0x57000011,
  ImageExport = 0x57000012,
  ImageExportBMP = 0x57000013,
  ImageExportGIF = 0x57000014,
  ImageExportJPEG = 0x57000015,
  ImageExportPNG = 0x57000016,
  ImageGetColors = 0x57000017,
  ImageGetHeight = 0x57000018,
  ImageGetWidth = 0x57000019,
  ImageLoad = 0x57000021,
  ImageOpen = 0x57000022,
  ImageResizePercent = 0x57000023,
  ImageResizePixels = 0x57000024,
};

// A new function needs a code above, a row here and a case in script_function_dispatch; the module
// test also counts the rows. The empty row must stay last, since walkers of the table stop at it.
constexpr gtm_s_entry_s function_rows[] = {
    {"ImageCreate", ImageCreate},
    {"ImageExport", ImageExport},
    {"ImageExportBMP", ImageExportBMP},
    {"ImageExportGIF", ImageExportGIF},
    {"ImageExportJPEG", ImageExportJPEG},
    {"ImageExportPNG", ImageExportPNG},
    {"ImageGetColors", ImageGetColors},
    {"ImageGetHeight", ImageGetHeight},
    {"ImageGetWidth", ImageGetWidth},
    {"ImageLoad", ImageLoad},
    {"ImageOpen", ImageOpen},
    {"ImageResizePercent", ImageResizePercent},
    {"ImageResizePixels", ImageResizePixels},
    {"", 0},
};

// The list in name order, as the script engine's name table takes it
// without a sort at start-up.
using rows_by_name = gtm_compiled_names<function_rows>;

// A code result: returned, and the script's last error when it failed.
int code_result(script* owner, sp_call_s* call, int code) {
  // Zero and positive results leave the last error as it was.
  if (code < 0) owner->set_last_error(code);
  return owner->set_return_code_value(call, code);
}

// Failure path for functions that return a handle: the script receives a null handle and finds the
// reason in its last error. The C++ result is that of set_return_value, not the code, unlike
// parameter failures, which are returned directly.
int null_handle(script* owner, sp_call_s* call, int code) {
  owner->set_last_error(code);
  return owner->set_return_value(call, static_cast<void*>(nullptr));
}

// A new image registered as the script's Image Object.
int return_image(script* owner, sp_call_s* call, std::unique_ptr<image> picture) {
  // Takes over the picture. Until register_object succeeds the unique_ptr stays the owner, so a
  // failed registration destroys the image on return.
  picture->silent = 1;
  image* made = picture.get();
  const int result = owner->register_object(made, graphics::IMAGE_OBJECT, 0, 0);
  if (result < 0) return result;
  // Ownership passes to the handle table here, and script_object_release deletes the image later.
  // This is the unique_ptr's release, not image::release, and it empties the pointer, which is why
  // made was saved first.
  picture.release();
  return owner->set_return_value(call, static_cast<void*>(made));
}

// The image of the first parameter, or null after the invalid-handle code.
int image_parameter(script* owner, sp_call_s* call, int* n, image** picture) {
  // A negative result means the parameter could not be read. A handle that matches no image still
  // gives 0 with *picture null, so callers test both, and report INVALID_HANDLE themselves once
  // the parameter list has been checked.
  void* handle = nullptr;
  const int result = owner->get_parameter(call, n, &handle);
  if (result < 0) return result;
  *picture = graphics::script_find_image_object(owner, handle);
  return 0;
}

// The image handle and the file name every export begins with.
int handle_and_name(script* owner, sp_call_s* call, int* n, void** handle, char** name) {
  // The handle is returned unresolved, so callers can read and range-check their optional
  // parameters before looking the image up. The wide form of the name is dropped.
  wchar16* wide = nullptr;
  int result = owner->get_parameter(call, n, handle);
  if (result < 0) return result;
  return owner->get_parameter_string(call, n, name, &wide);
}

// Returns the extension with its dot, in lower case, or an empty string. "out/Photo.JPG" gives
// ".jpg"; "pics.v2/photo" gives "" because its last dot lies before the last slash and belongs to
// a folder.
std::string lower_extension(const char* name) {
  const char* dot = std::strrchr(name, '.');
  const char* slash = std::max(std::strrchr(name, '/'), std::strrchr(name, '\\'));
  if (!dot || (slash && slash > dot)) return "";
  // At most 64 characters are kept, dot included; anything that long matches none of the known
  // extensions anyway.
  std::string extension(dot, std::min<size_t>(std::strlen(dot), 64));
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return extension;
}

// Strips blanks, tabs and line ends from both ends and keeps inner ones. For "  a b.png " first is
// 2 and last is 8, so 7 characters remain: "a b.png". Null or all-blank text gives an empty
// string.
std::string trimmed(const char* text) {
  std::string out(text ? text : "");
  const size_t first = out.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return "";
  const size_t last = out.find_last_not_of(" \t\r\n");
  return out.substr(first, last - first + 1);
}

// Step 2 of ImageLoad: a data object's bytes written to a temporary file
// named for its descriptor. 0, or the code after the last-error text.
int data_object_file(script* owner, mem_acd_s* block, std::string* name) {
  // The extension chosen here becomes part of the temporary name.
  static const struct {
    const char* descriptor;
    const char* extension;
  } kinds[] = {{"DIBDataObject", ".dib"}, {"GIFDataObject", ".gif"}, {"JPGDataObject", ".jpg"},
               {"PNGDataObject", ".png"}};
  const char* extension = nullptr;
  // The compare is case-sensitive and reads no more than the size of id_name. With no match
  // extension stays null, and the call fails before a file is made.
  for (const auto& kind : kinds)
    if (std::strncmp(block->id_name, kind.descriptor, sizeof block->id_name) == 0) extension = kind.extension;
  if (!extension) {
    owner->set_last_error("%s", "Unknown Data Object descriptor");
    return ERROR_PARAMETER;
  }
  char temporary[4096] = {};
  int result = file::get_temp_filename(temporary, extension, "ImageLoad");
  if (result < 0) {
    owner->set_last_error("%s", "Internal error on getting temp file");
    return result;
  }
  *name = temporary;
  // A negative count becomes 0 before the cast to size_t, where it would otherwise turn into a
  // huge length.
  const int64_t size = std::max(0, block->used);
  result = image_detail::write_whole_file(temporary, block->pointer ? block->pointer : "", size_t(size));
  if (result < 0) {
    // A partly written file has to go here, because the caller notes a temporary file for deletion
    // only after this function succeeds.
    file::delete_file(temporary);
    owner->set_last_error("%s", "Internal error on writing temp file");
    return result;
  }
  return 0;
}

}  // namespace

const gtm_s_entry_s* graphics::function_table() { return rows_by_name::rows(); }

const gtm::sorted_image_s* graphics::function_image() { return &rows_by_name::view; }

// Failures come out in two ways: a bad parameter list returns its negative result at once, while a
// bad size, lack of memory or a failed create gives the script a null handle and a last error.
int graphics::sk_image_create(script* owner, sp_call_s* call) {
  int n = 0, width = 0, height = 0;
  uint32_t fill = 0xFFFFFF;
  int result = owner->get_parameter(call, &n, &width);
  if (result < 0 || (result = owner->get_parameter(call, &n, &height)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &fill)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  if (width <= 0 || height <= 0) return null_handle(owner, call, ERROR_RANGE);
  auto picture = std::unique_ptr<image>(new (std::nothrow) image);
  if (!picture) return null_handle(owner, call, ERROR_MEMORY);
  result = picture->create(width, height, fill);
  if (result < 0) {
    // The image frees its own contents before the unique_ptr deletes the object, the same order
    // script_object_release uses.
    picture->release();
    return null_handle(owner, call, result);
  }
  return return_image(owner, call, std::move(picture));
}

// Serves both ImageLoad and ImageOpen. Either kind of source is reduced to a file name, and from
// there on one path loads it.
int graphics::sk_image_load(script* owner, sp_call_s* call) {
  int n = 0;
  int result = 0;
  std::string name;
  bool temporary = false;
  // 1-2. A data object's bytes through a temporary file, or a file name.
  if (owner->get_parameter_count(call) > 0 && owner->is_base_type_handle(call, 0)) {
    void* handle = nullptr;
    if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
    // Checked before any bytes are written, so a call with surplus parameters leaves no temporary
    // file behind.
    if ((result = owner->check_last_parameter(call, n)) < 0) return result;
    mem_acd_s* block = owner->find_mem_object(handle);
    if (!block) return null_handle(owner, call, INVALID_HANDLE);
    if ((result = data_object_file(owner, block, &name)) < 0) return null_handle(owner, call, result);
    temporary = true;
  } else if (owner->get_parameter_count(call) > 0 && owner->is_base_type_astring(call, 0)) {
    char* text = nullptr;
    wchar16* wide = nullptr;
    if ((result = owner->get_parameter_string(call, &n, &text, &wide)) < 0) return result;
    if ((result = owner->check_last_parameter(call, n)) < 0) return result;
    // Null text becomes an empty name, which is refused below with ERROR_RANGE.
    name = text ? text : "";
  } else {
    // Reports a first parameter of the wrong type as SP_ERROR_TYPE and an empty parameter list as
    // SP_ERROR_MISSING.
    owner->set_parameter_error(0, "expected ANSI string or handle");
    return owner->get_parameter_count(call) > 0 ? SP_ERROR_TYPE : SP_ERROR_MISSING;
  }
  // 3. The name.
  name = trimmed(name.c_str());
  if (name.empty()) return null_handle(owner, call, ERROR_RANGE);
  // 4-5. The load; a temporary file goes whatever its outcome.
  auto picture = std::unique_ptr<image>(new (std::nothrow) image);
  if (!picture) return null_handle(owner, call, ERROR_MEMORY);
  result = picture->load(name.c_str(), 1);
  // Deleted before the result is looked at, so both outcomes are covered. The image must therefore
  // not need the file once load has returned.
  if (temporary) file::delete_file(name.c_str());
  if (result < 0) {
    picture->release();
    return null_handle(owner, call, result);
  }
  // 6. What the picture holds that the group cannot show; the image stays.
  const std::string description = picture->description;
  // These are warnings: the script gets a valid handle together with a last error. Only the first
  // match is reported, so a CMYK picture is not also tested for depth or alpha. A colors value of
  // -32 passes the depth test, while -48 does not.
  if (description == "CMYK Color" || description == "YCbCrK Color") {
    owner->set_last_error(CMYK_NOT_SUPPORTED);
    owner->set_last_error("%s", "CMYK Color Mode Not Supported");
  } else if (picture->colors < -32) {
    owner->set_last_error(TOO_MANY_COLORS);
    owner->set_last_error("%s", "Too Many Colors (Exceeds 32-bit)");
  } else if (description.find("and Alpha") != std::string::npos) {
    owner->set_last_error(ALPHA_NOT_SUPPORTED);
    owner->set_last_error("%s", "Alpha Blend No Supported");
  }
  // 7.
  return return_image(owner, call, std::move(picture));
}

// Picks the writer from the file name's extension and uses fixed settings, so "a.JPEG" is written
// at quality 75. Scripts that need other settings call the format's own function.
int graphics::sk_image_export(script* owner, sp_call_s* call) {
  int n = 0;
  image* picture = nullptr;
  char* name = nullptr;
  wchar16* wide = nullptr;
  int result = image_parameter(owner, call, &n, &picture);
  if (result < 0 || (result = owner->get_parameter_string(call, &n, &name, &wide)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  if (!picture) return code_result(owner, call, INVALID_HANDLE);
  // A null name yields no extension and ends as ERROR_FUNCTION_NOT_SUPPORTED, so it reaches none
  // of the writers.
  const std::string extension = lower_extension(name ? name : "");
  if (extension == ".bmp") result = picture->export_bmp(name);
  else if (extension == ".gif") result = picture->export_gif(name, 0x100, 0);
  else if (extension == ".jpg" || extension == ".jpeg") result = picture->export_jpeg(name, 75, 96);
  else if (extension == ".png") result = picture->export_png(name, 6, 0);
  else result = ERROR_FUNCTION_NOT_SUPPORTED;
  return code_result(owner, call, result);
}

// The name's extension is not looked at; BMP is written whatever the file is called.
int graphics::sk_image_export_bmp(script* owner, sp_call_s* call) {
  int n = 0;
  image* picture = nullptr;
  char* name = nullptr;
  wchar16* wide = nullptr;
  int result = image_parameter(owner, call, &n, &picture);
  if (result < 0 || (result = owner->get_parameter_string(call, &n, &name, &wide)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  if (!picture) return code_result(owner, call, INVALID_HANDLE);
  return code_result(owner, call, picture->export_bmp(name));
}

int graphics::sk_image_export_gif(script* owner, sp_call_s* call) {
  int n = 0, mode = 256;
  uint32_t color = 0;
  void* handle = nullptr;
  char* name = nullptr;
  int result = handle_and_name(owner, call, &n, &handle, &name);
  if (result < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &mode)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &color)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  // Both ends are accepted, and the default 256 is the lowest mode. This test precedes the handle
  // lookup, so a call wrong in both respects reports ERROR_RANGE.
  if (mode < 256 || mode > 1024) return code_result(owner, call, ERROR_RANGE);
  image* picture = script_find_image_object(owner, handle);
  if (!picture) return code_result(owner, call, INVALID_HANDLE);
  // The colour reaches the writer without the transparency bit.
  return code_result(owner, call, picture->export_gif(name, mode | IMAGE_EXPORT_NO_PROGRESS, color));
}

int graphics::sk_image_export_jpeg(script* owner, sp_call_s* call) {
  int n = 0, quality = 75;
  void* handle = nullptr;
  char* name = nullptr;
  int result = handle_and_name(owner, call, &n, &handle, &name);
  if (result < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &quality)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  // Quality 1 and 100 are accepted; 0 and 101 give ERROR_RANGE.
  if (quality < 1 || quality > 100) return code_result(owner, call, ERROR_RANGE);
  image* picture = script_find_image_object(owner, handle);
  if (!picture) return code_result(owner, call, INVALID_HANDLE);
  return code_result(owner, call, picture->export_jpeg(name, quality, 96));
}

int graphics::sk_image_export_png(script* owner, sp_call_s* call) {
  int n = 0, level = 6;
  uint32_t color = NO_COLOR;
  void* handle = nullptr;
  char* name = nullptr;
  int result = handle_and_name(owner, call, &n, &handle, &name);
  if (result < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &level)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &color)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  // Level 0 is refused, although the default is 6 and 9 the highest accepted.
  if (level < 1 || level > 9) return code_result(owner, call, ERROR_RANGE);
  image* picture = script_find_image_object(owner, handle);
  if (!picture) return code_result(owner, call, INVALID_HANDLE);
  // Without a colour the transparency flag stays off. A script that passes 0xFF000000 itself gets
  // the same result as one that omits the colour.
  if (color == NO_COLOR) return code_result(owner, call, picture->export_png(name, level, 0));
  return code_result(owner, call, picture->export_png(name, level | IMAGE_EXPORT_TRANSPARENT, color));
}

namespace {

// Shared body of the three getters, which differ only in the member pointer they pass. An invalid
// handle returns 0 and sets the last error. The field goes out unsigned, so a colors value of -32
// reaches the script's return value as 4294967264.
int measure(script* owner, sp_call_s* call, int32_t image::*field) {
  int n = 0;
  image* picture = nullptr;
  int result = image_parameter(owner, call, &n, &picture);
  if (result < 0 || (result = owner->check_last_parameter(call, n)) < 0) return result;
  if (!picture) {
    owner->set_last_error(INVALID_HANDLE);
    return owner->set_return_value(call, 0u);
  }
  return owner->set_return_value(call, static_cast<uint32_t>(picture->*field));
}

int resize(script* owner, sp_call_s* call, bool percent) {
  int n = 0, width = 0, height = 0;
  void* handle = nullptr;
  int result = owner->get_parameter(call, &n, &handle);
  if (result < 0 || (result = owner->get_parameter(call, &n, &width)) < 0) return result;
  // The count includes the handle, so more than two means that a height was given.
  const bool both = owner->get_parameter_count(call) > 2;
  if (both && (result = owner->get_parameter(call, &n, &height)) < 0) return result;
  if ((result = owner->check_last_parameter(call, n)) < 0) return result;
  // Copied before the range test, so a single size passes or fails as a whole. An explicit height
  // of 0 is refused and does not mean "keep the aspect".
  if (!both) height = width;
  if (width <= 0 || height <= 0) return code_result(owner, call, ERROR_RANGE);
  image* picture = graphics::script_find_image_object(owner, handle);
  if (!picture) return code_result(owner, call, INVALID_HANDLE);
  // Bit 0 tells resize that the sizes are percentages. ImageResizePercent(h, 50) passes 50, 50
  // with the keep-aspect flag and bit 0; ImageResizePercent(h, 50, 25) passes 50, 25 with bit 0
  // alone.
  const int flags = (both ? 0 : IMAGE_RESIZE_KEEP_ASPECT) | (percent ? 1 : 0);
  return code_result(owner, call, picture->resize(width, height, flags));
}

}  // namespace

int graphics::sk_image_get_colors(script* owner, sp_call_s* call) { return measure(owner, call, &image::colors); }
int graphics::sk_image_get_height(script* owner, sp_call_s* call) { return measure(owner, call, &image::height); }
int graphics::sk_image_get_width(script* owner, sp_call_s* call) { return measure(owner, call, &image::width); }
int graphics::sk_image_resize_percent(script* owner, sp_call_s* call) { return resize(owner, call, true); }
int graphics::sk_image_resize_pixels(script* owner, sp_call_s* call) { return resize(owner, call, false); }

int graphics::script_function_dispatch(sl_dll_session_s* session, uint32_t code, sp_call_s* call) {
  // Without a session or an owner, and for an unknown code, the result is 0 and call is left
  // untouched, so no return value is set for the script.
  if (session == nullptr || session->owner == nullptr) return 0;
  script* owner = session->owner;
  switch (code) {
    case ImageCreate: return sk_image_create(owner, call);
    case ImageExport: return sk_image_export(owner, call);
    case ImageExportBMP: return sk_image_export_bmp(owner, call);
    case ImageExportGIF: return sk_image_export_gif(owner, call);
    case ImageExportJPEG: return sk_image_export_jpeg(owner, call);
    case ImageExportPNG: return sk_image_export_png(owner, call);
    case ImageGetColors: return sk_image_get_colors(owner, call);
    case ImageGetHeight: return sk_image_get_height(owner, call);
    case ImageGetWidth: return sk_image_get_width(owner, call);
    case ImageLoad:
    case ImageOpen: return sk_image_load(owner, call);
    case ImageResizePercent: return sk_image_resize_percent(owner, call);
    case ImageResizePixels: return sk_image_resize_pixels(owner, call);
    default: return 0;
  }
}
