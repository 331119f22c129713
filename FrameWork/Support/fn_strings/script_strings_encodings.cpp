// Character encoding, string formatting and word form functions of group 4:
// ANSI, UTF-16 and UTF-8 conversions, character references, UTF-8 checks,
// FormatString, leader fills and English plurals and singulars.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/script/script_call.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_leader.h"
#include "FrameWork/Support/strings/xstring_plural.h"

namespace {

// Converts script text between ANSI, UTF-16, UTF-8 and character references, fills format strings
// from a parameter list, and finds leaders and plural or singular forms. A text conversion copies
// its text into a local string, checks that no unexpected parameter follows, writes into a local
// buffer that starts out empty and hands that to set_return_value. A parameter error ends the call
// with its negative code. A conversion that fails stores its code as the last error and still
// returns a value. format_string also keeps one large output block per thread from call to call.
constexpr char REPLACEMENT = 0x1F;
constexpr int ENTITIES_LIMIT = 2097148;
constexpr int REFERENCES_LIMIT = 1048575;
constexpr int ANSI_FORMAT_LIMIT = 2097151;
constexpr int WIDE_FORMAT_LIMIT = 1048575;
constexpr int WORD_LIMIT = 511;

// One ANSI text, then nothing; the text is copied out of the working pool.
int ansi_argument(script& s, sp_call_s* call, std::string* text) {
  // The read moves n on, and check_last_parameter then tests that the list ends there. The pointer
  // is used only after both checks, so a failed call leaves *text unchanged.
  int n = 0, error = 0;
  const char* given = s.get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  int result = s.check_last_parameter(call, n);
  if (result < 0) return result;
  *text = given;
  return 0;
}

// Works in the order of ansi_argument, for a text of UTF-16 units that ends at its first zero
// unit.
int wide_argument(script& s, sp_call_s* call, std::u16string* text) {
  int n = 0, error = 0;
  const wchar16* given = s.get_parameter_as_wstring(call, &n, &error);
  if (error < 0) return error;
  int result = s.check_last_parameter(call, n);
  if (result < 0) return result;
  *text = given;
  return 0;
}

}  // namespace

int script::ansi_to_unicode(sp_call_s* call) {
  std::string text;
  int result = ansi_argument(*this, call, &text);
  if (result < 0) return result;
  // One unit for each byte, plus two. The zero fill makes the buffer an empty string if the
  // conversion writes nothing.
  std::vector<char16_t> out(text.size() + 2, 0);
  result = unicode::map_ansi_to_unicode(text.c_str(), out.data(), static_cast<int>(out.size()));
  if (result < 0) set_last_error(result);
  return set_return_value(call, out.data());
}

int script::ansi_to_utf(sp_call_s* call) {
  std::string text;
  int result = ansi_argument(*this, call, &text);
  if (result < 0) return result;
  // Three UTF-8 bytes are the most a character of the basic plane needs, so a text of 10 bytes
  // gets a buffer of 36.
  std::vector<char> out(text.size() * 3 + 6, 0);
  result = unicode::ansi_to_utf_8(text.c_str(), out.data(), static_cast<int>(out.size()), REPLACEMENT);
  if (result < 0) set_last_error(result);
  return set_return_value(call, out.data());
}

int script::check_utf_compliance(sp_call_s* call) {
  std::string text;
  int result = ansi_argument(*this, call, &text);
  if (result < 0) return result;
  result = unicode::check_as_utf_8_compliant(text.c_str(), static_cast<int>(text.size()));
  if (result < 0) set_last_error(result);
  // The result code itself is the value. A negative code is also stored as the last error and
  // reaches the script as a large unsigned number, -1 as 0xFFFFFFFF.
  return set_return_value(call, static_cast<uint32_t>(result));
}

int script::entities_to_utf(sp_call_s* call) {
  std::string text;
  int result = ansi_argument(*this, call, &text);
  if (result < 0) return result;
  // The block is left unfilled because of its size, so the zero in its first byte is what makes it
  // a valid empty string when the conversion stops before writing.
  std::unique_ptr<char[]> out(new char[ENTITIES_LIMIT + 2]);
  out[0] = 0;
  int count = 0;
  result = unicode::entities_to_utf_8(text.c_str(), out.get(), ENTITIES_LIMIT + 1, &count);
  // The last error is written on success too, where it carries the count from the conversion. A
  // script must take only a negative value as a failure.
  set_last_error(result < 0 ? result : count);
  return set_return_value(call, out.get());
}

int script::unicode_to_ansi(sp_call_s* call) {
  std::u16string text;
  int result = wide_argument(*this, call, &text);
  if (result < 0) return result;
  std::vector<char> out(text.size() + 2, 0);
  result = unicode::unicode_map_to_ansi(text.c_str(), out.data(), static_cast<int>(out.size()));
  if (result < 0) set_last_error(result);
  return set_return_value(call, out.data());
}

int script::unicode_to_utf(sp_call_s* call) {
  std::u16string text;
  int result = wide_argument(*this, call, &text);
  if (result < 0) return result;
  // A single UTF-16 unit takes at most three UTF-8 bytes, and a surrogate pair takes four for its
  // two units. Five units therefore get 19 bytes, terminator included.
  std::vector<char> out(text.size() * 3 + 4, 0);
  result = unicode::unicode_to_utf_8(text.c_str(), out.data(), static_cast<int>(out.size()));
  if (result < 0) set_last_error(result);
  return set_return_value(call, out.data());
}

int script::utf_to_ansi(sp_call_s* call) {
  std::string text;
  int result = ansi_argument(*this, call, &text);
  if (result < 0) return result;
  std::vector<char> out(text.size() + 2, 0);
  result = unicode::utf_8_to_ansi(text.data(), out.data(), static_cast<int>(out.size()), REPLACEMENT);
  if (result < 0) set_last_error(result);
  return set_return_value(call, out.data());
}

int script::utf_to_entities(sp_call_s* call) {
  int n = 0, error = 0, no_escape = 0;
  const char* given = get_parameter_as_astring(call, &n, &error);
  if (error < 0) return error;
  // The first text is copied before the optional parameter is read, so the conversion does not
  // depend on the text still lying where it was.
  std::string text(given);
  int result = get_optional_parameter(call, &n, &no_escape);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  std::unique_ptr<char[]> out(new char[REFERENCES_LIMIT + 1]);
  out[0] = 0;
  result = unicode::utf_8_to_entities(text.data(), out.get(), REFERENCES_LIMIT + 1, no_escape != 0);
  if (result < 0) {
    set_last_error(result);
    // An overflow gives an empty text and not the part that fitted. Other failures return what the
    // buffer holds.
    if (result == ERROR_OVERFLOW) return set_return_value(call, "");
  }
  return set_return_value(call, out.get());
}

int script::utf_to_unicode(sp_call_s* call) {
  std::string text;
  int result = ansi_argument(*this, call, &text);
  if (result < 0) return result;
  // No UTF-8 sequence gives more UTF-16 units than it has bytes: one byte gives one unit, four
  // bytes give a surrogate pair. The byte count plus two is therefore enough.
  std::vector<char16_t> out(text.size() + 2, 0);
  result = unicode::utf_8_to_unicode(text.c_str(), out.data(), static_cast<int>(out.size()));
  if (result < 0) set_last_error(result);
  return set_return_value(call, out.data());
}

// ---- Formatting, leaders and word forms ----

// The format of either width filled with the values; a text that outgrows
// its buffer is logged and gives "--error--".
int script::format_string(sp_call_s* call) {
  int n = 0;
  char* format = nullptr;
  wchar16* wformat = nullptr;
  int result = get_parameter_string(call, &n, &format, &wformat);
  if (result < 0) return result;
  // A format with no values after it is refused here, before any buffer is made, with an error
  // that names the position.
  if (is_last_parameter(call, n)) {
    set_parameter_error(n, "function requires 2 or more parameters");
    return SP_ERROR_MISSING;
  }
  if (wformat != nullptr) {
    // The wide path works on its own copy of the format and makes a new output block at each call,
    // unlike the ANSI path below.
    std::u16string pattern(wformat);
    std::unique_ptr<wchar16[]> out(new wchar16[WIDE_FORMAT_LIMIT + 1]);
    out[0] = 0;
    result = format_parameters_to_string(pattern.c_str(), call, &n, out.get(), WIDE_FORMAT_LIMIT + 1);
    if (result == FORMAT_TRUNCATED) {
      // A negative code from the report ends the call. Otherwise the script carries on with the
      // marker text as its value.
      if ((result = format_parameters_report_error(call, result)) < 0) return result;
      return set_return_value(call, u"--error--");
    }
    return result < 0 ? result : set_return_value(call, out.get());
  }
  // (The format is read where it lies: nothing the format does moves or
  // changes a text of the pools.)
  // The room for the formatted text is made once for the thread and kept:
  // a fresh block of its size at every call cost more than most formats.
  // (A call made while one is under way, from what its messages run, has
  // a room of its own.)
  static thread_local std::unique_ptr<char[]> kept;
  // Tells a nested call on the same thread that the kept block holds a text still being built.
  // Writing there would destroy the outer call's output.
  static thread_local bool kept_busy = false;
  std::unique_ptr<char[]> own;
  if (kept_busy) own.reset(new char[ANSI_FORMAT_LIMIT + 1]);
  else if (kept == nullptr) kept.reset(new char[ANSI_FORMAT_LIMIT + 1]);
  char* const out = own != nullptr ? own.get() : kept.get();
  // Clears the flag on every way out, early returns included; a flag left set would make later
  // calls on the thread allocate their own block. A nested call holds a null pointer here, so it
  // cannot release the outer call's block.
  struct release {
    bool* busy;
    ~release() {
      if (busy != nullptr) *busy = false;
    }
  } held{own == nullptr ? &kept_busy : nullptr};
  if (own == nullptr) kept_busy = true;
  // The kept block still holds the text of the previous call, which would be returned again if the
  // formatter wrote nothing.
  out[0] = 0;
  result = format_parameters_to_string(format, call, &n, out, ANSI_FORMAT_LIMIT + 1);
  if (result == FORMAT_TRUNCATED) {
    if ((result = format_parameters_report_error(call, result)) < 0) return result;
    return set_return_value(call, "--error--");
  }
  // The guard is destroyed after this expression is evaluated, so the block stays reserved while
  // its text is handed over.
  return result < 0 ? result : set_return_value(call, out);
}

int script::get_leader_fill_position(sp_call_s* call) {
  int n = 0;
  char* text = nullptr;
  wchar16* wtext = nullptr;
  int result = get_parameter_string(call, &n, &text, &wtext);
  if (result < 0) return result;
  if ((result = check_last_parameter(call, n)) < 0) return result;
  int weight = 0;
  int at = text ? xString::is_leader_back_fill(text, &weight) : xString::is_leader_back_fill(wtext, &weight);
  // A leader counts only from weight 2: a position of 5 with weight 1 gives -1, the same value as
  // no leader at all.
  return set_return_value(call, at >= 0 && weight >= 2 ? at : -1);
}

namespace {

// WordToPlural and WordToSingular: the word itself and the last error when
// no rule gives a form.
int word_form(script& s, sp_call_s* call, bool plural) {
  int n = 0;
  std::string word;
  int result = s.string_copied(call, &n, WORD_LIMIT, &word);
  if (result < 0) return result;
  if ((result = s.check_last_parameter(call, n)) < 0) return result;
  std::vector<char> out(xString::PLURAL_WORD_MAX + 3, 0);
  // The form functions take a writable pointer, so they work on a copy, and word stays intact to
  // be returned when no form is found.
  std::string copy = word;
  result = plural ? xString::word_to_plural(copy.data(), out.data()) : xString::word_to_singular(copy.data(), out.data());
  if (result < 0) {
    s.set_last_error(result);
    return s.set_return_text(call, word);
  }
  // An empty singular without an error code is marked with ERROR_SOFT. The zero fill of out makes
  // this test valid even if nothing was written.
  if (!plural && out[0] == 0) s.set_last_error(ERROR_SOFT);
  return s.set_return_value(call, out.data());
}

}  // namespace

int script::word_to_plural(sp_call_s* call) { return word_form(*this, call, true); }
int script::word_to_singular(sp_call_s* call) { return word_form(*this, call, false); }
