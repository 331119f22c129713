// Random texts through the EDGAR look-ups: the telephone-number form, the
// form-name order (antisymmetric, blanks equal to '/'), the code lists, the
// online-form identifiers and the coded element values.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Modules/EDGAR/submission/qvxedgar.h"
#include "Modules/EDGAR/submission/qvxedgar_man.h"

namespace {

// Reduces a comparison result to -1, 0 or 1, so that 7 gives 1 and -3 gives -1 and two results of
// different size can be matched by direction alone.
int sign(int v) { return (v > 0) - (v < 0); }

// The tokens of every element with a value code, and a few without.
constexpr unsigned long coded_tokens[] = {
    0x10000065, 0x1000006D, 0x1000006F, 0x10000074, 0x10000076, 0x10000077, 0x10000080, 0x1000009E, 0x100000A0,
    0x100000A1, 0x100000A3, 0x100000A8, 0x100000AA, 0x100000AB, 0x100000AD, 0x100000AF, 0x100000B4, 0x100000B8,
    0x100000B9, 0x100000C4, 0x100000C7, 0x100000CE, 0x100000D4, 0x100000D6, 0x100000D9, 0x100000DA, 0x100000F2,
    0x100000F8, 0x10000100, 0x1000010D, 0x1000010F, 0x10000124, 0x10000125, 0x1000012E, 0x10000131, 0x1000013B,
    0x1000013E, 0x10000143, 0x1000014A, 0x1000014B, 0x10000070, 0};

}  // namespace

// Each broken rule ends in std::abort, which libFuzzer reports as a crash on that input; calls
// with unused results are checked only for returning at all.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The text, cut at the first NUL; its halves for the comparisons.
  std::string text(reinterpret_cast<const char*>(data), size);
  // From here text.size() equals what std::strlen would give, which the length check on the phone
  // number relies on.
  text = text.c_str();
  std::string first = text.substr(0, text.size() / 2), second = text.substr(text.size() / 2);

  char phone[64];
  qvxedgar::fix_phone_number(text.c_str(), phone);
  size_t length = std::strlen(phone);
  // 63 characters and the NUL fill the buffer, and the result may not outgrow its source: ten
  // characters in, at most ten out.
  if (length > 63 || length > text.size()) std::abort();
  for (size_t i = 0; i < length; ++i)
    if (phone[i] != '-' && (phone[i] < '0' || phone[i] > '9')) std::abort();
  std::string in_place = text.substr(0, 63);
  std::string copy = in_place;
  // The NUL becomes part of the string's own size, at most 63 + 1 = 64 bytes, before the same
  // storage serves as both source and destination.
  copy.push_back(0);
  qvxedgar::fix_phone_number(copy.data(), copy.data());

  int ab = qvxedgar_man::compare_form_name(first.c_str(), second.c_str());
  int ba = qvxedgar_man::compare_form_name(second.c_str(), first.c_str());
  // Only the signs must be opposite; two equal names give 0 both ways, which passes.
  if (sign(ab) != -sign(ba)) std::abort();
  if (qvxedgar_man::compare_form_name(text.c_str(), text.c_str()) != 0) std::abort();
  std::string slashed = text;
  for (char& c : slashed)
    if (c == ' ') c = '/';
  if (qvxedgar_man::compare_form_name(text.c_str(), slashed.c_str()) != 0) std::abort();

  const char* t = text.c_str();
  char buffer[300];
  // The order matters: entry 5, the result of lookup_offset_form, is used again below.
  int codes[] = {qvxedgar_man::lookup_act(t),           qvxedgar_man::lookup_asset_class(t),
                 qvxedgar_man::lookup_absasset_class(t), qvxedgar_man::lookup_investment_type_lbl(t),
                 qvxedgar_man::lookup_item(t),          qvxedgar_man::lookup_offset_form(t),
                 qvxedgar_man::lookup_sro(t),           qvxedgar_man::lookup_document_type(t, t),
                 qvxedgar_man::lookup_document_type_rega(t), qvxedgar_man::lookup_document_type_mod(t),
                 qvxedgar_man::parse_quest_tf(t),       qvxedgar_man::parse_flag(t, 0)};
  for (int code : codes)
    if (code < -1 || code > 207) std::abort();
  // The range check lets -1 through, so this call also runs with -1 as its code.
  qvxedgar_man::get_offset_form(codes[5], buffer, sizeof buffer);

  int sid = qvxedgar_man::lookup_sid(t);
  if (sid >= 0) {
    if (sid >= qvxedgar_man::sid_count) std::abort();
    qvxedgar_man::get_sid_ix(sid, t);
    qvxedgar_man::get_sid_name(sid, buffer, sizeof buffer);
  }
  int fake = qvxedgar_man::lookup_fake_sid(t);
  // A found index starts at 256: with a count of 10, 256 to 265 would pass.
  if (fake >= 0 && (fake < 256 || fake >= 256 + qvxedgar_man::fake_sid_count)) std::abort();

  for (unsigned long token : coded_tokens) {
    int code = qvxedgar::string_to_flag(token, t);
    qvxedgar::flag_to_string(token, code, buffer, sizeof buffer);
    if (!std::memchr(buffer, 0, sizeof buffer)) std::abort();
    // The byte is promoted to int before the subtraction, so the codes run from -2 (byte 0) to 253
    // (byte 255), whether or not the token has such a value.
    qvxedgar::flag_to_string(token, size > 0 ? data[0] - 2 : -1, buffer, sizeof buffer);
  }
  return 0;
}
