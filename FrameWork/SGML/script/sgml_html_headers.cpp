// HTML Header File Objects: the head of a document mapped once (its
// components, DOCTYPE, title and META elements) and read by scripts; the
// header writing, link and meta editing rows check their handle only.
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/html/html_header.h"
#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script_handles.h"

using namespace sgml_frame;

void sgml::free_html_header_object(html_header* object) { delete object; }

namespace {

constexpr int MISSING_HEADER = static_cast<int>(0x85000006u);
// Both sizes count the ending null, so a DOCTYPE result holds at most 2047 characters and a title
// at most 1023.
constexpr int DOCTYPE_SIZE = 2048;
constexpr int TITLE_SIZE = 1024;

// The look-up is by handle and type. It records no error itself, so each caller has to test for
// null and choose how to answer.
html_header* find_header(script* owner, void* handle) {
  return static_cast<html_header*>(owner->find_object(handle, static_cast<int>(sgml::SOT_HEADER_OBJECT)));
}

// The header handle alone, the end check and the look-up; a missing header
// is recorded as the last error.
int open_header_call(script* owner, sp_call_s* call, html_header** header) {
  // There are two separate ways to fail. A negative result is a parameter error that the caller
  // returns at once. A result of 0 with a null header means that the handle names no header, and
  // the caller then answers with its own empty value. Callers must test both, in that order.
  int n = 0, result = 0;
  void* handle = nullptr;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  *header = find_header(owner, handle);
  if (*header == nullptr) owner->set_last_error(MISSING_HEADER);
  return 0;
}

// The bits each "Has" function tests.
uint32_t has_bits(uint32_t code) {
  // These are masks for the header's flags word, where one shared bit is enough for a yes. With
  // flags of 0x120, the meta test (0x20) and the script test (0x100) succeed and the link test
  // (0x40) fails. The header test accepts any of the low 24 bits.
  switch (code) {
    case sgml_fn::HTMLHeaderHasDTD:
      return 0x1;
    case sgml_fn::HTMLHeaderHasHeader:
      return 0x00FFFFFF;
    case sgml_fn::HTMLHeaderHasLinkData:
      return 0x40;
    case sgml_fn::HTMLHeaderHasMetaData:
      return 0x20;
    case sgml_fn::HTMLHeaderHasScriptData:
      return 0x100;
    case sgml_fn::HTMLHeaderHasStyleData:
      return 0x400;
    default:
      return 0x8;
  }
}

// The title of a mapped head: the empty text and 0x85000006 when it has
// none or it does not fit.
int title_result(script* owner, sp_call_s* call, html_header& header) {
  char title[TITLE_SIZE] = "";
  // A negative result covers both a missing title and one too long for the buffer, so no cut title
  // is ever returned.
  if (header.load_title(title, TITLE_SIZE) < 0) return fail_with_text(owner, call, MISSING_HEADER);
  return owner->set_return_value(call, title);
}

}  // namespace

int sgml::sk_html_header_open(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* source = nullptr;
  char* name = nullptr;
  // The parameter is tested by type before it is read. A handle leaves the name null and a text
  // leaves the source null, and the name decides below which way the header is mapped.
  if (owner->is_base_type_handle(call, 0)) {
    if ((result = owner->get_parameter(call, &n, &source)) < 0) return result;
  } else if ((result = read_ansi_text(owner, call, &n, &name)) < 0) {
    return result;
  }
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  auto none = [&](int code) {
    owner->set_last_error(code);
    return owner->set_return_value(call, static_cast<void*>(nullptr));
  };
  std::unique_ptr<html_header> made(new (std::nothrow) html_header());
  if (!made) return none(ERROR_MEMORY);
  if (name != nullptr) {
    result = made->map_header(name);
  } else {
    mapped_data* document = nullptr;
    // The handle is tried as an edit object first and as mapped text only if that finds nothing.
    // An edit object without a document is not tried again as mapped text; it ends in the missing
    // source error.
    if (edit_data_exchange* edit = owner->find_edx_object(source); edit != nullptr)
      document = edit->document;
    else
      document = owner->find_mapped_text_object(source);
    if (document == nullptr) return none(MISSING_HEADER);
    result = made->set_mapped_data(document);
  }
  // Only a source that cannot be attached ends with a null handle. The smart pointer frees the
  // header on this path.
  if (result < 0) return none(result);
  // A head that does not map still gives an object: its queries answer empty.
  made->load_meta_table();
  // Registration comes before release, so a header the table refuses is still freed by the smart
  // pointer.
  if ((result = owner->register_object(made.get(), static_cast<int>(SOT_HEADER_OBJECT), 0, 0)) < 0) return result;
  return owner->set_return_value(call, static_cast<void*>(made.release()));
}

int sgml::sk_html_header_get_components(script* owner, sp_call_s* call) {
  html_header* header = nullptr;
  const int result = open_header_call(owner, call, &header);
  if (result < 0) return result;
  // A missing header answers 0, just like a head without components. The last error set by
  // open_header_call is what tells them apart.
  if (header == nullptr) return owner->set_return_value(call, 0);
  return owner->set_return_value(call, header->flags);
}

int sgml::sk_html_header_has(script* owner, uint32_t code, sp_call_s* call) {
  html_header* header = nullptr;
  const int result = open_header_call(owner, call, &header);
  if (result < 0) return result;
  if (header == nullptr) return owner->set_return_value(call, 0);
  // The masked word is reduced to 1 or 0, so scripts never see which bit matched. Flags of 0x400
  // give 1 for style data, not 1024.
  return owner->set_return_value(call, (header->flags & has_bits(code)) != 0 ? 1 : 0);
}

int sgml::sk_html_header_get_dtd_string(script* owner, sp_call_s* call) {
  html_header* header = nullptr;
  int result = open_header_call(owner, call, &header);
  if (result < 0) return result;
  if (header == nullptr) return owner->set_return_value(call, "");
  // Read whole, so that a tag too long for the result is known and cut.
  std::vector<char> tag(1048576, '\0');
  if ((result = header->dtd_get_tag(tag.data(), static_cast<int>(tag.size()))) < 0)
    return fail_with_text(owner, call, result);
  // The copy ends at the first null, so the unused rest of the zero-filled buffer is dropped.
  std::string text = tag.data();
  // A long tag is still returned, but shortened. One of 3000 characters gives the first 2047, with
  // the overflow code as the last error, so a script has to look there to know that the text is
  // incomplete.
  if (text.size() > DOCTYPE_SIZE - 1) {
    text.resize(DOCTYPE_SIZE - 1);
    owner->set_last_error(ERROR_OVERFLOW);
  }
  return owner->set_return_value(call, text.c_str());
}

int sgml::sk_html_header_get_dtd_components(script* owner, sp_call_s* call) {
  html_header* header = nullptr;
  int result = open_header_call(owner, call, &header);
  if (result < 0) return result;
  if (header == nullptr) return owner->set_empty_cluster(call);
  // The record starts zeroed, so a component that is not filled in reads as an empty text or 0.
  doc_type_s record{};
  if ((result = header->dtd_get_components(&record)) < 0) return fail_with_list(owner, call, result);
  char type[16], version[16];
  std::snprintf(type, sizeof type, "0x%08X", record.detected_kind);
  // The version is padded to three digits: 5 becomes 005 and 40 becomes 040. Scripts that compare
  // it as text rely on that width.
  std::snprintf(version, sizeof version, "%03d", static_cast<int>(record.version));
  const std::pair<const char*, std::string> pairs[] = {
      {"TopElement", record.root_name},
      {"Access", record.keyword},
      {"Name", record.public_id},
      {"URL", record.system_id},
      {"TypeCode", type},
      {"HTMLVersion", version},
      {"HTMLType", std::to_string(record.syntax)},
      {"HTMLSubType", std::to_string(record.level)},
      {"HTMLCase", std::to_string(record.convention)},
      {"CSSCase", std::to_string(record.reserved)},
      {"xmlPrefix", record.xml_declaration},
      {"xmlns", record.root_namespace},
  };
  for (const auto& [key, value] : pairs)
    if ((result = owner->set_return_cluster_pair(call, key, value.c_str(), 0)) < 0) return result;
  return 0;
}

int sgml::sk_html_meta_get_item_count(script* owner, sp_call_s* call) {
  html_header* header = nullptr;
  const int result = open_header_call(owner, call, &header);
  if (result < 0) return result;
  if (header == nullptr) return owner->set_return_value(call, 0);
  // The table was filled when the header object was opened, so the count does not follow later
  // changes to the document.
  return owner->set_return_value(call, static_cast<int>(header->meta_table.size()));
}

int sgml::sk_html_meta_get_item(script* owner, sp_call_s* call) {
  int n = 0, result = 0, index = 0;
  void* handle = nullptr;
  if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, &index)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  html_header* header = find_header(owner, handle);
  if (header == nullptr) return fail_with_list(owner, call, MISSING_HEADER);
  // Indexes start at 0. With three META elements, 0 to 2 are accepted, while 3 and -1 are refused
  // with an empty list.
  if (index < 0 || index >= static_cast<int>(header->meta_table.size()))
    return fail_with_list(owner, call, ERROR_RANGE | 2);
  const hh_meta_entry_s& entry = header->meta_table[static_cast<size_t>(index)];
  const std::pair<const char*, const char*> texts[] = {{"http-equiv", entry.http_equiv},
                                                       {"name", entry.name},
                                                       {"property", entry.property},
                                                       {"content", entry.content},
                                                       {"scheme", entry.scheme}};
  for (const auto& [key, value] : texts)
    if ((result = owner->set_return_cluster_pair(call, key, value, 0)) < 0) return result;
  // Positions go out in a second loop because they are passed as numbers, while the texts above
  // need the form of the call that takes a string. Both loops add to the same list.
  const std::pair<const char*, int> places[] = {{"s_x", entry.start_column},
                                                {"s_y", entry.start_line},
                                                {"e_x", entry.end_column},
                                                {"e_y", entry.end_line}};
  for (const auto& [key, value] : places)
    if ((result = owner->set_return_cluster_pair(call, key, value)) < 0) return result;
  return 0;
}

int sgml::sk_html_header_get_title(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  char* text = nullptr;
  // A string here is HTML code, not a file name as in the open function. A handle must name a
  // header object that is already open. Any other type is reported against the first parameter.
  if (owner->is_base_type_astring(call, 0)) {
    if ((result = read_ansi_text(owner, call, &n, &text)) < 0) return result;
  } else if (owner->is_base_type_handle(call, 0)) {
    if ((result = owner->get_parameter(call, &n, &handle)) < 0) return result;
  } else {
    owner->set_parameter_error(0, "%s", "must be compatible HANDLE or string");
    return SP_ERROR_TYPE;
  }
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;
  if (text == nullptr) {
    html_header* header = find_header(owner, handle);
    if (header == nullptr) return fail_with_text(owner, call, MISSING_HEADER);
    return title_result(owner, call, *header);
  }
  // A temporary header parses the string and is gone when the function returns; no handle is
  // registered for it. The string has to be set before the mapping. The cast on the null picks the
  // form of map_header that takes a document, since a bare null would fit the file name form as
  // well.
  html_header scratch;
  if ((result = scratch.set_string(text)) >= 0) result = scratch.map_header(static_cast<mapped_data*>(nullptr));
  if (result < 0) return fail_with_text(owner, call, result, "Error mapping HTML string.");
  return title_result(owner, call, scratch);
}

int sgml::sk_html_header_get_base(script* owner, sp_call_s* call) {
  html_header* header = nullptr;
  const int result = open_header_call(owner, call, &header);
  if (result < 0) return result;
  return owner->set_return_value(call, 0);
}
