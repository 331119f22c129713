// The layout's debug dump, run from the Insert and Scroll Lock keys in
// diagnostic mode: the box thread checked and listed, every record, the
// render areas, the document's lines with the objects stamped into them,
// the style cache, the font index and the width tables, all into the debug
// log, and the check's result on the status bar.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/display_records.h"
#include "FrameWork/PageControl/layout/style_records.h"
#include "FrameWork/PageControl/view/page_control.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// An attribute word that names a display object: the object's index in
// its low 23 bits.
constexpr uint32_t DEBUG_STAMP_FLAG = 0x80000000u;
// A word of 0x80000005 prints as object 5, and bits 23 to 30 are dropped by the mask.
constexpr uint32_t DEBUG_STAMP_INDEX = 0x7FFFFFu;
// Line text shown per line at most.
constexpr int DEBUG_LINE_TEXT = 4096;

// The upper 16 bits alone choose the name, so 0x00010003 is still a text run. A type that matches
// no case falls to "index only".
const char* record_kind_name(uint32_t type) {
  switch (type & 0xFFFF0000u) {
    case 0x00010000u: return "text run";
    case 0x00020000u: return "image";
    case 0x00030000u: return "list marker";
    case 0x00040000u: return "rule";
    case 0x00050000u: return "form control";
    case 0x00060000u: return "iframe";
    case 0x00070000u: return "object";
    case 0x00100000u: return "border";
    case 0x01000000u: return "box";
    case 0x02000000u: return "hidden box";
    case 0x08000000u: return "table column";
    case 0x09000000u:
    case 0x0A000000u:
    case 0x0B000000u: return "special item";
    default: return "index only";
  }
}

// Object indexes start at 1 and run up to and including object_count(), unlike the style and font
// tables below, which count from 0.
void dump_records(compose* store) {
  support::adm_printf("om_dump_all() ---");
  for (int32_t ox = 1; ox <= store->object_count(); ox++) {
    const ox_entry_s& entry = store->index_entry(ox);
    // A size of zero marks a deleted entry. It is listed by number alone and its header is not
    // read.
    if (entry.size == 0) {
      support::adm_printf("\t%5d (deleted)", ox);
      continue;
    }
    // The header starts zeroed and the read's result is not tested, so a header left unfilled
    // prints type 0 and "index only".
    ro_header_s header{};
    store->get_object_header(ox, &header);
    support::adm_printf("\t%5d %08X fl_ad %08X, size %3d app=%08X : %s", ox, header.type,
                        static_cast<uint32_t>(entry.state), entry.size, static_cast<uint32_t>(entry.same_link),
                        record_kind_name(header.type));
  }
}

// Both buffers are refilled with zeros for each line that is read, so no text or stamp of an
// earlier line can show up under a later one.
void dump_lines(mapped_data* document) {
  const int lines = document->get_total_lines();
  support::adm_printf("om_dump_at_objects() %d/%d %d/%d", 0, 0, 0, lines);
  std::vector<char> text;
  std::vector<uint32_t> attributes;
  for (int line = 0; line < lines; line++) {
    int size = 0, attribute_count = 0, length = 0;
    // A line whose size or content cannot be read is passed over, and the dump goes on with the
    // next.
    if (document->get_native_data_size(line, &size, &attribute_count) < 0) continue;
    // One element more than the larger count, and four text bytes for each: a size of 10 with 12
    // attributes gives 13 attribute words and 52 bytes of text.
    const size_t room = static_cast<size_t>(std::max(size, attribute_count)) + 1;
    text.assign(room * 4, 0);
    attributes.assign(room, 0);
    if (document->read_line(line, text.data(), attributes.data(), &length) < 0) continue;
    // The length is held between 0 and DEBUG_LINE_TEXT because it serves as the printed precision.
    // The text need not end in a zero within that length.
    support::adm_printf("\t%4d : %.*s", line, std::min(std::max(length, 0), DEBUG_LINE_TEXT), text.data());
    // The attribute loop has a bound of its own: a reported length beyond the vector would
    // otherwise index past its end.
    const int shown = std::min(std::max(length, 0), static_cast<int>(attributes.size()));
    for (int column = 0; column < shown; column++)
      if ((attributes[static_cast<size_t>(column)] & DEBUG_STAMP_FLAG) != 0)
        support::adm_printf("\t\tObject %d", static_cast<int>(attributes[static_cast<size_t>(column)] & DEBUG_STAMP_INDEX));
  }
}

// Prints one row per cached style under a fixed heading. A column added to the row needs its place
// in both heading lines too.
void dump_styles(compose* store) {
  support::adm_printf("Style Cache Dump:");
  support::adm_printf("\t%d entries", store->style_count());
  support::adm_printf("\t  Idx     Hash  BgColor  Fc       At       Face  Size Weight Style Line");
  support::adm_printf("\t----- -------- -------- -------- -------- ----- ----- ------ ----- -----");
  for (int32_t i = 0; i < store->style_count(); i++) {
    const style_cache_s& s = store->style_entry(i);
    support::adm_printf("\t%5d %08X %08X %08X %08X %5d %5d %6d %5d %5d", i, s.hash_id, s.background_color, s.fc, s.at,
                        s.font.face, s.font.size, s.font.weight, s.font.style, s.line_height);
  }
}

// Two tables in turn: first the index that pairs one font name with another, then the measured
// widths and heights by face, size, weight and style.
void dump_fonts(compose* store) {
  support::adm_printf("Font Index Dump:");
  for (int32_t i = 0; i < store->font_index_count(); i++) {
    const font_index_s& f = store->font_index_entry(i);
    support::adm_printf("\t%3d cs=%3d px=%2d w_link=%3d :%s: -> :%s:", i, f.cs, f.px, f.w_link, f.o_name, f.s_name);
  }
  support::adm_printf("Font Width Dump:");
  for (int32_t i = 0; i < store->font_width_count(); i++) {
    const font_width_s& w = store->font_width_entry(i);
    support::adm_printf("\t%3d face=%3d size=%4d weight=%3d style=%d page=%5d height=%5d ascent=%5d descent=%5d "
                        "average=%4d w_link=%3d",
                        i, w.spec.face, w.spec.size, w.spec.weight, w.spec.style, w.page, w.height, w.ascent,
                        w.descent, w.average, w.w_link);
  }
}

}  // namespace

// The check comes before any listing, and its result decides whether the listing is made at all.
// Without a layout there is nothing to check, and ERROR_EOD is returned.
int page_control::debug_check_thread() {
  if (compose_object == nullptr) return ERROR_EOD;
  // Paired with the call that passes 0. Both ways out below make that call, and a new return in
  // between must do so as well.
  support::adm_hold_open(1);
  const int check = compose_object->check_object_thread();
  // Compared unsigned, so only results from 0xC0000000 upwards stop the dump. A milder failure
  // such as 0x80000005 still gets the full listing and is shown on the status bar.
  if (static_cast<uint32_t>(check) >= 0xC0000000u) {
    support::adm_hold_open(0);
    return check;
  }
  compose_object->dump_object_thread();
  dump_records(compose_object);
  compose_object->ra_dump_all();
  // The layout can be dumped without a document; only the line listing is left out then.
  if (document != nullptr) dump_lines(document);
  dump_styles(compose_object);
  dump_fonts(compose_object);
  support::adm_hold_open(0);
  status_bar_print("Thread Check Result %08X", static_cast<uint32_t>(check));
  return 0;
}
