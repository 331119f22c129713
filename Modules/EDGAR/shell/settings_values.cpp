// One value of the EDGAR settings text into the settings block and back:
// numbers, switches, words, plain texts and protected credentials.
#include "Modules/EDGAR/shell/settings_values.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FrameWork/Support/strings/xstring_syntax.h"
#include "Modules/EDGAR/access/edgar_preferences.h"
#include "Modules/EDGAR/access/mail_box.h"
#include "Modules/EDGAR/access/protected_text.h"
#include "Modules/EDGAR/access/sec_man.h"
#include "Modules/EDGAR/shell/edgar_options.h"

namespace settings_values {

namespace {

bool equal_nc(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

int word_index(const std::string& value, const char* const* words) {
  for (int i = 0; words[i]; ++i)
    if (equal_nc(value, words[i])) return i;
  return -1;
}

const char* const qss_words[] = {"Exclusive", "Supplemental", "Schedule", nullptr};
const char* const rate_words[] = {"None", "Filestore", "Local", "ODBC", nullptr};

void store_text(const option_key_s& key, const std::string& text) {
  std::snprintf(text_field(key), key.size, "%s", text.c_str());
}

// The legacy credentials are plain at their own lengths.
bool plain_legacy_length(const option_key_s& key, size_t length) {
  if (std::strcmp(key.name, "CIK") == 0) return length == 10;
  if (std::strcmp(key.name, "CCC") == 0) return length == 8;
  return length == 8 || length == 12;
}

// The credential reset: a changed non-empty CIK, CCC or password ends
// Get Mail's check for the old filer (a mailbox tab that has gone is
// forgotten) and logs EDGAR out, once per reading.
void credential_reset(const option_key_s& key, const std::string& value, reading_s* reading) {
  if (!reading->allow_reset || reading->reset_done || key.kind != OPT_LEGACY) return;
  const char* current = text_field(key);
  if (current[0] == 0 || value == current) return;
  reading->reset_done = true;
  sec_man::mail_stop();
  the_mail_box().check_display();
  sec_man::force_logout();
}

// A plain text as the settings text can carry it: up to its first line
// break (a project's item could otherwise add lines, and so keys, to the
// application's settings text), without the blanks and controls the
// settings text would drop.
std::string one_line(const std::string& value) {
  std::string text = value.substr(0, value.find_first_of("\r\n\f"));
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.pop_back();
  const size_t first = text.find_first_not_of(" \t");
  return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

char* text_field(const option_key_s& key) {
  return reinterpret_cast<char*>(&edgar_prefs::preferences()) + key.offset;
}

int32_t* int_field(const option_key_s& key) {
  return reinterpret_cast<int32_t*>(reinterpret_cast<char*>(&edgar_prefs::preferences()) + key.offset);
}

take_result take(const option_key_s& key, const std::string& value, reading_s* reading) {
  auto_mutex hold(&edgar_prefs::preferences_lock());
  switch (key.kind) {
    case OPT_FLAGS:
      qvxedgar_shell::options().flags = static_cast<uint32_t>(std::atoi(value.c_str()));
      return TAKEN;
    case OPT_CLEAR_MODE:
      qvxedgar_shell::options().clear_mode = std::atoi(value.c_str());
      return TAKEN;
    case OPT_INT: {
      int number = std::atoi(value.c_str());
      if (std::strcmp(key.name, "QSS Poll Time") == 0 && number == 0) number = 1000;
      *int_field(key) = number;
      return TAKEN;
    }
    case OPT_SWITCH:
      *int_field(key) = equal_nc(value, "1") || equal_nc(value, "true") || equal_nc(value, "on") ? 1 : 0;
      return TAKEN;
    case OPT_TEXT: {
      std::string text = one_line(value);
      if (text.size() >= key.size) text = one_line(text.substr(0, key.size - 1));
      store_text(key, text);
      return TAKEN;
    }
    case OPT_QSS_MODE:
    case OPT_RATE_MODE: {
      const int index = word_index(value, key.kind == OPT_QSS_MODE ? qss_words : rate_words);
      if (index < 0) return LEFT_ALONE;
      *int_field(key) = index;
      return TAKEN;
    }
    case OPT_BETA: {
      if (!sec_man::exists()) return LEFT_ALONE;
      const int mode = sec_man::is_edgar_next_system_transitional() ? std::atoi(value.c_str()) : 2;
      sec_man::set_en_beta_mode(mode);  // a change logs both sessions off
      return TAKEN;
    }
    case OPT_PROTECTED:
    case OPT_LEGACY:
      break;
  }
  // Protected values: an empty one leaves the field as it was.
  if (value.empty()) return LEFT_ALONE;
  std::string plain;
  if (key.kind == OPT_LEGACY && plain_legacy_length(key, value.size())) {
    plain = value;
  } else if (key.kind == OPT_LEGACY || value.compare(0, 4, "enc:") == 0) {
    if (!edgar_protect::unprotect_text(key.kind == OPT_LEGACY ? value : value.substr(4), &plain)) return NOT_DECODED;
  } else {
    plain = value;
  }
  if (plain.size() >= key.size) plain.resize(key.size - 1);
  if (key.check == CHECK_ASCII && xString::is_ascii(plain.c_str()) != 1) plain.clear();
  if (key.check == CHECK_AT_SIGN && plain.find('@') == std::string::npos) plain.clear();
  credential_reset(key, plain, reading);
  store_text(key, plain);
  edgar_protect::wipe_text(&plain);
  return TAKEN;
}

bool protect(const option_key_s& key, const char* plain, std::string* text) {
  std::string base64;
  if (!edgar_protect::protect_text(plain, &base64)) return false;
  *text = key.kind == OPT_LEGACY ? base64 : "enc:" + base64;
  return true;
}

}  // namespace settings_values
