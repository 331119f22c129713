// The font library's string table.
#include <algorithm>
#include <iterator>
#include <mutex>

#include "FrameWork/Font/charset/charset_sets.h"
#include "FrameWork/Support/core/string_table.h"

namespace {

// Only the address matters: it is unique in the process and serves as the handle under which the
// string table is registered. The value is not read.
const char module_mark = 0;

// The library's messages, the names of the colour source sets and the
// default font groups, by id.
const charset_sets::string_entry message_entries[] = {
    {2000, "|I||Cannot edit standard colors. A new color will be added instead."},
    {2001, "|I||Cannot use a standard name for an edited color."},
    {2030, "Standard Web Colors"},
    {2031, "X11 Web Colors"},
    {2032, "Web Safe Colors"},
    {3030, "Arial, Helvetica, Sans-Serif"},
    {3031, "Courier New, Courier, Monospace"},
    {3032, "Cursive"},
    {3033, "Symbol"},
    {3034, "Times New Roman, Times, Serif"},
    {3035, "Webdings"},
    {3036, "Wingdings"},
    {3037, "Wingdings 2"},
    {3038, "Wingdings 3"},
    {3200, "|Q||This will delete the font group from the font table.  Continue?"},
    {3201, "|Q||The font to be appended belongs to a different character set than this group.  Continue?"},
    {3202, "|Q||Reset font table to default groups?"},
    {3203, "|X||Creates duplicate entry in the table."},
    {3204, "|X||Creates duplicate entry in the same group."},
    {3205, "|X||Cannot perform action.  Font group will exceed maximum length."},
    {10000,
     "|X||The GDI Character Translate Table load encountered one or more errors.|The log is located in the "
     "application data area:|%s|Correct the custom tables named in the log, or contact technical support."},
};

// A binary search, so the entries must stay in ascending id order; an entry added out of order may
// not be found. It lands on the first id not below the wanted one, hence the second test: in the
// message table 2002 lands on 2030 and gives null.
const char* find(const charset_sets::string_entry* first, int count, int id) {
  const charset_sets::string_entry* end = first + count;
  const charset_sets::string_entry* found = std::lower_bound(
      first, end, id, [](const charset_sets::string_entry& e, int wanted) { return e.id < wanted; });
  return found != end && found->id == id ? found->text : nullptr;
}

// The same search for packed entries, which hold an offset into one common text block instead of a
// pointer.
const char* find(const char* texts, const charset_sets::packed_entry* first, int count, int id) {
  const charset_sets::packed_entry* end = first + count;
  const charset_sets::packed_entry* found = std::lower_bound(
      first, end, id, [](const charset_sets::packed_entry& e, int wanted) { return e.id < wanted; });
  return found != end && found->id == id ? texts + found->offset : nullptr;
}

}  // namespace

namespace charset_sets {

// The set texts come first, then the colours, then the messages, so an id present in two tables
// gives the earlier one. Null for an unknown id matters: charset::load_tables skips a built-in set
// whose first id has no text.
const char* text(int id) {
  if (const char* found = find(entry_texts, entries, entry_count, id)) return found;
  if (const char* found = find(colour_texts, colour_entries, colour_entry_count, id)) return found;
  return find(message_entries, static_cast<int>(std::size(message_entries)), id);
}

HINSTANCE module() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_mark)); }

// May be called repeatedly and from several threads; the table is registered once. It has to run
// before strings are asked for by this module handle, so charset::load_tables calls it first.
void register_table() {
  static std::once_flag registered;
  std::call_once(registered, [] { support::register_string_table(module(), text); });
}

}  // namespace charset_sets
