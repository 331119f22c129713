// Arrays as cluster text and back: ArrayToCluster writes a whole array (to
// the result or a file), ClusterToArray hands checked cluster text (or a
// cluster file's) to the assignment that fills the receiving array.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/script_cluster_arrays.h"
#include "FrameWork/Support/script/script_evaluate.h"
#include "FrameWork/Support/fn_general/script_functions_array.h"
#include "FrameWork/Support/core/string_pool.h"

namespace {

constexpr int CLUSTER_SYNTAX = static_cast<int>(0x84000000u);

bool is_trailing_white(char c) { return c == '\b' || c == '\t' || c == '\n' || c == '\r' || c == ' '; }

int write_text_file(const char* name, const std::string& text) {
  int result = 0;
  HANDLE file = file::create(name, 0, &result);
  if (file == INVALID_HANDLE_VALUE) return result < 0 ? result : ERROR_FILE;
  result = file::finish(file, file::write(file, text.data(), static_cast<int>(text.size())));
  return result < 0 ? result : 0;
}

// The cluster result holding the text as it stands.
int return_cluster_text(script* s, sp_call_s* call, const char* text, int length) {
  xStringPool* pool = s->working_pool();
  int offset = 0;
  int result = 0;
  if (pool->get_pool_size() == 0) result = pool->put_string("---", 3, static_cast<int*>(nullptr));
  if (result >= 0) result = pool->put_string(text, length, &offset);
  if (result < 0) return result;
  call->result.result_type = VP_BASE_CLUSTER;
  call->result.cluster_index = offset;
  return 0;
}

int empty_cluster(script* s, sp_call_s* call, const char* text, int code) {
  s->set_last_error("%s", text);
  s->set_last_error(code);
  return s->set_return_cluster_pair(call, nullptr, static_cast<const char*>(nullptr), 0);
}

}  // namespace

int script::array_to_cluster(sp_call_s* call) {
  int n = 0, error = 0, entry = 0, decimal = 0;
  vp_subscript_s at{};
  variable_pool* pool = get_parameter(call, &n, &entry, &at, &error);
  if (pool == nullptr) return error;
  char file[SL_PATH_PARAMETER_SIZE] = "";
  if ((error = get_optional_parameter(call, &n, file, sizeof file)) < 0) return error;
  if ((error = get_optional_parameter(call, &n, &decimal)) < 0) return error;
  if ((error = check_last_parameter(call, n)) < 0) return error;
  entry &= 0x00FFFFFF;
  if (!sl_array_functions::is_plain_array(this, pool, entry)) return set_return_value(call, "");
  int64_t count = sl_array_functions::axes_product(pool, entry, true);
  sl_op_term_s term{};
  term.pool = pool;
  term.index = entry;
  int result = process_operation_translate_cluster(&term, decimal);
  if (result < 0) {
    set_last_error(result);
    return set_return_value(call, "");
  }
  const char* made = working_pool()->get_string_pointer(term.cluster_position);
  std::string text = made ? made : "";
  if (text.compare(0, 5, "Axes:") != 0) {
    char header[64];
    std::snprintf(header, sizeof header, "Axes: 1; Items: %lld;\r", static_cast<long long>(count));
    text.insert(0, header);
  }
  if (file[0] == 0) return set_return_value(call, text.c_str(), static_cast<int>(text.size()));
  result = write_text_file(file, text);
  if (result < 0) set_last_error(result);
  return set_return_value(call, "");
}

int script::cluster_to_array(sp_call_s* call) {
  int n = 0, error = 0;
  const char* source = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  if ((error = check_last_parameter(call, n)) < 0) return error;
  std::string text(source ? source : "");
  while (!text.empty() && is_trailing_white(text.back())) text.pop_back();
  if (text.empty()) return empty_cluster(this, call, "No source data.", ERROR_EOD);
  if (text.find_first_of("\r\n") == std::string::npos) {
    xStringPool loaded;
    int result = loaded.append_from_file(text.c_str());
    if (result < 0) return empty_cluster(this, call, "Treating as file. Error loading file.", result);
    const char* data = loaded.get_pool_size() > 0 ? loaded.get_string_pointer(0) : nullptr;
    if (data == nullptr || data[0] == 0) return empty_cluster(this, call, "No source data in file.", ERROR_EOD);
    text = data;
  }
  vp_cluster_s header{};
  if (variable_pool::cluster_read_header(text.c_str(), &header) <= 0)
    return empty_cluster(this, call, "Syntax error in cluster data.", CLUSTER_SYNTAX);
  int result = return_cluster_text(this, call, text.c_str(), static_cast<int>(text.size()));
  return result < 0 ? result : 0;
}
