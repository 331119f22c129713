// The tokenizer's markup readers: tags with their names, namespaces and
// attributes decoded into the bound element; markup declarations, processing
// instructions and CDATA sections; comments in their four modes; and
// server-script containers.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <string_view>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_ascii.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/core/sgml_parse.h"
#include "FrameWork/SGML/core/sgml_parse_copies.h"
#include "FrameWork/SGML/core/sgml_parse_names.h"
#include "FrameWork/SGML/core/sgml_parse_runs.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_char_class.h"

namespace {

bool is_space(int c) { return xString::is_word_space(static_cast<char16_t>(c)) != 0; }

bool is_letter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool is_name_char(int c) {
  return is_letter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':' || c == '_';
}

// A well-formed name: a letter, "_" or ":" first, then name characters.
bool is_well_formed_name(std::string_view name) {
  if (name.empty()) return false;
  if (!is_letter(name[0]) && name[0] != '_' && name[0] != ':') return false;
  for (char c : name)
    if (!is_name_char(static_cast<unsigned char>(c))) return false;
  return true;
}

bool has_upper(std::string_view text) {
  for (char c : text)
    if (c >= 'A' && c <= 'Z') return true;
  return false;
}

bool ends_with(const char* buffer, int length, const char* tail) {
  const int n = static_cast<int>(std::strlen(tail));
  return length >= n && std::memcmp(buffer + length - n, tail, static_cast<size_t>(n)) == 0;
}

bool equal_no_case(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    int x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'a' && x <= 'z') x -= 32;
    if (y >= 'a' && y <= 'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

std::string_view trim(std::string_view text) {
  size_t a = 0, b = text.size();
  while (a < b && is_space(static_cast<unsigned char>(text[a]))) ++a;
  while (b > a && is_space(static_cast<unsigned char>(text[b - 1]))) --b;
  return text.substr(a, b - a);
}

}  // namespace

// ---- Markup after "<" ----

int sgml_parse::read_raw_markup(char* buffer, int* length) {
  while (true) {
    const int rc = next_character();
    if (rc == ERROR_EOD) {
      end_item_at_read(*length);
      return 0;
    }
    if (rc < 0) return rc;
    if (!room(*length)) {
      add_parse_error(SPI_RC_OVERFLOW | SPI_RC_ELEMENT_ERROR, *length, nullptr, -1, -1, -1);
      end_item_here(*length);
      return 0;
    }
    buffer[(*length)++] = static_cast<char>(current);
    if (current == '>') {
      end_item_at_read(*length);
      return 0;
    }
  }
}

int sgml_parse::read_markup(char* buffer, int* length) {
  item_type = SPI_TYPE_TAG;
  buffer[(*length)++] = '<';
  if (!bound) return read_raw_markup(buffer, length);
  bound->start_column = item_start_x;
  bound->start_line = item_start_y;
  int rc = next_character();
  // White space after "<" stays in the item.
  while (rc == 0 && is_space(current)) {
    if (!room(*length)) {
      end_item_here(*length);
      add_parse_error(SPI_RC_OVERFLOW | SPI_RC_TAG_ERROR, *length, nullptr, -1, -1, -1);
      bound->end_column = item_end_x;
      bound->end_line = item_end_y;
      return 0;
    }
    buffer[(*length)++] = static_cast<char>(current);
    if (current == 13) ++line_end_count;
    rc = next_character();
  }
  if (rc == ERROR_EOD) {
    end_item_at_read(*length);
    add_parse_error(SPI_RC_NO_CLOSE_ERROR | SPI_RC_TAG_ERROR, 0, buffer, *length, -1, item_start_x, item_start_y);
    bound->end_column = item_end_x;
    bound->end_line = item_end_y;
    return 0;
  }
  if (rc < 0) return rc;

  if (current == '!' || current == '?' || current == '%') {
    const bool server = current == '%';
    if (!room(*length)) {
      end_item_here(*length);
      add_parse_error(SPI_RC_OVERFLOW | SPI_RC_TAG_ERROR, *length, nullptr, -1, -1, -1);
      bound->end_column = item_end_x;
      bound->end_line = item_end_y;
      return 0;
    }
    buffer[(*length)++] = static_cast<char>(current);
    // "<!" and "<?" take two more characters, "<%" one.
    for (int i = 0; i < (server ? 1 : 2); ++i) {
      rc = next_character();
      if (rc == ERROR_EOD) {
        // Cut off by the end of the data: the characters read are the item.
        end_item_at_read(*length);
        add_parse_error(SPI_RC_NO_CLOSE_ERROR | SPI_RC_TAG_ERROR, 0, buffer, *length, -1, item_start_x,
                        item_start_y);
        bound->end_column = item_end_x;
        bound->end_line = item_end_y;
        return 0;
      }
      if (rc < 0) return rc;
      if (!room(*length)) {
        end_item_here(*length);
        add_parse_error(SPI_RC_OVERFLOW | SPI_RC_TAG_ERROR, *length, nullptr, -1, -1, -1);
        bound->end_column = item_end_x;
        bound->end_line = item_end_y;
        return 0;
      }
      buffer[(*length)++] = static_cast<char>(current);
      if (current == '>' && !server) {
        end_item_at_read(*length);
        bound->end_column = item_end_x;
        bound->end_line = item_end_y;
        return 0;
      }
    }
    if (server)
      rc = parse_erb_container(buffer, length);
    else if (*length == 4 && std::memcmp(buffer, "<!--", 4) == 0)
      rc = parse_comment(buffer, length);
    else
      rc = parse_entity(buffer, length);
    bound->end_column = item_end_x;
    bound->end_line = item_end_y;
    return rc;
  }
  // A name read straight from "<" on the loaded line is found there in one
  // look: a start tag with more than its name may take a copy of an
  // earlier read, and a tag of its name alone ("<tr>", "</td>", which a
  // copy would cost as much as) is read on from there, as read_tag's step
  // by step read of the name would.
  if (tag_copies_on && *length == 1 && capacity > 3 && !injection && loaded_line == read_y && read_y >= 0 &&
      read_y < line_count && current_y == read_y && item_start_y == read_y && item_start_x >= 0 &&
      current_x == item_start_x + 1 && read_x == current_x + 1 && read_x <= line_length) {
    const unsigned char* line = reinterpret_cast<const unsigned char*>(line_data);
    const bool slash = current == '/';
    if (slash || !sgml_runs::element_name::stops.stop[current]) {
      // The name up to the first character that ends it or a ":" (which
      // ends a namespace prefix, left to the step by step read).
      int i = read_x;
      while (i < line_length && !sgml_runs::element_name::stops.stop[line[i]]) ++i;
      if (i < line_length && line[i] != '>') {
        if (!slash) return read_tag_or_copy(buffer, length);
      } else if (i < line_length && i - current_x > (slash ? 1 : 0) && i - current_x < capacity - 3) {
        const int n = i - current_x;  // the name's characters, "/" included
        // A short name goes over in one block where the line and the room
        // hold one (the bytes past it land in the free part of the buffer).
        if (n <= 16 && current_x + 16 <= line_length && capacity - 2 > 17)
          std::memcpy(buffer + 1, line + current_x, 16);
        else if (n <= 16)
          for (int c = 0; c < n; ++c) buffer[1 + c] = static_cast<char>(line[current_x + c]);
        else
          std::memcpy(buffer + 1, line + current_x, static_cast<size_t>(n));
        *length = 1 + n;
        current_x = i;
        read_x = i + 1;
        current = '>';
        if (read_name_only_tag(buffer, length)) return 0;
        return read_tag(buffer, length, 0);
      }
    }
  }
  return read_tag(buffer, length);
}

// ---- Tags ----

// A tag of its name alone whose name this parser read before under the DTD
// as it stands, with nothing that would add to the read (no error list, no
// case check): what read_tag would leave, without its look-ups. The name is
// stored after the "<" and `current` is its closing ">". False, with nothing
// changed, for any other, which read_tag reads.
[[gnu::always_inline]] inline bool sgml_parse::read_name_only_tag(char* buffer, int* length) {
  sgml_element* e = bound;
  const dtd* vocabulary = e->sgml_dtd;
  const size_t n = static_cast<size_t>(*length - 1);
  if (!vocabulary || !element_names || n > element_name_s::longest || (parser_flags & SPF_XHTML_STRICT) ||
      e->is_error_reporting())
    return false;
  const char* name = buffer + 1;
  // A name of up to eight bytes (none of them NUL) is its word.
  uint64_t word = 0;
  if (n <= 8)
    for (size_t i = 0; i < n; ++i) word |= uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
  const bool memo_holds = name_only_vocabulary == vocabulary && name_only_changes == vocabulary->changes() &&
                          name_only_space == default_name_space;
  // Two places for each pair of the names' hash, the later name first.
  name_only_s* pair = &name_only[(((word ^ (word >> 17)) * 0x9E3779B97F4A7C15ull) >> 60) & ~uint64_t{1}];
  const name_only_s* memo = pair[0].name == word ? &pair[0] : pair[1].name == word ? &pair[1] : nullptr;
  uint32_t element = 0, name_space = 0;
  bool from_dtd = false;
  if (word && memo_holds && memo) {
    element = memo->element;
    name_space = memo->name_space;
    from_dtd = memo->from_dtd;
  } else {
    if (!element_names->read_from(vocabulary)) return false;
    const element_name_s* kept = element_names->place(name, n, default_name_space, false);
    if (!kept->holds(name, n, default_name_space, false) || kept->found < 0 || !kept->token) return false;
    element = kept->token;
    name_space = kept->from_dtd && kept->set_space ? kept->entry_space : default_name_space;
    from_dtd = kept->from_dtd;
    if (word) {
      if (!memo_holds) {
        for (name_only_s& m : name_only) m.name = 0;
        name_only_vocabulary = vocabulary;
        name_only_changes = vocabulary->changes();
        name_only_space = default_name_space;
      }
      if (pair[0].name) pair[1] = pair[0];
      pair[0] = name_only_s{word, element, name_space, from_dtd};
    }
  }
  e->data.name_space = name_space;
  if (from_dtd) e->data.flags |= SGML_DATA_NAMESPACE_FROM_DTD;
  e->data.element = element;
  // The attributes' read meets the ">" at once.
  e->data.parameter_count = 0;
  buffer[(*length)++] = '>';
  end_item_at_read(*length);
  e->end_column = item_end_x;
  e->end_line = item_end_y;
  return true;
}

int sgml_parse::read_tag(char* buffer, int* length, int name_read) {
  sgml_element* e = bound;
  dtd* vocabulary = e->sgml_dtd;
  const int name_index = name_read >= 0 ? 1 : *length;
  int colon = name_read >= 0 ? name_read - 1 : -1;
  int rc = name_read >= 0 ? 1 : 0;
  // The element name.
  while (rc == 0) {
    const bool slash_first = current == '/' && *length == name_index;
    if (is_name_char(current) || slash_first) {
      if (!room(*length)) {
        end_item_here(*length);
        add_parse_error(SPI_RC_OVERFLOW | SPI_RC_TAG_ERROR, *length, nullptr, -1, -1, -1);
        item_result |= SPI_RC_NO_CLOSE_ERROR;
        break;
      }
      if (current == ':' && colon < 0) colon = *length - name_index;
      buffer[(*length)++] = static_cast<char>(current);
      take_run<sgml_runs::element_name>(buffer, length);
      rc = next_character();
      if (rc == ERROR_EOD) {
        end_item_at_read(*length);
        add_parse_error(SPI_RC_TAG_ERROR, 0, buffer, *length, -1, item_start_x, item_start_y);
        item_result |= SPI_RC_NO_CLOSE_ERROR;
        break;
      }
      if (rc < 0) return rc;
      continue;
    }
    if (is_space(current) || current == '>' || current == '/') {
      rc = 1;  // the name ended normally
      break;
    }
    // A character that belongs to no name: it starts the next item.
    end_item_here(*length);
    add_parse_error(SPI_RC_ELEMENT_ERROR | SPI_RC_TAG_ERROR, 0, buffer, *length, -1, item_start_x, item_start_y);
    item_result |= SPI_RC_NO_CLOSE_ERROR;
    break;
  }
  if (rc != 1) {
    e->end_column = item_end_x;
    e->end_line = item_end_y;
    return 0;
  }
  const int name_end = *length;
  const int after_name_x = current_x, after_name_y = current_y;
  // The name is terminated in place for the look-ups: the character after
  // it is not stored yet, and the room check left space for it.
  buffer[name_end] = 0;
  const char* name = buffer + name_index;
  const std::string_view name_view(name, static_cast<size_t>(name_end - name_index));
  const bool closing = name[0] == '/';

  // Namespace and local name.
  uint32_t name_space = default_name_space;
  bool prefixed = false;
  std::string prefixed_local;  // "/" and the name after the prefix, for a closing tag
  const char* local = name;
  size_t local_length = name_view.size();
  if (colon >= 0) {
    prefixed = true;
    const size_t from = closing ? 1 : 0;
    std::string prefix(name_view.substr(from, static_cast<size_t>(colon) - from));
    uint32_t token = 0;
    if (vocabulary && vocabulary->namespace_to_token(prefix.c_str(), &token) >= 0 && token) {
      name_space = token;
    } else {
      add_parse_error(SPI_RC_ELEMENT_NAMESPACE_ERROR | SPI_RC_TAG_ERROR | SPI_RC_ERROR_NAMESPACE_NOT_IN_DTD, 1,
                      prefix.c_str(), -1, item_start_x, item_start_y);
      if (e->put_string(prefix.c_str(), &name_space, static_cast<int>(prefix.size())) < 0) name_space = 0;
    }
    if (closing) {
      prefixed_local = "/";
      prefixed_local += name_view.substr(static_cast<size_t>(colon) + 1);
      local = prefixed_local.c_str();
      local_length = prefixed_local.size();
    } else {
      local = name + colon + 1;
      local_length = name_view.size() - static_cast<size_t>(colon) - 1;
    }
  }
  e->data.name_space = name_space;

  // Element token.
  uint32_t token = 0;
  int found = ERROR_EOD;
  element_name_s* kept_name = nullptr;
  if (vocabulary && local_length <= element_name_s::longest) {
    if (!element_names) element_names.reset(new (std::nothrow) element_names_s);
    if (element_names) {
      if (!element_names->read_from(vocabulary)) element_names->start_over(vocabulary);
      kept_name = element_names->place(local, local_length, name_space, prefixed);
    }
  }
  if (kept_name && kept_name->holds(local, local_length, name_space, prefixed)) {
    found = kept_name->found;
    token = kept_name->token;
    if (kept_name->from_dtd) {
      if (kept_name->set_space) e->data.name_space = kept_name->entry_space;
      e->data.flags |= SGML_DATA_NAMESPACE_FROM_DTD;
    }
  } else if (vocabulary) {
    bool set_space = false, from_dtd = false;
    uint32_t entry_space = 0;
    if (vocabulary->dtd_flags & DTD_FLAG_XML_SYNTAX) {
      found = vocabulary->element_to_token(local, &token, name_space);
      if (IsSevere(found)) return found;
      if ((found < 0 || !token) && !prefixed) {
        found = vocabulary->element_to_token(local, &token);
        if (IsSevere(found)) return found;
        if (found >= 0 && token) {
          token_entry_s entry{};
          if (vocabulary->element_get_entry(token, &entry) >= 0) {
            e->data.name_space = entry.name_space;
            set_space = true;
            entry_space = entry.name_space;
          }
          e->data.flags |= SGML_DATA_NAMESPACE_FROM_DTD;
          from_dtd = true;
        }
      }
    } else {
      found = vocabulary->element_to_token(local, &token);
      if (IsSevere(found)) return found;
    }
    if (kept_name) {
      // A look-up may sort the list: what the others were read from is gone.
      if (!element_names->read_from(vocabulary)) element_names->start_over(vocabulary);
      kept_name->keep(local, local_length, name_space, prefixed, found, token, set_space, from_dtd, entry_space);
    }
  }
  if (found >= 0 && token) {
    e->data.element = token;
  } else {
    const std::string_view bare = closing ? std::string_view(local + 1, local_length - 1)
                                          : std::string_view(local, local_length);
    uint32_t bits = SPI_RC_ELEMENT_ERROR;
    if (is_well_formed_name(bare)) bits |= SPI_RC_TAG_ERROR | SPI_RC_ERROR_ELEMENT_NOT_IN_DTD;
    add_parse_error(bits, 1, name, -1, item_start_x, item_start_y);
    if (e->put_string(local, &e->data.element, static_cast<int>(local_length)) < 0) e->data.element = 0;
  }
  if ((parser_flags & SPF_XHTML_STRICT) && has_upper(closing ? name_view.substr(1) : name_view))
    add_parse_error(SPI_RC_ELEMENT_CASE_ERROR, 1, closing ? name + 1 : name, -1, item_start_x, item_start_y);

  // The attributes.
  rc = get_parameters(buffer, length, name_space, 0);
  if (IsSevere(rc)) return rc;
  if (rc != 0) {
    // The tag was not closed: the item is "<" and the name.
    e->reset_errors();
    e->data.parameter_count = 0;
    e->data.flags &= static_cast<uint16_t>(~SGML_DATA_EMPTY_TAG);
    if (const int r = next_character_reset(after_name_x, after_name_y); r < 0) return r;
    *length = name_end;
    item_end_x = after_name_x;
    item_end_y = after_name_y;
    item_length = name_end;
    add_parse_error(SPI_RC_NO_CLOSE_ERROR, 0, buffer, name_end, -1, item_start_x, item_start_y);
    item_tag_left_open = true;
    ++tags_left_open;
  } else {
    end_item_at_read(*length);
  }
  e->end_column = item_end_x;
  e->end_line = item_end_y;
  return 0;
}

// ---- Tags met again ----

namespace {

// The short hash of a tag's bytes up to its first ">", never 0.
uint32_t tag_hash(const char* text, size_t n) {
  const uint32_t h = sgml_short_names::hash(text, n, 0x5A17u);
  return h ? h : 1;
}

}  // namespace

namespace {

uint64_t two_words(uint32_t high, uint32_t low) { return (static_cast<uint64_t>(high) << 32) | low; }

void element_words(const sgml_element* e, uint64_t* w) {
  w[0] = two_words(static_cast<uint32_t>(e->xml), e->element_flags);
  w[1] = two_words(e->default_name_space, e->element_name_space);
  w[2] = two_words(e->style_attribute, e->style_layout);
  w[3] = two_words(e->style_multi_line, static_cast<uint32_t>(e->bytes_per_parameter));
}

}  // namespace

void sgml_parse::tag_setting_take(tag_setting_s* t) const {
  const sgml_element* e = bound;
  const dtd* v = e->sgml_dtd;
  *t = tag_setting_s{};
  t->element = e;
  t->vocabulary = v;
  if (v) t->dtd_changes = v->changes();
  element_words(e, t->element_words);
  t->lookup_dtd = e->lookup_dtd;
  t->style_line_prefix = e->style_line_prefix;
  t->parser_words = two_words(parser_flags, default_name_space);
  t->checked_plain_changes = checked_plain_changes;
}

// Compared word by word, the differences folded together: one test at the
// end rather than one for each.
bool sgml_parse::tag_setting_holds(const tag_setting_s& t) const {
  const sgml_element* e = bound;
  const dtd* v = e->sgml_dtd;
  uint64_t w[4];
  element_words(e, w);
  uint64_t differ = (reinterpret_cast<uintptr_t>(t.element) ^ reinterpret_cast<uintptr_t>(e)) |
                    (reinterpret_cast<uintptr_t>(t.vocabulary) ^ reinterpret_cast<uintptr_t>(v)) |
                    (reinterpret_cast<uintptr_t>(t.lookup_dtd) ^ reinterpret_cast<uintptr_t>(e->lookup_dtd)) |
                    (reinterpret_cast<uintptr_t>(t.style_line_prefix) ^
                     reinterpret_cast<uintptr_t>(e->style_line_prefix)) |
                    (t.parser_words ^ two_words(parser_flags, default_name_space)) |
                    (t.checked_plain_changes ^ checked_plain_changes) | (t.dtd_changes ^ (v ? v->changes() : 0));
  for (int i = 0; i < 4; ++i) differ |= w[i] ^ t.element_words[i];
  return differ == 0;
}

void sgml_parse::tag_setting_bind() {
  if (tag_copies->setting_held && tag_setting_holds(tag_copies->setting)) return;
  tag_copies->forget();
  tag_setting_take(&tag_copies->setting);
  tag_copies->setting_held = true;
}

namespace {

// The kept reads the last parser of this thread left.
thread_local std::unique_ptr<sgml_parse::tag_copies_s> left_tag_copies;

}  // namespace

std::unique_ptr<sgml_parse::tag_copies_s> sgml_parse::adopt_tag_copies() {
  if (left_tag_copies) return std::move(left_tag_copies);
  return std::unique_ptr<tag_copies_s>(new (std::nothrow) tag_copies_s);
}

void sgml_parse::leave_tag_copies() {
  if (tag_copies) left_tag_copies = std::move(tag_copies);
}

// A tag read in one line from a "<" followed at once by its name: if the
// same bytes were read before under the same setting, the copy of that
// read; else the read itself, kept where it can be copied exactly (closed
// on its line, nothing cut, no error entries, the record empty before it).
int sgml_parse::read_tag_or_copy(char* buffer, int* length) {
  sgml_element* e = bound;
  const int start = item_start_x, y = item_start_y;
  // read_markup comes here only for a name read straight from "<" on the
  // loaded line (copies on, nothing injected, the "<" alone stored, the
  // name's first character `current` just read there).
  const bool plain_start = e->style_notes == nullptr && (is_name_char(current) || current == '/');
  if (!plain_start) return read_tag(buffer, length);
  const char* at = line_data + start;
  const int available = line_length - start;
  const void* close = available > 2 ? std::memchr(at + 2, '>', static_cast<size_t>(available - 2)) : nullptr;
  if (!close) return read_tag(buffer, length);
  const int first_close = static_cast<int>(static_cast<const char*>(close) - at);
  if (first_close >= static_cast<int>(tag_copy_s::longest)) return read_tag(buffer, length);
  if (!tag_copies) {
    tag_copies = adopt_tag_copies();
    if (!tag_copies) return read_tag(buffer, length);
  }
  // The record's flags a clearing keeps (a font shorthand met in the tag
  // before) are part of what a read starts from: each state keeps its own.
  const uint16_t flags_before = e->data.flags;
  // A tag from column 0xFFFF on has every column its read sets held at
  // 0xFFFF: its reads are alike wherever it stands there, and kept apart
  // from those nearer the line's start.
  const bool far = start >= 0xFFFF;
  const uint32_t hash = tag_hash(at, static_cast<size_t>(first_close) + 1) ^ (uint32_t{flags_before} * 0x9E3779B1u) ^
                        (far ? 0x85EBCA6Bu : 0u);
  tag_copy_s* k = &tag_copies->kept[hash % tag_copies_s::places];
  // Bytes met for the first time are only marked as seen: a tag kept is
  // one met at least twice.
  if (k->hash != hash) {
    k->hash = hash;
    k->held = false;
    k->refused = false;
    return read_tag(buffer, length);
  }
  const int kept_length = static_cast<int>(k->text_size);
  // Most tags are short: compared a few words at a time in place.
  const bool same_bytes = k->held && kept_length <= available &&
                          (kept_length <= 32 ? sgml_short_names::same(k->text(), at, static_cast<size_t>(kept_length))
                                             : std::memcmp(k->text(), at, static_cast<size_t>(kept_length)) == 0);
  if (same_bytes && k->refused) return read_tag(buffer, length);
  const bool empty_record = !(flags_before & SGML_DATA_PACKED) && e->data.parameter_count == 0 &&
                            e->data.heap_last_position == 0 && item_result == 0 && e->get_error_count() == 0;
  // The copy, where the setting is the one it was kept under (a changed
  // one forgets every kept read).
  if (same_bytes && empty_record && kept_length < capacity - 2 && k->far == far &&
      (far || start + kept_length < 0xFFFF) && k->flags_before == flags_before &&
      (k->columns_known || k->start_x == start) && (k->error_columns_known || k->start_x == start) &&
      (k->error_lines_known || k->start_y == y)) {
    tag_setting_bind();  // (which forgets k too when the setting changed)
    if (k->held && take_tag_copy(*k, buffer, length, start)) return 0;
  }

  // The read, watched.
  const dtd* v = e->sgml_dtd;
  const dtd_css_position_seen seen = dtd::css_position_seen_hook();
  // Without a way to see the CSS validator's notes a read's effects are not all known.
  const bool keepable = empty_record && !(v && v->css_validator && !seen);
  uint64_t notes_before = 0;
  if (keepable && seen) seen(e, &notes_before);
  tag_read_marks = 0;
  const int rc = read_tag(buffer, length);
  if (rc != 0 || !keepable) return rc;
  const int n = *length;
  if (item_tag_left_open || overflow_length || (item_result & SPI_RC_OVERFLOW) || loaded_line != y || read_y != y ||
      item_end_y != y || item_end_x != start + n || read_x != start + n || current != '>' ||
      n > static_cast<int>(tag_copy_s::longest) || n >= capacity - 2 || (!far && start + n >= 0xFFFF) ||
      (e->data.flags & SGML_DATA_PACKED) || std::memcmp(buffer, line_data + start, static_cast<size_t>(n)) != 0)
    return rc;
  int noted = -1;
  // Error entries are kept with the read, but not where columns are held
  // (their columns are not) and not past a few.
  const int error_count = e->get_error_count();
  bool refuse = error_count != 0 && (far || error_count > tag_copy_errors_kept);
  if (seen && !refuse) {
    uint64_t notes_after = 0;
    const int position = seen(e, &notes_after);
    if (notes_after != notes_before) {
      // A note of position 0, or one for another element, is not replayed.
      refuse = position <= 0;
      noted = position;
    }
  }
  if (refuse) {
    // A read of these bytes that cannot be copied (error entries, a note
    // not replayed) is marked as such while the setting stands, so that
    // the next is read at once.
    tag_setting_bind();
    k = &tag_copies->kept[hash % tag_copies_s::places];
    if (!k->held || k->hash != hash) {
      k->hash = hash;
      k->held = k->hold(buffer, static_cast<size_t>(n), nullptr, 0, nullptr, 0);
      k->refused = true;
    }
    return rc;
  }
  // The setting as it stands after the read (a look-up may have sorted a
  // list of the DTD) is the one the read is kept under.
  tag_setting_bind();
  k = &tag_copies->kept[hash % tag_copies_s::places];
  if (k->held && k->hash == hash && !k->refused && k->text_size == static_cast<uint32_t>(n) &&
      std::memcmp(k->text(), buffer, static_cast<size_t>(n)) == 0) {
    const bool learns_columns = k->start_x != start && (!k->columns_known || !k->error_columns_known);
    const bool learns_lines = k->start_y != y && !k->error_lines_known;
    if (!far && (learns_columns || learns_lines)) same_tag_read(k, n, start, flags_before, noted);
    return rc;
  }
  k->hash = hash;
  keep_tag_copy(k, buffer, n, start, flags_before, noted);
  if (far) {
    // Its columns stay where they are held.
    if (k->slot_count) std::memset(k->moves(), 0, k->slot_count);
    k->columns_known = true;
  }
  k->far = far;
  return rc;
}

void sgml_parse::keep_tag_copy(tag_copy_s* k, const char* buffer, int length, int start, uint16_t flags_before,
                               int noted) {
  const sgml_element* e = bound;
  const sgml_data_s& d = e->data;
  k->held = false;
  if (!k->hold(buffer, static_cast<size_t>(length), d.parameters, d.parameter_count, d.heap,
               static_cast<size_t>(d.heap_last_position)))
    return;
  k->refused = false;
  // The columns a read sets are those of its names, values and slash, each
  // past the tag's "<" and name; the others stay 0. Any other column, and
  // the slots are learnt from a second read elsewhere.
  k->columns_known = true;
  for (uint16_t i = 0; i < d.parameter_count; ++i) {
    const int column = d.parameters[i].column;
    if (column >= start + 2 && column < start + length) k->moves()[i] = 1;
    else if (column != 0) k->columns_known = false;
  }
  k->start_x = start;
  k->result_bits = item_result;
  k->line_ends = line_end_count;
  k->element = d.element;
  k->name_space = d.name_space;
  k->flags_before = flags_before;
  k->flags_after = d.flags;
  k->marks = tag_read_marks;
  k->style_offset = e->style_offset;
  k->style_column = e->style_column - start;
  k->element_status = e->element_status;
  k->value_kept = e->value_kept;
  k->noted_position = noted;
  k->start_y = item_start_y;
  k->errors.clear();
  k->error_texts.clear();
  k->error_moves.clear();
  const int error_count = bound->get_error_count();
  k->error_columns_known = k->error_lines_known = error_count == 0;
  try {
    for (int i = 0; i < error_count; ++i) {
      const sgml_error_s* entry = bound->get_error_entry(i);
      const char* text = bound->get_error_text(i);
      // An entry left to take the element's position when replayed would
      // not keep the one it has.
      if (!entry || entry->start_column == -1) return;
      k->errors.push_back(*entry);
      k->error_texts.append(text ? text : "");
      k->error_texts.push_back('\0');
    }
    k->error_moves.assign(k->errors.size(), 0);
  } catch (const std::bad_alloc&) {
    return;
  }
  k->held = true;
}

// A second read of kept bytes that began elsewhere: the same in all but
// the slot columns, each of which either stays or moves with the tag, and
// the copy may be taken wherever the tag begins; anything else and these
// bytes are read each time.
namespace {

// The six numbers of an error entry that may move with the tag.
void error_numbers(const sgml_error_s& entry, int* n) {
  n[0] = entry.start_column;
  n[1] = entry.start_line;
  n[2] = entry.end_column;
  n[3] = entry.end_line;
  n[4] = entry.offset;
  n[5] = entry.parameter;
}

void set_error_numbers(sgml_error_s* entry, const int* n) {
  entry->start_column = n[0];
  entry->start_line = n[1];
  entry->end_column = n[2];
  entry->end_line = n[3];
  entry->offset = static_cast<int16_t>(n[4]);
  entry->parameter = static_cast<int16_t>(n[5]);
}

}  // namespace

bool sgml_parse::same_tag_read(tag_copy_s* k, int length, int start, uint16_t flags_before,
                               int noted) {
  sgml_element* e = bound;
  const sgml_data_s& d = e->data;
  const int dx = start - k->start_x;
  const int dy = item_start_y - k->start_y;
  bool same = static_cast<uint32_t>(length) == k->text_size && k->result_bits == item_result &&
              k->line_ends == line_end_count && k->element == d.element && k->name_space == d.name_space &&
              k->flags_before == flags_before && k->flags_after == d.flags && k->marks == tag_read_marks &&
              k->noted_position == noted && k->slot_count == d.parameter_count &&
              k->heap_size == static_cast<uint32_t>(d.heap_last_position) &&
              (k->heap_size == 0 || std::memcmp(k->heap(), d.heap, k->heap_size) == 0);
  if (same && (k->marks & TAG_READ_NAMED)) same = k->style_offset == e->style_offset;
  if (same && (k->marks & TAG_READ_VALUED)) same = k->style_column == e->style_column - start;
  if (same && (k->marks & TAG_READ_STATUS)) same = k->element_status == e->element_status;
  if (same && (k->marks & TAG_READ_TRANSLATED)) same = k->value_kept == e->value_kept;
  // The slots' columns are learnt from a read in another column; in the
  // same column each stays where it was.
  std::vector<uint8_t> slot_moves(k->moves(), k->moves() + k->slot_count);
  for (uint32_t i = 0; same && i < k->slot_count; ++i) {
    sgml_parameter_s kept;
    std::memcpy(&kept, k->slots() + i, sizeof kept);
    const sgml_parameter_s& now = d.parameters[i];
    const int moved = static_cast<int>(now.column) - static_cast<int>(kept.column);
    if (dx != 0 && moved == dx) slot_moves[i] = 1;
    else if (moved == 0) slot_moves[i] = dx != 0 ? 0 : slot_moves[i];
    else same = false;
    kept.column = now.column;
    same = same && std::memcmp(&kept, &now, sizeof kept) == 0;
  }
  // The error entries: the same codes, severities and texts, and each
  // number where it was or moved with the column or the line (a move both
  // ways at once is not told apart, and teaches nothing).
  const int error_count = e->get_error_count();
  same = same && error_count == static_cast<int>(k->errors.size());
  std::vector<uint16_t> error_moves = k->error_moves;
  const bool column_open = dx != 0 && !k->error_columns_known, line_open = dy != 0 && !k->error_lines_known;
  bool columns_learnt = column_open, lines_learnt = line_open;
  size_t text_at = 0;
  for (int i = 0; same && i < error_count; ++i) {
    const sgml_error_s* now = e->get_error_entry(i);
    const char* text = e->get_error_text(i);
    const sgml_error_s& kept = k->errors[static_cast<size_t>(i)];
    const size_t text_length = text ? std::strlen(text) : 0;
    same = now && now->code == kept.code && now->severity == kept.severity &&
           text_at + text_length < k->error_texts.size() &&
           std::memcmp(k->error_texts.data() + text_at, text ? text : "", text_length + 1) == 0;
    text_at += text_length + 1;
    if (!same) break;
    int was[6], is[6];
    error_numbers(kept, was);
    error_numbers(*now, is);
    uint16_t& moves = error_moves[static_cast<size_t>(i)];
    for (int f = 0; f < 6 && same; ++f) {
      const uint16_t column_bit = static_cast<uint16_t>(1u << (2 * f));
      const uint16_t line_bit = static_cast<uint16_t>(column_bit << 1);
      // What is known already is taken off; what is learnt is the rest.
      int rest = is[f] - was[f];
      if (!column_open && (moves & column_bit)) rest -= dx;
      if (!line_open && (moves & line_bit)) rest -= dy;
      if (column_open && line_open && dx == dy) {
        if (rest == dx) columns_learnt = lines_learnt = false;  // either: nothing learnt
        else if (rest == 0) moves &= static_cast<uint16_t>(~(column_bit | line_bit));
        else same = false;
      } else if (rest == 0) {
        if (column_open) moves &= static_cast<uint16_t>(~column_bit);
        if (line_open) moves &= static_cast<uint16_t>(~line_bit);
      } else if (column_open && rest == dx) {
        moves = static_cast<uint16_t>((moves | column_bit) & (line_open ? ~line_bit : 0xFFFF));
      } else if (line_open && rest == dy) {
        moves = static_cast<uint16_t>((moves | line_bit) & (column_open ? ~column_bit : 0xFFFF));
      } else {
        same = false;
      }
    }
  }
  if (same) {
    std::copy(slot_moves.begin(), slot_moves.end(), k->moves());
    if (dx != 0) k->columns_known = true;
    k->error_moves = error_moves;
    if (columns_learnt) k->error_columns_known = true;
    if (lines_learnt) k->error_lines_known = true;
  } else {
    k->refused = true;
  }
  return same;
}

bool sgml_parse::take_tag_copy(const tag_copy_s& k, char* buffer, int* length, int start) {
  sgml_element* e = bound;
  sgml_data_s& d = e->data;
  const size_t count = k.slot_count;
  if (count > d.parameter_slots) return false;
  if (k.heap_size) {
    // The record is empty: the heap is taken from its start, as
    // get_next_heap_position would take it where no growth is needed.
    if (!(d.flags & SGML_DATA_PACKED) && d.heap_last_position == 0 &&
        k.heap_size < static_cast<uint32_t>(d.heap_size) && k.heap_size <= static_cast<uint32_t>(SGML_HEAP_LAST_POSITION)) {
      d.heap_last_position = static_cast<int>(k.heap_size);
    } else {
      const int position = sgml_data::get_next_heap_position(&d, static_cast<int>(k.heap_size));
      if (position != 0) {
        if (position > 0) d.heap_last_position = 0;
        return false;
      }
    }
    std::memcpy(d.heap, k.heap(), k.heap_size);
  }
  if (!k.errors.empty()) {
    // The entries as the read added them, their numbers moved with the tag.
    const int dx = start - k.start_x, dy = item_start_y - k.start_y;
    const char* text = k.error_texts.c_str();
    for (size_t i = 0; i < k.errors.size(); ++i) {
      sgml_error_s entry = k.errors[i];
      int n[6];
      error_numbers(entry, n);
      for (int f = 0; f < 6; ++f) {
        if (k.error_moves[i] & (1u << (2 * f))) n[f] += dx;
        if (k.error_moves[i] & (2u << (2 * f))) n[f] += dy;
      }
      set_error_numbers(&entry, n);
      if (e->add_error(&entry, text) < 0) {
        e->reset_errors();
        d.heap_last_position = 0;
        return false;
      }
      text += std::strlen(text) + 1;
    }
  }
  if (count) std::memcpy(d.parameters, k.slots(), sizeof(sgml_parameter_s) * count);
  if (const int dx = start - k.start_x; dx != 0)
    for (size_t i = 0; i < count; ++i)
      if (k.moves()[i]) d.parameters[i].column = static_cast<uint16_t>(d.parameters[i].column + dx);
  d.parameter_count = static_cast<uint16_t>(count);
  d.element = k.element;
  d.name_space = k.name_space;
  d.flags = k.flags_after;
  const int n = static_cast<int>(k.text_size);
  std::memcpy(buffer, k.text(), static_cast<size_t>(n));
  *length = n;
  const int y = item_start_y;
  current = '>';
  current_x = start + n - 1;
  current_y = y;
  read_x = start + n;
  item_end_x = start + n;
  item_end_y = y;
  item_result |= k.result_bits;
  line_end_count += k.line_ends;
  e->end_column = item_end_x;
  e->end_line = y;
  if (k.marks & TAG_READ_NAMED) e->style_offset = k.style_offset;
  if (k.marks & TAG_READ_VALUED) {
    e->style_column = start + k.style_column;
    e->style_line = y;
  }
  if (k.marks & TAG_READ_STATUS) e->element_status = k.element_status;
  if (k.marks & TAG_READ_TRANSLATED) e->value_kept = k.value_kept;
  if (k.noted_position > 0)
    if (dtd_css_position_note note = dtd::css_position_hook()) note(e, k.noted_position);
  return true;
}

// Reads attributes up to ">" (or "?" for a processing instruction), which
// is stored. 0; ERROR_SOFT for a "<" or a full buffer inside a value,
// ERROR_OVERFLOW for a full buffer elsewhere, ERROR_EOD at the end of the
// data; fatal errors unchanged.
int sgml_parse::get_parameters(char* buffer, int* length, uint32_t name_space, int processing_instruction) {
  sgml_element* e = bound;
  if (!e) return ERROR_CONDITION;
  // Values of plain elements the caller does not read stay text.
  bool as_text = false;
  if ((parser_flags & SPF_PLAIN_VALUES_AS_TEXT) && name_space == 0 && e->data.name_space == 0 && !processing_instruction) {
    as_text = true;
    if (checked_plain_marks & checked_plain_mark(e->data.element))
      for (int i = 0; i < checked_plain_count && as_text; ++i)
        if (checked_plain[i] == e->data.element) as_text = false;
  }
  // Tags read for their names only: every attribute is read to its end as
  // below (so the tag ends where it always does) but not decoded.
  const bool names_only = (parser_flags & SPF_TAG_NAMES_ONLY) != 0;
  dtd* vocabulary = e->sgml_dtd;
  e->data.parameter_count = 0;
  bool after_slash = false;
  bool case_error = false;
  int rc = 0;
  auto store = [&](int c) -> bool {
    if (!room(*length)) return false;
    buffer[(*length)++] = static_cast<char>(c);
    return true;
  };
  auto skip = [&]() -> int {
    while (is_space(current)) {
      if (!store(current)) return ERROR_OVERFLOW;
      if (current == 13) ++line_end_count;
      if (const int r = next_character(); r < 0) return r;
    }
    return 0;
  };
  while (true) {
    if ((rc = skip()) != 0) return rc;
    if (current == '>' || (processing_instruction && current == '?')) {
      if (!store(current)) return ERROR_OVERFLOW;
      break;
    }
    if (current == '<') return ERROR_SOFT;
    if (current == '/') {
      const int index = *length;
      e->data.flags |= SGML_DATA_EMPTY_TAG;
      const int slot = names_only ? -1 : sgml_data::get_parameter_last_slot(&e->data);
      if (slot < 0) {
        if (!names_only) add_parse_error(SPI_RC_TO_MANY_PARAMETERS, index, nullptr, -1, current_x, current_y);
      } else {
        sgml_parameter_s& s = e->data.parameters[slot];
        s.token = SGML_EMPTY_TAG_MARKER;
        s.value = 0;
        s.name_space = 0;
        s.name_offset = static_cast<uint16_t>(index > 0xFFFF ? 0xFFFF : index);
        s.column = static_cast<uint16_t>(current_x > 0xFFFF ? 0xFFFF : current_x);
        s.line_offset = static_cast<int16_t>(current_y - item_start_y);
        s.flags = 0;
        const bool xml_allowed = (vocabulary && (vocabulary->dtd_flags & DTD_FLAG_HTML5)) ||
                                 (e->element_flags & 0x20000u);
        if (!xml_allowed) {
          add_parse_error(SPI_RC_TAG_ERROR, index, "XML syntax used in a non-XML document", slot, current_x,
                          current_y);
          s.flags |= 0x3;
        }
        if (index > 0 && !is_space(static_cast<unsigned char>(buffer[index - 1])))
          s.flags |= SGML_PARAM_NO_SPACE_BEFORE_SLASH;
      }
      after_slash = true;
      if (!store('/')) return ERROR_OVERFLOW;
      if ((rc = next_character()) != 0) return rc;
      continue;
    }

    // The attribute's name.
    const int name_index = *length;
    const int name_x = current_x, name_y = current_y;
    int colon = -1;
    while (!is_space(current) && current != '=' && current != '>' && current != '/' &&
           !(processing_instruction && current == '?')) {
      if (current == ':' && colon < 0) colon = *length - name_index;
      if (!store(current)) return ERROR_OVERFLOW;
      take_run<sgml_runs::attribute_name>(buffer, length);
      if ((rc = next_character()) != 0) return rc;
    }
    if (*length == name_index && current != '=') continue;
    // The name is terminated in place for the look-ups (the character after
    // it is not stored yet); later stores overwrite the terminator.
    const int name_length = *length - name_index;
    buffer[*length] = 0;
    const char* name = buffer + name_index;
    const std::string_view name_view(name, static_cast<size_t>(name_length));
    const char* local = name;
    size_t local_length = name_view.size();
    uint32_t slot_space = 0;
    uint32_t token = 0;
    uint32_t type = 0x50000000u;
    bool unknown = false;
    std::string xmlns_prefix;
    bool is_xmlns = false;
    if (names_only) {
      // Read past, not decoded.
    } else if (vocabulary && (vocabulary->dtd_flags & DTD_FLAG_XML_SYNTAX) &&
        (name_view == "xmlns" || name_view.substr(0, 6) == "xmlns:")) {
      is_xmlns = true;
      token = TOKEN_XML_XMLNS;
      type = 0;
      if (name_view.size() > 6) {
        xmlns_prefix = name_view.substr(6);
        if (xmlns_prefix.size() > 74) {
          add_parse_error(SPI_RC_OVERFLOW, name_index, nullptr, -1, name_x, name_y);
          add_parse_error(SPI_RC_ELEMENT_ERROR, name_index, name, -1, name_x, name_y);
          xmlns_prefix.resize(74);
        }
      }
    } else {
      bool prefixed = false;
      if (colon >= 0) {
        prefixed = true;
        std::string prefix(name_view.substr(0, static_cast<size_t>(colon)));
        local = name + colon + 1;
        local_length = name_view.size() - static_cast<size_t>(colon) - 1;
        uint32_t ns = 0;
        if (vocabulary && vocabulary->namespace_to_token(prefix.c_str(), &ns) >= 0 && ns) {
          slot_space = ns;
        } else {
          add_parse_error(SPI_RC_ATTRIBUTE_NAMESPACE_ERROR | SPI_RC_TAG_ERROR | SPI_RC_ERROR_NAMESPACE_NOT_IN_DTD,
                          name_index, prefix.c_str(), -1, name_x, name_y);
          if (e->put_string(prefix.c_str(), &slot_space, static_cast<int>(prefix.size())) < 0) slot_space = 0;
        }
      }
      const std::string_view local_view(local, local_length);
      int found = ERROR_EOD;
      bool known_type = false;  // the type below was found with the token
      if (processing_instruction) {
        if (local_view == "encoding") token = TOKEN_XML_ENCODING;
        else if (local_view == "standalone") token = TOKEN_XML_STANDALONE;
        else if (local_view == "version") token = TOKEN_XML_VERSION;
        found = token ? 0 : ERROR_EOD;
      } else if (vocabulary) {
        const bool xml_names = (vocabulary->dtd_flags & DTD_FLAG_XML_SYNTAX) != 0;
        uint8_t way = 0;
        uint32_t way_space = 0;
        if (xml_names && prefixed && !sgml_is_heap_string(slot_space)) {
          way = 2;
          way_space = slot_space;
        } else if (name_space && !sgml_is_heap_string(name_space)) {
          way = 1;
          way_space = name_space;
        }
        attribute_name_s* kept_name = nullptr;
        if (local_length <= attribute_name_s::longest) {
          if (!attribute_names) attribute_names.reset(new (std::nothrow) attribute_names_s);
          if (attribute_names) {
            if (!attribute_names->read_from(vocabulary)) attribute_names->start_over(vocabulary);
            kept_name = attribute_names->place(local, local_length, way_space, way);
          }
        }
        if (kept_name && kept_name->holds(local, local_length, way_space, way)) {
          found = kept_name->found;
          token = kept_name->token;
          type = kept_name->type;
          known_type = true;
        } else {
          if (way == 2) {
            found = vocabulary->attribute_to_token(local, &token, slot_space);
          } else if (way == 1) {
            found = vocabulary->attribute_to_token(local, &token, name_space);
            if (IsSevere(found)) return found;
            if (found < 0 || !token) found = vocabulary->attribute_to_token(local, &token);
          } else {
            found = vocabulary->attribute_to_token(local, &token);
          }
          if (IsSevere(found)) return found;
          bool keep = true;
          if (found >= 0 && token) {
            if ((token & 0xF000FF00u) == 0x3000C100u) {
              type = 0;
            } else {
              token_entry_s entry{};
              const int got = vocabulary->attribute_get_entry(token, &entry);
              if (got >= 0) type = entry.flags;
              // A failure to make the token index is not kept as the answer.
              keep = got >= 0 || got == ERROR_EOD;
            }
          }
          known_type = true;
          if (kept_name && keep) {
            // A look-up may sort the list: what the others were read from is gone.
            if (!attribute_names->read_from(vocabulary)) attribute_names->start_over(vocabulary);
            kept_name->keep(local, local_length, way_space, way, found, token, type);
          }
        }
      }
      if (found < 0 || !token) {
        unknown = true;
        token = 0x30000000u;
        type = 0x50000000u;
        if (slot_space != 0x60000002u)
          add_parse_error(SPI_RC_ATTRIBUTE_ERROR, name_index, name, -1, name_x, name_y);
        if (!is_well_formed_name(local_view)) item_result |= SPI_RC_TAG_ERROR;
        if (e->put_string(local, &token, static_cast<int>(local_length)) < 0) token = 0x30000000u;
      } else if (known_type) {
        // Found with its type above.
      } else if ((token & 0xF000FF00u) == 0x3000C100u) {
        type = 0;
      } else if (vocabulary) {
        token_entry_s entry{};
        if (vocabulary->attribute_get_entry(token, &entry) >= 0) type = entry.flags;
      }
    }
    if ((parser_flags & SPF_XHTML_STRICT) && !names_only && !case_error && has_upper(name_view)) {
      case_error = true;
      add_parse_error(SPI_RC_ATTRIBUTE_CASE_ERROR, name_index, name, -1, name_x, name_y);
    }

    // "=" and the value.
    if ((rc = skip()) != 0) return rc;
    e->style_offset = name_index;
    tag_read_marks |= TAG_READ_NAMED;
    bool has_value = false, quoted = false;
    int value_index = -1, value_end = -1;
    if (current == '=') {
      has_value = true;
      if (!store('=')) return ERROR_OVERFLOW;
      if ((rc = next_character()) != 0) return rc;
      if ((rc = skip()) != 0) return rc;
      e->style_column = current_x;
      e->style_line = current_y;
      tag_read_marks |= TAG_READ_VALUED;
      if (current == '"' || current == '\'') {
        quoted = true;
        const int quote = current;
        if (!store(current)) return ERROR_SOFT;
        value_index = *length;
        while (true) {
          take_run<sgml_runs::quoted_value>(buffer, length);
          if ((rc = next_character()) != 0) return rc;
          if (current == quote) break;
          if (current == 13) ++line_end_count;
          if (!store(current)) return ERROR_SOFT;
        }
        value_end = *length;
        if (!store(quote)) return ERROR_SOFT;
        if ((rc = next_character()) != 0) return rc;
      } else {
        value_index = *length;
        while (!is_space(current) && current != '>') {
          if (!store(current)) return ERROR_SOFT;
          take_run<sgml_runs::bare_value>(buffer, length);
          if ((rc = next_character()) != 0) return rc;
        }
        value_end = *length;
      }
    }
    if (names_only) continue;

    // The value word.
    uint32_t word = 0;
    int translated = 0;
    e->element_status = 0;
    tag_read_marks |= TAG_READ_STATUS;
    if (!has_value && unknown) {
      word = 0x58000001u;
    } else if (has_value) {
      tag_read_marks |= TAG_READ_TRANSLATED;
      // The value text, terminated in place for the translation.
      const char saved = buffer[value_end];
      buffer[value_end] = 0;
      int slot_number = e->data.parameter_count;
      translated = e->translate_value(buffer + value_index, &word, as_text ? 0 : static_cast<int>(type & 0xFFF), token,
                                      value_end - value_index, &slot_number,
                                      is_xmlns ? xmlns_prefix.c_str() : nullptr, name_index, value_index);
      buffer[value_end] = saved;
    } else {
      tag_read_marks |= TAG_READ_TRANSLATED;
      int slot_number = e->data.parameter_count;
      translated = e->translate_value(nullptr, &word, static_cast<int>(type & 0xFFF), token, 0, &slot_number,
                                      is_xmlns ? xmlns_prefix.c_str() : nullptr, name_index, 0);
    }
    if (IsSevere(translated)) return translated;
    item_result |= e->element_status;
    if (word == PV_DEFAULT) continue;
    const int slot = sgml_data::get_parameter_last_slot(&e->data);
    if (slot < 0) {
      // The name's terminator was overwritten by then.
      add_parse_error(SPI_RC_TO_MANY_PARAMETERS, name_index, buffer + name_index, name_length, -1, name_x, name_y);
      continue;
    }
    sgml_parameter_s& s = e->data.parameters[slot];
    s.token = token;
    s.value = word;
    s.name_space = slot_space;
    s.name_offset = static_cast<uint16_t>(name_index > 0xFFFF ? 0xFFFF : name_index);
    s.column = static_cast<uint16_t>(name_x > 0xFFFF ? 0xFFFF : name_x);
    s.line_offset = static_cast<int16_t>(name_y - item_start_y);
    s.flags = 0;
    if (pv_code_of(static_cast<uint32_t>(translated))) s.flags |= SGML_PARAM_VALUE_FAILED;
    if (unknown) s.flags |= SGML_PARAM_UNKNOWN_NAME;
    if (e->value_kept && (s.flags & SGML_PARAM_VALUE_FAILED) && !after_slash) s.flags |= SGML_PARAM_VALUE_KEPT;
    if (after_slash) s.flags |= SGML_PARAM_VALUE_FAILED;
    if (quoted) s.flags |= SGML_PARAM_QUOTED;
  }
  // The element's own check of its values.
  if (e->is_error_reporting() && !as_text && !names_only) {
    const int found = e->add_errors_from_parameter_list();
    if (IsSevere(found)) return found;
    if (found > 0) item_result |= SPI_RC_VALUE_ERROR;
  }
  return 0;
}

// ---- Declarations and processing instructions ----

int sgml_parse::add_declaration_slot(char* buffer, int length, uint32_t token, int offset, int x, int y,
                                     int content_end) {
  sgml_element* e = bound;
  if (offset > content_end) offset = content_end;
  uint32_t word = 0;
  if (const int rc = e->put_string(buffer + offset, &word, content_end - offset); rc < 0) {
    if (IsSevere(rc)) return rc;
    e->data.flags |= SGML_DATA_HEAP_OVERFLOW;
    word = SGML_HEAP_OVERFLOW_MARK;
  }
  (void)length;
  const int slot = sgml_data::get_parameter_last_slot(&e->data);
  if (slot < 0) {
    add_parse_error(SPI_RC_TO_MANY_PARAMETERS, offset, nullptr, -1, x, y);
    return 0;
  }
  sgml_parameter_s& s = e->data.parameters[slot];
  s.token = token;
  s.value = word;
  s.name_space = 0;
  s.name_offset = static_cast<uint16_t>(offset);
  s.column = static_cast<uint16_t>(x > 0xFFFF ? 0xFFFF : (x < 0 ? 0 : x));
  s.line_offset = static_cast<int16_t>(y - item_start_y);
  s.flags = 0;
  return 0;
}

int sgml_parse::parse_entity(char* buffer, int* length) {
  sgml_element* e = bound;
  int rc = 0;
  // Complete the keyword: after an optional "[", up to white space, ">" or
  // "[" (a "[" belongs to the keyword); the separator is stored too.
  auto store = [&](int c) -> bool {
    if (!room(*length)) return false;
    buffer[(*length)++] = static_cast<char>(c);
    return true;
  };
  int separator = 0;
  auto ends_keyword = [&](int index) -> bool {
    const int c = static_cast<unsigned char>(buffer[index]);
    if (!sgml_ascii::ends_declaration_keyword(c, static_cast<size_t>(index))) return false;
    separator = c;
    return true;
  };
  bool done = false;
  for (int i = 2; i < *length && !done; ++i) done = ends_keyword(i);
  int separator_x = current_x, separator_y = current_y;
  while (!done) {
    rc = next_character();
    if (rc == ERROR_EOD) {
      end_item_at_read(*length);
      add_parse_error(SPI_RC_NO_CLOSE_ERROR | SPI_RC_TAG_ERROR, 0, buffer, *length, -1, item_start_x, item_start_y);
      return 0;
    }
    if (rc < 0) return rc;
    if (*length > 256 || !store(current)) {
      // An overlong keyword ends here; the character is read again.
      end_item_here(*length);
      add_parse_error(SPI_RC_TAG_ERROR, 0, buffer, *length, -1, item_start_x, item_start_y);
      return 0;
    }
    done = ends_keyword(*length - 1);
    separator_x = current_x;
    separator_y = current_y;
  }
  const bool ended_by_close = separator == '>';
  const int keyword_end = separator == '[' ? *length : *length - 1;
  std::string keyword(buffer + 1, static_cast<size_t>(keyword_end - 1));

  uint32_t token = TOKEN_MARKUP_DECLARATION;
  int offset = 0;
  enum { raw, xml, cdata, declaration, php } kind = raw;
  if (keyword == "?xml") {
    token = TOKEN_MARKUP_XML;
    kind = xml;
  } else if (keyword == "![CDATA[") {
    token = TOKEN_MARKUP_CDATA;
    kind = cdata;
  } else if (keyword == "!ATTLIST" || keyword == "!DOCTYPE" || keyword == "!ELEMENT" ||
             equal_no_case(keyword, "!DOCTYPE")) {
    token = keyword == "!ATTLIST" ? TOKEN_MARKUP_ATTLIST
            : keyword == "!ELEMENT" ? TOKEN_MARKUP_ELEMENT
                                    : TOKEN_MARKUP_DOCTYPE;
    kind = declaration;
    offset = 10;
  } else if (keyword == "!ENTITY") {
    token = TOKEN_MARKUP_ENTITY;
    kind = declaration;
    offset = 9;
  } else if (equal_no_case(keyword, "?PHP") || keyword == "?xml-stylesheet") {
    token = TOKEN_MARKUP_PHP;
    kind = php;
  }
  e->data.element = token;

  switch (kind) {
    case xml: {
      // Pseudo-attributes, then "?>".
      if (ended_by_close) {
        end_item_at_read(*length);
        add_parse_error(SPI_RC_NO_CLOSE_ERROR | SPI_RC_TAG_ERROR, 0, buffer, *length, -1, item_start_x,
                        item_start_y);
        return 0;
      }
      rc = next_character();
      if (rc == 0) rc = get_parameters(buffer, length, 0x60000003u, 1);
      if (IsSevere(rc)) return rc;
      if (rc != 0) {
        // Not readable to its end: the item is the keyword and its separator.
        e->reset_errors();
        e->data.parameter_count = 0;
        if (const int r = next_character_reset(separator_x, separator_y); r < 0) return r;
        *length = keyword_end;
        item_end_x = separator_x;
        item_end_y = separator_y;
        add_parse_error(SPI_RC_NO_CLOSE_ERROR | SPI_RC_TAG_ERROR, 0, buffer, *length, -1, item_start_x,
                        item_start_y);
        return 0;
      }
      if (buffer[*length - 1] != '?') {
        add_parse_error(SPI_RC_NO_CLOSE_ERROR | SPI_RC_TAG_ERROR, 0, buffer, *length, -1, item_start_x,
                        item_start_y);
        end_item_at_read(*length);
        return 0;
      }
      rc = next_character();
      if (rc == ERROR_EOD) {
        end_item_at_read(*length);
        add_parse_error(SPI_RC_NO_CLOSE_ERROR | SPI_RC_TAG_ERROR, 0, buffer, *length, -1, item_start_x,
                        item_start_y);
        return 0;
      }
      if (rc < 0) return rc;
      if (current != '>' || !store('>')) {
        end_item_here(*length);
        add_parse_error(SPI_RC_NO_CLOSE_ERROR | SPI_RC_TAG_ERROR, 0, buffer, *length, -1, item_start_x,
                        item_start_y);
        return 0;
      }
      end_item_at_read(*length);
      return 0;
    }
    case php:
      if (ended_by_close) {
        // "<?php>" holds no container.
        end_item_at_read(*length);
        add_parse_error(SPI_RC_NO_CLOSE_ERROR, 0, buffer, *length, -1, item_start_x, item_start_y);
        return 0;
      }
      return parse_php_container(buffer, length);
    case cdata: {
      const int content_x = read_x, content_y = read_y;
      int tail = 0;  // characters of "]]>" matched so far, dropped ones included
      while (tail < 3) {
        // A run without "]" or ">" matches nothing of the close.
        if (take_run<sgml_runs::marked_section_text>(buffer, length) > 0) tail = 0;
        rc = next_character();
        if (rc == ERROR_EOD) {
          end_item_at_read(*length);
          add_parse_error(SPI_RC_NO_CLOSE_ERROR, 0, buffer, *length, -1, item_start_x, item_start_y);
          break;
        }
        if (rc < 0) return rc;
        tail = current == ']' ? (tail < 2 ? tail + 1 : 2) : (current == '>' && tail == 2 ? 3 : 0);
        if (!store(current)) {
          // Dropped, but "]]>" is still found.
          if (!overflow_length) add_parse_error(SPI_RC_OVERFLOW, *length, nullptr, -1, -1, -1);
          ++overflow_length;
        }
      }
      if (tail == 3) {
        if (overflow_length && *length >= 3) std::memcpy(buffer + *length - 3, "]]>", 3);
        end_item_at_read(*length);
      }
      const int content_end = ends_with(buffer, *length, "]]>") ? *length - 3 : *length;
      if (const int r = add_declaration_slot(buffer, *length, token, 9, content_x, content_y, content_end); r < 0)
        return r;
      return 0;
    }
    case declaration: {
      const int content_x = separator_x + 1, content_y = separator_y;
      if (!ended_by_close) {
        while (true) {
          take_run<sgml_runs::declaration_text>(buffer, length);
          rc = next_character();
          if (rc == ERROR_EOD) {
            end_item_at_read(*length);
            add_parse_error(SPI_RC_NO_CLOSE_ERROR, 0, buffer, *length, -1, item_start_x, item_start_y);
            break;
          }
          if (rc < 0) return rc;
          if (!store(current)) {
            end_item_here(*length);
            add_parse_error(SPI_RC_OVERFLOW, *length, nullptr, -1, -1, -1);
            break;
          }
          if (current == '>') {
            end_item_at_read(*length);
            break;
          }
        }
      } else {
        end_item_at_read(*length);
      }
      int content_end = *length;
      if (content_end > 0 && buffer[content_end - 1] == '>') --content_end;
      return add_declaration_slot(buffer, *length, token, offset, content_x, content_y, content_end);
    }
    case raw:
    default:
      if (ended_by_close || (*length > 0 && buffer[*length - 1] == '>')) {
        end_item_at_read(*length);
        return 0;
      }
      while (true) {
        take_run<sgml_runs::declaration_text>(buffer, length);
        rc = next_character();
        if (rc == ERROR_EOD) {
          end_item_at_read(*length);
          add_parse_error(SPI_RC_NO_CLOSE_ERROR, 0, buffer, *length, -1, item_start_x, item_start_y);
          return 0;
        }
        if (rc < 0) return rc;
        if (!store(current)) {
          end_item_here(*length);
          add_parse_error(SPI_RC_OVERFLOW, *length, nullptr, -1, -1, -1);
          return 0;
        }
        if (current == '>') {
          end_item_at_read(*length);
          return 0;
        }
      }
  }
}

// ---- Comments ----

int sgml_parse::add_comment_pair(std::string_view name, std::string_view value, int x, int y) {
  sgml_element* e = bound;
  uint32_t name_word = 0, value_word = 0;
  int rc = e->put_string(name.data(), &name_word, static_cast<int>(name.size()));
  if (rc >= 0) rc = e->put_string(value.data(), &value_word, static_cast<int>(value.size()));
  if (rc < 0) return IsSevere(rc) ? rc : ERROR_CONDITION;
  const int slot = sgml_data::get_parameter_last_slot(&e->data);
  if (slot < 0) {
    add_parse_error(SPI_RC_TO_MANY_PARAMETERS, 0, nullptr, -1, x, y);
    return 0;
  }
  sgml_parameter_s& s = e->data.parameters[slot];
  s.token = name_word;
  s.value = value_word;
  s.name_space = 0;
  s.name_offset = 0xFFFF;
  s.column = static_cast<uint16_t>(x > 0xFFFF ? 0xFFFF : x);
  s.line_offset = static_cast<int16_t>(y - item_start_y);
  s.flags = 0;
  return 0;
}

int sgml_parse::parse_comment(char* buffer, int* length) {
  sgml_element* e = bound;
  if (comment_mode < 0 || comment_mode > 3) {
    mb::internal("sgml_parse::parse_comment", 1, -1);
    return ERROR_CONDITION;
  }
  if (e) e->data.element = TOKEN_MARKUP_COMMENT;
  const int mode = e ? comment_mode : 0;
  // The comment's text (modes 1 to 3 keep it whole, whatever the buffer): the
  // item's bytes after "<!--" while they fit, a copy of its own past a full
  // buffer.
  const int text_start = *length;
  std::string spill;
  bool spilled = false;
  const int text_x = read_x, text_y = read_y;
  // Recovery in modes 0 and 1: the first "<" or ">" inside.
  int mark_index = -1, mark_x = 0, mark_y = 0;
  bool mark_is_open = false;
  bool mark_stored = false;  // a ">" past a full buffer is not in the item
  int tail = 2;  // characters of "-->" matched at the end ("<!-->" is closed), dropped ones included
  int rc = 0;
  while (true) {
    rc = next_character();
    if (rc < 0) break;
    if (mark_index < 0 && (current == '<' || current == '>') && (mode == 0 || mode == 1)) {
      mark_index = *length;
      mark_x = current_x;
      mark_y = current_y;
      mark_is_open = current == '<';
      mark_stored = room(*length);
    }
    if (room(*length)) {
      buffer[(*length)++] = static_cast<char>(current);
    } else {
      if (!overflow_length) add_parse_error(SPI_RC_OVERFLOW, *length, nullptr, -1, -1, -1);
      ++overflow_length;
      if (mode != 0) {
        try {
          if (!spilled) spill.assign(buffer + text_start, static_cast<size_t>(*length - text_start));
          spilled = true;
          spill.push_back(static_cast<char>(current));
        } catch (...) {
          return ERROR_MEMORY;
        }
      }
    }
    tail = current == '-' ? (tail < 2 ? tail + 1 : 2) : (current == '>' && tail == 2 ? 3 : 0);
    if (tail == 3) break;
    // The rest of the line up to its next "-", "<" or ">" (none of which a
    // run holds) in one step.
    if (take_run<sgml_runs::comment_text>(buffer, length) > 0) tail = 0;
  }
  if (IsSevere(rc)) return rc;
  const bool closed = tail == 3;
  std::string_view text =
      spilled ? std::string_view(spill) : std::string_view(buffer + text_start, static_cast<size_t>(*length - text_start));
  if (closed && overflow_length && *length >= 3) std::memcpy(buffer + *length - 3, "-->", 3);
  if (closed) {
    end_item_at_read(*length);
    if (mode != 0 && text.size() >= 3) text.remove_suffix(3);
  } else if (mode == 2) {
    // An unclosed comment of fields ends quietly at the end of the data.
    end_item_at_read(*length);
  } else if (mode == 3) {
    // The item is cut back to "<!--" and reading resumes after it.
    e->reset_errors();
    e->data.parameter_count = 0;
    if (const int r = next_character_reset(text_x, text_y); r < 0) return r;
    *length = 4;
    item_end_x = text_x;
    item_end_y = text_y;
    add_parse_error(SPI_RC_NO_CLOSE_ERROR, 0, buffer, *length, -1, item_start_x, item_start_y);
    return 0;
  } else {
    if (mark_index >= 0) {
      // Resume at the "<", or just after the ">".
      if (mark_is_open) {
        if (const int r = next_character_reset(mark_x, mark_y); r < 0) return r;
        *length = mark_index;
        text = {};
      } else {
        if (const int r = next_character_reset(mark_x, mark_y); r < 0) return r;
        if (const int r = next_character(); r < 0 && IsSevere(r)) return r;
        *length = mark_stored ? mark_index + 1 : mark_index;
      }
      item_end_x = read_x;
      item_end_y = read_y;
      overflow_length = 0;
    } else {
      end_item_at_read(*length);
    }
    add_parse_error(SPI_RC_NO_CLOSE_ERROR, 0, buffer, *length, -1, item_start_x, item_start_y);
  }
  if (mode == 0) return 0;

  // Modes 1 to 3: the pairs written inside the comment, each name and value
  // a part of the text.
  constexpr size_t none = std::string_view::npos;
  if (mode == 1) {
    const size_t colon = text.find(':');
    if (colon == none) return 0;
    if (text.find(':', colon + 1) != none) add_parse_error(SPI_RC_ATTRIBUTE_ERROR, 4, nullptr, -1, text_x, text_y);
    std::string_view name = text.substr(0, colon + 1);
    size_t a = 0;
    while (a < name.size() && is_space(static_cast<unsigned char>(name[a]))) ++a;
    return add_comment_pair(name.substr(a), trim(text.substr(colon + 1)), text_x, text_y);
  }
  size_t p = 0;
  int pairs = 0;
  // A field comment ("Field:" first) holds escaped values, whose quotes are
  // plain characters: only other comments of pairs may quote their values.
  bool field_comment = false;
  while (true) {
    while (p < text.size() && is_space(static_cast<unsigned char>(text[p]))) ++p;
    if (p >= text.size()) break;
    std::string_view name;
    if (mode == 2) {
      const size_t colon = text.find(':', p);
      if (colon == none) break;
      name = text.substr(p, colon + 1 - p);
      p = colon + 1;
      if (pairs == 0) field_comment = name == "Field:";
    } else {
      const size_t start = p;
      while (p < text.size() && text[p] != '=' && !is_space(static_cast<unsigned char>(text[p]))) ++p;
      name = text.substr(start, p - start);
      while (p < text.size() && is_space(static_cast<unsigned char>(text[p]))) ++p;
      if (p >= text.size() || text[p] != '=') break;
      ++p;
    }
    while (p < text.size() && is_space(static_cast<unsigned char>(text[p]))) ++p;
    std::string_view value;
    if (p < text.size() && (text[p] == '"' || text[p] == '\'') && !field_comment) {
      const char quote = text[p];
      const size_t close = text.find(quote, p + 1);
      if (close == none) break;  // cut by "-->"
      value = text.substr(p + 1, close - p - 1);
      p = close + 1;
      if (mode == 2) {
        while (p < text.size() && text[p] != ';') ++p;
        if (p < text.size()) ++p;
      }
    } else if (mode == 2) {
      const size_t semi = text.find(';', p);
      value = trim(text.substr(p, semi == none ? none : semi - p));
      p = semi == none ? text.size() : semi + 1;
    } else {
      const size_t start = p;
      while (p < text.size() && !is_space(static_cast<unsigned char>(text[p]))) ++p;
      value = text.substr(start, p - start);
    }
    if (mode == 2 && pairs >= 48) {
      item_result |= SPI_RC_TO_MANY_PARAMETERS;
      break;
    }
    if (const int r = add_comment_pair(name, value, text_x, text_y); r < 0) return r;
    ++pairs;
  }
  return 0;
}

// ---- Server-script containers ----

int sgml_parse::read_container(char* buffer, int* length, const char* close) {
  int mark_index = -1, mark_x = 0, mark_y = 0;
  bool mark_is_open = false;
  bool mark_stored = false;  // a ">" past a full buffer is not in the item
  int rc = 0;
  char last[2] = {static_cast<char>(*length >= 1 ? buffer[*length - 1] : 0), 0};
  bool closed = false;
  while (true) {
    rc = next_character();
    if (rc < 0) break;
    if (mark_index < 0 && (current == '<' || current == '>')) {
      mark_index = *length;
      mark_x = current_x;
      mark_y = current_y;
      mark_is_open = current == '<';
      mark_stored = room(*length);
    }
    if (room(*length)) {
      buffer[(*length)++] = static_cast<char>(current);
    } else {
      if (!overflow_length) add_parse_error(SPI_RC_OVERFLOW, *length, nullptr, -1, -1, -1);
      ++overflow_length;
    }
    if (last[0] == close[0] && current == close[1]) {
      closed = true;
      break;
    }
    last[0] = static_cast<char>(current);
  }
  if (IsSevere(rc)) return rc;
  if (closed) {
    if (overflow_length && *length >= 2) std::memcpy(buffer + *length - 2, close, 2);
    end_item_at_read(*length);
    return 0;
  }
  if (mark_index >= 0) {
    if (const int r = next_character_reset(mark_x, mark_y); r < 0) return r;
    if (mark_is_open) {
      *length = mark_index;
    } else {
      if (const int r = next_character(); r < 0 && IsSevere(r)) return r;
      *length = mark_stored ? mark_index + 1 : mark_index;
    }
    item_end_x = read_x;
    item_end_y = read_y;
    overflow_length = 0;
  } else {
    end_item_at_read(*length);
  }
  add_parse_error(SPI_RC_NO_CLOSE_ERROR, 0, buffer, *length, -1, item_start_x, item_start_y);
  return 0;
}

int sgml_parse::parse_erb_container(char* buffer, int* length) {
  if (bound) bound->data.element = TOKEN_MARKUP_SERVER_SCRIPT;
  return read_container(buffer, length, "%>");
}

int sgml_parse::parse_php_container(char* buffer, int* length) {
  if (bound) bound->data.element = TOKEN_MARKUP_PHP;
  return read_container(buffer, length, "?>");
}
