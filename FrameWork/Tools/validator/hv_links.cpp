// The validator's reference cross-check: at the end of each document the
// names it defines join the run-wide table, every referenced file is tested
// once (on disk, or over HTTP with the external links switch), fragments are
// looked up among the target's names, failures are reported at the
// referring tag, and each tested target is kept in the run-wide table so
// that later documents of the run reuse the result.
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/filetypes/file_types.h"
#include "FrameWork/Support/files/file_cache.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/strings/xstring_shorten.h"
#include "FrameWork/Support/ui/progress.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "FrameWork/Tools/validator/hv_messages.h"
#include "FrameWork/Tools/validator/hv_reference.h"
#include "FrameWork/Tools/validator/hv_state.h"

namespace {

constexpr uint32_t HV_LINK_FAILED = 0x1, HV_LINK_PASSED = 0x2, HV_LINK_FOLLOWED = 0x4, HV_LINK_EXTERNAL_OFF = 0x8,
                   HV_LINK_SCHEME = 0x10, HV_LINK_NO_NAME = 0x20, HV_LINK_TESTED = 0x10000;
constexpr uint32_t HV_LINK_KIND_BITS = 0xFF000000u;
constexpr int HV_LINK_NOT_TESTED_EXTERNAL = 0x8001, HV_LINK_NOT_TESTED_SCHEME = 0x8002;
constexpr uint32_t HV_LINK_OPEN_FAILED = 0x85000000u;
constexpr int HV_LINK_NO_FRAGMENT = static_cast<int>(0x85007001u);
constexpr int HV_LINK_CASE_FRAGMENT = static_cast<int>(0x85007002u);
constexpr int HV_LINK_HTML = 6401, HV_LINK_IXBRL = 11041;
constexpr uint32_t HV_LINK_SMALL_PAGE = 8192;

bool hv_link_severe(int rc) { return static_cast<uint32_t>(rc) >= 0xC0000000u; }
bool hv_link_open_failure(int rc) { return (static_cast<uint32_t>(rc) & 0xFFFF0000u) == HV_LINK_OPEN_FAILED; }

// The file part (before the first "#") and the fragment.
void hv_link_split(const std::string& target, std::string* file, std::string* fragment) {
  const size_t hash = target.find('#');
  *file = hash == std::string::npos ? target : target.substr(0, hash);
  *fragment = hash == std::string::npos ? std::string() : target.substr(hash + 1);
}

// The run's records by file part, in table order: a document's links look
// up the files earlier documents tested without reading the whole table.
// Records are only appended between reorderings, so the index follows the
// table's end; the run-wide lock is held around its use.
struct hv_records_by_file_s {
  const hv_reference_s* table = nullptr;
  uint32_t order = 0;
  size_t indexed = 0;
  std::unordered_map<std::string, std::vector<int>> records;
};

const std::vector<int>* hv_records_of_file(hv_reference_s* run, const std::string& file_part) {
  static hv_records_by_file_s index;
  if (index.table != run || index.order != run->object_order || index.indexed > run->objects.size()) {
    index = hv_records_by_file_s{};
    index.table = run;
    index.order = run->object_order;
  }
  std::string file, fragment;
  for (; index.indexed < run->objects.size(); ++index.indexed) {
    const hv_object_s& record = run->objects[index.indexed];
    hv_link_split(record.target != nullptr ? record.target : "", &file, &fragment);
    index.records[file].push_back(static_cast<int>(index.indexed));
  }
  const auto found = index.records.find(file_part);
  return found == index.records.end() ? nullptr : &found->second;
}

// The web link downloads of a link test keep to the validator's own bounds
// (the thread's earlier ones come back after).
class hv_link_download_limits {
 public:
  explicit hv_link_download_limits(const hv_options_s& options) : saved(file::get_download_limits()) {
    file::download_limits_s limits;
    limits.max_bytes = static_cast<int64_t>(options.link_size_limit_kb > 0 ? options.link_size_limit_kb : 0) * 1024;
    limits.total_ms = static_cast<uint32_t>(options.link_timeout_ms > 0 ? options.link_timeout_ms : 0);
    file::set_download_limits(limits);
  }
  ~hv_link_download_limits() { file::set_download_limits(saved); }
  hv_link_download_limits(const hv_link_download_limits&) = delete;
  hv_link_download_limits& operator=(const hv_link_download_limits&) = delete;

 private:
  file::download_limits_s saved;
};

// The reduced open error of a file operation's result; a download that ran
// out of time is the wait time-out.
uint32_t hv_link_reduce(int result) {
  constexpr uint32_t internet_timeout = 12002;
  uint32_t code = static_cast<uint32_t>(result) & 0xFFFF;
  if (code == internet_timeout) code = 0x102;
  switch (code) {
    case 2: case 3: case 5: case 0x20: case 0x102: return code;
    default: return 0xFFF;
  }
}

const char* hv_link_reason(uint32_t code) {
  switch (code) {
    case 3: return "Path Not Found";
    case 5: return "Access Denied";
    case 32: return "File in Use";
    case 258: return "Server Request Timed Out";
    default: return "File Not Found";
  }
}

bool hv_link_contains_no_case(const char* text, size_t length, const char* wanted) {
  const size_t n = std::strlen(wanted);
  for (size_t i = 0; i + n <= length; ++i) {
    size_t j = 0;
    for (; j < n; ++j) {
      char a = text[i + j], b = wanted[j];
      if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
      if (a != b) break;
    }
    if (j == n) return true;
  }
  return false;
}

// The name a progress line shows for a target: its file name, or for an
// address that ends in a folder, the address without that last slash.
std::string hv_link_shown_name(const std::string& file_part) {
  std::string text = file_part;
  const size_t cut = text.find_last_of("/\\");
  if (cut != std::string::npos && cut + 1 < text.size()) return text.substr(cut + 1);
  while (!text.empty() && (text.back() == '/' || text.back() == '\\')) text.pop_back();
  return text;
}

bool hv_link_same_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    char x = *a, y = *b;
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return *a == *b;
}

}  // namespace

int html_tools::hv_check_http_file_content(HANDLE handle) {
  uint32_t size = 0;
  if (const int rc = file::get_size(handle, &size); rc < 0) return rc;
  std::vector<char> text(static_cast<size_t>(size) + 1);
  int done = 0;
  if (size > 0)
    if (const int rc = file::read(handle, text.data(), static_cast<int>(size), &done, static_cast<uint32_t>(0)); rc < 0)
      return rc;
  const size_t length = static_cast<size_t>(done);
  if (hv_link_contains_no_case(text.data(), length, "error") && hv_link_contains_no_case(text.data(), length, "404") &&
      hv_link_contains_no_case(text.data(), length, "file not found"))
    return static_cast<int>(HV_LINK_OPEN_FAILED | 2);
  return 0;
}

int html_tools::hv_test_ext_link(const char* target, int file_type) {
  hv_run_s& s = *hv;
  hv_reference_s* run = hv_reference::run_wide();
  std::string file_part, fragment;
  hv_link_split(target != nullptr ? target : "", &file_part, &fragment);
  // 2. A file part the run has already tested.
  if (!file_part.empty() && file_part != s.base_reference) {
    const auto held = hv_reference::lock_run_wide();
    static const std::vector<int> none;
    const std::vector<int>* same_file = hv_records_of_file(run, file_part);
    for (const int at : same_file != nullptr ? *same_file : none) {
      hv_object_s& record = run->objects[static_cast<size_t>(at)];
      if (!(record.flags & (HV_LINK_FAILED | HV_LINK_PASSED | HV_LINK_TESTED))) continue;
      if (record.flags & HV_LINK_FAILED) return static_cast<int>(HV_LINK_OPEN_FAILED | record.error);
      record.flags |= HV_LINK_TESTED;
      if (fragment.empty()) return 0;
      if (hv_reference::name_space_composite_find(run, file_part.c_str(), fragment.c_str()) >= 0) return 0;
      if (hv_reference::name_space_composite_equivalent(run, file_part.c_str(), fragment.c_str()) >= 0)
        return HV_LINK_CASE_FRAGMENT;
      return HV_LINK_NO_FRAGMENT;
    }
  }
  // 3. The document itself.
  if (file_part.empty() || file_part == s.base_reference) {
    if (fragment.empty()) return 0;
    for (const hv_name_space_s& n : s.own.names)
      if (n.name != nullptr && fragment == n.name) return 0;
    for (const hv_name_space_s& n : s.own.names)
      if (n.name != nullptr && hv_link_same_no_case(fragment.c_str(), n.name)) return HV_LINK_CASE_FRAGMENT;
    return HV_LINK_NO_FRAGMENT;
  }
  // 4. Any other target.
  uri_components_s parts{};
  file::get_uri_components(file_part.c_str(), &parts);
  int type = file_type;
  if (type == 0) type = file_types::get_file_type_by_extension(file_part.c_str());
  if (type <= 0 && !fragment.empty()) type = HV_LINK_HTML;
  const bool scheme = parts.scheme[0] != 0 && parts.scheme_type != URI_SCHEME_FILE;
  // A scheme that is never tested is told apart first, so that a mail link
  // is marked so whatever the external links switch says.
  if (parts.scheme_type > URI_SCHEME_HTTPS && parts.scheme_type != URI_SCHEME_FILE) return HV_LINK_NOT_TESTED_SCHEME;
  if (parts.scheme_type < 0) return HV_LINK_NOT_TESTED_SCHEME;
  if (scheme && !s.options.external_links) return HV_LINK_NOT_TESTED_EXTERNAL;
  // 3. A document open in a window is read there, without opening the file.
  mapped_data* window_document = nullptr;
  if (dll_control_s* record = app(); record != nullptr && record->edit_manager != nullptr) {
    auto* manager = static_cast<edit_manager*>(record->edit_manager);
    if (const int index = manager->find_entry(file_part.c_str()); index >= 0)
      window_document = manager->get_mapped_data(index);
  }
  if (window_document != nullptr) {
    if (type != HV_LINK_HTML && type != HV_LINK_IXBRL) return 0;
    if (const int loaded = hv_load_name_space(window_document); loaded < 0) {
      static bool reported = false;
      if (!reported) {
        reported = true;
        mb::internal("html_tools::hv_test_ext_link", 1, -1);
      }
      return static_cast<int>(0xC8000000u);
    }
    if (fragment.empty() || hv_reference::name_space_composite_find(run, file_part.c_str(), fragment.c_str()) >= 0)
      return 0;
    return hv_reference::name_space_composite_equivalent(run, file_part.c_str(), fragment.c_str()) >= 0
               ? HV_LINK_CASE_FRAGMENT
               : HV_LINK_NO_FRAGMENT;
  }
  // 4. A web target that is no page is only fetched, into a temporary file
  // deleted at once: nothing of it is read, and the open-file cache does not
  // keep it. Pages and local files are opened (web pages downloaded into the
  // cache); either download keeps to the validator's bounds.
  const bool is_page = type == HV_LINK_HTML || type == HV_LINK_IXBRL;
  int result = 0;
  HANDLE handle = nullptr;
  {
    const hv_link_download_limits bounds(s.options);
    if (scheme && !is_page) {
      char temporary[4096 + 1] = "";
      result = file::http_get_file(&parts, temporary, 0, 0);
      if (result < 0) return static_cast<int>(HV_LINK_OPEN_FAILED | hv_link_reduce(result));
      file::delete_file(temporary);
      return 0;
    }
    handle = file::open(file_part.c_str(), file::FO_SHARE_READ | file::FO_NO_ERROR_REPORT, &result);
  }
  if (handle == reinterpret_cast<HANDLE>(-1) || handle == nullptr)
    return static_cast<int>(HV_LINK_OPEN_FAILED | hv_link_reduce(result));
  int answer = 0;
  if (is_page) {
    uint32_t size = 0;
    if (scheme && file::get_size(handle, &size) >= 0 && size < HV_LINK_SMALL_PAGE) {
      const int page = hv_check_http_file_content(handle);
      if (page != 0) {
        file::close(handle);
        return page;
      }
    }
    // The document maps the file itself (it wants the file to itself). A web
    // page is mapped from its downloaded copy, which the open-file cache
    // keeps, and its names are filed under the address.
    std::string mapped_name = file_part;
    if (scheme) {
      std::vector<char> copy(4096 + 1);
      if (file::icm_handle_to_cache_name(handle, copy.data()) >= 0) mapped_name = copy.data();
    }
    file::close(handle);
    handle = nullptr;
    mapped_data linked;
    const int mapped = linked.map_file(mapped_name.c_str(), scheme ? MD_MAP_SILENT | MD_MAP_READ_ONLY : MD_MAP_SILENT);
    if (mapped >= 0) linked.current_name = file_part.c_str();
    const int loaded = mapped < 0 ? mapped : hv_load_name_space(&linked);
    if (mapped < 0 || loaded < 0) {
      static bool reported = false;
      if (!reported) {
        reported = true;
        mb::internal("html_tools::hv_test_ext_link", 1, -1);
      }
      linked.map_close();
      return static_cast<int>(0xC8000000u);
    }
    linked.map_close();
    if (!fragment.empty() && hv_reference::name_space_composite_find(run, file_part.c_str(), fragment.c_str()) < 0) {
      answer = hv_reference::name_space_composite_equivalent(run, file_part.c_str(), fragment.c_str()) >= 0
                   ? HV_LINK_CASE_FRAGMENT
                   : HV_LINK_NO_FRAGMENT;
    }
  }
  if (handle != nullptr) file::close(handle);
  return answer;
}

int html_tools::hv_cross_check_references(hv_reference_s* own) {
  hv_run_s& s = *hv;
  const auto hold = hv_reference::lock_run_wide();
  hv_reference_s* run = hv_reference::run_wide();
  // A run on another thread with a log of its own may have released it.
  if (!run->initialized)
    if (const int rc = hv_reference::initialize(run); rc < 0) return rc;
  // 1 and 2. Sort, and copy the names into the run-wide table.
  if (const int rc = hv_name_space_sort(own); rc < 0) return rc;
  if (const int rc = hv_object_sort(own); rc < 0) return rc;
  for (const hv_name_space_s& n : std::vector<hv_name_space_s>(own->names))
    if (const int rc = hv_name_space_add(nullptr, &n); rc < 0) return rc;
  // 3. The objects, in groups of one file part.
  const int count = static_cast<int>(own->objects.size());
  auto report = [&](const hv_object_s& record, int severity, int id, const std::string& a, const std::string& b) {
    const int column = s.finding_column, line = s.finding_line;
    s.finding_column = record.character, s.finding_line = record.line;
    s.finding_end_column = s.finding_end_line = -1;
    hv_se_add_error(severity, id, a.c_str(), b.c_str());
    s.finding_column = column, s.finding_line = line;
  };
  auto cut = [](const std::string& text, int keep) {
    std::vector<char> out(static_cast<size_t>(keep) + 8);
    xString::trail_off(text.c_str(), out.data(), keep + 1);
    return std::string(out.data());
  };
  // The document's own names, looked up once for each fragment link.
  std::unordered_set<std::string> own_names;
  for (const hv_name_space_s& n : own->names)
    if (n.name != nullptr) own_names.insert(n.name);
  int i = 0;
  for (int group = 0; i < count; ++group) {
    hv_object_s& first = own->objects[static_cast<size_t>(i)];
    const std::string target = first.target != nullptr ? first.target : "";
    std::string file_part, fragment;
    hv_link_split(target, &file_part, &fragment);
    // The second half of the progress: one step a group.
    if (s.report != nullptr && !target.empty() && target[0] != '#') {
      s.report->set_message("Link %d of %d: %s", group + 1, count, hv_link_shown_name(file_part).c_str());
      if (const int rc = s.report->update(group * 100 / count / 2 + 51); rc == ERROR_CANCEL) return rc;
    }
    const int result = hv_test_ext_link(target.c_str(), static_cast<int>(first.file_type));
    if (hv_link_severe(result)) return result;
    const std::string shown_file = cut(file_part.empty() ? s.file_name : file_part, 128);
    if (hv_link_open_failure(result) && result != HV_LINK_NO_FRAGMENT && result != HV_LINK_CASE_FRAGMENT) {
      first.error = static_cast<uint32_t>(result) & 0xFFFF;
      first.flags |= HV_LINK_FAILED;
      report(first, s.edgar && first.error == 2 ? 5 : 4, HV_MSG_REFERENCE_NOT_FOUND, cut(target, 128),
             hv_link_reason(first.error));
    } else if (result == HV_LINK_NO_FRAGMENT) {
      first.flags |= HV_LINK_NO_NAME | HV_LINK_PASSED;
      report(first, 4, HV_MSG_NAME_NOT_FOUND, cut(fragment, 64), shown_file);
    } else if (result == HV_LINK_CASE_FRAGMENT) {
      first.flags |= HV_LINK_NO_NAME | HV_LINK_PASSED;
      report(first, 3, HV_MSG_NAME_CASE, cut(fragment, 64), shown_file);
    } else {
      first.flags |= HV_LINK_PASSED;
      if (result == HV_LINK_NOT_TESTED_EXTERNAL) first.flags |= HV_LINK_EXTERNAL_OFF;
      if (result == HV_LINK_NOT_TESTED_SCHEME) first.flags |= HV_LINK_SCHEME;
    }
    // The run-wide record of this target.
    auto keep = [&](const hv_object_s& record) -> int {
      int start = 0;
      int index = hv_reference::object_find(run, record.target, &start);
      if (index < 0 || std::strcmp(run->objects[static_cast<size_t>(index)].target, record.target) != 0) {
        index = hv_reference::object_add(run, record.target, 0, false, record.base, -1, -1, 0);
        if (index < 0) return index;
      }
      hv_object_s& kept = run->objects[static_cast<size_t>(index)];
      kept.character = kept.line = -1;
      kept.element = kept.attribute = 0;
      kept.flags |= record.flags & HV_LINK_KIND_BITS;
      kept.flags |= record.flags & (HV_LINK_PASSED | HV_LINK_EXTERNAL_OFF | HV_LINK_SCHEME);
      if (record.flags & HV_LINK_FAILED) {
        kept.flags |= HV_LINK_FAILED;
        kept.error = record.error;
      }
      return 0;
    };
    if (const int rc = keep(first); rc < 0) return rc;
    // Further records of the group take the first one's result.
    int j = i + 1;
    for (; j < count; ++j) {
      hv_object_s& next = own->objects[static_cast<size_t>(j)];
      std::string next_file, next_fragment;
      hv_link_split(next.target != nullptr ? next.target : "", &next_file, &next_fragment);
      if (next_file != file_part) break;
      const hv_object_s& lead = own->objects[static_cast<size_t>(i)];
      next.error = lead.error;
      next.flags |= (lead.flags & ~(HV_LINK_KIND_BITS | HV_LINK_NO_NAME)) | HV_LINK_FOLLOWED;
      if (const int rc = keep(next); rc < 0) return rc;
      if ((next.flags & HV_LINK_PASSED) && !(next.flags & (HV_LINK_FAILED | HV_LINK_EXTERNAL_OFF | HV_LINK_SCHEME)) &&
          !next_fragment.empty()) {
        const bool own_document = next_file.empty() || next_file == s.base_reference;
        bool found = false;
        if (own_document) {
          found = own_names.count(next_fragment) != 0;
        } else {
          found = hv_reference::name_space_composite_find(run, next_file.c_str(), next_fragment.c_str()) >= 0;
        }
        if (!found) {
          next.flags |= HV_LINK_NO_NAME;
          report(next, 4, HV_MSG_NAME_NOT_FOUND, cut(next_fragment, 64), cut(own_document ? s.file_name : next_file, 128));
        }
      }
    }
    i = j;
  }
  return 0;
}
