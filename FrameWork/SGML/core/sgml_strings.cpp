// The SGML library's string table, compiled in and registered with the base
// library's table registry the first time the library asks for it.
#include "FrameWork/SGML/core/sgml_strings.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "FrameWork/Support/core/string_table.h"

namespace {

struct string_entry {
  int id;
  const char* text;
};

// Sorted by id.
constexpr string_entry sgml_table[] = {
    {1121, "HTML escape character '%c' in word '%s' must be represented by a character entity '%s'"},
    {1122, "Control character %d in word '%s'"},
    {1123, "Non-ASCII character '%d' in word '%s' must be represented by a character entity '%s'"},
    {1124, "ASCII character %d in word '%s' is an invalid character"},
    {1511, "There is an improperly formatted rule (no declaration found)."},
    {1521, "Comment not properly terminated \"*/\""},
    {1525, "The selector or declaration is too large for application (max %d characters)."},
    {1526, "The class/ID selector component is too large (max %d characters)."},
    {1530, "There is a syntax error in the attribute selector: %s."},
    {1531, "The selector is too complex (max %d components)."},
    {1532, "There is an unknown pseudo class/element: %s."},
    {1533, "Additional data is not allowed on pseudo-class/element: %s."},
    {1534, "There is a missing language specifier on pseudo-class/element: %s."},
    {1535, "There is an unknown element: %s."},
    {1536, "There is an unknown attribute selector: %s."},
    {1537, "The selector is too complex (max %d parts)."},
    {2501, "CSS border information within HR will display inconsitently between various browsers)"},
};

const char module_mark = 0;

const char* read_entry(int id) {
  const auto* end = std::end(sgml_table);
  const auto* found = std::lower_bound(std::begin(sgml_table), end, id,
                                       [](const string_entry& e, int wanted) { return e.id < wanted; });
  return found != end && found->id == id ? found->text : nullptr;
}

}  // namespace

namespace sgml_strings {

HINSTANCE module() {
  static std::once_flag registered;
  HINSTANCE handle = const_cast<char*>(&module_mark);
  std::call_once(registered, [handle] { support::register_string_table(handle, read_entry); });
  return handle;
}

const char* load(int id) { return support::load_module_string(module(), id); }

}  // namespace sgml_strings
