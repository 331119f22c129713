// The picture tool's source commands: locating the image at the caret,
// inserting one, changing its source, opening it, copying its file to the
// clipboard, deleting its tag and editing its description texts, with the
// two picture popups.
#include "FrameWork/Format/images/html_image.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Format/images/image_tokens.h"
#include "FrameWork/Format/tools/element_tool.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/html/html_file_scan.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/mem_object.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/strings/xstring_copy.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/dialog.h"

namespace it = image_tokens;

namespace {

// These are the types image_copy_data can put on the clipboard; any other type ends there with a
// message.
constexpr int FILE_TYPE_GIF = 12293, FILE_TYPE_JPEG = 12294, FILE_TYPE_PNG = 12295;

// The result is ERROR_CANCEL so that a command can end with "return image_message(...)": it is
// negative and stops the caller, and the user has already been told why.
int image_message(int message) {
  mb::ok(format::instance(), message);
  return ERROR_CANCEL;
}

// A dialog of one page, opened modal under the module; the page lives
// until the caller's dialog ends.
int open_one_page(dialog& sheet, dialog_page* page, const char* caption = nullptr) {
  // The sheet belongs to the caller because the results are read from the page after open()
  // returns. Keep the sheet in scope until the last field has been copied.
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  sheet.pages[0] = page;
  if (caption != nullptr) std::snprintf(sheet.caption, sizeof sheet.caption, "%s", caption);
  return sheet.open();
}

// An attribute's text, empty when the element has none.
std::string attribute_text(sgml_element& element, uint32_t token) {
  // The buffer starts zeroed and the text is taken up to its first zero byte. An absent attribute
  // and an empty one both give an empty string, so callers cannot tell them apart.
  std::vector<char> text(4097, 0);
  if (element.get_parameter(token, text.data(), 4097) < 0) return {};
  return text.data();
}

}  // namespace

// 65536 bytes, shared by locate_image, when it is asked to keep the tag's text, and
// write_element_placed, which builds the new tag there. Each use overwrites the one before.
html_image::html_image() : tag_text(0x10000, 0) {}
html_image::~html_image() = default;

// Every command that touches the document passes through here first: it binds document and access
// to the exchange. The result is 0 or a negative error, and the members must not be used after an
// error.
int html_image::setup_sgml_stuff(edit_data_exchange* exchange) {
  if (exchange == nullptr || exchange->document == nullptr) {
    mb::internal("html_image::setup_sgml_stuff", 1, -1);
    return ERROR_CONDITION;
  }
  document = exchange->document;
  dtd::set_edit_file_dtd(document, 0, 0);
  if (const int result = access.setup(document, -1, -1, -1, -1); result < 0) return result;
  parameters.set_parameter_string(format::app()->c_function_params);
  return 0;
}

// ---- Locating the image ----

int html_image::locate_image(edit_data_exchange* exchange, bool into_buffer, int kind_message) {
  // There are three kinds of result: 0 with access.element and access.parse describing the image,
  // ERROR_CANCEL after a message, or another error that no message was shown for here. The callers
  // therefore stop on anything other than 0.
  if (exchange == nullptr) return ERROR_PARAMETER;
  // 1.
  const bool object_selected = exchange->select_mode == 4 && exchange->select_sub_mode == it::OBJECT_KIND_IMAGE;
  // Accepted are no selection (mode 0) and a selected image object (mode 4 with the image kind).
  // Another kind of object gets the caller's kind_message if there is one; with 0 it gets the
  // general text, as a block selection does.
  if (exchange->select_mode != 0 && !object_selected)
    return image_message(exchange->select_mode == 4 && kind_message != 0 ? kind_message : it::MSG_SELECTED);
  // 2.
  if (const int result = setup_sgml_stuff(exchange); result < 0) return result;
  // 3.
  char* buffer = into_buffer ? tag_text.data() : nullptr;
  const int size = into_buffer ? static_cast<int>(tag_text.size()) : 0;
  const int result = access.parse.get_tag_at_position(exchange->edit_column, exchange->edit_line, buffer, size);
  // 4.
  if (it::severe(result)) return result;
  // The severe errors were returned above, so a real failure is not reported as a missing image.
  // What remains is an ordinary miss or a tag of another element.
  if (result < 0 || access.element.data.element != it::IMG) return image_message(it::MSG_NO_IMAGE);
  return 0;
}

// Positive results of write_tag are turned into 0, as callers treat 0 as success and pass the
// value on.
int html_image::write_element(edit_data_exchange* exchange) {
  const int result = access.element.write_tag(exchange);
  return result < 0 ? result : 0;
}

int html_image::write_element_placed(edit_data_exchange* exchange) {
  sgml_element& element = access.element;
  // The text is built before the transaction is opened, so a tag that does not fit the buffer
  // fails with the document untouched.
  const int written = element.element_to_string(tag_text.data(), static_cast<int>(tag_text.size()));
  if (written < 0) return written;
  if (const int result = exchange->transaction_open(0); result < 0) return result;
  md_segment_s& segment = exchange->segment;
  // The exchange's segment is reused between edits; resetting it keeps values from an earlier
  // write out of this one. The region is the old tag's extent, which the new text replaces.
  segment = md_segment_s{};
  segment.region = {element.start_column, element.start_line, element.end_column, element.end_line};
  segment.text = tag_text.data();
  if (const int result = exchange->write_segment(); result < 0) return result;
  exchange->transaction_close();
  // One column past the start lies inside the tag: for a tag at column 4 the caret goes to 5. The
  // mode and kind are passed on as they were, so an image selected as an object remains so.
  const int x = element.start_column + 1, y = element.start_line;
  exchange->set_caret_position(x, y);
  exchange->set_select(x, y, x, y, exchange->select_mode, exchange->select_sub_mode);
  exchange->update_window_as_required(0);
  return 0;
}

// ---- Inserting and changing the source ----

int html_image::image_insert(edit_data_exchange* exchange, char* names) {
  // 1.
  if (const int result = setup_sgml_stuff(exchange); result < 0) return result;
  // 2.
  edit_area_s area{exchange->edit_column, exchange->edit_line, exchange->edit_column, exchange->edit_line};
  // With no selection the area starts and ends at the caret, so nothing is replaced. A block
  // selection supplies its first range, which the tag will replace. Mode 1 without a range falls
  // to the next branch and is refused, since its mode is not 0 either.
  if (exchange->select_mode == 1 && exchange->selection != nullptr && exchange->select_count > 0) {
    const edx_select_s& range = exchange->selection[0];
    area = {range.start_column, range.start_line, range.end_column, range.end_line};
  } else if (exchange->select_mode != 0) {
    return image_message(it::MSG_BLOCK_SELECT);
  }
  // 3. Not inside a tag or an entity.
  {
    html_file_scan scan;
    scan.set_control_flags(HFS_SILENT);
    if (const int result = scan.set_mapped_data(document); result < 0) return result;
    // The scan runs from the start of the document to the caret, and its final flags tell what the
    // caret is in. In "<p class=x>" with the caret after "class" the scan ends in a tag, and the
    // insertion is refused. ERROR_EOD is a normal end of the scan, not a failure.
    scan.set_end_point(exchange->edit_column, exchange->edit_line);
    if (const int result = scan.scan_section(); result < 0 && result != ERROR_EOD) return result;
    if (scan.get_scan_flags() & (HFS_ENDS_IN_TAG | HFS_ENDS_IN_ENTITY)) return image_message(it::MSG_INSIDE_TAG);
  }
  // 4.
  if (const int result = setup_sgml_stuff(exchange); result < 0) return result;
  // 5.
  auto* page = new hi_reference("ImageReference02Dlg");
  sgml_element& element = access.element;
  // The element is emptied and made an IMG, so no attributes of a tag parsed earlier get into the
  // new one.
  element.clear_element(it::IMG);
  // Qualifying an empty reference gives the document's own location, which the page uses as the
  // base for relative names.
  file::qualify_url(document, "", page->base_location, nullptr);
  page->initial_name[0] = 0;
  // 6.
  dialog sheet;
  const int opened = open_one_page(sheet, page);
  // A cancelled dialog returns here, before anything has been written.
  if (opened < 0) return opened;
  const std::string source = page->result_location, alternative = page->alternative_text;
  element.set_parameter(it::A_SRC, source.c_str());
  element.set_parameter(it::A_ALT, alternative.c_str());
  element.start_column = element.end_column = -1;
  // write_element puts the tag where the element says it stands, so the area chosen above becomes
  // the element's position.
  element.start_column = area.start_x;
  element.start_line = area.start_y;
  element.end_column = area.end_x;
  element.end_line = area.end_y;
  if (const int result = write_element(exchange); result < 0) return result;
  // 7. A list of one name, ended by an empty name.
  if (names != nullptr) {
    // The caller's buffer needs the length of the source plus 2 bytes: "a.gif" takes 5 characters,
    // its terminator and the empty name that ends the list, 7 in all.
    std::memcpy(names, source.c_str(), source.size() + 1);
    names[source.size() + 1] = 0;
  }
  return 0;
}

// Only SRC is changed on the parsed element; the tag's other attributes stay in access.element and
// are written back with it.
int html_image::image_reference(edit_data_exchange* exchange) {
  // 1.
  if (const int result = locate_image(exchange, false); result != 0) return result;
  // 2.
  auto* page = new hi_reference("ImageReference01Dlg");
  char folder[4096] = "";
  // The base here is the document's path, fetched into a local buffer that is empty beforehand.
  document->get_path(folder);
  file::qualify_url(folder, "", page->base_location, nullptr, hi_reference::TEXT_SIZE);
  std::snprintf(page->initial_name, sizeof page->initial_name, "%s",
                attribute_text(access.element, it::A_SRC).c_str());
  // 3.
  dialog sheet;
  const int opened = open_one_page(sheet, page);
  if (opened < 0) return opened;
  access.element.set_parameter(it::A_SRC, page->result_location);
  // Mode and kind are saved before the write and given back to set_select afterwards, so the
  // selection state does not depend on what the write does to the exchange.
  const int mode = exchange->select_mode, kind = exchange->select_sub_mode;
  if (const int result = write_element(exchange); result < 0) return result;
  // 4.
  exchange->set_select(exchange->edit_column, exchange->edit_line, exchange->edit_column, exchange->edit_line, mode,
                       kind);
  exchange->update_window_as_required(0);
  return 0;
}

// ---- The image's location ----

int html_image::get_image_url(edit_data_exchange* exchange, char* location, char* tag_buffer) {
  // 1. to 2.
  if (location != nullptr) location[0] = 0;
  // The location was emptied before this test, so a caller that gets an early error holds an empty
  // string and not leftover text.
  if (exchange == nullptr) return ERROR_PARAMETER;
  const bool object_selected = exchange->select_mode == 4 && exchange->select_sub_mode == it::OBJECT_KIND_IMAGE;
  if (exchange->select_mode != 0 && !object_selected)
    return image_message(exchange->select_mode == 4 ? it::MSG_OBJECT_KIND : it::MSG_SELECTED);
  if (const int result = setup_sgml_stuff(exchange); result < 0) return result;
  // A tag_buffer must have room for 4096 bytes; a null one is passed with size 0 when the tag's
  // text is not wanted.
  const int result = access.parse.get_tag_at_position(exchange->edit_column, exchange->edit_line, tag_buffer,
                                                      tag_buffer != nullptr ? 4096 : 0);
  if (it::severe(result)) return result;
  if (result < 0 || access.element.data.element != it::IMG) return image_message(it::MSG_NO_IMAGE);
  // 3.
  // An empty SRC names no file (qualified, it would be the page itself).
  const std::string source = attribute_text(access.element, it::A_SRC);
  if (source.empty()) return image_message(it::MSG_NO_SRC);
  // Without a location buffer the call is a plain check: it succeeds if the caret is at an image
  // with a SRC that is not empty.
  if (location == nullptr) return 0;
  // 4. A source too long to qualify within the buffer is refused rather
  // than cut to another name.
  int flags = 0;
  if (source.size() >= 4096 || file::qualify_url(document, source.c_str(), location, &flags) < 0 ||
      (flags & QU_ERROR) || std::strlen(location) >= 4095) {
    // The attempt to qualify may have left text in the buffer, so it is emptied again before the
    // refusal.
    location[0] = 0;
    return image_message(it::MSG_QUALIFY);
  }
  // 5.
  auto parts = std::make_unique<uri_components_s>();
  file::get_uri_components(location, parts.get());
  char converted[4096];
  // A location without a scheme (and not "//", the web's) is a file: a
  // drive or UNC path keeps its backslashes as text, any other path is
  // this system's and gets forward slashes.
  const bool network_path = location[0] == '/' && location[1] == '/';
  // "C:\pics\a.gif" is rooted the Windows way and goes to backslashes; "/home/a.gif" goes to
  // forward slashes. "//host/a.gif" skips this branch and has to pass the scheme test below.
  if (parts->scheme_type == 0 && !network_path) {
    const bool windows_rooted = (location[0] && location[1] == ':') || (location[0] == '\\' && location[1] == '\\');
    const int converted_result = windows_rooted ? file::path_to_ms_delimiters(location, converted)
                                                : file::path_to_uri_delimiters(location, converted);
    // If the conversion fails, the location stays as it was qualified and the call still succeeds.
    if (converted_result >= 0) std::memcpy(location, converted, std::strlen(converted) + 1);
    return 0;
  }
  // Of the locations with a scheme, http, https and the program's own VFC scheme are accepted; an
  // ftp address, for instance, ends with a message.
  if (parts->scheme_type != URI_SCHEME_HTTP && parts->scheme_type != URI_SCHEME_HTTPS &&
      parts->scheme_type != URI_SCHEME_VFC)
    return image_message(it::MSG_SCHEME);
  if (file::path_to_uri_delimiters(location, converted) >= 0)
    std::memcpy(location, converted, std::strlen(converted) + 1);
  return 0;
}

int html_image::open_image_reference(edit_data_exchange* exchange) {
  // 1.
  char location[4096] = "";
  // Any message has already been shown by get_image_url, so the error is just passed on.
  if (const int result = get_image_url(exchange, location, nullptr); result < 0) return result;
  // 2.
  auto* frame = static_cast<frame_window_s*>(format::app()->frame);
  if (frame == nullptr) {
    mb::internal("html_image::open_image_reference", 1, -1);
    return ERROR_CONDITION;
  }
  // The frame supplies the opening function as a callback. The numbers 1 and 2 in the internal
  // errors tell a missing frame from a missing callback.
  if (frame->open_file_callback == nullptr) {
    mb::internal("html_image::open_image_reference", 2, -1);
    return ERROR_CONDITION;
  }
  // 3.
  const int result = frame->open_file_callback(location, 0, 0);
  return result < 0 ? result : 0;
}

// The file is read and its type accepted before a clipboard is created, so a failure up to that
// point does not replace what the user had copied.
int html_image::image_copy_data(edit_data_exchange* exchange) {
  // 1.
  char location[4096] = "";
  // One byte more than the 4096 that get_image_url may fill, all zero, so the tag's text stays
  // terminated.
  std::vector<char> tag(4097, 0);
  if (const int result = get_image_url(exchange, location, tag.data()); result < 0) return result;
  // 2.
  xString::copy_from_escape_characters(tag.data(), nullptr);
  // 3.
  mem_object bytes;
  // A severe read error keeps its code, while an ordinary one, such as a file that cannot be read,
  // is reduced to ERROR_CANCEL.
  if (const int result = bytes.read_data_from_file(location); result < 0)
    return it::severe(result) ? result : ERROR_CANCEL;
  // 4.
  int type = file_types::get_file_type_by_extension(location);
  // The extension decides first. Only if it is unknown is the file itself examined, so a GIF with
  // an unfamiliar extension can still be copied.
  if (type == 0) {
    file_data_s data{};
    const int found = file_types::get_file_type(location, &data);
    if (found < 0) return found;
    // The type may come back as the result or, when that is 0, in the data record.
    type = found != 0 ? found : static_cast<int>(data.f_type);
  }
  // 5.
  cb_format_index format_index;
  switch (type) {
    case FILE_TYPE_GIF: format_index = CBF_GIF; break;
    case FILE_TYPE_JPEG: format_index = CBF_JPG; break;
    case FILE_TYPE_PNG: format_index = CBF_PNG; break;
    default: return image_message(it::MSG_FILE_TYPE);
  }
  // 6.
  if (clipboard::registered_id(format_index) == 0) clipboard::register_formats();
  clipboard board;
  if (const int result = board.create_new(nullptr); result < 0) return result;
  cb_control_s control{};
  control.type = 8;
  std::snprintf(control.app_name, sizeof control.app_name, "%s", format::app()->app_name);
  std::snprintf(control.source, sizeof control.source, "%s", document->get_filename());
  control.flags = 0x49;
  // The control record holds a pointer into tag, not a copy, so tag must stay alive until
  // post_control has returned.
  control.strings[0] = tag.data();
  if (const int result = board.post_control(&control); result < 0) return result;
  // The memory object converts to its block record; used is the number of bytes read, and that is
  // the length to post.
  mem_acd_s* block = bytes;
  const int posted = board.post(static_cast<const unsigned char*>(block->pointer), block->used,
                                clipboard::registered_id(format_index));
  return posted < 0 ? posted : 0;
}

// ---- Deleting and describing ----

int html_image::image_delete(edit_data_exchange* exchange) {
  // 1.
  if (const int result = locate_image(exchange, false); result != 0) return result;
  // 2.
  if (const int result = exchange->transaction_open(0); result < 0) return result;
  // 3.
  const sgml_parse& parse = access.parse;
  // The deletion is a write of empty text over the tag's region, taken from the parser's item
  // positions. The segment is reset first, as in write_element_placed.
  md_segment_s& segment = exchange->segment;
  segment = md_segment_s{};
  segment.region = {parse.item_start_x, parse.item_start_y, parse.item_end_x, parse.item_end_y};
  // Static, because the exchange's segment keeps the pointer after this method returns.
  static char empty[1] = "";
  segment.text = empty;
  if (const int result = exchange->write_segment(); result < 0) return result;
  // 4.
  exchange->transaction_close();
  // The write fills in the segment's "after" position, so the caret can be placed only once it has
  // succeeded; it goes to where the tag was.
  exchange->set_caret_position(segment.end_column_after, segment.end_line_after);
  exchange->update_window_as_required(0);
  return 0;
}

// The three texts are read from the parsed tag, edited in the page and written back together, so a
// cancelled dialog leaves the tag as it was.
int html_image::image_description(edit_data_exchange* exchange) {
  // 1.
  if (const int result = locate_image(exchange, false); result != 0) return result;
  // 2.
  sgml_element& element = access.element;
  auto* page = new hi_description;
  // snprintf cuts a text that is too long for the page's field and still terminates it.
  std::snprintf(page->alternate_text, sizeof page->alternate_text, "%s", attribute_text(element, it::A_ALT).c_str());
  std::snprintf(page->tool_tip_text, sizeof page->tool_tip_text, "%s", attribute_text(element, it::A_TITLE).c_str());
  std::snprintf(page->image_name, sizeof page->image_name, "%s", attribute_text(element, it::A_ID).c_str());
  // 3. An empty ALT is written; TITLE and ID go when empty.
  dialog sheet;
  const int opened = open_one_page(sheet, page);
  if (opened < 0) return opened;
  // The two calls differ for an empty text: set_parameter writes ALT as an empty attribute, while
  // put_parameter takes TITLE or ID out of the tag.
  element.set_parameter(it::A_ALT, page->alternate_text);
  element.put_parameter(it::A_TITLE, page->tool_tip_text);
  element.put_parameter(it::A_ID, page->image_name);
  return write_element(exchange);
}

// ---- Popups ----

int html_image::image_general_popup(const win::POINT* point) {
  // The popup is found by its resource name, so this text must match the resource. No image is
  // looked up here; the commands do that themselves when they run.
  return element_tool::present_popup("FormatImage01Popup", point);
}

int html_image::image_wrap_text_popup(const win::POINT* point) {
  return element_tool::present_popup("FormatPictureWrapPopup", point);
}
