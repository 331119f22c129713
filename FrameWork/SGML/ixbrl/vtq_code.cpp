// The id text of one VTQ code and its record: decoding with the escapes and
// marker letters, encoding with the check character and a unique-id field,
// and the small operations that build a record parameter by parameter.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/sgml_ascii.h"
#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/SGML/ixbrl/vtq_detail.h"
#include "FrameWork/Support/core/result_codes.h"

// ---- vtq_data ----

vtq_data::vtq_data() : params(new vtq_param_s[VTQ_MAX_PARAMS]()) {}

vtq_data::~vtq_data() { delete[] params; }

// Zeroes the whole array but keeps it allocated. An empty text marks the first unused slot, so
// this is what makes the record read as having no parameters.
void vtq_data::clear() {
  type = 0;
  param_offset = 0;
  delimiter = 0;
  std::memset(params, 0, sizeof(vtq_param_s) * VTQ_MAX_PARAMS);
}

// Slots fill from the front, so the scan ends at the first empty text. With duplicates the lowest
// index wins, and ERROR_EOD means that no filled slot has this stored kind.
int vtq_data::find_code(uint8_t kind) const {
  for (int i = 0; i < VTQ_MAX_PARAMS && params[i].text[0]; ++i)
    if (params[i].kind == kind) return i;
  return ERROR_EOD;
}

int vtq_data::param_count() const {
  int count = 0;
  while (count < VTQ_MAX_PARAMS && params[count].text[0]) ++count;
  return count;
}

namespace {

// The index is the kind number, so 1 is "p" and 11 is "g". The blank only fills index 0;
// kind_of_marker starts at 1, so a field that begins with a blank stays plain.
constexpr char marker_letters[] = " pcdeizmufhg";  // by kind; kind 0 has none

int kind_of_marker(char c) {
  for (int kind = 1; kind <= VTQ_PARAM_CONTINUATION; ++kind)
    if (marker_letters[kind] == c) return kind;
  return VTQ_PARAM_PLAIN;
}

// Ordinary values that begin with a marker letter, seen in their id form.
bool is_plain_value(const char* field) {
  static const char* const leading[] = {"currency:", "country:", "ifrs-full:", "us-gaap:", "us-gaap--"};
  static const char* const whole[] = {"currency--", "country--", "ifrs-full--"};
  for (const char* p : leading)
    if (std::strncmp(field, p, std::strlen(p)) == 0) return true;
  for (const char* w : whole)
    if (std::strcmp(field, w) == 0) return true;
  return false;
}

// Code kinds whose parameters are all plain (5: all after the first).
bool has_plain_parameters(uint32_t type) {
  // 35 is 0x23, the exclude block of the name table. In these kinds a first letter such as "c" is
  // data, and settle_field must not strip it as a marker.
  return type == 2 || type == 3 || type == 6 || type == 7 || type == 8 || type == 35;
}

// The search resumes behind the inserted text, never inside it. Without that, "_" to "__" would
// find its own output forever. Matches go left to right, so "a---b" with "--" to ":" becomes
// "a:-b". An empty search text would never end, so callers must pass at least one character.
void replace_all(std::string& text, const char* from, const char* to) {
  const size_t from_length = std::strlen(from), to_length = std::strlen(to);
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to_length))
    text.replace(at, from_length, to);
}

// Text beyond VTQ_PARAM_TEXT - 1 bytes is cut without an error, and the slot's kind is left alone.
void set_slot_text(vtq_param_s* slot, const std::string& text) {
  const size_t length = std::min(text.size(), static_cast<size_t>(VTQ_PARAM_TEXT - 1));
  std::memcpy(slot->text, text.data(), length);
  slot->text[length] = 0;
}

// Reads one field from position on into the slot; the position ends on the
// delimiter that closed it or at the end. False when the field is too long.
bool read_field(const char* text, size_t& position, char delimiter, vtq_param_s* slot) {
  // With "_" as the delimiter, "a__b_c" gives "a_b" and leaves the position on the last "_", which
  // id_to_data then steps over.
  size_t length = 0;
  while (text[position]) {
    if (text[position] == delimiter) {
      if (text[position + 1] != delimiter) break;
      ++position;  // a doubled delimiter stands for one
    }
    if (length >= static_cast<size_t>(VTQ_PARAM_TEXT - 1)) return false;
    slot->text[length++] = text[position++];
  }
  slot->text[length] = 0;
  return true;
}

// The marker, the plain-value exceptions and the escapes of one decoded field.
void settle_field(vtq_param_s* slot, uint32_t type, int index, int keep_markers) {
  // The order matters. The kind is settled on the raw field, then the marker goes, then "--" turns
  // into ":". For "us-gaap--Assets" the "u" looks like a unit marker, but the exception makes the
  // field plain, so nothing is erased and the result is "us-gaap:Assets".
  int kind = kind_of_marker(slot->text[0]);
  if (kind && is_plain_value(slot->text)) kind = VTQ_PARAM_PLAIN;
  if (has_plain_parameters(type) || (type == 5 && index > 0)) kind = VTQ_PARAM_PLAIN;
  slot->kind = static_cast<int16_t>(kind);
  std::string value = slot->text;
  if (!keep_markers && kind) value.erase(0, 1);
  replace_all(value, "--", ":");
  set_slot_text(slot, value);
}

}  // namespace

// Adds up the bytes modulo 65536 and folds the four hex digits of the sum together with exclusive
// or. "vtq_02~" sums to 0x29A, and 0 ^ 2 ^ 9 ^ A is 1, so the result is "1". A null text counts as
// empty and gives "0".
char vtq_support::create_check_character(const char* text) {
  uint16_t sum = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p)
    sum = static_cast<uint16_t>(sum + *p);
  const int nibble = ((sum >> 12) ^ (sum >> 8) ^ (sum >> 4) ^ sum) & 0xF;
  return "0123456789ABCDEF"[nibble];
}

int vtq_support::is_engram(const char* text) { return text && std::strncmp(text, "vtq_", 4) == 0 ? 1 : 0; }

// Layout by position: "vtq_" at 0, two hex digits of type at 4, the check character at 6, the
// delimiter at 7 and the fields from 8. The record is cleared before the text is looked at, so old
// parameters do not survive a failure.
int vtq_support::id_to_data(const char* text, vtq_data* record, int keep_markers) {
  if (!record) return ERROR_PARAMETER;
  record->clear();
  if (!is_engram(text)) return ERROR_SYNTAX;
  const int high = sgml_ascii::hex_digit(text[4]);
  const int low = high < 0 ? -1 : sgml_ascii::hex_digit(text[5]);
  if (high < 0 || low < 0) return VTQ_ERROR_TYPE;
  record->type = static_cast<uint32_t>(high * 16 + low);
  // An id that stops before or at the check character is complete without parameters. Testing
  // position 6 first keeps the read of position 7 inside the text.
  if (!text[6] || !text[7]) return 0;
  record->delimiter = text[7];
  record->param_offset = 8;
  size_t position = 8;
  for (int k = 0;; ++k) {
    if (!text[position]) return 0;
    // Text is left but every slot is full. The failing index is combined into the error code, and
    // the parameters already read stay in the record.
    if (k == VTQ_MAX_PARAMS) return VTQ_ERROR_FIELD | k;
    vtq_param_s* slot = &record->params[k];
    if (!read_field(text, position, record->delimiter, slot)) {
      slot->text[0] = 0;
      return VTQ_ERROR_FIELD | k;
    }
    settle_field(slot, record->type, k, keep_markers);
    if (text[position]) ++position;  // the delimiter
  }
}

// Texts are written as they stand, so markers and doubled underscores must already be in them;
// only ":" is converted here. The output needs VTQ_MAX_ID + 1 bytes and is left empty on overflow.
int vtq_support::data_to_id(const vtq_data* record, char* output, int add_unique) {
  if (!record || !output) return ERROR_PARAMETER;
  output[0] = 0;
  char head[8];
  std::snprintf(head, sizeof head, "vtq_%02X~", record->type & 0xFFu);
  std::string id = head;
  bool has_unique = false;
  for (int i = 0; i < VTQ_MAX_PARAMS && record->params[i].text[0]; ++i) {
    id += '_';
    id += record->params[i].text;
    if (record->params[i].kind == VTQ_PARAM_UNIQUE_ID) has_unique = true;
  }
  if (add_unique == 1 && !has_unique) {
    char unique[16];
    make_unique_id(unique);
    id += '_';
    id += unique;
  }
  replace_all(id, ":", "--");
  if (id.size() > static_cast<size_t>(VTQ_MAX_ID)) return ERROR_OVERFLOW;
  // The sum is taken last, over the final text with "~" still at position 6. Anyone recomputing it
  // must put the "~" back first. A record of type 2 without parameters gives "vtq_02~" and so
  // "vtq_021".
  id[6] = create_check_character(id.c_str());
  std::memcpy(output, id.c_str(), id.size() + 1);
  return 0;
}

// Writes the "z" marker and then base 62 digits, lowest first: 125 is 2 * 62 + 1 and gives "z12".
// A 64-bit number needs at most 11 digits, so 13 bytes are enough.
int vtq_support::make_unique_id(char* output) {
  if (!output) return ERROR_PARAMETER;
  uint64_t number = vtq_detail::unique_number();
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  int length = 0;
  output[length++] = 'z';
  do {
    output[length++] = digits[number % 62];
    number /= 62;
  } while (number);
  output[length] = 0;
  return 0;
}

void vtq_support::seed_unique_ids(uint32_t seed) { vtq_detail::seed_unique_numbers(seed); }

// Puts back the letters that id_to_data strips when keep_markers is 0. Call it once per record,
// because a second call would prefix most kinds again. It stops at a unique id, leaving that slot
// and those after it unchanged.
int vtq_support::add_param_markers(vtq_data* record) {
  if (!record) return ERROR_PARAMETER;
  for (int i = 0; i < VTQ_MAX_PARAMS && record->params[i].text[0]; ++i) {
    vtq_param_s* slot = &record->params[i];
    if (slot->kind == VTQ_PARAM_UNIQUE_ID) break;
    if (slot->kind < VTQ_PARAM_PRECISION || slot->kind > VTQ_PARAM_CONTINUATION) continue;
    // A stripped precision may itself begin with "p", so the second character decides. "pp3n6" is
    // already marked, while "p3n6" is a bare value and gets its marker. The test of text[1] is
    // needed because strchr also finds the terminator.
    if (slot->kind == VTQ_PARAM_PRECISION && slot->text[0] == 'p' && slot->text[1] &&
        std::strchr("dinp", slot->text[1]))
      continue;
    set_slot_text(slot, std::string(1, marker_letters[slot->kind]) + slot->text);
  }
  return 0;
}

// Works in place and can double the length, so the buffer needs room for twice the text plus the
// terminator: "a_b:c" becomes "a__b--c".
int vtq_support::encode_param_text(char* text) {
  if (!text) return ERROR_PARAMETER;
  std::string value = text;
  replace_all(value, "_", "__");
  replace_all(value, ":", "--");
  std::memcpy(text, value.c_str(), value.size() + 1);
  return 0;
}

// The search ends at the first plain or empty slot, so a marked parameter behind a plain one is
// not found. The size includes the terminator, and zero or less is taken as 256 bytes.
int vtq_support::get_engram_parameter(const vtq_data* record, uint16_t kind, char* output, int size) {
  if (!output) return ERROR_PARAMETER;
  output[0] = 0;
  if (!record) return ERROR_PARAMETER;
  if (size <= 0) size = 256;
  for (int i = 0; i < VTQ_MAX_PARAMS; ++i) {
    const vtq_param_s& slot = record->params[i];
    if (!slot.text[0] || slot.kind == VTQ_PARAM_PLAIN) break;
    if (slot.kind != kind) continue;
    const size_t length = std::min(std::strlen(slot.text), static_cast<size_t>(size - 1));
    std::memcpy(output, slot.text, length);
    output[length] = 0;
    return 0;
  }
  return ERROR_EOD;
}

int vtq_support::data_reset(uint8_t type, vtq_data* record) {
  if (!record) return ERROR_PARAMETER;
  record->clear();
  record->type = type;
  return 0;
}

// Unlike data_reset, this keeps the parameters.
int vtq_support::data_set_type(uint8_t type, vtq_data* record) {
  if (!record) return ERROR_PARAMETER;
  record->type = type;
  return 0;
}

// Appends at the first empty slot. The kind goes into the text as its marker letter, ready for
// data_to_id, and a kind outside the marker range adds no letter. Null or empty text without a
// marker leaves the slot empty, so the next call uses it again.
int vtq_support::data_add_parameter(const char* text, int kind, vtq_data* record) {
  if (!record) return ERROR_PARAMETER;
  const int slot = record->param_count();
  if (slot >= VTQ_MAX_PARAMS) return ERROR_OVERFLOW;
  std::string value;
  if (kind >= VTQ_PARAM_PRECISION && kind <= VTQ_PARAM_CONTINUATION) value += marker_letters[kind];
  value += text ? text : "";
  replace_all(value, "_", "__");
  // The marker is no underscore, so doubling after it changes nothing there.
  set_slot_text(&record->params[slot], value);
  return 0;
}

int vtq_support::data_add_parameter(int value, int kind, vtq_data* record) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  return data_add_parameter(text, kind, record);
}

// The integer type picks the overload and so the width: 10 is written "0A" here, "000A" as an
// unsigned short, "0000000A" as a uint32_t and "10" as an int.
int vtq_support::data_add_parameter(unsigned char value, int kind, vtq_data* record) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X", value);
  return data_add_parameter(text, kind, record);
}

int vtq_support::data_add_parameter(unsigned short value, int kind, vtq_data* record) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return data_add_parameter(text, kind, record);
}

int vtq_support::data_add_parameter(uint32_t value, int kind, vtq_data* record) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", value);
  return data_add_parameter(text, kind, record);
}
