// URI and query functions of scripts: URL parts, scheme codes, cutting,
// percent-encoding and decoding, qualifying links and query strings as
// keyed arrays. All of them work on text alone.
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/fn_files/script_files_detail.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/script/variable_pool.h"

namespace {

constexpr int QUERY_TEXT_SIZE = 1048576;
constexpr int NAME_PARAMETER_SIZE = 256;
constexpr int ENCODE_INPUT_SIZE = 8192;
constexpr int ENCODE_RESULT_SIZE = 32768;
constexpr int DECODE_INPUT_SIZE = 1048576;
constexpr int QUERY_NAME_LIMIT = 254;
constexpr int QUERY_NAME_SHORT = 80;

enum uri_part { PART_AUTHORITY, PART_HOST, PART_PATH, PART_NAME, PART_QUERY };

// The last-error text of each split error of GetURIComponents.
struct split_error_text_s {
  int code;
  const char* text;
};
constexpr split_error_text_s SPLIT_ERROR_TEXTS[] = {
    {URI_ERROR_NAME_OVERFLOW, "Name overflow."},
    {URI_ERROR_AUTHORITY_OVERFLOW, "Authority overflow."},
    {URI_ERROR_USER_OVERFLOW, "User overflow"},
    {URI_ERROR_PASSWORD_OVERFLOW, "Password overflow."},
    {URI_ERROR_HOST_OVERFLOW, "Host overflow."},
    {URI_ERROR_PORT_SYNTAX, "Port number syntax (must be valid decimal)."},
    {URI_ERROR_PATH_OVERFLOW, "Path overflow."},
    {URI_ERROR_QUERY_OVERFLOW, "Query overflow"},
};

bool is_bad_key(const char* key) {
  if (key[0] == 0) return true;
  for (const char* at = key; *at; ++at)
    if (static_cast<unsigned char>(*at) < 0x20 || *at == '&' || *at == '=') return true;
  return false;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\b' || c == '\f'; }

}  // namespace

// ---- Parts of a URL ----

int script::file_uri_part(sp_call_s* call, int part) {
  char url[PATH_SIZE];
  int result = file_path_parameters(call, url, nullptr);
  if (result < 0) return result;
  auto parts = std::make_unique<uri_components_s>();
  int outcome = file::get_uri_components(url, parts.get());
  const char* text = "";
  switch (part) {
    case PART_AUTHORITY: text = parts->authority; break;
    case PART_HOST: text = parts->host; break;
    case PART_PATH: text = parts->path; break;
    default: text = parts->name; break;
  }
  return file_path_result(call, outcome, text);
}

int script::get_uri_authority(sp_call_s* call) { return file_uri_part(call, PART_AUTHORITY); }
int script::get_uri_host(sp_call_s* call) { return file_uri_part(call, PART_HOST); }
int script::get_uri_path(sp_call_s* call) { return file_uri_part(call, PART_PATH); }
int script::get_uri_name(sp_call_s* call) { return file_uri_part(call, PART_NAME); }

int script::get_uri_components(sp_call_s* call) {
  char url[PATH_SIZE];
  int result = file_path_parameters(call, url, nullptr);
  if (result < 0) return result;
  auto parts = std::make_unique<uri_components_s>();
  int outcome = file::get_uri_components(url, parts.get());
  if (outcome < 0) {
    set_last_error(outcome);
    for (const split_error_text_s& error : SPLIT_ERROR_TEXTS)
      if (error.code == outcome) set_last_error("%s", error.text);
  }
  // The pairs are returned all the same, with what was split.
  const std::pair<const char*, std::string> pairs[] = {
      {"scheme", parts->scheme},
      {"authority", parts->authority},
      {"host", parts->host},
      {"path", parts->path},
      {"port", std::to_string(parts->port)},
      {"scheme_type", std::to_string(parts->scheme_type)},
      {"name", parts->name},
      {"query", parts->query},
      {"user", parts->user},
      {"password", parts->password},
      {"a_x", std::to_string(parts->authority_position)},
      {"p_x", std::to_string(parts->path_position)},
      {"n_x", std::to_string(parts->name_position)},
      {"q_x", std::to_string(parts->query_position)},
  };
  for (const auto& pair : pairs)
    if ((result = set_return_cluster_pair(call, pair.first, pair.second.c_str(), 0)) < 0) return result;
  return 0;
}

int script::get_uri_query(sp_call_s* call) {
  std::string url(QUERY_TEXT_SIZE, '\0');
  int n = 0;
  int result = get_parameter(call, &n, url.data(), QUERY_TEXT_SIZE);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  auto parts = std::make_unique<uri_components_s>();
  int outcome = file::get_uri_components(url.c_str(), parts.get());
  if (outcome == URI_ERROR_QUERY_OVERFLOW && parts->query_position >= 0) {
    // A query too long for its field comes from the input itself.
    std::string query(url.c_str() + parts->query_position + 1);
    size_t hash = query.find('#');
    if (hash != std::string::npos) query.resize(hash);
    return set_return_value(call, query.c_str());
  }
  return file_path_result(call, outcome, parts->query);
}

int script::get_uri_scheme_string(sp_call_s* call) {
  char url[PATH_SIZE];
  int result = file_path_parameters(call, url, nullptr);
  if (result < 0) return result;
  char scheme[16] = "";
  file::get_uri_scheme(url, scheme);
  return set_return_value(call, scheme);
}

int script::get_uri_scheme_type(sp_call_s* call) {
  char url[PATH_SIZE];
  int result = file_path_parameters(call, url, nullptr);
  if (result < 0) return result;
  return set_return_value(call, static_cast<uint32_t>(file::get_uri_scheme(url, nullptr)));
}

int script::is_path_qualified_web(sp_call_s* call) {
  char url[PATH_SIZE];
  int result = file_path_parameters(call, url, nullptr);
  if (result < 0) return result;
  return set_return_code_value(call, file::get_uri_scheme(url, nullptr) != URI_SCHEME_NONE ? 1 : 0);
}

int script::has_uri_scheme(sp_call_s* call) { return is_path_qualified_web(call); }

int script::get_id_reference(sp_call_s* call) {
  char url[PATH_SIZE];
  int result = file_path_parameters(call, url, nullptr);
  if (result < 0) return result;
  const char* hash = std::strrchr(url, '#');
  if (hash == nullptr || std::strpbrk(hash, "/\\") != nullptr) return set_return_value(call, "");
  return set_return_value(call, hash + 1);
}

int script::get_query_parameter(sp_call_s* call) {
  char url[PATH_SIZE];
  char name[NAME_PARAMETER_SIZE];
  int n = 0;
  int result = get_parameter(call, &n, url, sizeof url);
  if (result < 0 || (result = get_parameter(call, &n, name, sizeof name)) < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  return set_return_value(call, url);
}

int script::get_adjust_url_filename(sp_call_s* call) {
  char url[PATH_SIZE], out[PATH_SIZE] = "";
  int result = file_path_parameters(call, url, nullptr);
  if (result < 0) return result;
  int converted = file::get_adjust_url_filename(url, out);
  set_last_error(converted > 0 ? 1 : 0);
  return set_return_value(call, out);
}

// ---- Cutting ----

int script::file_uri_clip(sp_call_s* call, int (*clip)(char*), bool report) {
  char url[PATH_SIZE];
  int result = file_path_parameters(call, url, nullptr);
  if (result < 0) return result;
  int outcome = clip(url);
  return report ? file_path_result(call, outcome, url) : set_return_value(call, url);
}

int script::clip_id_reference(sp_call_s* call) { return file_uri_clip(call, file::clip_id_reference, false); }
int script::clip_query_or_id(sp_call_s* call) { return file_uri_clip(call, file::clip_query_or_id, false); }
int script::clip_uri_authority(sp_call_s* call) { return file_uri_clip(call, file::clip_uri_authority, true); }
int script::clip_uri_path(sp_call_s* call) { return file_uri_clip(call, file::clip_uri_path, true); }
int script::clip_uri_filename(sp_call_s* call) { return file_uri_clip(call, file::clip_uri_filename, false); }

// ---- Encoding ----

int script::encode_uri_component(sp_call_s* call) {
  char text[ENCODE_INPUT_SIZE];
  int n = 0;
  int result = get_parameter(call, &n, text, sizeof text);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  std::string out(ENCODE_RESULT_SIZE, '\0');
  file::encode_uri_component(text, out.data(), ENCODE_RESULT_SIZE);
  return set_return_value(call, out.c_str());
}

int script::decode_uri(sp_call_s* call) {
  std::string text(DECODE_INPUT_SIZE, '\0');
  int n = 0;
  int result = get_parameter(call, &n, text.data(), DECODE_INPUT_SIZE);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  std::string out(std::strlen(text.c_str()) + 1, '\0');
  return file_path_result(call, file::decode_url(text.data(), out.data()), out.c_str());
}

// ---- Qualifying and query strings ----

int script::qualify_url(sp_call_s* call) {
  char base[PATH_SIZE], link[PATH_SIZE], out[PATH_SIZE] = "";
  int result = file_path_parameters(call, base, link);
  if (result < 0) return result;
  int flags = 0;
  file::qualify_url(base, link, out, &flags, sizeof out);
  // No base to resolve against is a failure flag.
  if (flags & QU_NO_PATH_BASIS) flags |= static_cast<int>(0x80000000u);
  set_last_error(flags);
  return set_return_value(call, out);
}

int script::uri_query_to_array(sp_call_s* call) {
  char* query = nullptr;
  int n = 0;
  int result = get_parameter_string(call, &n, &query, nullptr);
  if (result < 0 || (result = check_last_parameter(call, n)) < 0) return result;
  // The parameter lives in the variable pool, which may move while the
  // pairs are stored into the result: walk a copy of it.
  const std::string text = query != nullptr ? query : "";
  const char* at = text.c_str();
  const char* start = at;
  if (*at == '?') ++at;
  int stored = 0;
  int stop = 0;
  while (*at && stop == 0) {
    const char* end = std::strchr(at, '&');
    if (end == nullptr) end = at + std::strlen(at);
    const char* equals = static_cast<const char*>(std::memchr(at, '=', static_cast<size_t>(end - at)));
    const char* name_end = equals != nullptr ? equals : end;
    std::string name(at, name_end);
    int position = static_cast<int>(at - start);
    bool bad = name.empty() || is_blank(name.front()) || is_blank(name.back());
    for (char c : name) bad = bad || static_cast<unsigned char>(c) < 0x20;
    if (static_cast<int>(name.size()) > QUERY_NAME_LIMIT) {
      stop = ERROR_OVERFLOW | position;
    } else if (bad || static_cast<int>(name.size()) >= QUERY_NAME_SHORT) {
      stop = ERROR_SYNTAX | position;
    } else {
      std::string value;
      if (equals != nullptr) {
        std::string coded(equals + 1, end);
        value.assign(coded.size() + 1, '\0');
        int decoded = file::decode_url(coded.data(), value.data());
        value.resize(std::strlen(value.c_str()));
        if (decoded < 0) stop = decoded;
      }
      // The value is quoted by the cluster writer, which refuses a quoted
      // form past its element limit and leaves the names out when the
      // caller asked for an unkeyed array.
      if (stop == 0) {
        if ((result = set_return_cluster_pair(call, name.c_str(), value.c_str(), 0)) < 0) return result;
        ++stored;
      }
    }
    at = *end ? end + 1 : end;
  }
  if (stop != 0) set_last_error(stop);
  if (stored == 0) return set_cluster_data(call, nullptr, nullptr, 0);
  return 0;
}

int script::uri_array_to_query(sp_call_s* call) {
  buffer_variable_s values = describe_buffer(call, 0);
  if (values.pool == nullptr || !values.whole_array || values.axes != 1 || values.native_type != VP_TYPE_STRING) {
    set_parameter_error(0, "must be ANSI string array");
    return SP_ERROR_TYPE;
  }
  int result = check_last_parameter(call, 1);
  if (result < 0) return result;
  int count = values.pool->array_get_axis_depth(values.entry, 0);
  std::vector<std::string> keys(static_cast<size_t>(count > 0 ? count : 0));
  // Every key is checked before anything is written.
  for (int i = 0; i < count; ++i) {
    char key[VP_KEY_SIZE] = "";
    values.pool->array_key_get_name(values.entry, 0, i, key);
    if (is_bad_key(key)) {
      set_last_error(ERROR_SYNTAX | i);
      set_last_error("%s", "Unacceptable character in key name");
      return set_return_value(call, "");
    }
    keys[static_cast<size_t>(i)] = key;
  }
  std::string query;
  for (int i = 0; i < count; ++i) {
    vp_subscript_s subscript{};
    subscript.count = 1;
    subscript.index[0] = i;
    char* text = nullptr;
    int length = 0;
    std::string value;
    if (values.pool->get_value(values.entry, &subscript, &text, &length) >= 0 && text != nullptr)
      value.assign(text, static_cast<size_t>(length > 0 ? length : 0));
    value.resize(std::strlen(value.c_str()));
    std::string encoded(value.size() * 3 + 1, '\0');
    if (file::encode_uri_component(value.c_str(), encoded.data(), 0) < 0) {
      set_last_error(ERROR_SYNTAX | i);
      set_last_error("%s", "Error encoding value");
      return set_return_value(call, "");
    }
    if (i > 0) query += '&';
    query += keys[static_cast<size_t>(i)] + "=" + encoded.c_str();
  }
  return set_return_value(call, query.c_str());
}
