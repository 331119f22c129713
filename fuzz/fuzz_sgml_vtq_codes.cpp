// Feeds arbitrary bytes as a VTQ id text: decoding, encoding the record
// again and decoding that gives the same record where the format can carry
// it, and every check, description and value reader over the slots stays
// inside its buffers.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/Support/core/string_pool.h"
#include "Platform/user_interface.h"
#include "fuzz_require.h"

namespace {

// A buffer with 16 extra bytes of 0x5A behind the size under test. The first byte is set to 0, so
// a buffer that a call leaves untouched still reads as an empty text.
struct guarded {
  explicit guarded(size_t size) : bytes(size + 16, '\x5A'), size(size) { bytes[0] = 0; }
  char* data() { return bytes.data(); }
  // Passes only while the 16 bytes behind the tested size still hold the fill, so call it after
  // each write.
  void verify() const {
    for (size_t i = size; i < bytes.size(); ++i) require(bytes[i] == '\x5A');
  }
  std::vector<char> bytes;
  size_t size;
};

// Whether the id form of a decoded text reads back as itself.
bool survives(const std::string& text) {
  // The id writes ":" as "--", so a "-" next to a ":" is ambiguous: "a-:b" becomes "a---b", which
  // can equally be read as "a:-b". A leading "_" is doubled right behind the "_" delimiter, where
  // the split is unclear too.
  return text.find("-:") == std::string::npos && text.find(":-") == std::string::npos && text.find("--") == std::string::npos &&
         (text.empty() || text[0] != '_');
}

void read_values(const vtq_data& record) {
  for (int i = 0; i < record.param_count(); ++i) {
    const vtq_param_s* slot = &record.params[i];
    char a[8], b[8];
    vtq_support::precision_to_values(slot, a, b);
    uint32_t display = 0;
    // The way back runs only on values the first reader accepted; a refused slot is no failure.
    if (vtq_support::display_type_to_value(slot, &display) >= 0) {
      guarded out(64);
      vtq_support::value_to_display_type(display, out.data());
      out.verify();
    }
    vtq_element_s element{};
    if (vtq_support::rowdata_to_value(slot, &element) >= 0) {
      guarded out(300);
      vtq_support::value_to_rowdata(&element, out.data());
      out.verify();
    }
    char letters[256], parent[256];
    int relation = 0;
    vtq_support::rowdata_to_value(slot->text, letters, parent, &relation);
    xStringPool pool;
    vtq_c_context_s context{};
    if (vtq_support::context_to_data(slot, &context, &pool) >= 0) {
      std::string text(VTQ_PARAM_TEXT * 4, '\0');
      char message[64];
      vtq_support::data_to_context(&context, text.data(), message);
    }
    vtq_calc_s calc{};
    vtq_support::calculation_to_values(slot, &calc);
    vtq_grouping_s grouping{};
    if (vtq_support::grouping_to_values(slot, &grouping) >= 0) {
      guarded out(64);
      vtq_support::values_to_grouping(&grouping, out.data());
      out.verify();
    }
    // Static, so the megabyte is allocated once and not for each slot.
    static guarded special(1048576 + 16);
    guarded unit(64), footnotes(65);
    vtq_support::unit_to_values(slot, unit.data());
    unit.verify();
    vtq_support::footref_to_values(slot->text, footnotes.data());
    footnotes.verify();
    vtq_support::decode_special_param(slot->text, special.data());
    special.verify();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::ui_set_quiet(true);
  // The input need not end in a NUL, so strnlen bounds the search and the copy supplies the
  // terminator.
  const std::string text(reinterpret_cast<const char*>(data), strnlen(reinterpret_cast<const char*>(data), size));
  vtq_data first;
  const int decoded = vtq_support::id_to_data(text.c_str(), &first, 1);
  for (int mode : {0, 2}) {
    char message[64];
    // With no zero byte left in the message, the length check below also depends on the call
    // ending its text.
    std::memset(message, 0x5A, sizeof message);
    vtq_support::check_engram_parameters(&first, message, text.c_str(), mode);
    require(std::strlen(message) <= 47);
  }
  guarded description(4096);
  vtq_support::get_engram_description(&first, description.data());
  description.verify();
  read_values(first);
  // A failed decode stops only here, so the checks and readers above also run over whatever the
  // record then holds.
  if (decoded < 0) return 0;

  // Encode again, with the delimiter escape the decoder took away.
  vtq_data again;
  again.type = first.type;
  for (int i = 0; i < first.param_count(); ++i) {
    std::string slot = first.params[i].text;
    if (!survives(slot)) return 0;
    // A plain value kept plain by the exceptions for ids that hold a raw ":"
    // ("ifrs-full:...") reads as marked once the ":" is written "--".
    const bool forced_plain = first.type == 2 || first.type == 3 || first.type == 6 || first.type == 7 ||
                              first.type == 8 || first.type == 35 || (first.type == 5 && i > 0);
    // Such a value would return with another kind: a plain "cash" starts with the marker letter
    // "c". The test of slot[0] is needed because strchr also finds the terminating zero.
    if (first.params[i].kind == 0 && !forced_plain && slot[0] && std::strchr("pcdeizmufhg", slot[0])) return 0;
    std::string escaped;
    for (char c : slot) escaped += c == '_' ? std::string("__") : std::string(1, c);
    // Doubling can outgrow the slot; the copy below needs room for the text and its zero.
    if (escaped.size() >= VTQ_PARAM_TEXT) return 0;
    std::memcpy(again.params[i].text, escaped.c_str(), escaped.size() + 1);
    again.params[i].kind = first.params[i].kind;
  }
  std::string id(VTQ_MAX_ID + 1, '\0');
  if (vtq_support::data_to_id(&again, id.data(), 0) < 0) return 0;
  vtq_data second;
  require(vtq_support::id_to_data(id.c_str(), &second, 1) == 0);
  require(second.type == first.type);
  require(second.param_count() == first.param_count());
  for (int i = 0; i < first.param_count(); ++i) {
    // Compared with the first record, because the texts in "again" carry doubled underscores:
    // "a_b" is held there as "a__b".
    require(std::strcmp(second.params[i].text, first.params[i].text) == 0);
    require(second.params[i].kind == first.params[i].kind);
  }
  return 0;
}
