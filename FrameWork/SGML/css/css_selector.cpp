// Selector components of a palette's rules: the group parser that chains
// one component per comma-separated selector, the parts parser (element,
// one qualifier, relationship), comparisons and look-ups over the parts,
// and the debugging dumps.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/css/css_validate_detail.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"

namespace {

// Pseudo-classes by index; 0 is a placeholder no text can equal.
const char* const pseudo_classes[] = {"++!@#!JS", "active",     "after", "before", "first-child", "first-letter",
                                      "first-line", "focus",     "hover", "lang",   "link",        "visited"};
// Index of "lang" in the table above. read_part_qualifier compares it with the index it finds, so
// inserting an entry before "lang" means changing this number too.
constexpr int pseudo_lang = 9;
constexpr int pseudo_count = static_cast<int>(sizeof pseudo_classes / sizeof pseudo_classes[0]);

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

void skip_space(const char* text, int* p) {
  while (css_detail::is_blank(text[*p])) ++*p;
}

// The longest run of characters that `accept` takes, at most `max`.
template <typename Accept>
std::string read_run(const char* text, int* p, int max, Accept accept) {
  // A run that reaches max stops there and leaves the rest of the text at *p for the next reader;
  // an empty run leaves *p where it was.
  std::string run;
  while (text[*p] && accept(text[*p]) && static_cast<int>(run.size()) < max) run.push_back(text[(*p)++]);
  return run;
}

void clear_part(css_sel_parts_s* part) { *part = css_sel_parts_s{}; }

}  // namespace

// ---- The group ----

int css::parse_selector(const char* text, int rule) {
  if (rule < 0 || rule >= get_rule_count()) return ERROR_PARAMETER;
  // Unlinks the rule first, so a text with no component in it leaves -1, the same mark that ends a
  // chain of s_next links.
  rules[static_cast<size_t>(rule)].s_link = -1;
  int previous = -1;
  const char* p = text ? text : "";
  for (;;) {
    const char* comma = std::strchr(p, ',');
    std::string piece(p, comma ? static_cast<size_t>(comma - p) : std::strlen(p));
    size_t first = 0;
    while (first < piece.size() && css_detail::is_blank(piece[first])) ++first;
    size_t last = piece.size();
    while (last > first && css_detail::is_blank(piece[last - 1])) --last;
    piece = piece.substr(first, last - first);
    if (static_cast<int>(piece.size()) > CSS_SELECTOR_PIECE_MAX) {
      int rc = add_error(SGML_ERROR_ERROR, CSS_MSG_NAME_TOO_LARGE, CSS_SELECTOR_PIECE_MAX);
      if (IsSevere(rc)) return rc;
    } else if (!piece.empty()) {
      css_selector_s component{};
      // A component that cannot be read still returns 0 here, with its first part cleared, so it
      // takes a place in the chain but matches nothing in the look-ups.
      int rc = crack_selector_component(piece.c_str(), component.parts);
      if (rc < 0) return rc;
      component.s_next = -1;
      component.rx = rule;
      const int slot = get_selector_count();
      try {
        selectors.push_back(component);
      } catch (const std::bad_alloc&) {
        return ERROR_MEMORY;
      }
      css_rule_s& r = rules[static_cast<size_t>(rule)];
      // The first component kept becomes the head of the chain and lends its first part's element
      // to the rule's et. For "h1, p" stored in slots 4 and 5, s_link is 4, the s_next of slot 4
      // is 5 and that of slot 5 is -1.
      if (previous < 0) {
        r.s_link = slot;
        r.et = component.parts[0].element;
      } else {
        // The link is an index looked up afresh, because push_back may have moved the array and
        // left a kept pointer dangling.
        selectors[static_cast<size_t>(previous)].s_next = slot;
      }
      previous = slot;
    }
    if (!comma) break;
    p = comma + 1;
  }
  return 0;
}

// ---- One component ----

// Step 2: the element name of a part.
int css::read_part_name(const char* text, int* position, css_sel_parts_s* part, bool* failed) {
  // Digits, '-' and '*' are accepted in any position, and the branches below sort the result by
  // its first character. "h1" is looked up, "*" alone is the universal element, an empty name
  // means the part begins with its qualifier, and "2x" or "*a" is refused as unknown.
  const std::string name = read_run(text, position, CSS_SELECTOR_NAME_MAX,
                                    [](char c) { return is_letter(c) || is_digit(c) || c == '-' || c == '*'; });
  if (!name.empty() && is_letter(name[0])) {
    dtd* vocabulary = access ? access->get_dtd() : nullptr;
    uint32_t token = 0;
    int rc = vocabulary ? vocabulary->element_to_token(name.c_str(), &token) : ERROR_EOD;
    if (rc < 0) {
      // A severe code ends the parse through the return value, while an ordinary unknown name sets
      // *failed and returns 0, so that crack_selector_component can discard just this component.
      if (IsSevere(rc)) return rc;
      *failed = true;
      rc = add_error(SGML_ERROR_ERROR, CSS_MSG_UNKNOWN_ELEMENT, name.c_str());
      if (IsSevere(rc)) return rc;
      token = 0;
    }
    part->element = token;
  } else if (name == "*") {
    part->element = CSS_ELEMENT_UNIVERSAL;
  } else if (name.empty()) {
    // Must differ from 0, since the loops over parts stop at the first element of 0 and would not
    // see a part such as ".note".
    part->element = CSS_ELEMENT_NONE;
  } else {
    part->element = 0;
    *failed = true;
    int rc = add_error(SGML_ERROR_ERROR, CSS_MSG_UNKNOWN_ELEMENT, name.c_str());
    if (IsSevere(rc)) return rc;
  }
  return 0;
}

// The bracket of an attribute test, from the '[' on.
int css::read_attribute_bracket(const char* text, int* position, css_sel_parts_s* part, bool* failed, bool* ended) {
  int p = *position + 1;
  std::string inside;
  while (text[p] && text[p] != ']' && static_cast<int>(inside.size()) < CSS_SELECTOR_NAME_MAX) inside.push_back(text[p++]);
  if (text[p] != ']') {
    *position = p;
    *failed = *ended = true;
    int rc = add_error(SGML_ERROR_ERROR, CSS_MSG_ATTRIBUTE_SYNTAX, inside.c_str());
    return IsSevere(rc) ? rc : 0;
  }
  *position = p + 1;
  if (inside.empty()) {
    *failed = true;
    int rc = add_error(SGML_ERROR_ERROR, CSS_MSG_ATTRIBUTE_SYNTAX, "(not specified)");
    return IsSevere(rc) ? rc : 0;
  }
  size_t name_end = inside.size();
  part->qualifier = CSS_Q_ATTRIBUTE;
  // The character before the first '=' selects the operator and moves the end of the name back by
  // one. In "lang|=en" the '=' is at 5 and the '|' at 4, so the kind is CSS_Q_ATTRIBUTE_LANGUAGE
  // and the name is the 4 characters "lang".
  const size_t equals = inside.find('=');
  if (equals != std::string::npos) {
    part->qualifier = CSS_Q_ATTRIBUTE_EQUALS;
    name_end = equals;
    if (equals > 0 && inside[equals - 1] == '~') {
      part->qualifier = CSS_Q_ATTRIBUTE_WORD;
      name_end = equals - 1;
    } else if (equals > 0 && inside[equals - 1] == '|') {
      part->qualifier = CSS_Q_ATTRIBUTE_LANGUAGE;
      name_end = equals - 1;
    }
  }
  int offset = 0;
  // The whole bracket content goes into the pool, name, operator and value together; the name
  // alone is resolved to a token below. An offset is kept here, and normalize_selector_pointers
  // turns it into a pointer later.
  int rc = text_pool.put_string(inside.c_str(), static_cast<int>(inside.size()), &offset);
  if (rc < 0) return rc;
  part->text_offset = offset;
  std::string name = inside.substr(0, name_end);
  while (!name.empty() && css_detail::is_blank(name.back())) name.pop_back();
  size_t lead = 0;
  while (lead < name.size() && css_detail::is_blank(name[lead])) ++lead;
  name.erase(0, lead);
  dtd* vocabulary = access ? access->get_dtd() : nullptr;
  uint32_t token = 0;
  rc = vocabulary && !name.empty() ? vocabulary->attribute_to_token(name.c_str(), &token) : ERROR_EOD;
  if (rc < 0) {
    if (IsSevere(rc)) return rc;
    *failed = true;
    rc = add_error(SGML_ERROR_ERROR, CSS_MSG_UNKNOWN_ATTRIBUTE, name.c_str());
    if (IsSevere(rc)) return rc;
    token = 0;
  }
  part->token = token;
  return 0;
}

// Step 3: the part's qualifier. A chain of attribute tests takes further
// parts, each marked CSS_Q_CHAINED (see selector_parts_to_string).
int css::read_part_qualifier(const char* text, int* position, css_sel_parts_s* parts, int* index, bool* failed) {
  css_sel_parts_s* part = &parts[*index];
  part->qualifier = CSS_Q_NONE;
  skip_space(text, position);
  const char c = text[*position];
  if (c == '#' || c == '.') {
    ++*position;
    const std::string name = read_run(text, position, CSS_SELECTOR_NAME_MAX,
                                      [](char x) { return is_letter(x) || is_digit(x) || x == '-' || x == '_'; });
    part->qualifier = c == '#' ? CSS_Q_ID : CSS_Q_CLASS;
    if (!name.empty()) {
      int offset = 0;
      int rc = text_pool.put_string(name.c_str(), static_cast<int>(name.size()), &offset);
      if (rc < 0) return rc;
      part->text_offset = offset;
    }
    return 0;
  }
  if (c == ':') {
    ++*position;
    // Parentheses belong to the run, so "lang(en)" is read in one go and divided below: open is 4,
    // the name is "lang" and found becomes 9.
    const std::string pseudo =
        read_run(text, position, CSS_SELECTOR_NAME_MAX,
                 [](char x) { return is_letter(x) || is_digit(x) || x == '(' || x == ')' || x == '-' || x == '_'; });
    if (pseudo.empty()) {
      *failed = true;
      int rc = add_error(SGML_ERROR_ERROR, CSS_MSG_UNKNOWN_PSEUDO, "(not specified)");
      return IsSevere(rc) ? rc : 0;
    }
    part->qualifier = CSS_Q_PSEUDO;
    const size_t open = pseudo.find('(');
    const std::string name = pseudo.substr(0, open);
    int found = -1;
    for (int i = 1; i < pseudo_count; ++i)
      if (name == pseudo_classes[i]) found = i;
    int rc = 0;
    if (found < 0) {
      rc = add_error(SGML_ERROR_ERROR, CSS_MSG_UNKNOWN_PSEUDO, pseudo.c_str());
      *failed = true;
    } else if (found == pseudo_lang && open == std::string::npos) {
      rc = add_error(SGML_ERROR_ERROR, CSS_MSG_PSEUDO_LANGUAGE, pseudo.c_str());
      *failed = true;
    } else if (found != pseudo_lang && open != std::string::npos) {
      rc = add_error(SGML_ERROR_ERROR, CSS_MSG_PSEUDO_DATA, pseudo.c_str());
      *failed = true;
    }
    if (IsSevere(rc)) return rc;
    part->token = found < 0 ? 0 : static_cast<uint32_t>(found);
    int offset = 0;
    rc = text_pool.put_string(pseudo.c_str(), static_cast<int>(pseudo.size()), &offset);
    if (rc < 0) return rc;
    part->text_offset = offset;
    return 0;
  }
  if (c != '[') return 0;
  bool ended = false;
  int rc = read_attribute_bracket(text, position, part, failed, &ended);
  if (rc < 0 || ended) return rc;
  while (text[*position] == '[') {
    if (*index + 1 >= CSS_SELECTOR_PARTS) {
      *failed = true;
      rc = add_error(SGML_ERROR_ERROR, CSS_MSG_TOO_MANY_COMPONENTS, CSS_SELECTOR_PARTS);
      return IsSevere(rc) ? rc : 0;
    }
    // Each chained part repeats the element of the first one, because an element of 0 would end
    // the part list for its readers. "a[x][y]" fills two parts, both with the token of "a" and the
    // second marked as chained.
    const uint32_t element = part->element;
    ++*index;
    part = &parts[*index];
    clear_part(part);
    part->element = element;
    rc = read_attribute_bracket(text, position, part, failed, &ended);
    // Set after the call, since read_attribute_bracket assigns the qualifier and would wipe a flag
    // set earlier.
    part->qualifier |= CSS_Q_CHAINED;
    if (rc < 0 || ended) return rc;
  }
  return 0;
}

int css::crack_selector_component(const char* text, css_sel_parts_s* parts) {
  // Unused parts keep an element of 0, which is the end mark that the look-ups, the comparison and
  // the dumps rely on.
  for (int i = 0; i < CSS_SELECTOR_PARTS; ++i) clear_part(&parts[i]);
  if (!text) return 0;
  int rc = ensure_access();
  if (rc < 0) return rc;
  bool failed = false;
  int p = 0;
  skip_space(text, &p);
  int index = 0;
  while (text[p] && !failed) {
    const int start = p;
    css_sel_parts_s* part = &parts[index];
    rc = read_part_name(text, &p, part, &failed);
    if (rc < 0) return rc;
    // May move index forward over chained tests, so the code after this call goes by index and no
    // longer by part.
    rc = read_part_qualifier(text, &p, parts, &index, &failed);
    if (rc < 0) return rc;
    skip_space(text, &p);
    // Also catches a relationship sign with no part before it, as in "> p": neither reader takes
    // '>', so p has not moved.
    if (p == start && !failed) {
      // A character that starts no part: the component cannot be read.
      failed = true;
      rc = add_error(SGML_ERROR_ERROR, CSS_MSG_UNKNOWN_ELEMENT, text + p);
      if (IsSevere(rc)) return rc;
      break;
    }
    if (!text[p] || failed) break;
    if (index + 1 >= CSS_SELECTOR_PARTS) {
      failed = true;
      rc = add_error(SGML_ERROR_ERROR, CSS_MSG_TOO_MANY_PARTS, CSS_SELECTOR_PARTS);
      if (IsSevere(rc)) return rc;
      break;
    }
    // Text still left here that does not begin with '+' or '>' starts a descendant. The
    // relationship is written on the later part and tells how it stands to the one before: "ul >
    // li a" gives ul, then li as child, then a as descendant.
    uint8_t relationship = CSS_REL_DESCENDANT;
    if (text[p] == '+') {
      relationship = CSS_REL_FOLLOWER;
      ++p;
    } else if (text[p] == '>') {
      relationship = CSS_REL_CHILD;
      ++p;
    }
    skip_space(text, &p);
    ++index;
    clear_part(&parts[index]);
    parts[index].relationship = relationship;
  }
  // Clearing the first part is enough to make the component read as empty, although later parts
  // may still hold what was parsed. The return stays 0 because the error has already been
  // reported.
  if (failed) clear_part(&parts[0]);
  return 0;
}

// ---- Comparisons and look-ups ----

int css::compare_selectors(const css_sel_parts_s* a, const css_sel_parts_s* b) {
  for (int i = 0; i < CSS_SELECTOR_PARTS; ++i) {
    // Compared before the end test, so a shorter list differs from a longer one at the place where
    // one of them has 0.
    if (a[i].element != b[i].element) return ERROR_EOD;
    if (a[i].element == 0) return 0;
    if (a[i].qualifier != b[i].qualifier || a[i].token != b[i].token) return ERROR_EOD;
    if (std::strcmp(get_text(a[i].text_offset), get_text(b[i].text_offset)) != 0) return ERROR_EOD;
  }
  return 0;
}

// Fills the pointers from the offsets the parser left. It has to run after parsing and before
// find_selector_class_match, which reads part.text; components parsed later need another run.
int css::normalize_selector_pointers() {
  for (css_selector_s& component : selectors)
    for (css_sel_parts_s& part : component.parts) part.text = get_text(part.text_offset);
  return 0;
}

// Returns the position of the part within the component, so "ul li" searched for li gives 1. A
// part with a qualifier is passed over, and ERROR_EOD covers both no match and an index out of
// range.
int css::find_selector_element_match(int component, uint32_t element) {
  if (component < 0 || component >= get_selector_count()) return ERROR_EOD;
  const css_sel_parts_s* parts = selectors[static_cast<size_t>(component)].parts;
  for (int i = 0; i < CSS_SELECTOR_PARTS && parts[i].element; ++i)
    if (parts[i].element == element && parts[i].qualifier == CSS_Q_NONE) return i;
  return ERROR_EOD;
}

int css::find_selector_class_match(int component, uint32_t element, const char* class_name) {
  if (component < 0 || component >= get_selector_count() || !class_name) return ERROR_EOD;
  const css_sel_parts_s* parts = selectors[static_cast<size_t>(component)].parts;
  for (int i = 0; i < CSS_SELECTOR_PARTS && parts[i].element; ++i) {
    const css_sel_parts_s& part = parts[i];
    if (part.qualifier != CSS_Q_CLASS) continue;
    // A class part fits if it names the element itself, "*" or no element, so "p.note", "*.note"
    // and ".note" all fit a p of class note.
    if (part.element != element && part.element != CSS_ELEMENT_UNIVERSAL && part.element != CSS_ELEMENT_NONE) continue;
    if (std::strcmp(part.text ? part.text : "", class_name) == 0) return i;
  }
  return ERROR_EOD;
}

int css::get_class_name(int, uint32_t, char* output) {
  if (output) output[0] = 0;
  return ERROR_EOD;
}

// Steps through a rule's chain: it returns the component at *index and leaves its s_next there, so
// a caller starts from s_link and stops at -1. Calling once more with -1 is reported as an
// internal error and returns null.
css_selector_s* css::get_selector_component(int* index) {
  if (selectors.empty()) {
    mb::internal("css::get_selector_component", 1, -1);
    return nullptr;
  }
  if (!index || *index < 0 || *index >= get_selector_count()) {
    mb::internal("css::get_selector_component", 2, -1);
    return nullptr;
  }
  css_selector_s* component = &selectors[static_cast<size_t>(*index)];
  *index = component->s_next;
  return component;
}

// ---- Dumps ----

int css::dump_get_p_rel(const css_sel_parts_s* part, char* output) {
  static const char* const names[] = {"None", "Descendant", "Child", "Follow"};
  std::strcpy(output, part->relationship <= CSS_REL_FOLLOWER ? names[part->relationship] : "ERROR");
  return 0;
}

int css::dump_get_q_code(const css_sel_parts_s* part, char* output) {
  if (part->qualifier & CSS_Q_ERROR) {
    std::strcpy(output, "ERROR");
    return 0;
  }
  char name[DTD_NAME_BUFFER] = "";
  const int kind = part->qualifier & 0x07;
  dtd* vocabulary = access ? access->get_dtd() : nullptr;
  if (kind >= CSS_Q_ATTRIBUTE && kind <= CSS_Q_ATTRIBUTE_LANGUAGE) {
    if (!vocabulary || vocabulary->token_to_attribute(part->token, name) < 0)
      std::snprintf(name, sizeof name, "[0x%08X]", part->token);
  } else if (kind == CSS_Q_PSEUDO) {
    std::snprintf(name, sizeof name, "%s", part->token < static_cast<uint32_t>(pseudo_count) ? pseudo_classes[part->token] : "");
  }
  static const char* const codes[] = {"(none)", "ID", "Class", "ATT:", "ATT=", "ATT~=", "ATT|=", "Pseudo"};
  std::snprintf(output, DTD_NAME_BUFFER + 16, "%s%s", codes[kind], name);
  return 0;
}

int css::dump_selector_parts(const css_sel_parts_s* parts, const char* title) {
  if (title)
    support::adm_printf("\tSelector Parts (%s):", title);
  else
    support::adm_printf("\tDump Selector Parts:");
  static const char* const qualifiers[] = {"(none)", "ID", "Class", "ATT", "ATT =", "ATT ~=", "ATT |=", "Pseudo"};
  dtd* vocabulary = access ? access->get_dtd() : nullptr;
  for (int i = 0; i < CSS_SELECTOR_PARTS && parts[i].element; ++i) {
    const css_sel_parts_s& part = parts[i];
    char element[DTD_NAME_BUFFER + 16] = "";
    if (part.element == CSS_ELEMENT_UNIVERSAL)
      std::strcpy(element, "[*]");
    else if (!vocabulary || vocabulary->token_to_element(part.element, element) < 0)
      std::snprintf(element, sizeof element, "[0x%08X]", part.element);
    if (part.qualifier & CSS_Q_CHAINED) std::strcat(element, " extend");
    const int kind = part.qualifier & 0x07;
    const char* qualifier = (part.qualifier & CSS_Q_ERROR) ? "ERROR" : qualifiers[kind];
    char relationship[16];
    dump_get_p_rel(&part, relationship);
    char name[DTD_NAME_BUFFER + 16] = "";
    if (kind >= CSS_Q_ATTRIBUTE && kind <= CSS_Q_ATTRIBUTE_LANGUAGE) {
      if (!vocabulary || vocabulary->token_to_attribute(part.token, name) < 0)
        std::snprintf(name, sizeof name, "[0x%08X]", part.token);
    } else if (kind == CSS_Q_PSEUDO && part.token < static_cast<uint32_t>(pseudo_count)) {
      std::snprintf(name, sizeof name, "%s", pseudo_classes[part.token]);
    }
    // Read through the offset, so the dump works before normalize_selector_pointers has set the
    // pointers.
    const char* text = get_text(part.text_offset);
    support::adm_printf("\t   %2d - %-24s Qualifier: %-10s Relationship: %-12s :: %-16s %s", i, element, qualifier,
                        relationship, name, *text ? text : "--");
  }
  if (!access) return 0;
  static const char* const levels[] = {"None: ", "Info: ", "Advisory: ", "Warning: ", "Error: ", "Error: ", "String: "};
  const int count = access->element.get_error_count();
  for (int i = 0; i < count; ++i) {
    const sgml_error_s* entry = access->element.get_error_entry(i);
    const char* text = access->element.get_error_text(i);
    const char* level = entry->severity >= 0 && entry->severity <= 6 ? levels[entry->severity] : "Error: ";
    support::adm_printf("\t\tError Entry %3d %3d -> %s%s", entry->start_column, entry->start_line, level,
                        text ? text : "");
  }
  return 0;
}

int css::dump_selector_array() {
  // Goes in storage order and not along the chains, which is why the title shows s_next and rx. At
  // its longest the title takes 34 characters (7 + 11 + 5 + 11), well inside its 64 bytes.
  for (const css_selector_s& component : selectors) {
    char title[64];
    std::snprintf(title, sizeof title, "s_next=%d, rx=%d", component.s_next, component.rx);
    dump_selector_parts(component.parts, title);
  }
  return 0;
}
