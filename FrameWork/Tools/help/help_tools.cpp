// help_tools: the help and web page names, the context-help table read from
// "Help/chl.dat", context help and the help topics. HTML Help windows do not
// exist here: web help and help folders open with the desktop's program, a
// compiled help file is refused with a clear message, popups are tooltips.
#include "FrameWork/Tools/help/help_tools.h"
#include "FrameWork/Tools/help/help_detail.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWork/Dialog/controls/tooltip.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/strings/csv_string.h"
#include "FrameWork/Support/ui/dlg.h"
#include "FrameWork/Tools/html/html_tools.h"
#include "Platform/desktop_shell.h"
#include "Platform/sound.h"

// The Help menus, the beta dialog and the messages (help_tools.rc).
int register_help_tools_resources(HINSTANCE module);

namespace {

const char help_tools_module_mark = 0;

// The table: items sorted by id, texts and topics in the pool (index 0 is
// the placeholder "1").
struct help_table {
  bool made = false;
  std::vector<ch_item_s> items;
  std::vector<std::string> pool;
};
help_table& help_data() {
  static help_table table;
  return table;
}

std::string& help_popup_shown() {
  static std::string text;
  return text;
}

// Texts for the standard buttons that have no entry of their own.
const char* const help_button_texts[32] = {
    nullptr,
    "Closes the dialog, accepting any changes.",
    "Cancels the current dialog.",
    nullptr,
    "Retries the failed operation.",
    "Ignores the error and continues.",
    "Performs the questioned action.",
    "Skips the questioned action.",
    "Closes the current dialog.",
    "Help is lame.",
};

int help_copy(char* out, const char* text) {
  if (text == nullptr) text = "";
  const size_t length = std::strlen(text);
  if (length >= static_cast<size_t>(help_tools::NAME_SIZE)) {
    std::memcpy(out, text, help_tools::NAME_SIZE - 1);
    out[help_tools::NAME_SIZE - 1] = 0;
    return ERROR_OVERFLOW;
  }
  std::memcpy(out, text, length + 1);
  return static_cast<int>(length);
}

int help_get(const char* name, char* buffer, int size) {
  if (buffer == nullptr) return ERROR_PARAMETER;
  if (size <= 0) size = 1048575;
  const size_t length = std::strlen(name);
  if (length >= static_cast<size_t>(size)) {
    std::memcpy(buffer, name, static_cast<size_t>(size - 1));
    buffer[size - 1] = 0;
    return ERROR_OVERFLOW;
  }
  std::memcpy(buffer, name, length + 1);
  return static_cast<int>(length);
}

bool help_is_chm(const char* name) {
  const size_t length = std::strlen(name);
  if (length < 4) return false;
  const char* tail = name + length - 4;
  return tail[0] == '.' && (tail[1] | 0x20) == 'c' && (tail[2] | 0x20) == 'h' && (tail[3] | 0x20) == 'm';
}

bool help_rooted(const char* name) {
  return name[0] == '/' || name[0] == '\\' || (name[0] != 0 && name[1] == ':');
}

// The program folder of the record, ending in '/'.
std::string help_program_folder() {
  const dll_control_s* record = html_tools::app();
  std::string folder(record->app_path, strnlen(record->app_path, sizeof record->app_path));
  for (char& c : folder)
    if (c == '\\') c = '/';
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

int help_set_file(char* member, const char* name) {
  if (name == nullptr) name = "";
  if (*name == 0 || help_rooted(name) || std::strstr(name, "://") != nullptr) {
    const int rc = help_copy(member, name);
    return rc < 0 ? rc : 0;
  }
  const std::string folder = help_program_folder();
  char joined[help_tools::NAME_SIZE] = "";
  if (const int rc = file::add_paths(folder.c_str(), name, joined, sizeof joined); rc < 0) return rc;
  const int rc = help_copy(member, joined);
  return rc < 0 ? rc : 0;
}

int help_beep(int result) {
  platform::message_beep(-1);
  return result;
}

bool help_hex(const char* text, uint32_t* value) {
  if (text == nullptr) return false;
  while (*text == ' ' || *text == '\t') ++text;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text += 2;
  if (*text == 0) return false;
  uint64_t number = 0;
  for (; *text && *text != ' ' && *text != '\t'; ++text) {
    const char c = *text;
    int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (digit < 0) return false;
    number = number * 16 + static_cast<uint64_t>(digit);
    if (number > 0xFFFFFFFFull) return false;
  }
  while (*text == ' ' || *text == '\t') ++text;
  if (*text != 0) return false;
  *value = static_cast<uint32_t>(number);
  return true;
}

const ch_item_s* help_find(uint32_t id) {
  const help_table& t = help_data();
  auto at = std::lower_bound(t.items.begin(), t.items.end(), id,
                             [](const ch_item_s& item, uint32_t wanted) { return item.id < wanted; });
  return at != t.items.end() && at->id == id ? &*at : nullptr;
}

}  // namespace

char help_tools::fnHelp[NAME_SIZE] = "";
char help_tools::fnSDKHelp[NAME_SIZE] = "";
char help_tools::fnSupport[NAME_SIZE] = "";
char help_tools::fnTutorial[NAME_SIZE] = "";
char help_tools::fnReport[NAME_SIZE] = "";
char help_tools::fnWelcome[NAME_SIZE] = "";
char help_tools::fnRSSFeed[NAME_SIZE] = "";
char help_tools::fnUpdater[NAME_SIZE] = "";
int help_tools::bHelpCHM = 0;
int help_tools::bSDKHelpCHM = 0;
int help_tools::bLaunched = 0;

HINSTANCE help_tools_instance() {
  static const HINSTANCE module = [] {
    HINSTANCE mark = reinterpret_cast<HINSTANCE>(const_cast<char*>(&help_tools_module_mark));
    register_help_tools_resources(mark);
    return mark;
  }();
  return module;
}

const std::string& help_tools::popup_text() { return help_popup_shown(); }

// ---- Names ----

int help_tools::set_support_uri(const char* text) { return help_copy(fnSupport, text); }
int help_tools::set_tutorial_uri(const char* text) { return help_copy(fnTutorial, text); }
int help_tools::set_report_uri(const char* text) { return help_copy(fnReport, text); }
int help_tools::set_welcome_uri(const char* text) { return help_copy(fnWelcome, text); }
int help_tools::set_rss_feed_uri(const char* text) { return help_copy(fnRSSFeed, text); }

int help_tools::set_help_file(const char* name) {
  const int rc = help_set_file(fnHelp, name);
  bHelpCHM = name != nullptr && help_is_chm(name) ? 1 : 0;
  return rc;
}

int help_tools::set_help_sdk_file(const char* name) {
  const int rc = help_set_file(fnSDKHelp, name);
  bSDKHelpCHM = name != nullptr && help_is_chm(name) ? 1 : 0;
  return rc;
}

int help_tools::set_updater(const char* name) { return help_set_file(fnUpdater, name); }

int help_tools::get_support_uri(char* buffer, int size) { return help_get(fnSupport, buffer, size); }
int help_tools::get_tutorial_uri(char* buffer, int size) { return help_get(fnTutorial, buffer, size); }
int help_tools::get_report_uri(char* buffer, int size) { return help_get(fnReport, buffer, size); }
int help_tools::get_welcome_uri(char* buffer, int size) { return help_get(fnWelcome, buffer, size); }
int help_tools::get_rss_feed_uri(char* buffer, int size) { return help_get(fnRSSFeed, buffer, size); }
int help_tools::get_help_uri(char* buffer, int size) { return help_get(fnHelp, buffer, size); }
int help_tools::get_sdk_uri(char* buffer, int size) { return help_get(fnSDKHelp, buffer, size); }
int help_tools::get_updater_uri(char* buffer, int size) { return help_get(fnUpdater, buffer, size); }

// ---- The context-help table ----

int help_tools::compare_entries(void*, const void* a, const void* b) {
  const uint32_t x = static_cast<const ch_item_s*>(a)->id, y = static_cast<const ch_item_s*>(b)->id;
  return x < y ? -1 : x > y ? 1 : 0;
}

int help_tools::load_help_data() {
  // 1. Once per process, also after a failure.
  help_table& t = help_data();
  if (t.made) return 0;
  t.made = true;
  t.items.reserve(400);
  t.pool.assign(1, "1");
  // 2. The file, read whole in bounded reads.
  const std::string name = help_program_folder() + "Help/chl.dat";
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    const int code = ERROR_FILE | ERROR_CT_WINDOWS | 2;
    mb::ok(help_tools_instance(), help_tools_messages::NOT_INSTALLED, "chl.dat", static_cast<unsigned>(code));
    return ERROR_CONDITION;
  }
  std::string text;
  std::vector<char> chunk(1048575);
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0)
    text.append(chunk.data(), static_cast<size_t>(in.gcount()));
  // 3. One entry a line.
  std::vector<char> field(4096);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    csvString record;
    record.set_record(line.c_str());
    uint32_t id = 0;
    if (record.get_field(field.data(), static_cast<int>(field.size())) < 0 || !help_hex(field.data(), &id)) {
      mb::internal("help_tools::load_help_data", 2, -1);
      t.items.clear();
      return ERROR_CONDITION;
    }
    if (record.get_field(field.data(), 2048) < 0) {
      mb::internal("help_tools::load_help_data", 3, -1);
      t.items.clear();
      return ERROR_CONDITION;
    }
    const std::string popup = field.data();
    field[0] = 0;
    if (!record.is_last_field() && record.get_field(field.data(), static_cast<int>(field.size())) < 0) {
      mb::internal("help_tools::load_help_data", 4, -1);
      t.items.clear();
      return ERROR_CONDITION;
    }
    ch_item_s item{id, 0, 0};
    if (!popup.empty()) {
      t.pool.push_back(popup);
      item.text = static_cast<uint32_t>(t.pool.size() - 1);
    }
    if (field[0] != 0) {
      t.pool.emplace_back(field.data());
      item.topic = static_cast<uint32_t>(t.pool.size() - 1);
    }
    t.items.push_back(item);
  }
  // 4.
  std::stable_sort(t.items.begin(), t.items.end(),
                   [](const ch_item_s& a, const ch_item_s& b) { return compare_entries(nullptr, &a, &b) < 0; });
  return 0;
}

int help_tools::destroy() {
  help_table& t = help_data();
  t = help_table{};
  close_windows();
  return 0;
}

int help_tools::get_context_help_text(int id, char** out) {
  load_help_data();
  const ch_item_s* item = help_find(static_cast<uint32_t>(id));
  if (item == nullptr || item->text == 0) return ERROR_EOD;
  if (out != nullptr) *out = help_data().pool[item->text].data();
  return 0;
}

int help_tools::get_context_help_topic(int id, char** out) {
  load_help_data();
  const ch_item_s* item = help_find(static_cast<uint32_t>(id));
  if (item == nullptr || item->topic == 0) return ERROR_EOD;
  if (out != nullptr) *out = help_data().pool[item->topic].data();
  return 0;
}

// ---- Context help and topics ----

int help_tools::context_help(const char* id, const HELPINFO* info) {
  if (info != nullptr) {
    const uint32_t context = static_cast<uint32_t>(info->iCtrlId) + static_cast<uint32_t>(info->dwContextId);
    return open_help_topic(static_cast<int>(context), info->iCtrlId != 0 ? 1 : 0);
  }
  if (id != nullptr) {
    uint32_t value = 0;
    if (!help_hex(id, &value)) return help_beep(ERROR_PARAMETER);
    return open_help_topic(static_cast<int>(value), 0);
  }
  return open_help_topic(-1, 0);
}

int help_tools::help_callback(void* request) {
  const auto* asked = static_cast<const dlg_help_request_s*>(request);
  if (asked == nullptr) return context_help(nullptr, nullptr);
  return context_help(asked->topic, reinterpret_cast<const HELPINFO*>(asked->info));
}

int help_tools::other_help_callback(void* reference) {
  return display_non_app_help(static_cast<const char*>(reference));
}

int help_tools::open_help_topic(int id, int popup) {
  // 1. Web help (or a help folder): the desktop opens it.
  if (!bHelpCHM && fnHelp[0] != 0) {
    if (id == -1) {
      platform::desktop_open(fnHelp);
      return 0;
    }
    if (popup) return 0;
    char* topic = nullptr;
    if (get_context_help_topic(id, &topic) < 0) return help_beep(ERROR_EOD);
    platform::desktop_open(std::string(fnHelp) + topic);
    return 0;
  }
  // 2. A compiled help file, or none.
  if (popup) {
    tooltip::close(0);
    char* text = nullptr;
    const char* shown = nullptr;
    if (get_context_help_text(id, &text) >= 0) {
      shown = text;
    } else if ((static_cast<uint32_t>(id) & 0xFFFFu) < 32) {
      shown = help_button_texts[static_cast<uint32_t>(id) & 0x1Fu];
    }
    if (shown == nullptr) return help_beep(ERROR_EOD);
    help_popup_shown() = shown;
    tooltip::create(id, shown, 0, 0, tooltip::HELP);
    tooltip::allow_help();
    return 0;
  }
  if (fnHelp[0] == 0) return help_beep(ERROR_EOD);
  if (id != -1) {
    char* topic = nullptr;
    if (get_context_help_topic(id, &topic) < 0) return help_beep(ERROR_EOD);
  }
  return display_html_help_topic(nullptr);
}

int help_tools::close_windows() {
  bLaunched = 0;
  return 0;
}

int help_tools::help_index() {
  open_help_topic(-1, 0);
  return 0;
}

int help_tools::help_sdk_index() {
  if (fnSDKHelp[0] == 0) return 0;
  if (bSDKHelpCHM) {
    mb::ok(help_tools_instance(), help_tools_messages::CHM_NOT_SUPPORTED, fnSDKHelp);
    return 0;
  }
  platform::desktop_open(fnSDKHelp);
  return 0;
}

namespace {
int help_open_page(const char* address) {
  if (address[0] != 0) platform::desktop_open(address);
  return 0;
}
}  // namespace

int help_tools::online_support() { return help_open_page(fnSupport); }
int help_tools::tutorials() { return help_open_page(fnTutorial); }
int help_tools::bug_report() { return help_open_page(fnReport); }
int help_tools::welcome_page() { return help_open_page(fnWelcome); }

int help_tools::get_heml_help_topic(const char* element) {
  char text[512];
  std::snprintf(text, sizeof text, "Help Topic for HTML element \"%s\" not available", element != nullptr ? element : "");
  mb::ok(text, "I");
  return 0;
}

int help_tools::display_html_help_topic(const char*) {
  // Compiled HTML Help has no viewer on this system.
  mb::ok(help_tools_instance(), help_tools_messages::CHM_NOT_SUPPORTED, fnHelp);
  return ERROR_FUNCTION_NOT_SUPPORTED;
}

int help_tools::display_non_app_help(const char* reference) {
  if (reference == nullptr || *reference == 0) return 0;
  if (std::strstr(reference, "://") != nullptr || std::strncmp(reference, "mailto:", 7) == 0) {
    platform::desktop_open(reference);
    return 0;
  }
  std::string path = reference;
  if (!help_rooted(reference)) path = help_program_folder() + "Help/" + reference;
  for (char& c : path)
    if (c == '\\') c = '/';
  if (help_is_chm(path.c_str())) {
    mb::ok(help_tools_instance(), help_tools_messages::CHM_NOT_SUPPORTED, path.c_str());
    return 0;
  }
  platform::desktop_open(path);
  return 0;
}
