// A line driver over the VTQ codecs for the property tests: each input line
// is an operation and its arguments, texts in hexadecimal, separated by
// tabs; each output line is the result code and the outputs the same way.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "FrameWork/SGML/ixbrl/vtq_data.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/encoding.h"

namespace {

// Reads two digits at a time, so "4a4b" gives "JK" and an odd last digit is dropped. A pair that
// does not start with a hex digit makes std::stoi throw, and nothing here catches it.
std::string unhex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  return out;
}

// Hex output keeps a tab or newline inside a text from being taken for a field or line break.
std::string hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  // The unsigned type matters: byte 0xE9 must index digits as 14 and 9, where a signed char would
  // shift to a negative index.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Empty fields are kept, so "op\t\tx" gives three and a trailing tab adds an empty last one. The
// result has at least one field even for an empty line, which is why run can read f[0] unchecked.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    // With no tab left, tab is npos and the count is huge; substr clamps it to the rest of the
    // line.
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

// Builds one output line: the result code first, then tab-led fields in call order. Both adders
// return the object, so calls chain and end by reading text.
class reply {
 public:
  explicit reply(int code) { text = std::to_string(code); }
  reply& number(long long value) {
    text += "\t" + std::to_string(value);
    return *this;
  }
  // A char array passed here is converted up to its first zero byte; binary results therefore come
  // in as a std::string with an explicit length.
  reply& bytes(const std::string& value) {
    text += "\t" + hex(value);
    return *this;
  }
  std::string text;
};

// A missing trailing argument reads as an empty text here and as 0 in num, so a line may leave off
// what it does not need. A numeric field that is present must begin with a decimal number, or
// std::stoll throws.
std::string arg(const std::vector<std::string>& f, size_t i) { return i < f.size() ? unhex(f[i]) : ""; }
long long num(const std::vector<std::string>& f, size_t i) { return i < f.size() ? std::stoll(f[i]) : 0; }

vtq_param_s make_slot(const std::string& text, int kind) {
  vtq_param_s slot{};
  slot.kind = static_cast<int16_t>(kind);
  // The slot starts zeroed and the copy stops one short of its size, so the text stays terminated;
  // a longer one is cut. The other strncpy calls below rely on the same pattern.
  std::strncpy(slot.text, text.c_str(), sizeof slot.text - 1);
  return slot;
}

// Picks the operation by name, fills the codec's input from the fields and returns the reply line.
// Outputs are printed whatever the result code, so a failing call still gives its full set of
// fields.
std::string run(const std::vector<std::string>& f) {
  const std::string& op = f[0];
  static char out[1048576 + 16], msg[256];
  // The buffers are static and outlive the call. Without this reset, a codec that fails before
  // writing would show the previous line's output.
  out[0] = msg[0] = 0;
  if (op == "id_decode") {
    vtq_data record;
    const int rc = vtq_support::id_to_data(arg(f, 1).c_str(), &record, static_cast<int>(num(f, 2)));
    reply r(rc);
    r.number(record.type).number(record.param_offset).number(record.param_count());
    for (int i = 0; i < record.param_count(); ++i) r.number(record.params[i].kind).bytes(record.params[i].text);
    return r.text;
  }
  if (op == "id_encode") {  // type, add_unique, then slot texts with their kinds
    // Slots are text and kind pairs from field 3 on: seven fields fill slots 0 and 1. A last text
    // without its kind is ignored, as are pairs beyond VTQ_MAX_PARAMS.
    vtq_data record;
    record.type = static_cast<uint32_t>(num(f, 1));
    for (size_t i = 3, slot = 0; i + 1 < f.size() && slot < VTQ_MAX_PARAMS; i += 2, ++slot)
      record.params[slot] = make_slot(arg(f, i), static_cast<int>(num(f, i + 1)));
    const int rc = vtq_support::data_to_id(&record, out, static_cast<int>(num(f, 2)));
    return reply(rc).bytes(out).text;
  }
  if (op == "add_parameter") {  // kind, text: the stored slot text
    // The record is new for each line, so the added parameter is looked for in slot 0.
    vtq_data record;
    const int rc = vtq_support::data_add_parameter(arg(f, 2).c_str(), static_cast<int>(num(f, 1)), &record);
    return reply(rc).bytes(record.params[0].text).text;
  }
  if (op == "precision_read") {
    vtq_param_s slot = make_slot(arg(f, 1), static_cast<int>(num(f, 2)));
    char a[8], b[8];
    const int rc = vtq_support::precision_to_values(&slot, a, b);
    return reply(rc).bytes(a).bytes(b).text;
  }
  if (op == "precision_write") {
    const int rc = vtq_support::values_to_precision(arg(f, 1).c_str(), arg(f, 2).c_str(), out);
    return reply(rc).bytes(out).text;
  }
  if (op == "display_read") {
    vtq_param_s slot = make_slot(arg(f, 1), static_cast<int>(num(f, 2)));
    // Preset so that the reply has a defined number even if the call fails without setting it.
    uint32_t value = 0;
    const int rc = vtq_support::display_type_to_value(&slot, &value);
    return reply(rc).number(value).text;
  }
  if (op == "display_write") {
    const int rc = vtq_support::value_to_display_type(static_cast<uint32_t>(num(f, 1)), out);
    return reply(rc).bytes(out).text;
  }
  if (op == "rowdata_read") {
    vtq_element_s e{};
    const int rc = vtq_support::rowdata_to_value(arg(f, 1).c_str(), &e);
    // The ten fields after the code come in the order rowdata_write takes them, so a test can feed
    // them straight back for a round trip.
    return reply(rc)
        .number(e.indent).number(e.negated).number(e.abstract).number(e.date).number(e.total)
        .number(e.period_match).number(e.main).number(e.calculation).number(e.relation).bytes(e.parent)
        .text;
  }
  if (op == "rowdata_write") {
    vtq_element_s e{};
    e.indent = static_cast<uint32_t>(num(f, 1));
    e.negated = static_cast<uint32_t>(num(f, 2));
    e.abstract = static_cast<uint32_t>(num(f, 3));
    e.date = static_cast<uint32_t>(num(f, 4));
    e.total = static_cast<uint32_t>(num(f, 5));
    e.period_match = static_cast<uint32_t>(num(f, 6));
    e.main = static_cast<uint32_t>(num(f, 7));
    e.calculation = static_cast<uint32_t>(num(f, 8));
    // The one signed field of the row; num returns a long long, so a negative value such as -1
    // passes through.
    e.relation = static_cast<int32_t>(num(f, 9));
    std::strncpy(e.parent, arg(f, 10).c_str(), sizeof e.parent - 1);
    const int rc = vtq_support::value_to_rowdata(&e, out);
    return reply(rc).bytes(out).text;
  }
  if (op == "context_encode") {  // start, end, then dimension and member pairs
    // Owns the decoded texts while context points into them. The pointers are taken only after the
    // last push_back, since growth of the vector could move the strings.
    std::vector<std::string> texts;
    for (size_t i = 1; i < f.size(); ++i) texts.push_back(arg(f, i));
    vtq_c_context_s context{};
    // An empty start or end is passed as null. Both fields must be on the line, even if empty,
    // because texts[0] and texts[1] are read without a size check.
    context.start = texts[0].empty() ? nullptr : texts[0].data();
    context.end = texts[1].empty() ? nullptr : texts[1].data();
    for (size_t i = 2, pair = 0; i + 1 < texts.size() && pair < VTQ_MAX_CONTEXT_PAIRS; i += 2, ++pair) {
      context.dimensions[pair] = texts[i].data();
      context.members[pair] = texts[i + 1].data();
    }
    const int rc = vtq_support::data_to_context(&context, out, msg);
    return reply(rc).bytes(out).bytes(msg).text;
  }
  if (op == "context_decode") {
    // Declared ahead of the context and alive until the reply is built. The decoded argument is a
    // temporary that is gone once the call returns.
    xStringPool pool;
    vtq_c_context_s context{};
    const int rc = vtq_support::context_to_data(arg(f, 1).c_str(), &context, &pool);
    reply r(rc);
    // Null prints as an empty field, so a missing date and an empty one look alike in the reply.
    // The pairs then run up to the first null dimension.
    r.bytes(context.start ? context.start : "").bytes(context.end ? context.end : "");
    for (int i = 0; i < VTQ_MAX_CONTEXT_PAIRS && context.dimensions[i]; ++i)
      r.bytes(context.dimensions[i]).bytes(context.members[i]);
    return r.text;
  }
  if (op == "member_encode") {
    const int rc = vtq_support::encode_member(arg(f, 1).c_str(), out, static_cast<int>(num(f, 2)));
    return reply(rc).bytes(out).text;
  }
  if (op == "calc_write") {
    vtq_calc_s calc{};
    std::strncpy(calc.id, arg(f, 2).c_str(), sizeof calc.id - 1);
    // Mode comes before id on the input line, matching the order calc_read prints them.
    calc.mode = static_cast<uint32_t>(num(f, 1));
    const int rc = vtq_support::values_to_calculation(&calc, out, msg);
    return reply(rc).bytes(out).bytes(msg).text;
  }
  if (op == "calc_read") {
    vtq_calc_s calc{};
    const int rc = vtq_support::calculation_to_values(arg(f, 1).c_str(), &calc);
    return reply(rc).number(calc.mode).bytes(calc.id).text;
  }
  if (op == "grouping_write") {
    vtq_grouping_s grouping{};
    std::strncpy(grouping.id, arg(f, 1).c_str(), sizeof grouping.id - 1);
    grouping.order = static_cast<int32_t>(num(f, 2));
    const int rc = vtq_support::values_to_grouping(&grouping, out);
    return reply(rc).bytes(out).text;
  }
  if (op == "grouping_read") {
    vtq_grouping_s grouping{};
    const int rc = vtq_support::grouping_to_values(arg(f, 1).c_str(), &grouping);
    return reply(rc).bytes(grouping.id).number(grouping.order).text;
  }
  // These one-line forms need the C++17 evaluation order: the codec call inside reply(...) fills
  // out before the argument of bytes is built from it.
  if (op == "unit_write") return reply(vtq_support::values_to_unit(arg(f, 1).c_str(), out)).bytes(out).text;
  if (op == "unit_read") return reply(vtq_support::unit_to_values(arg(f, 1).c_str(), out)).bytes(out).text;
  if (op == "footref_write") return reply(vtq_support::values_to_footrefs(arg(f, 1).c_str(), out)).bytes(out).text;
  if (op == "footref_read") return reply(vtq_support::footref_to_values(arg(f, 1).c_str(), out)).bytes(out).text;
  if (op == "special_encode")
    return reply(vtq_support::encode_special_param(arg(f, 1).c_str(), out)).bytes(out).text;
  if (op == "special_decode")
    return reply(vtq_support::decode_special_param(arg(f, 1).c_str(), out)).bytes(out).text;
  if (op == "summary_write") {
    vtq_summary_s summary{};
    std::strncpy(summary.name, arg(f, 1).c_str(), sizeof summary.name - 1);
    std::strncpy(summary.label, arg(f, 2).c_str(), sizeof summary.label - 1);
    return reply(vtq_support::data_to_summary(&summary, out)).bytes(out).text;
  }
  if (op == "summary_read") {
    vtq_summary_s summary{};
    const int rc = vtq_support::summary_to_data(arg(f, 1).c_str(), &summary);
    return reply(rc).bytes(summary.name).bytes(summary.label).text;
  }
  if (op == "class_write") {
    vtq_class_s data{};
    std::strncpy(data.phnt_text, arg(f, 1).c_str(), sizeof data.phnt_text - 1);
    std::strncpy(data.classes, arg(f, 2).c_str(), sizeof data.classes - 1);
    return reply(vtq_support::data_to_class(&data, out)).bytes(out).text;
  }
  if (op == "class_read") {
    vtq_class_s data{};
    const int rc = vtq_support::class_to_data(arg(f, 1).c_str(), &data);
    return reply(rc).bytes(data.phnt_text).bytes(data.classes).text;
  }
  if (op == "base32_encode") {
    const std::string bytes = arg(f, 1);
    // Pointer and size are passed instead of a C string, so zero bytes in the input are encoded
    // too.
    const int rc = encoding::base32_encode(reinterpret_cast<const uint8_t*>(bytes.data()),
                                           static_cast<int>(bytes.size()), out, sizeof out);
    return reply(rc).bytes(out).text;
  }
  if (op == "base32_decode") {
    const int count = encoding::base32_decode(arg(f, 1).c_str(), reinterpret_cast<uint8_t*>(out), sizeof out);
    // The decoder returns a length or a negative code. A length of 5 is reported as code 0 and ten
    // hex digits; a negative result is reported as itself with an empty field.
    return reply(count < 0 ? count : 0).bytes(std::string(out, count < 0 ? 0 : static_cast<size_t>(count))).text;
  }
  if (op == "base64_encode") {
    const std::string bytes = arg(f, 1);
    const int rc = encoding::base64_encode_line(reinterpret_cast<const uint8_t*>(bytes.data()), out,
                                                static_cast<int>(bytes.size()), 0);
    return reply(rc).bytes(out).text;
  }
  if (op == "base64_decode") {
    // Here the length comes back through a parameter, apart from the result code; starting at 0,
    // it gives an empty field if a failing call leaves it alone.
    int count = 0;
    const int rc = encoding::base64_decode_line(arg(f, 1).c_str(), reinterpret_cast<uint8_t*>(out), &count);
    return reply(rc).bytes(std::string(out, static_cast<size_t>(count))).text;
  }
  if (op == "check_character") {
    // The function returns a character and no result code, so the code is a fixed 0.
    return reply(0).bytes(std::string(1, vtq_support::create_check_character(arg(f, 1).c_str()))).text;
  }
  // An unrecognised operation still gets one line, which keeps replies in step with requests.
  return "unknown";
}

}  // namespace

int main() {
  std::ios::sync_with_stdio(false);
  std::string line;
  while (std::getline(std::cin, line)) {
    // Blank lines get no reply, so a caller pairing input with output must not count them.
    if (line.empty()) continue;
    // Flushed per line so that a caller on a pipe can wait for each reply before sending the next
    // request.
    std::cout << run(split(line)) << '\n' << std::flush;
  }
  return 0;
}
