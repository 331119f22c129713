// The head tool's meta data commands (the Meta Data page shown alone, the
// META entries copied to the clipboard as HTML, text and CSV) and the
// opener of the file a LINK, SCRIPT or FRAME element refers to.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Format/head/doc_props_pages.h"
#include "FrameWork/Format/head/head_tokens.h"
#include "FrameWork/Format/head/header.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/ui/clipboard.h"
#include "FrameWork/Support/ui/dialog.h"

namespace ht = head_tokens;

namespace {

bool meta_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

constexpr int CLIPBOARD_CONTROL_META = 19;

}  // namespace

// ---- meta_properties ----

int header::meta_properties(edit_data_exchange* given) {
  // A document whose DTD cannot be set still has its meta data edited.
  if (given == nullptr || given->document == nullptr) {
    mb::internal("header::meta_properties", 1, -1);
    return ERROR_CONDITION;
  }
  if (setup_sgml_stuff(given) < 0) {
    exchange = given;
    document = given->document;
  }
  char name[4096] = "";
  if (document->get_filename(name) < 0) name[0] = 0;
  doc_props_page_b* page = doc_props_page_b::create_page(name, document);
  // Read after the sheet closed; freed here.
  page->release = [](dialog_page*) {};
  const std::unique_ptr<doc_props_page_b> held(page);
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::PROPERTY_SHEET;
  std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Document Meta Properties");
  sheet.pages[0] = page;
  if (const int rc = sheet.open(); rc < 0) return rc;
  if (!page->header) return 0;
  if (const int rc = exchange->transaction_open(0); rc < 0) return rc;
  const int written = page->header->write_meta_table();
  exchange->transaction_close();
  if (written < 0) return written;
  exchange->update_window(0);
  return 0;
}

// ---- meta_copy_to_clipboard ----

int header::meta_copy_to_clipboard(edit_data_exchange* given, int flag) {
  if (given == nullptr || given->document == nullptr) {
    mb::internal("header::meta_copy_to_clipboard", 1, -1);
    return ERROR_CONDITION;
  }
  exchange = given;
  document = given->document;
  // 1.
  html_header map;
  if (const int rc = map.set_mapped_data(document); rc < 0) return rc;
  if (const int rc = map.load_meta_table(); rc < 0) return rc;
  // 2. The caret by its native column, as every other tool finds it.
  std::vector<int> chosen;
  if (flag == 0) {
    for (size_t i = 0; i < map.meta_table.size(); ++i) {
      const hh_meta_entry_s& e = map.meta_table[i];
      if (sgml_code::is_in_region(e.start_column, e.start_line, e.end_column, e.end_line, exchange->edit_column,
                                  exchange->edit_line)) {
        chosen.push_back(static_cast<int>(i));
        break;
      }
    }
    if (chosen.empty()) {
      mb::ok(format::instance(), MSG_HEAD_NO_META_AT_CARET);
      return ERROR_CANCEL;
    }
  } else {
    for (size_t i = 0; i < map.meta_table.size(); ++i) chosen.push_back(static_cast<int>(i));
  }
  // 3.
  if (clipboard::registered_id(CBF_CSV) == 0) clipboard::register_formats();
  clipboard board;
  if (const int rc = board.create_new(nullptr); rc < 0) return rc;
  cb_control_s control{};
  char name[4096] = "";
  if (document->get_filename(name) < 0) name[0] = 0;
  clipboard::setup_control(&control, CLIPBOARD_CONTROL_META, name);
  // 4. Each line's buffer holds the entry whole, however long its content
  // (a CSV line may double its quotes).
  size_t longest = 0;
  for (int index : chosen) {
    const hh_meta_entry_s& e = map.meta_table[static_cast<size_t>(index)];
    size_t length = 256;
    for (const char* text : {e.http_equiv, e.name, e.property, e.content, e.scheme, e.charset})
      if (text) length += 2 * std::strlen(text) + 16;
    longest = std::max(longest, length);
  }
  std::string tags;
  std::vector<char> line(std::max<size_t>(longest, 4096), 0);
  for (int index : chosen) {
    line[0] = 0;
    if (const int rc = map.meta_entry_to_string(index, line.data(), static_cast<int>(line.size())); rc < 0) return rc;
    tags += line.data();
    tags += "\r\n";
  }
  if (const int rc = board.post_html(tags.c_str(), nullptr, nullptr); rc < 0) return rc;
  if (const int rc = board.post_ansi(tags.c_str()); rc < 0) return rc;
  // 5.
  xStringPool csv("header::meta_copy_to_clipboard");
  for (int index : chosen) {
    line[0] = 0;
    if (const int rc = map.meta_entry_to_csv_string(index, line.data(), static_cast<int>(line.size())); rc < 0)
      return rc;
    if (const int rc = csv.append_string(line.data()); rc < 0) return rc;
    if (const int rc = csv.append_string("\r\n"); rc < 0) return rc;
  }
  csv.terminate();
  const char* csv_text = csv.get_pool_size() > 0 ? csv.get_string_pointer(0) : "";
  if (const int rc = board.post_csv(csv_text ? csv_text : ""); rc < 0) return rc;
  if (const int rc = board.post_control(&control); rc < 0) return rc;
  board.close();
  return 0;
}

// ---- open_link_reference ----

int header::open_link_reference(edit_data_exchange* given) {
  // 1.
  if (given != nullptr && given->select_mode != 0) {
    mb::ok(format::instance(), MSG_HEAD_LINK_SELECTED);
    return ERROR_CANCEL;
  }
  // 2. The caret by its native column, as every other tool finds it.
  if (const int rc = setup_sgml_stuff(given); rc < 0) return rc;
  const int read = access.parse.get_tag_at_position(exchange->edit_column, exchange->edit_line);
  if (meta_severe(read)) return read;
  const uint32_t token = access.element.data.element;
  if (read < 0 || access.parse.item_type != SPI_TYPE_TAG || (token & 0xF0000000u) != 0x10000000u) {
    mb::ok(format::instance(), MSG_HEAD_NO_LINK_ELEMENT);
    return ERROR_CANCEL;
  }
  // 3.
  uint32_t attribute = 0;
  if (token == ht::FRAME || token == ht::SCRIPT) attribute = ht::A_SRC;
  else if (token == ht::LINK) attribute = ht::A_HREF;
  if (attribute == 0) {
    mb::ok(format::instance(), MSG_HEAD_NO_LINK_ELEMENT);
    return ERROR_CANCEL;
  }
  std::vector<char> reference(4096, 0);
  if (access.element.get_parameter(attribute, reference.data(), static_cast<int>(reference.size())) < 0 ||
      reference[0] == 0) {
    mb::ok(format::instance(), MSG_HEAD_NO_REFERENCE);
    return ERROR_CANCEL;
  }
  // 4.
  std::vector<char> address(4096, 0);
  int flags = 0;
  const int qualified = file::qualify_url(document, reference.data(), address.data(), &flags);
  address[4095] = 0;
  if (qualified < 0 || (flags & (QU_ERROR | QU_NO_PATH_BASIS)) || address[0] == 0) {
    mb::ok(format::instance(), MSG_HEAD_NO_BASIS);
    return ERROR_CANCEL;
  }
  auto parts = std::make_unique<uri_components_s>();
  file::get_uri_components(address.data(), parts.get());
  const int type = file_types::get_file_type_by_extension(address.data());
  // 5.
  dll_control_s* record = format::app();
  if (record == nullptr || record->frame == nullptr) {
    mb::internal("header::open_link_reference", 1, -1);
    return ERROR_CONDITION;
  }
  if (record->open_file == nullptr) {
    mb::internal("header::open_link_reference", 2, -1);
    return ERROR_CONDITION;
  }
  // 6.
  const int scheme = file::get_uri_scheme(address.data(), nullptr);
  const bool rooted = address[0] == '/' && reference[0] == '/';
  if (scheme != URI_SCHEME_NONE || rooted) {
    if (scheme != URI_SCHEME_HTTP && scheme != URI_SCHEME_HTTPS && scheme != URI_SCHEME_FILE) {
      mb::ok(format::instance(), MSG_HEAD_ONLY_HTTP);
      return ERROR_CANCEL;
    }
    std::vector<char> slashed(4096, 0);
    if (file::path_to_uri_delimiters(address.data(), slashed.data()) >= 0) address.swap(slashed);
  }
  // 7.
  header_open_file_s request{address.data(), type > 0 ? type : 0, 0};
  const int opened = record->open_file(&request);
  return opened < 0 ? opened : 0;
}
