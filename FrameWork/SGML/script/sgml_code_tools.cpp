// The code tools in scripts: conform HTML to a DTD, tidy it, convert it to
// XHTML, find text as a reader sees it and validate a document. Each call
// runs one tool on a tools object of its own over a handle's document or a
// text (a code or a file name) and releases everything before it returns.
#include <cstring>
#include <memory>

#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/web_document.h"
#include "FrameWork/SGML/script/sgml_frame.h"
#include "FrameWork/SGML/script/sgml_function_codes.h"
#include "FrameWork/SGML/structure/sgml_tools.h"
#include "FrameWork/Support/core/message_log.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/script/script_handles.h"
#include "FrameWork/Support/strings/xstring_parameter.h"

using namespace sgml_frame;

namespace {

constexpr int SOURCE_HANDLE_FAILURE = static_cast<int>(0x85100006u);
constexpr const char* WRITTEN_BACK = "[written back to object]";
constexpr int CODE_SCAN_LIMIT = 300;
constexpr int FIND_TEXT_SIZE = 1024;
constexpr int FIND_OPTIONS_SIZE = 256;

// A handle's document for the conform, tidy and XHTML calls, with the edit
// object and SGML Object it came through. A failure records its code: the
// SGML Object look-up's, else 0x85100006.
int resolve_handle(script* owner, void* handle, source_s* source) {
  *source = source_document(owner, handle);
  if (source->object != nullptr || source->kind == SL_HANDLE_MAPPED_TEXT || source->kind == SL_HANDLE_EDIT) return 0;
  const int code = source->failure != 0 ? source->failure : SOURCE_HANDLE_FAILURE;
  owner->set_last_error(code);
  return code;
}

// The first slot: a handle, or an 8-bit text in place.
int read_source(script* owner, sp_call_s* call, int* n, void** handle, char** text) {
  *handle = nullptr;
  *text = nullptr;
  if (owner->is_base_type_handle(call, *n)) return owner->get_parameter(call, n, handle);
  return read_ansi_text(owner, call, n, text);
}

// The optional log: null with nothing given; a failure when the handle names
// no log.
int find_optional_log(script* owner, void* handle, class log** found) {
  *found = nullptr;
  if (handle == nullptr) return 0;
  *found = owner->find_log_object(handle);
  return *found != nullptr ? 0 : BAD_HANDLE;
}

// The pool's first string, or the empty text.
const char* pool_text(xStringPool& pool) {
  if (pool.get_pool_size() == 0) return "";
  pool.terminate();
  const char* text = pool.get_string_pointer(0);
  return text != nullptr ? text : "";
}

// Tidy and XHTML read a text as code when the scan of its first 300
// characters stops at a carriage return or "<", else as a file name.
bool is_code_text(const char* text) {
  int i = 0;
  while (i < CODE_SCAN_LIMIT && text[i] != 0 && text[i] != '\r' && text[i] != '<') ++i;
  return text[i] == '\r' || text[i] == '<';
}

// Writes the pool's text over the whole document of a handle source.
int write_back(source_s* source, const char* text) {
  edit_area_s area{0, 0, 0, 0};
  int result = source->document->get_native_end_of_file(&area.end_x, &area.end_y);
  if (result < 0) return result;
  if (source->edit != nullptr) {
    if ((result = source->edit->transaction_open(0)) < 0) return result;
    if ((result = source->edit->set_segment(&area)) < 0) return result;
    md_segment_s& segment = source->edit->segment;
    segment.text = const_cast<char*>(text);
    result = source->edit->write_segment(&segment);
  } else {
    md_segment_s segment{};
    segment.region = area;
    segment.text = const_cast<char*>(text);
    result = source->document->write_segment(&segment);
  }
  if (result < 0) return result;
  // The parser starts again at the top of the changed document.
  if (source->object != nullptr) {
    sgml_parse& parse = source->object->access->parse;
    parse.set_data_range(0, 0, -1, -1);
    if (source->document->get_total_lines() > 0) parse.reload_line_buffer();
  }
  return result;
}

}  // namespace

int sgml::sk_html_conform_code(script* owner, sp_call_s* call) {
  int n = 0, result = 0, kind = 0;
  void* handle = nullptr;
  void* log_handle = nullptr;
  char* text = nullptr;
  uint32_t flags = 0;
  if ((result = read_source(owner, call, &n, &handle, &text)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, &kind)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &flags)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &log_handle)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;

  source_s source;
  xStringPool pool;
  if (text == nullptr) {
    if (resolve_handle(owner, handle, &source) < 0) return owner->set_return_value(call, "");
    if (source.document == nullptr) return fail_with_text(owner, call, BAD_HANDLE, "Source Handle");
    if ((result = source.document->export_to_pool(&pool)) < 0) return fail_with_text(owner, call, result);
  }
  class log* messages = nullptr;
  if (find_optional_log(owner, log_handle, &messages) < 0)
    return fail_with_text(owner, call, BAD_HANDLE, "Log Handle");
  sgml_tools tools;
  if (messages != nullptr) tools.set_log(messages);
  result = tools.conform_code_to_dtd(&pool, kind == 0 ? 0x01 : kind, flags, text);
  owner->set_last_error(result);
  if (result < 0) return fail_with_text(owner, call, result, "Processing error");
  if (text != nullptr) return owner->set_return_value(call, pool_text(pool));
  result = write_back(&source, pool_text(pool));
  if (result < 0) return fail_with_text(owner, call, result, "Processing error writing to object");
  return owner->set_return_value(call, WRITTEN_BACK);
}

int sgml::sk_html_tidy_code(script* owner, uint32_t code, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  void* log_handle = nullptr;
  char* text = nullptr;
  uint32_t options = 0;
  if ((result = read_source(owner, call, &n, &handle, &text)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &options)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &log_handle)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;

  source_s source;
  mapped_data own;
  if (text == nullptr) {
    if (resolve_handle(owner, handle, &source) < 0) return owner->set_return_value(call, "");
    if (source.document == nullptr) return fail_with_text(owner, call, BAD_HANDLE, "Source Handle");
  } else if (is_code_text(text)) {
    uint64_t flags = 0;
    if ((result = own.map_string(text, &flags, nullptr)) < 0)
      return fail_with_text(owner, call, result, "String map error.");
    source.document = &own;
  } else {
    if ((result = web_document::map(&own, text, 0)) < 0) return fail_with_text(owner, call, result, "File map error.");
    source.document = &own;
  }
  class log* messages = nullptr;
  if (find_optional_log(owner, log_handle, &messages) < 0)
    return fail_with_text(owner, call, BAD_HANDLE, "Log Handle");
  sgml_tools tools;
  if (messages != nullptr) tools.set_log(messages);
  xStringPool pool;
  result = code == sgml_fn::HTMLToXHTML ? tools.make_xhtml(source.document, &pool, nullptr, options)
                                        : tools.code_tidy_html(source.document, &pool, options);
  if (result < 0) return fail_with_text(owner, call, result, "Processing error");
  return owner->set_return_value(call, pool_text(pool));
}

int sgml::sk_sgml_find_text(script* owner, sp_call_s* call) {
  int n = 0, result = 0, column = 0, line = 0;
  void* handle = nullptr;
  char* file = nullptr;
  char search[FIND_TEXT_SIZE] = {};
  char options[FIND_OPTIONS_SIZE] = {};
  if ((result = read_source(owner, call, &n, &handle, &file)) < 0) return result;
  if ((result = owner->get_parameter(call, &n, search, sizeof search)) < 0) return result;
  if (owner->is_base_type_astring(call, n) && (result = owner->get_parameter(call, &n, options, sizeof options)) < 0)
    return result;
  if ((result = owner->get_optional_parameter(call, &n, &column)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &line)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;

  // The bundle searched: a new one over a file or a handle's document, or an
  // SGML Object's own.
  std::unique_ptr<sgml_access> made;
  sgml_access* bundle = nullptr;
  if (file != nullptr) {
    made = std::make_unique<sgml_access>();
    if ((result = made->set_file(file, static_cast<uint32_t>(-1))) < 0) return fail_with_list(owner, call, result);
    bundle = made.get();
  } else {
    const source_s source = source_document(owner, handle);
    mapped_data* document = source.object != nullptr ? nullptr : source.document;
    if (source.object != nullptr) bundle = source.object->access;
    if (document != nullptr) {
      made = std::make_unique<sgml_access>();
      if ((result = made->setup(document, -1, -1, -1, -1)) < 0) return fail_with_list(owner, call, result);
      bundle = made.get();
    }
    if (bundle == nullptr) {
      owner->set_last_error(BAD_HANDLE);
      return owner->set_empty_cluster(call);
    }
  }

  sgml_find_s request{};
  request.search = search;
  request.flags = SF_NEVER_WRAP;
  if (options[0] != 0) {
    request.whole_words = xString::is_parameter_true(options, "Whole Words Only") ? 1 : 0;
    request.match_case = xString::is_parameter_true(options, "Match Case") ? 1 : 0;
    request.equivalent = xString::is_parameter_true(options, "Equivalent Characters") ? 1 : 0;
    request.nbsp = xString::is_parameter_true(options, "Non Breaking Spaces") ? 1 : 0;
  }
  sgml_tools tools;
  tools.set_sgml_access(bundle);
  int found = tools.find_string_loop(&request, column, line);
  if (found < 0) {
    owner->set_last_error(ERROR_EOD);
    return owner->set_empty_cluster(call);
  }
  if ((result = owner->set_return_cluster_table_start(call, 0, 5)) < 0) return result;
  for (int row = 0; found >= 0; ++row) {
    if ((result = owner->set_return_cluster_table_row_start(call, row)) < 0) return result;
    const struct {
      const char* key;
      int value;
    } values[] = {{"s_x", request.match_sx},
                  {"s_y", request.match_sy},
                  {"e_x", request.match_ex},
                  {"e_y", request.match_ey},
                  {"flags", static_cast<int>(request.flags)}};
    for (const auto& value : values)
      if ((result = owner->set_return_cluster_pair(call, value.key, value.value)) < 0) return result;
    if ((result = owner->set_return_cluster_table_row_end(call)) < 0) return result;
    found = tools.find_string_loop(&request, -1, -1);
  }
  return owner->set_return_cluster_table_end(call);
}

int sgml::sk_sgml_validate(script* owner, sp_call_s* call) {
  int n = 0, result = 0;
  void* handle = nullptr;
  void* log_handle = nullptr;
  char* text = nullptr;
  uint32_t flags = 0;
  if ((result = read_source(owner, call, &n, &handle, &text)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &log_handle)) < 0) return result;
  if ((result = owner->get_optional_parameter(call, &n, &flags)) < 0) return result;
  if (owner->check_last_parameter(call, n) < 0) return SP_ERROR_EXTRA;

  class log* messages = nullptr;
  if (find_optional_log(owner, log_handle, &messages) < 0)
    return fail_with_code(owner, call, BAD_HANDLE, "Log Handle");
  if (messages == nullptr) messages = owner->default_output_log();

  std::unique_ptr<sgml_access> made;
  sgml_access* bundle = nullptr;
  if (text != nullptr) {
    made = std::make_unique<sgml_access>();
    if ((flags & 0xFFu) != 0 && (result = made->set_dtd(static_cast<int>(flags & 0xFFu))) < 0)
      return fail_with_code(owner, call, result, "Error setting DTD");
    const bool code = std::strchr(text, '\r') != nullptr || std::strchr(text, '<') != nullptr;
    result = code ? made->set_string(text) : made->set_file(text, static_cast<uint32_t>(-1));
    if (result < 0) return fail_with_code(owner, call, result, "Error loading and mapping file");
    bundle = made.get();
  } else {
    int failure = 0;
    sgml_object* object = script_find_sgml_object(owner, handle, &failure);
    if (object == nullptr) return fail_with_code(owner, call, failure);
    bundle = object->access;
  }
  sgml_tools tools;
  tools.set_sgml_access(bundle);
  tools.set_log(messages);
  result = tools.validate(flags);
  if (result < 0) return fail_with_code(owner, call, result);
  return owner->set_return_code_value(call, messages != nullptr ? messages->get_message_count(LOG_ERROR) : 0);
}
