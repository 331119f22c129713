// Searching the project database: entries by name, by qualified name and by
// any of their texts under the PROJECT_FIND_ modes, and the member flags as
// the names "Web", "Book", ... in text.
#include <cstring>
#include <string>

#include "FrameWork/Project/database/pdb_class.h"
#include "FrameWork/Project/database/pdb_text.h"
#include "FrameWork/Support/strings/xstring_word.h"

namespace {

// The names of the member bits, in bit order.
constexpr const char* MEMBER_NAMES[] = {"Web", "Book", "Help", "EDGAR", "Support", "UserA", "UserB"};

// The longest text a match compares when it lower-cases.
constexpr size_t MATCH_TEXT_LIMIT = 4095;

}  // namespace

// Compares the names as stored, ignoring case, and gives the lowest matching index. Entries
// without a name are passed over.
int pdb_class::find_entry(const char* name) {
  if (name == nullptr) return ERROR_PARAMETER;
  for (int i = 0; i < entries.used; ++i)
    if (entry(i)->name && pdb_text::equal_nc(entry(i)->name, name)) return i;
  return ERROR_EOD;
}

int pdb_class::find_match_string(const char* field, const char* text, uint32_t flags) {
  // A match is reported as 0, so callers test for == 0. A null field matches nothing, not even an
  // empty text.
  if (field == nullptr || text == nullptr) return ERROR_EOD;
  std::string a, b;
  if (!(flags & PROJECT_FIND_MATCH_CASE)) {
    // Only this mode cuts both sides to the limit; with PROJECT_FIND_MATCH_CASE the whole texts
    // are compared.
    a = pdb_text::lower(std::string_view(field, strnlen(field, MATCH_TEXT_LIMIT)));
    b = pdb_text::lower(std::string_view(text, strnlen(text, MATCH_TEXT_LIMIT)));
  } else {
    a = field;
    b = text;
  }
  bool match = false;
  switch (flags & PROJECT_FIND_MATCH_MASK) {
    case PROJECT_FIND_EXACT: match = a == b; break;
    // An empty text is contained in every field and starts every field, but equals only an empty
    // one.
    case PROJECT_FIND_CONTAINS: match = a.find(b) != std::string::npos; break;
    case PROJECT_FIND_STARTS_WITH: match = a.compare(0, b.size(), b) == 0; break;
    case PROJECT_FIND_WILDCARD: match = xString::is_wild_match(a.c_str(), b.c_str()) == 0; break;
    default: match = false;
  }
  return match ? 0 : ERROR_EOD;
}

// Gives the index of the first hit combined with the bit of the field that matched, so a caller
// must mask that bit off before using the index. Passing the plain index + 1 as start continues
// the search. One field per entry is reported: the name first, then the qualified name, then the
// table below in its order.
int pdb_class::find_entry(const char* text, int start, uint32_t flags) {
  if (text == nullptr) return ERROR_PARAMETER;
  uint32_t fields = flags & PROJECT_FIND_FIELD_MASK;
  if (fields == PROJECT_FIND_IN_ALL_FIELDS) fields = PROJECT_FIND_FIELD_MASK;
  char qualified[PDB_PATH_SIZE];
  for (int i = start < 0 ? 0 : start; i < entries.used; ++i) {
    pdb_entry_s* e = entry(i);
    if ((fields & PROJECT_FIND_ENTRY_NAME) && find_match_string(e->name, text, flags) == 0)
      return i | PROJECT_FIND_ENTRY_NAME;
    if ((fields & PROJECT_FIND_RESOLVED_NAME) && e->name) {
      get_qualified_filename(e->name, qualified);
      if (find_match_string(qualified, text, flags) == 0) return i | PROJECT_FIND_RESOLVED_NAME;
    }
    const struct {
      uint32_t bit;
      const char* value;
    } texts[] = {{PROJECT_FIND_TYPE, e->document_type},     {PROJECT_FIND_DESCRIPTION, e->description},
                 {PROJECT_FIND_COMMENT, e->comment},        {PROJECT_FIND_EDIT_STATUS, e->edit_status},
                 {PROJECT_FIND_SWITCHES, e->switches}};
    for (const auto& field : texts)
      if ((fields & field.bit) && find_match_string(field.value, text, flags) == 0)
        return i | static_cast<int>(field.bit);
  }
  return ERROR_EOD;
}

// There is no size parameter: all seven names together take 45 characters and the terminator, so
// out needs 46 bytes. Flags 0x5 give "Web, Help"; bits above the seven are ignored.
int pdb_class::member_to_string(uint32_t flags, char* out) {
  if (out == nullptr) return ERROR_PARAMETER;
  std::string text;
  for (size_t bit = 0; bit < std::size(MEMBER_NAMES); ++bit) {
    if (!(flags & (1u << bit))) continue;
    if (!text.empty()) text += ", ";
    text += MEMBER_NAMES[bit];
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}

// Each name is searched for anywhere in the text, so separators and order do not matter: "userb;
// web" gives 0x41. Words that are not member names are ignored, and *flags is replaced, not added
// to.
int pdb_class::string_to_member(const char* text, uint32_t* flags) {
  if (text == nullptr || flags == nullptr) return ERROR_PARAMETER;
  const std::string lowered = pdb_text::lower(text);
  uint32_t bits = 0;
  for (size_t bit = 0; bit < std::size(MEMBER_NAMES); ++bit)
    if (lowered.find(pdb_text::lower(MEMBER_NAMES[bit])) != std::string::npos) bits |= 1u << bit;
  *flags = bits;
  return 0;
}
