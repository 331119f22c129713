// The permission object: its settings file, the rules and levels, the
// elevation and its lapse, and the not-allowed mode.
#include "FrameWork/Frame/frame/upl_control.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "FrameWork/Frame/frame/bar_resources.h"
#include "FrameWork/Frame/frame/frame_detail.h"
#include "FrameWork/Frame/frame/frame_managers.h"
#include "FrameWork/Frame/frame/status_bar.h"
#include "FrameWork/Frame/views/frame_module.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_io.h"
#include "FrameWork/Support/filetypes/md5.h"
#include "FrameWork/Support/filetypes/pass_hash.h"
#include "FrameWork/Support/strings/xstring_hex.h"
#include "FrameWork/Support/ui/menu_static.h"
#include "FrameWork/Support/ui/menu_support.h"
#include "Platform/accounts.h"
#include "Platform/file_save.h"
#include "Platform/win_error.h"

namespace {

// Reads the steady clock, so a change of the system date neither stretches nor shortens an
// elevation; the values are good for differences, not for dates.
uint64_t system_now() {
  using namespace std::chrono;
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t (*clock_function)() = system_now;
upl_control::prompt_f prompt_function = nullptr;

using frame_detail::wipe;

// Gathers the differences of all 16 bytes before it answers, so the time taken does not depend on
// where the first mismatch lies.
bool same_digest(const unsigned char* a, const unsigned char* b) {
  unsigned char difference = 0;
  for (int i = 0; i < 16; ++i) difference |= a[i] ^ b[i];
  return difference == 0;
}

// Lets get_level_for_user pass over a level that has no password digest, so that no typed password
// can match it.
bool empty_digest(const unsigned char* d) {
  static const unsigned char zero[16]{};
  return same_digest(d, zero);
}

status_bar* published_bar() {
  dll_control_s* app = support::app();
  return app ? static_cast<status_bar*>(app->status_bar) : nullptr;
}

// The ini text of the settings: sections (case ignored) of keys (case
// ignored) whose first value counts, as the profile reader has it.
using section_map = std::map<std::string, std::map<std::string, std::string>>;

// Folds ASCII letters alone, independent of the locale. parse_ini and value_of both use it, so
// stored and looked-up names agree.
std::string lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

std::string trim(const std::string& text) {
  size_t a = text.find_first_not_of(" \t"), b = text.find_last_not_of(" \t");
  return a == std::string::npos ? std::string() : text.substr(a, b - a + 1);
}

section_map parse_ini(const std::string& text) {
  section_map sections;
  std::string section;
  bool in_section = false;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // Lines are split at the line feed, so the carriage return that settings_text writes is still
    // there and would end up in the value.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = trim(line);
    if (t.empty() || t[0] == ';') continue;
    if (t[0] == '[') {
      size_t close = t.find(']');
      // For "[Rules]" the bracket is at 6, so five characters are taken from position 1. With no
      // closing bracket the rest of the line is the name.
      section = lower(trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1)));
      in_section = true;
      continue;
    }
    size_t equals = t.find('=');
    // Keys before the first section header are dropped, as are lines without an equals sign.
    if (!in_section || equals == std::string::npos) continue;
    std::string key = lower(trim(t.substr(0, equals)));
    std::string value = trim(t.substr(equals + 1));
    // One matching pair of quotes is removed. The size test keeps a lone quote from counting as
    // both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
      value = value.substr(1, value.size() - 2);
    // emplace leaves an existing key alone, which makes the first value count. A section that
    // appears twice is merged into one map.
    sections[section].emplace(key, value);
  }
  return sections;
}

// A value cut as a read of `limit` bytes would cut it.
bool value_of(const section_map& s, const char* section, const char* key, std::string* out, size_t limit = 256) {
  auto sec = s.find(lower(section));
  if (sec == s.end()) return false;
  auto k = sec->second.find(lower(key));
  // An empty value is treated like a missing key, and the caller's string then keeps its old
  // content, so test the result before using it.
  if (k == sec->second.end() || k->second.empty()) return false;
  *out = k->second.substr(0, limit - 1);
  return true;
}

// Takes the leading number and ignores what follows. Text without a number gives 0, which only
// `ok` can tell from a real 0.
int clamped_decimal(const std::string& text, bool* ok = nullptr) {
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  if (ok) *ok = end && end != text.c_str();
  // Where long is wider than int, the cast would lose high bits: 99999999999 becomes 2147483647
  // here instead.
  if (value > 0x7FFFFFFFL) value = 0x7FFFFFFFL;
  if (value < -0x7FFFFFFFL - 1) value = -0x7FFFFFFFL - 1;
  return static_cast<int>(value);
}

}  // namespace

upl_control* upl() {
  dll_control_s* app = support::app();
  return app ? static_cast<upl_control*>(app->upl) : nullptr;
}

upl_control::upl_control() = default;

upl_control::~upl_control() { reset(); }

// A null argument restores the steady clock. The pointer is shared by the whole process, not kept
// per object.
void upl_control::set_clock(uint64_t (*now_function)()) { clock_function = now_function ? now_function : system_now; }
uint64_t upl_control::now() { return clock_function(); }
void upl_control::set_prompt(prompt_f prompt) { prompt_function = prompt; }

std::string upl_control::settings_file() {
  std::string folder = support::program_folder();
  return folder + UPL_SETTINGS_FILE;
}

// Goes through all the level slots, not just the first level_count. Mode, elevation and the loaded
// flag are left alone, so the caller has to set them.
void upl_control::reset() {
  for (auto& level : levels) {
    wipe(level.digest, sizeof level.digest);
    level.sid.clear();
    level.name[0] = 0;
  }
  level_count = 0;
  rules.clear();
}

// Compares instead of subtracting, which could overflow for ids far apart. The level takes no
// part, so a lookup can search with any level in its probe.
int upl_control::compare_ents(const upl_rule_s& a, const upl_rule_s& b) {
  return a.function_id < b.function_id ? -1 : a.function_id > b.function_id ? 1 : 0;
}

// The binary searches need this order. The sort is stable, so of two rules for one function the
// earlier in the file is found: levels 2 then 0 give 2.
void upl_control::sort_rules() {
  std::stable_sort(rules.begin(), rules.end(),
                   [](const upl_rule_s& a, const upl_rule_s& b) { return compare_ents(a, b) < 0; });
}

// Passes the text through string_to_sid first, so only the two accepted forms are written out. On
// any failure with a usable buffer, `out` holds an empty string.
int upl_control::sid_to_string(const std::string& sid, char* out, int size) {
  if (!out || size <= 0) return ERROR_PARAMETER;
  out[0] = 0;
  std::string checked;
  string_to_sid(sid.c_str(), &checked);
  if (checked.empty() || static_cast<int>(checked.size()) >= size) return ERROR_WINDOWS_API | 1337;
  std::memcpy(out, checked.c_str(), checked.size() + 1);
  return 0;
}

// The return value is 0 even for refused text; the outcome is in *sid, which stays empty on
// refusal. Accepted text comes back normalised: "S-1-22-1-0042" becomes "S-1-22-1-42".
int upl_control::string_to_sid(const char* text, std::string* sid) {
  sid->clear();
  if (!text) return 0;
  // "S-1-22-1-<uid>" or "S-1-22-2-<gid>" with a decimal id of 32 bits.
  const char* prefixes[] = {"S-1-22-1-", "S-1-22-2-"};
  for (const char* prefix : prefixes) {
    size_t n = std::strlen(prefix);
    if (std::strncmp(text, prefix, n) != 0) continue;
    const char* digits = text + n;
    // Ten digits are enough for 4294967295, the largest 32-bit id, and cannot overflow the 64-bit
    // sum. Larger ten-digit numbers are refused after the loop.
    if (!*digits || std::strlen(digits) > 10) return 0;
    uint64_t value = 0;
    for (const char* p = digits; *p; ++p) {
      if (*p < '0' || *p > '9') return 0;
      value = value * 10 + static_cast<uint64_t>(*p - '0');
    }
    if (value > 0xFFFFFFFFull) return 0;
    *sid = std::string(prefix) + std::to_string(value);
    return 0;
  }
  return 0;
}

// Checks the identifier again before cutting it up: both prefixes are nine characters long, so the
// id starts at 9, and the character at 7 tells user (1) from group (2).
bool upl_control::user_holds(const std::string& sid) {
  std::string checked;
  string_to_sid(sid.c_str(), &checked);
  if (checked.empty()) return false;
  uint32_t id = static_cast<uint32_t>(std::stoull(checked.substr(9)));
  // A user identifier matches either the effective or the real user of the process.
  if (checked[7] == '1') return platform::effective_user_id() == id || platform::real_user_id() == id;
  return platform::caller_in_group(id);
}

// ---- the settings text and file --------------------------------------------

std::string upl_control::settings_text() const {
  // The not-allowed mode is not saved as such; it is written as 0, and read_settings_text would
  // reject a value outside its range anyway.
  std::string out = "[General]\r\nMode=" + std::to_string(mode == UPL_NOT_ALLOWED ? 0 : mode) + "\r\n\r\n";
  for (int i = 0; i < level_count; ++i) {
    const upl_level_s& level = levels[i];
    // Sections count from 1 and the array from 0, so levels[0] is written as "[Level 1]".
    out += "[Level " + std::to_string(i + 1) + "]\r\nName=" + level.name + "\r\n";
    if (mode == UPL_PASSWORD) {
      char hex[40];
      xString::hex_buffer_to_string(level.digest, hex, 16);
      out += std::string("Password=") + hex + "\r\n";
      wipe(hex, sizeof hex);
    } else if (mode == UPL_SYSTEM) {
      char text[256];
      if (sid_to_string(level.sid, text, sizeof text) == 0)
        out += std::string("SID=") + text + "\r\n";
      else
        continue;  // the level stays without its identifier and empty line
    }
    out += "\r\n";
  }
  out += "[Rules]\r\n";
  int number = 0;
  for (const upl_rule_s& rule : rules) {
    char code[64];
    // Rules are stored by function code, not by id. One without a code is skipped before the
    // number advances, because the reader stops at the first gap in the numbering.
    if (menu_static::find_function(rule.function_id, code, nullptr) < 0 || !code[0]) continue;
    char line[128];
    std::snprintf(line, sizeof line, "%05d=%d:%s\r\n", ++number, rule.level, code);
    out += line;
  }
  return out;
}

// Levels must be read before rules, since each rule's level is limited by level_count. A missing
// or out-of-range mode becomes UPL_NONE.
void upl_control::read_settings_text(const std::string& text) {
  section_map s = parse_ini(text);
  std::string value;
  mode = value_of(s, "General", "Mode", &value) ? clamped_decimal(value) : UPL_NONE;
  if (mode < UPL_NONE || mode > UPL_SYSTEM) mode = UPL_NONE;
  level_count = 0;
  for (int n = 1; n <= UPL_MAX_LEVELS; ++n) {
    std::string section = "Level " + std::to_string(n);
    // The slot follows the levels accepted so far, not n. If "Level 1" is incomplete and "Level 2"
    // complete, the latter goes into levels[0]; hence the slot is cleared on each pass.
    upl_level_s& level = levels[level_count];
    level.name[0] = 0;
    level.sid.clear();
    wipe(level.digest, sizeof level.digest);
    int present = 0;
    if (value_of(s, section.c_str(), "Name", &value)) {
      std::snprintf(level.name, sizeof level.name, "%s", value.c_str());
      ++present;
    }
    if (value_of(s, section.c_str(), "Password", &value)) {
      unsigned char digest[16]{};
      int digits = 0;
      for (char c : value) {
        int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        // Characters that are not hex digits are skipped, and digits after the 32nd are ignored.
        if (v < 0) continue;
        if (digits >= 32) break;
        // An even digit fills the high half of a byte and an odd one the low half: "4F" gives
        // 0x40, then 0x4F.
        digest[digits / 2] = static_cast<unsigned char>(digest[digits / 2] | (digits % 2 ? v : v << 4));
        ++digits;
      }
      std::memcpy(level.digest, digest, 16);
      wipe(digest, sizeof digest);
      ++present;
    }
    if (value_of(s, section.c_str(), "SID", &value)) {
      string_to_sid(value.c_str(), &level.sid);
      // Counts the key as present even if its identifier was refused. Such a level has an empty
      // sid, for which user_holds answers false.
      ++present;
    }
    // A level needs two of name, password and SID. Otherwise the count stays put and the next
    // section reuses the slot.
    if (present >= 2) ++level_count;
  }
  rules.clear();
  for (int n = 1;; ++n) {
    char key[16];
    std::snprintf(key, sizeof key, "%05d", n);
    // The first missing or empty number ends the list, while a malformed or unknown rule is merely
    // skipped.
    if (!value_of(s, "Rules", key, &value)) break;
    size_t colon = value.find(':');
    if (colon == std::string::npos) continue;
    int level = clamped_decimal(value.substr(0, colon));
    if (level < 0) continue;
    // A level that is too high falls to the highest one: with three levels, 7 becomes 2. With no
    // levels it becomes -1, and the next test drops the rule.
    if (level >= level_count) level = level_count - 1;
    if (level < 0) continue;
    int id = 0;
    std::string code = value.substr(colon + 1);
    if (menu_static::find_function(code.c_str(), &id, nullptr) < 0) continue;
    rules.push_back({id, level});
  }
  sort_rules();
}

// Cuts the text into pieces of UPL_PIECE_SIZE and encodes each in its own block. The loop runs at
// least once, so an empty text still gives one block.
std::string upl_control::encode_blocks(const std::string& text) {
  std::string out;
  size_t at = 0;
  do {
    unsigned char block[UPL_BLOCK_SIZE]{};
    size_t n = std::min<size_t>(UPL_PIECE_SIZE, text.size() - at);
    std::memcpy(block, text.data() + at, n);
    // The encoder is given the full piece length even for a short last piece. The zero filling is
    // thus encoded too, and decode_blocks cuts the text at the first zero.
    int length = UPL_PIECE_SIZE;
    pass_hash::encode(block, &length, nullptr, nullptr);
    out.append(reinterpret_cast<const char*>(block), UPL_BLOCK_SIZE);
    wipe(block, sizeof block);
    at += n;
  } while (at < text.size());
  return out;
}

std::string upl_control::decode_blocks(const std::string& bytes) {
  std::string text;
  // Bytes left over after the last whole block are ignored.
  for (size_t at = 0; at + UPL_BLOCK_SIZE <= bytes.size(); at += UPL_BLOCK_SIZE) {
    unsigned char block[UPL_BLOCK_SIZE];
    std::memcpy(block, bytes.data() + at, UPL_BLOCK_SIZE);
    int length = UPL_BLOCK_SIZE;
    // The length comes back from the decoder, so it is checked against the block before that many
    // bytes are appended.
    if (pass_hash::decode(block, &length, nullptr, nullptr) < 0 || length < 0 || length > UPL_BLOCK_SIZE) {
      wipe(block, sizeof block);
      break;  // a broken block ends the text
    }
    text.append(reinterpret_cast<const char*>(block), static_cast<size_t>(length));
    wipe(block, sizeof block);
  }
  size_t end = text.find('\0');
  if (end != std::string::npos) text.resize(end);
  return text;
}

// Reads the settings once. The flag is tested under the lock, so a second caller that waited finds
// the work done and does not reset an elevation.
int upl_control::load_data() {
  std::lock_guard hold(data_lock);
  if (loaded) return 0;
  mode = UPL_NONE;
  elevated = -1;
  // -2 means that the user's own level has not been looked up yet; -1 is a real answer, meaning no
  // level is held.
  system_level = -2;
  last_use = 0;
  // In milliseconds, so an elevation lapses after two minutes without use.
  time_out = 120000;
  reset();
  std::ifstream in(settings_file(), std::ios::binary);
  if (in) {
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string text = decode_blocks(bytes);
    read_settings_text(text);
    wipe(text.data(), text.size());
    wipe(bytes.data(), bytes.size());
  }
  // Set even when the file could not be opened. The object then stays in UPL_NONE, where nothing
  // is locked, and the file is not tried again.
  loaded = 1;
  return 0;
}

// Writes the encoded settings through file_save and wipes the plain text as soon as it is encoded.
// A failure to begin returns the system code with ERROR_FILE; a failed write or commit returns
// ERROR_FATAL.
int upl_control::save_data() {
  std::string name = settings_file();
  std::string text = settings_text();
  std::string bytes = encode_blocks(text);
  wipe(text.data(), text.size());
  platform::file_save save;
  // Mode 0600 gives read and write access to the file's owner alone.
  if (!save.begin(name.c_str(), 0600)) {
    int code = static_cast<int>(win_error::get_last());
    file::report_open_file_error(name.c_str(), code);
    return ERROR_FILE | code;
  }
  if (!save.write(bytes.data(), bytes.size()) || !save.commit()) {
    // The error code is fetched before abandon, whose own system calls could replace it.
    int code = static_cast<int>(win_error::get_last());
    save.abandon();
    file::report_open_file_error(name.c_str(), code);
    return ERROR_FATAL;
  }
  return 0;
}

// ---- levels and rules ------------------------------------------------------

int upl_control::get_entry_level(int function_id) {
  if (!loaded) load_data();
  // The id -1 asks for the highest level rather than for a particular function.
  if (function_id == -1) return level_count - 1;
  if (rules.empty()) return -1;
  auto it = std::lower_bound(rules.begin(), rules.end(), upl_rule_s{function_id, 0},
                             [](const upl_rule_s& a, const upl_rule_s& b) { return compare_ents(a, b) < 0; });
  // -1 means no rule. As elevated is never below -1, such a function counts as open to everyone.
  return it != rules.end() && it->function_id == function_id ? it->level : -1;
}

int upl_control::get_entry_index(int function_id) {
  if (!loaded) load_data();
  // For -1 this returns a level, not a position in rules, so the block and allow lists skip -1
  // before calling.
  if (function_id == -1) return level_count - 1;
  if (rules.empty()) return -1;
  auto it = std::lower_bound(rules.begin(), rules.end(), upl_rule_s{function_id, 0},
                             [](const upl_rule_s& a, const upl_rule_s& b) { return compare_ents(a, b) < 0; });
  return it != rules.end() && it->function_id == function_id ? static_cast<int>(it - rules.begin()) : -1;
}

// There is no timer here: the lapse takes effect at the next check. An idle time of exactly
// time_out still counts as elevated.
void upl_control::expire() {
  if (elevated < 0) return;
  if (now() - last_use > time_out) unelevate();
}

int upl_control::unelevate() {
  elevated = -1;
  last_use = 0;
  if (status_bar* bar = published_bar()) bar->stop_tickler(UPL_TICKLER);
  return 0;
}

// Without elevation (-1) a rule of level 0 locks its function; at level 1, rules 0 and 1 are open
// and 2 is locked. Asking does not renew last_use, unlike prompt_elevation.
int upl_control::is_function_locked(int function_id) {
  if (!loaded) load_data();
  if (mode == UPL_NONE) return 0;
  expire();
  return get_entry_level(function_id) > elevated ? 1 : 0;
}

int upl_control::get_level_for_user(const char* user, const char* password) {
  switch (mode) {
    case UPL_NONE: return 5;
    case UPL_PASSWORD: {
      if (!password || !password[0]) return -1;
      unsigned char digest[16];
      md5::digest_string(password, digest, static_cast<int>(std::strlen(password)));
      int found = -1;
      // Goes on through all levels after a match. If two levels share a password, the lower index
      // is returned.
      for (int i = 0; i < level_count; ++i)
        if (found < 0 && !empty_digest(levels[i].digest) && same_digest(levels[i].digest, digest)) found = i;
      wipe(digest, sizeof digest);
      return found;
    }
    case UPL_SYSTEM: {
      if (user || password) return -1;  // typed credentials are not supported here
      // The lookup is done once and its result kept, including -1, so later changes to the user's
      // groups are not seen while the value stands.
      if (system_level != -2) return system_level;
      int found = -1;
      // Searches from the top, so a user who holds several levels gets the highest.
      for (int i = level_count - 1; i >= 0 && found < 0; --i)
        if (user_holds(levels[i].sid)) found = i;
      system_level = found;
      return found;
    }
    default: return -1;
  }
}

// A result of 0 does not by itself mean success: the caller must also look at *level, which stays
// -1 when nothing was granted.
int upl_control::prompt_for_level(int required, int* level) {
  *level = -1;
  if (mode == UPL_NONE) return 0;
  if (mode == UPL_SYSTEM) {
    int own = get_level_for_user(nullptr, nullptr);
    // A system user whose own level is high enough gets it without being asked; otherwise control
    // goes on to the prompt.
    if (own >= required) {
      *level = own;
      return 0;
    }
  }
  if (mode == UPL_NOT_ALLOWED) return ERROR_EOD;
  int run_prompt(upl_control * control, int required, int* level);
  // A function installed with set_prompt takes the place of run_prompt.
  return prompt_function ? prompt_function(this, required, level) : run_prompt(this, required, level);
}

// Returns 0 when the function may run. If the current level is too low, it asks for a higher one
// and records it for later calls.
int upl_control::prompt_elevation(int function_id) {
  if (!loaded) load_data();
  if (mode == UPL_NONE) return 0;
  expire();
  int required = get_entry_level(function_id);
  if (required <= elevated) {
    // Use of a protected function restarts the idle time. One without a rule (-1) does not, so
    // ordinary work cannot keep an elevation alive.
    if (required != -1) last_use = now();
    return 0;
  }
  // Allows one prompt at a time. The level is checked again afterwards, because another thread may
  // have been elevated while this one waited.
  std::lock_guard hold(prompt_lock);
  expire();
  if (required <= elevated) {
    if (required != -1) last_use = now();
    return 0;
  }
  int level = -1;
  int result = prompt_for_level(required, &level);
  if (result < 0) return result;
  // Catches a prompt that reports success but leaves no valid level, and keeps the index into
  // levels in range.
  if (level < 0 || level >= level_count) return ERROR_CANCEL;
  if (status_bar* bar = published_bar()) {
    bar->start_tickler(UPL_TICKLER, bar_resources(), UPL_LOCK_ANIMATION, 1);
    char tip[300];
    std::snprintf(tip, sizeof tip, "Current User Type: %s", levels[level].name);
    bar->set_tickler_tip(UPL_TICKLER, tip);
  }
  elevated = level;
  last_use = now();
  return 0;
}

// ---- not-allowed mode -------------------------------------------------------

int upl_control::set_na_mode() {
  unelevate();
  reset();
  mode = UPL_NOT_ALLOWED;
  std::snprintf(levels[0].name, sizeof levels[0].name, "%s", "Not Allowed");
  level_count = 1;
  loaded = 1;
  return 0;
}

int upl_control::na_block_function_group(const char* group) {
  dll_control_s* app = support::app();
  auto* menus = app ? static_cast<menu_support*>(app->menu) : nullptr;
  if (!menu_support::is_valid_class(menus)) {
    mb::internal("upl_control::na_block_function_group", 1, -1);
    return ERROR_CONDITION;
  }
  // One element more than the 4095 asked for, so there is room for the closing 0 that the list
  // functions stop at.
  std::vector<int> ids(4096, 0);
  int result = menus->get_functions_in_group(group, ids.data(), 4095);
  if (result < 0) {
    mb::internal("upl_control::na_block_function_group", 2, result);
    return result;
  }
  ids[static_cast<size_t>(std::min(result, 4095))] = 0;
  return na_block_function_list(ids.data());
}

// The counterpart of na_block_function_group: it takes the group's ids and removes their rules.
int upl_control::na_allow_function_group(const char* group) {
  dll_control_s* app = support::app();
  auto* menus = app ? static_cast<menu_support*>(app->menu) : nullptr;
  if (!menu_support::is_valid_class(menus)) {
    mb::internal("upl_control::na_allow_function_group", 1, -1);
    return ERROR_CONDITION;
  }
  std::vector<int> ids(4096, 0);
  int result = menus->get_functions_in_group(group, ids.data(), 4095);
  if (result < 0) {
    mb::internal("upl_control::na_allow_function_group", 2, result);
    return result;
  }
  ids[static_cast<size_t>(std::min(result, 4095))] = 0;
  return na_allow_function_list(ids.data());
}

// Changes the caller's list: an id that already had a rule becomes -1. Passing the same list to
// na_allow_function_list later then removes only the rules added here.
int upl_control::na_block_function_list(int* ids) {
  if (!loaded) load_data();
  if (!ids) return 0;
  for (int* p = ids; *p; ++p) {
    if (*p == -1) continue;
    if (get_entry_index(*p) >= 0) {
      *p = -1;
      continue;
    }
    // Level 1 is above the single level 0 of the not-allowed mode, so the function stays locked
    // there.
    rules.push_back({*p, 1});
    // Sorted after each addition because the next get_entry_index is a binary search. An id
    // repeated in the list is thus found and marked -1.
    sort_rules();
  }
  return 0;
}

int upl_control::na_allow_function_list(const int* ids) {
  if (!loaded) load_data();
  if (!ids) return 0;
  for (const int* p = ids; *p; ++p) {
    if (*p == -1) continue;
    int index = get_entry_index(*p);
    // Erasing keeps the remaining rules in order, so no new sort is needed.
    if (index >= 0) rules.erase(rules.begin() + index);
  }
  return 0;
}

namespace {

// The frame makes the process's object and destroys it at its end.
const bool installed = [] {
  // Runs during static initialisation and hands the frame a maker and a destroyer. The destroyer
  // casts back to upl_control, since deleting through void* would not run the destructor.
  frame::install_permissions({[]() -> void* { return new upl_control(); },
                              [](void* object) { delete static_cast<upl_control*>(object); }});
  return true;
}();

}  // namespace
