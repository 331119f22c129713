// Saving image documents: Save (an unchanged named picture is left alone,
// a read-only one or one whose extension lies asks for a name) and Save As,
// which writes the working bitmap as BMP, DIB, GIF, PNG or JPEG through the
// image class and renames the document in place.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/Images/documents/image_documents.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/function_response.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/parameter.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/filetypes/file_type_codes.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/file_history.h"
#include "FrameWork/Support/files/file_lock_status.h"
#include "FrameWork/Support/files/file_temporary.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// ERROR_CANCEL with one extra bit. The top byte is the same, so code that looks at that byte alone
// sees a cancel, while a full comparison can tell that there was nothing to save.
constexpr int UNCHANGED = ERROR_CANCEL | 0x100000;
constexpr uint32_t SAVE_FLAG_ADDED = 0x80000;
constexpr uint32_t BROWSE_ADD_EXTENSION = 0x10000;
// The mask leaves the class of a file type: 0x300A & 0xF000 is 0x3000, an image.
constexpr uint32_t CLASS_MASK = 0xF000;
constexpr uint32_t CLASS_IMAGE = 0x3000;
constexpr uint64_t SAVED_SHARE_FLAGS = 0x10010;
constexpr int DEFAULT_QUALITY = 75, DEFAULT_DPI = 96;
constexpr int KEEP_TRANSPARENT_FLAG = 0x20000000;

// The response of a bad parameter, in place of any other.
int parameter_error(const char* text, int result) {
  // The clearing comes before the text is written, so that it cannot take the new message with it.
  support::clear_function_response();
  std::snprintf(images::app()->cf_message, sizeof images::app()->cf_message, "%s", text);
  return result;
}

// A whole-number parameter with its default and range; the response and
// result of a bad one.
int range_parameter(parameter* given, const char* name, int fallback, int low, int high, int* out) {
  char text[64] = "";
  // The text is read first to tell a missing or empty parameter, which takes the default, from one
  // that is no number. With the Quality range of 1 to 100, nothing given yields 75, "high" yields
  // ERROR_SYNTAX and "101" yields ERROR_RANGE. On an error the output is not written.
  if (given->get_parameter(name, text, sizeof text, "") < 0 || text[0] == 0) {
    *out = fallback;
    return 0;
  }
  int value = 0;
  char message[64];
  if (given->get_parameter(name, &value) < 0) {
    std::snprintf(message, sizeof message, "Error: '%s' syntax", name);
    return parameter_error(message, ERROR_SYNTAX);
  }
  if (value < low || value > high) {
    std::snprintf(message, sizeof message, "Error: '%s' range", name);
    return parameter_error(message, ERROR_RANGE);
  }
  *out = value;
  return 0;
}

// File names compared without case, as the save dialog's own file is found.
bool same_name(const char* a, const char* b) {
  // A null name equals nothing, not even another null. Only the letters A to Z are folded; other
  // bytes, slashes and backslashes included, must match exactly.
  if (a == nullptr || b == nullptr) return false;
  for (; *a && *b; ++a, ++b) {
    const char x = (*a >= 'A' && *a <= 'Z') ? static_cast<char>(*a + 32) : *a;
    const char y = (*b >= 'A' && *b <= 'Z') ? static_cast<char>(*b + 32) : *b;
    if (x != y) return false;
  }
  // The loop ends at the shorter name, so this is true only when both end together.
  return *a == *b;
}

// The document's real type as the extension the save dialog proposes.
const char* extension_of_type(uint32_t type) {
  switch (type) {
    case FT_BITMAP: return ".bmp";
    case FT_GIF: return ".gif";
    case FT_JPEG: return ".jpg";
    case FT_PNG: return ".png";
    // A type without a case has no proposal, and proposed_save_name then keeps the document's name
    // as it is.
    default: return nullptr;
  }
}

void close_document_file(mapped_data* document, bool reset_status) {
  // The status is reset by name, so this must run while the document still bears the old one.
  if (reset_status && document->get_filename()[0] != 0) file::reset_file_open_status(document->get_filename());
  document->file.close();
}

}  // namespace

std::string image_documents::proposed_save_name(const image_view& view) {
  std::string name = view.document != nullptr ? view.document->get_filename() : "";
  if (!view.extension_mismatch || view.document == nullptr) return name;
  const char* extension = extension_of_type(view.document->file_type);
  if (extension == nullptr) return name;
  const size_t slash = name.find_last_of("/\\");
  const size_t dot = name.find_last_of('.');
  // A dot counts only after the last slash. "a.b/pic" has no extension to cut and becomes
  // "a.b/pic.png", while "png_named.gif" with PNG contents becomes "png_named.png".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.resize(dot);
  return name + extension;
}

// Decides whether the picture needs writing and whether a name must be asked for; file_save_as
// does the writing. A null target makes it ask. An unnamed picture goes there even with no edits,
// since the unchanged test applies to named ones only.
int image_view::file_save(int flags) {
  if (document == nullptr) return ERROR_CONDITION;
  const bool named = document->get_filename()[0] != 0;
  // 1.
  if (named && document->edits_since_save == 0) return UNCHANGED;
  // 2.
  uint32_t save_flags = flags == -1 ? images::app()->save_flags : static_cast<uint32_t>(flags);
  save_flags |= SAVE_FLAG_ADDED;
  (void)save_flags;
  if (!named) return file_save_as(flags, nullptr);
  // 3.
  if (document->state & MD_STATE_READ_ONLY) {
    const int answer = file::query_save_read_only(document->get_filename());
    // Only the answer 1 goes on to ask for another name. Any other answer is returned as it is.
    if (answer != 1) return answer;
    return file_save_as(flags, nullptr);
  }
  // file_save_as picks the format by the extension, so saving under this name would change the
  // format of the file. The user gets the corrected name as a proposal instead.
  if (extension_mismatch) return file_save_as(flags, nullptr);
  // A copy, because file_save_as writes to the document's own name buffer while this text is the
  // target.
  std::string name = document->get_filename();
  // The path is tested before the file is closed, so a refusal leaves the document's file open.
  const int scope = browse::test_and_report_path_scope(name.c_str(), BROWSE_SAVE);
  if (scope < 0) return scope;
  close_document_file(document, true);
  return file_save_as(flags, name.data());
}

// An error before the document is renamed leaves its name as it was and does not clear its edit
// count. The first argument is not used.
int image_view::file_save_as(int, char* target_in) {
  static const char* const NAME = "image_view::file_save_as";
  // 1. The target: the name passed in, or a "Filename" parameter.
  std::string target = target_in != nullptr ? target_in : "";
  if (target.size() >= 4096) return ERROR_OVERFLOW;
  parameter given;
  if (images::app()->c_function_params != nullptr) given.set_parameter_string(images::app()->c_function_params);
  char named[4096] = "";
  bool from_parameters = false;
  // This parameter wins over the name passed in. It also fills the target, so the dialog is
  // skipped, and it is what lets Quality and DPI be read further down.
  if (given.get_parameter("Filename", named, sizeof named, "") >= 0 && named[0] != 0) {
    target = named;
    from_parameters = true;
  }
  // 2. The save dialog.
  const std::string own = document != nullptr ? document->get_filename() : "";
  if (target.empty()) {
    const std::string proposal = image_documents::proposed_save_name(*this);
    file_browse_s request{};
    request.instance = images::instance();
    request.flags = BROWSE_ADD_EXTENSION;
    request.scope_mode = BROWSE_SAVE;
    request.owner = images::app()->hwFrame;
    request.title_id = IMAGE_SAVE_TITLE;
    request.filter_id = IMAGE_SAVE_FILTERS;
    // The proposal is split at its last slash: "/pics/a.png" opens the dialog in "/pics" with
    // "a.png" as the name. Without a slash the folder is left empty.
    const size_t cut = proposal.find_last_of("/\\");
    std::snprintf(request.path, sizeof request.path, "%s", cut == std::string::npos ? "" : proposal.substr(0, cut).c_str());
    std::snprintf(request.file_name, sizeof request.file_name, "%s",
                  cut == std::string::npos ? proposal.c_str() : proposal.substr(cut + 1).c_str());
    const int chosen = browse::save_file(&request);
    if (chosen < 0) return chosen;
    target = request.file_name;
    // 3. The document's own file is closed so that it can be written.
    if (document != nullptr && same_name(target.c_str(), own.c_str())) {
      // The open status is not reset, since the picture stays open under this same name.
      close_document_file(document, false);
    }
  }
  // 4. Floating pixels are dropped into the picture first.
  if (selection.kind != SEL_NONE && edit_paste_end() != ERROR_CANCEL) {
    selection = source = ie_select_s{};
    if (window != nullptr) InvalidateRect(window, nullptr, TRUE);
    update_frame_status(nullptr, nullptr);
  }
  // 5.
  const uint32_t type = static_cast<uint32_t>(file_types::get_file_type_by_extension(target.c_str()));
  // This turns away names of other classes, such as "out.txt", as a cancel. An image type with no
  // writer, such as "out.emf", passes here and ends in the default case of the switch with
  // ERROR_CONDITION.
  if ((type & CLASS_MASK) != CLASS_IMAGE) {
    mb::ok(images::instance(), IMAGE_MESSAGE_UNKNOWN_TYPE);
    return ERROR_CANCEL;
  }
  // 6. Written by type.
  int quality = 0, dpi = 0;
  // Both values are checked before anything is written. They are read only when the name came from
  // the parameters; otherwise they stay 0.
  if (type == FT_JPEG && from_parameters) {
    int result = range_parameter(&given, "Quality", DEFAULT_QUALITY, 1, 100, &quality);
    if (result < 0) return result;
    result = range_parameter(&given, "DPI", DEFAULT_DPI, 1, 10000, &dpi);
    if (result < 0) return result;
  }
  // The step number tells the internal error message which call failed, so each call below has its
  // own.
  int result = 0, step = 0;
  auto picture = std::make_unique<image>();
  switch (type) {
    case FT_BITMAP:
    case FT_DIB:
      step = type == FT_BITMAP ? 1 : 2;
      // The bitmap types hand the target to load and need no export call. The other types load
      // from the device context with a null name and export afterwards.
      result = picture->load(image_dc, target.c_str());
      break;
    case FT_GIF:
    case FT_PNG: {
      const bool gif = type == FT_GIF;
      step = gif ? 3 : 7;
      result = picture->load(image_dc, nullptr);
      if (result >= 0) {
        step = gif ? 4 : 8;
        const bool keyed = (image_info.flags & IMAGE_HAS_TRANSPARENT) != 0;
        const int options = keyed ? IMAGE_EXPORT_TRANSPARENT : 0;
        // The stored bytes run blue, green, red, so index 2 goes first into RGB.
        const unsigned long colour =
            keyed ? RGB(image_info.transparent[2], image_info.transparent[1], image_info.transparent[0]) : 0;
        result = gif ? picture->export_gif(target.c_str(), options, colour)
                     : picture->export_png(target.c_str(), options, colour);
      }
      break;
    }
    case FT_JPEG:
      step = 5;
      result = picture->load(image_dc, nullptr);
      if (result >= 0) {
        step = 6;
        // The quality and the flag share one argument: 75 with the flag is 0x2000004B. The
        // resolution is at most 10000, so it fits the 16-bit type.
        result = picture->export_jpeg(target.c_str(), quality | KEEP_TRANSPARENT_FLAG, static_cast<unsigned short>(dpi));
      }
      break;
    default:
      mb::ok(images::instance(), IMAGE_MESSAGE_UNSUPPORTED_TYPE);
      return ERROR_CONDITION;
  }
  if (result < 0) {
    // The exporter's own dialogs may be cancelled: no message then.
    if ((static_cast<uint32_t>(result) & 0xFF000000u) == static_cast<uint32_t>(ERROR_CANCEL)) return result;
    // A result with both top bits set is returned without an internal error box.
    if ((static_cast<uint32_t>(result) & 0xC0000000u) != 0xC0000000u) mb::internal(NAME, step, result);
    return result;
  }
  // 7. The document bears the new name.
  extension_mismatch = 0;
  if (document == nullptr) return 0;
  // Under a new name the old file is closed and its open status reset. This has to come before the
  // next line, because the closing reads the name that is overwritten there.
  if (!same_name(target.c_str(), document->get_filename())) close_document_file(document, true);
  std::snprintf(document->file.file_name, file_object::NAME_SIZE, "%s", target.c_str());
  document->current_name = document->file.file_name;
  document->file_type = type;
  md_map_control share;
  std::snprintf(share->file_name, sizeof share->file_name, "%s", target.c_str());
  share->handle = INVALID_HANDLE_VALUE;
  share->map_flags = SAVED_SHARE_FLAGS;
  share->owner_id = "Image View";
  // The picture is on disk by now and the document has its new name. If this fails, the edit count
  // is not cleared.
  if (document->map_file_open_only(share.get()) < 0) {
    mb::internal("image_view::open_image", 1, -1);
    return ERROR_CONDITION;
  }
  if (auto* manager = static_cast<edit_manager*>(images::app()->edit_manager)) {
    em_entry_s* entry = nullptr;
    for (int i = 0; i < manager->get_total_entries() && entry == nullptr; ++i) {
      em_entry_s* candidate = manager->get_entry(i, 1);
      // The entry is found by its window: it must be in use and its container must be this view's
      // parent. Without a manager the caption step is skipped, but a manager that lacks the entry
      // is an error.
      if (candidate != nullptr && (candidate->flags & EM_IN_USE) && candidate->container == parent_window)
        entry = candidate;
    }
    if (entry == nullptr) {
      mb::internal(NAME, 9, -1);
      return ERROR_CONDITION;
    }
    manager->set_caption(entry, nullptr);
  }
  // Reached only when all the steps above succeeded. From here a plain Save answers UNCHANGED
  // until the next edit.
  document->edits_since_save = 0;
  file::fhl_add_file(document->get_filename());
  update_frame_status(nullptr, nullptr);
  support::clear_function_response();
  // The caller of a parameter-driven save reads the final path from this response, "Filename: "
  // and the name.
  support::set_function_response("Filename", "%s", document->get_filename());
  return 0;
}
