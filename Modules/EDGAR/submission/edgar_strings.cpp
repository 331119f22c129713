// The EDGAR library's string table: the messages and code lists of
// edgar_string_table.inc, read by id through the base library's registry and
// directly by the code-list operations.
#include "Modules/EDGAR/submission/edgar_strings.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "FrameWork/Support/core/resource_table.h"
#include "FrameWork/Support/core/string_table.h"
#include "Modules/EDGAR/submission/edgar_resources.h"
#include "Modules/EDGAR/submission/edgar_text.h"

namespace {

// Serves the library's texts from one table source, which is included three times under different
// macro definitions to build the messages, the arrays of the code lists and the index over those
// lists. get_string tries the messages first and then finds the list whose id range covers the id.
// Registration hands the base library a reader that ends in get_string, under a handle made from
// the address of a private byte. The list lookups work on the constant tables directly and need no
// registration.
const support::string_table_entry edgar_messages[] = {
#define EDGAR_MESSAGE(id, text) {id, text},
#define EDGAR_LIST(name, first, count, ...)
#include "Modules/EDGAR/submission/edgar_string_table.inc"
#undef EDGAR_LIST
#undef EDGAR_MESSAGE
};

// Both macros must be defined at each inclusion, so the kind a pass does not want expands to
// nothing. This pass also checks at build time that each list holds as many texts as its stated
// count.
#define EDGAR_MESSAGE(id, text)
#define EDGAR_LIST(name, first, count, ...)                 \
  constexpr const char* list_##name[] = {__VA_ARGS__};       \
  static_assert(std::size(list_##name) == count, #name " length");
#include "Modules/EDGAR/submission/edgar_string_table.inc"
#undef EDGAR_LIST
#undef EDGAR_MESSAGE

constexpr edgar_strings::code_list edgar_code_lists[] = {
#define EDGAR_MESSAGE(id, text)
#define EDGAR_LIST(name, first, count, ...) {#name, first, count, list_##name},
#include "Modules/EDGAR/submission/edgar_string_table.inc"
#undef EDGAR_LIST
#undef EDGAR_MESSAGE
};

// The lists are written in id order in the table source.
constexpr bool lists_in_order() {
  // A list must end at least one id before the next begins: with lists at 6300 and 6305 the first
  // may hold four texts, since 6300 + 5 >= 6305 is refused.
  for (size_t i = 1; i < std::size(edgar_code_lists); ++i)
    if (edgar_code_lists[i - 1].first_id + edgar_code_lists[i - 1].count >=
        edgar_code_lists[i].first_id)
      return false;
  return true;
}

const char* read_edgar_string(int id) { return edgar_strings::get_string(id); }

// Its address, not its value, is the library's module handle.
const char edgar_module_mark = 0;

}  // namespace

namespace edgar_strings {

HINSTANCE instance() {
  register_table();
  return reinterpret_cast<HINSTANCE>(const_cast<char*>(&edgar_module_mark));
}

void register_table() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    // The handle is built here again rather than taken from instance(), which would re-enter
    // call_once on the same flag from inside it.
    support::register_string_table(reinterpret_cast<HINSTANCE>(const_cast<char*>(&edgar_module_mark)),
                                   read_edgar_string);
    support::register_resource_table(reinterpret_cast<HINSTANCE>(const_cast<char*>(&edgar_module_mark)),
                                     edgar_resources::find);
  });
}

const code_list* get_code_lists(size_t* count) {
  if (count) *count = std::size(edgar_code_lists);
  return edgar_code_lists;
}

const code_list* find_code_list(int first_id) {
  // Matches first ids alone; an id further inside a list gives null here, though get_string has a
  // text for it.
  for (const code_list& list : edgar_code_lists)
    if (list.first_id == first_id) return &list;
  return nullptr;
}

const char* get_string(int id) {
  if (const char* text = support::find_table_string(edgar_messages, id)) return text;
  const code_list* begin = std::begin(edgar_code_lists);
  const code_list* end = std::end(edgar_code_lists);
  // The last list starting at or before id.
  const code_list* after = std::upper_bound(begin, end, id, [](int v, const code_list& l) { return v < l.first_id; });
  if (after == begin) return nullptr;
  const code_list& list = after[-1];
  // Id 6307 falls to the list starting at 6305 and gives its entry 2; an id in the gap after a
  // list's last entry gives null.
  return id - list.first_id < list.count ? list.texts[id - list.first_id] : nullptr;
}

int lookup(const code_list& list, const char* text) {
  if (!text) return -1;
  for (int i = 0; i < list.count; ++i)
    if (qvxedgar_text::equal_nc(list.texts[i], text)) return i;
  return -1;
}

int get(const code_list& list, int index, char* buffer, size_t size) {
  qvxedgar_text::copy(buffer, size, "");
  // An index past the list gives an empty text, never another list's entry.
  if (index >= 0 && index < list.count) qvxedgar_text::copy(buffer, size, list.texts[index]);
  return 0;
}

static_assert(lists_in_order(), "code lists must be in id order and must not touch");

}  // namespace edgar_strings
