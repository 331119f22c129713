// The debug listings of the display object store: the box thread with the
// render objects, display records and special items of each box, and the
// render-area table with the running shift applied.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/SGML/core/html_dtd.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/documents/mapped_data.h"

namespace {

// Prints the compose object's tables as text lines. The box listing follows the box chain through
// n_ox, for each box the render objects that start at r_ox, and from some of those the records
// behind their link; the render-area listing goes through its table slot by slot. Both hold the
// object's lock throughout and send their lines through dump_line. The text between the colons is
// read back from the document by source range, so it is empty when no document is set.
constexpr int DUMP_RO_TEXT_MAX = 1024;
constexpr int DUMP_RA_TEXT_MAX = 4096;
// The longest names in the table, such as BS_BOX_TABLE_COLUMN_GROUP, are exactly this long; a
// longer one would push the columns after it out of line.
constexpr size_t DISPLAY_NAME_WIDTH = 25;

struct display_name_s {
  uint8_t code;
  const char* name;
};

constexpr display_name_s display_names[] = {
    {0, "BS_BOX_DEFAULT"},          {1, "BS_BOX_BLOCK"},
    {2, "BS_BOX_COMPACT"},          {6, "BS_BOX_INLINE"},
    {11, "BS_BOX_INLINE_TABLE"},    {12, "BS_BOX_LIST_ITEM"},
    {13, "BS_BOX_MARKER"},          {14, "BS_BOX_NONE"},
    {16, "BS_BOX_RUN_IN"},          {17, "BS_BOX_TABLE"},
    {18, "BS_BOX_TABLE_CAPTION"},   {19, "BS_BOX_TABLE_CELL"},
    {20, "BS_BOX_TABLE_COLUMN"},    {21, "BS_BOX_TABLE_COLUMN_GROUP"},
    {22, "BS_BOX_TABLE_FOOTER_GROUP"}, {23, "BS_BOX_TABLE_HEADER_GROUP"},
    {24, "BS_BOX_TABLE_ROW_GROUP"}, {25, "BS_BOX_TABLE_ROW"},
};

// The display code's name ruled out with dashes to one width, so that the
// columns after it line up.
std::string dump_display_name(uint8_t code) {
  // Searched by code rather than indexed, because the codes have gaps (3 to 5, 7 to 10 and 15).
  for (const display_name_s& row : display_names) {
    if (row.code != code) continue;
    std::string name = row.name;
    // BS_BOX_BLOCK has 12 characters and gets a space and 25 - 12 - 1 = 12 dashes. The size test
    // also keeps the unsigned subtraction from wrapping for names of full width.
    if (name.size() < DISPLAY_NAME_WIDTH) name += " " + std::string(DISPLAY_NAME_WIDTH - name.size() - 1, '-');
    return name;
  }
  // Also 25 characters, so an unknown code keeps the columns in line.
  return "(box type error) ********";
}

// An element or field token's name from the document's vocabulary, else
// from the compiled-in HTML tables; empty when neither knows it.
std::string dump_token_name(const compose& store, uint32_t token) {
  char name[512] = {};
  dtd* vocabulary = store.access ? store.access->get_dtd() : nullptr;
  if (vocabulary) {
    int length = static_cast<int>(sizeof name);
    if (vocabulary->token_to_element(token, name, &length) >= 0 && name[0] != 0) return name;
    // Whatever the failed lookup left in the buffer is dropped before the HTML tables are tried.
    name[0] = 0;
  }
  if (html_dtd::get_token_name(token, name) >= 0) return name;
  return "";
}

std::string dump_element_name(const compose& store, uint32_t element) {
  if (element == 0) return "null";
  if (element == BOX_ANONYMOUS_BLOCK || element == BOX_PLAIN_TEXT) return "-ANONYMOUS-";
  // Bits 16 to 19 equal to 3 mark a field token. The box line puts the name between "<" and ">",
  // so a field reads like a markup comment.
  if (((element >> 16) & 0xF) == 3) return "!-- Field: " + dump_token_name(store, element) + " --";
  return dump_token_name(store, element);
}

// Writes one line of a listing: to the compose object's debug output when
// set, else to the diagnostic file.
void dump_line(const compose& store, const char* format, ...) __attribute__((format(printf, 2, 3)));
void dump_line(const compose& store, const char* format, ...) {
  // Room for the longest render-area text (4096 bytes) and 512 more for the columns around it;
  // vsnprintf cuts anything longer and still ends the line with a zero.
  char line[DUMP_RA_TEXT_MAX + 512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  store.debug_line(line);
}

// The document's text of a source range, at most `limit` bytes; empty when
// there is no document or the range cannot be read.
std::string dump_source_text(const compose& store, int32_t s_pos, int32_t s_line, int32_t e_pos, int32_t e_line,
                             int limit) {
  if (!store.document) return "";
  std::string text(static_cast<size_t>(limit), '\0');
  int size = limit;
  if (store.document->read_segment(s_pos, s_line, e_pos, e_line, text.data(), &size, 0) < 0) return "";
  // The string was filled with zeros, so strlen finds the end of what was read, and a read that
  // fills the whole limit stops at the string's own terminator. A zero byte inside the text cuts
  // it there.
  text.resize(std::strlen(text.c_str()));
  return text;
}

// A render object's text as the thread dump shows it: "%" as "-" and a tab
// as the byte 0xBB.
std::string dump_ro_text(const compose& store, int32_t s_pos, int32_t s_line, int32_t e_pos, int32_t e_line) {
  std::string text = dump_source_text(store, s_pos, s_line, e_pos, e_line, DUMP_RO_TEXT_MAX);
  for (char& c : text) {
    if (c == '%') c = '-';
    else if (c == '\t') c = static_cast<char>(0xBB);
  }
  return text;
}

// A template because render objects and display records are separate types that share these field
// names; a record passed here needs all of them, with types that fit the format.
template <typename record>
void dump_render_fields(const compose& store, const char* tag, int32_t ox, const record& ro) {
  const std::string text = dump_ro_text(store, ro.s_pos, ro.s_line, ro.e_pos, ro.e_line);
  dump_line(store,
            "\t\t\t\t%s-> %3d, type=%08X flags %08X, a_y=%5d, a_x=%5d, ox: p=%4d l=%4d n=%4d, table %d %2d %2d -- "
            "%3d/%3d %3d/%3d seq=%3d line=%3d :%s:",
            tag, ox, ro.type, ro.flags, ro.a_y, ro.a_x, ro.p_ox, ro.l_ox, ro.n_ox, ro.table_depth, ro.table_row,
            ro.table_column, ro.s_pos, ro.s_line, ro.e_pos, ro.e_line, ro.seq, ro.line, text.c_str());
}

}  // namespace

// Answers 0 even when the walk stops early at a reserved or unreadable record; the END line is
// written in those cases too.
int compose::dump_object_thread() {
  auto_mutex hold(&lock);
  dump_line(*this, "dump_object_thread - START");
  int32_t ox = first_box_ox >= 1 ? first_box_ox : document_start_ox;
  // No more boxes than the table holds: a thread that loops ends there.
  for (int boxes = 0; ox >= 1 && boxes < object_count(); boxes++) {
    // The range test comes first so that index_entry is not asked for a record past the table.
    if (ox <= object_count() && (index_entry(ox).state & OX_RESERVED) != 0 && index_entry(ox).state != OX_UNKNOWN_KIND) {
      dump_line(*this, "Error, reserved bit set record %d", ox);
      dump_line(*this, "-- STOPPED --");
      break;
    }
    box_state_s box{};
    box.size = BOX_STATE_SIZE;
    if (get_object(ox, &box) < 0) break;
    const std::string kind = std::string((box.box_flags & 1) ? "Block  " : "Inline ") + dump_display_name(box.display);
    const std::string element = dump_element_name(*this, box.element);
    dump_line(*this,
              "    %s %3d, type=%08X, w=%5d d=%4d p_ox=%3d, l_ox=%3d, n_ox=%3d, b_ox=%3d, r_ox=%3d/%3d, s_x/y=%3d/%3d "
              "e_x/y = %3d/%3d <%s>",
              kind.c_str(), ox, box.type, box.margin.width, box.margin.height, box.p_ox, box.l_ox, box.n_ox, box.b_ox,
              box.r_ox, box.ro_last, box.s_x, box.s_y, box.e_x, box.e_y, element.c_str());
    int32_t ro_ox = box.r_ox;
    // Bounded like the box loop, so a chain that runs in a circle ends: with 10 objects at most 11
    // render objects are listed for one box.
    for (int runs = 0; ro_ox >= 1 && runs <= object_count(); runs++) {
      ro_box_s ro{};
      ro.size = RO_BOX_SIZE;
      if (get_object(ro_ox, &ro) < 0) break;
      dump_render_fields(*this, "RO", ro_ox, ro);
      const uint32_t ro_kind = ro.type & RO_KIND_MASK;
      // What link leads to depends on the kind: one display record for an image, the head of a
      // chain of special items for form controls, iframes and embeds. For other kinds it is not
      // followed.
      if (ro_kind == RO_IMAGE && ro.link >= 1) {
        ro_display_s image{};
        image.size = RO_BOX_SIZE;
        if (get_object(ro.link, &image) == 0) dump_render_fields(*this, "DO", ro.link, image);
      } else if (ro_kind == RO_FORM_CONTROL || ro_kind == RO_IFRAME || ro_kind == RO_EMBED) {
        int32_t item = ro.link;
        for (int items = 0; item >= 1 && items <= object_count(); items++) {
          ro_special_s special{};
          special.size = RO_SPECIAL_SIZE;
          if (get_object(item, &special) < 0) break;
          const std::string text = dump_ro_text(*this, special.s_pos, special.s_line, special.e_pos, special.e_line);
          dump_line(*this, "\t\t    S0-> %3d, type=%08X, %2d/%3d %2d/%3d :%s:", item, special.type, special.s_pos,
                    special.s_line, special.e_pos, special.e_line, text.c_str());
          item = special.n_ox;
        }
      }
      ro_ox = ro.n_ox;
    }
    ox = box.n_ox;
  }
  dump_line(*this, "\tdump_object_thread - END");
  return 0;
}

int compose::ra_dump_all() {
  auto_mutex hold(&lock);
  const bool to_file = !debug_output;
  // Paired with the call after the loop; a return added between the two would skip the second one.
  if (to_file) support::adm_hold_open(1);
  dump_line(*this, "ra_dump_all() ---");
  for (int32_t slot = 0; slot < ra_count(); slot++) {
    // A copy, so the shift applied below changes what is printed and not the table.
    ra_entry_s entry = ra_table[static_cast<size_t>(slot)];
    if ((entry.flags & RO_KIND_MASK) == 0) {
      dump_line(*this, "\t%5d -- (deleted) --\t\t\t\t\t\t\t :", slot);
      continue;
    }
    apply_ra_shift(slot, &entry);
    std::string text = "--";
    if ((entry.flags & RO_KIND_MASK) == RO_TEXT_RUN && entry.ox >= 1)
      text = dump_source_text(*this, entry.s_pos, entry.s_line, entry.e_pos, entry.e_line, DUMP_RA_TEXT_MAX);
    dump_line(*this,
              "\t%5d ox=%4d px=%3d z=%2d %08X r_y=%6d a_x=%5d a_w=%5d s_page=%3d file: %3d/%3d %3d/%3d :%s:", slot,
              entry.ox, entry.px, entry.z, entry.flags, entry.r_y, entry.a_x, entry.a_w, entry.s_page, entry.s_pos,
              entry.s_line, entry.e_pos, entry.e_line, text.c_str());
  }
  if (to_file) support::adm_hold_open(0);
  return 0;
}
