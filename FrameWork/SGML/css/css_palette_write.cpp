// Writing a palette back: each source's rules as sheet text (selectors
// padded to one width, declarations as the SGML core writes them), STYLE
// blocks with their tags and comment wrapping, the text forms of selectors
// and media lists, and the palette dump.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_path.h"

namespace {

// Text is built from the inside out: parts make a component, components chained by s_next make a
// selector group, and groups with their declarations make a sheet, which write_palette puts in
// place of the source's region. Sheets collect in a string pool, while selectors and declarations
// pass through fixed-size buffers. Declarations and STYLE tags are both formed in the one work
// element of access, so each is turned into text before the next is begun, and ensure_access must
// have succeeded first.
constexpr uint32_t style_start = 0x10000069u;
constexpr uint32_t style_end = 0x20000069u;
constexpr uint32_t attribute_dir = 0x30000097u;
constexpr uint32_t attribute_lang = 0x300000BDu;
constexpr uint32_t attribute_media = 0x300000C9u;
constexpr uint32_t attribute_title = 0x30000151u;
constexpr uint32_t attribute_type = 0x30000153u;
// Returned by write_palette when at least one source was skipped; the other sources have still
// been written.
constexpr int passed_over = static_cast<int>(0x80000001u);
constexpr int declaration_text_size = CSS_DECLARATION_STRING_SIZE;
constexpr int selector_text_size = CSS_SELECTOR_STRING_SIZE;

// Indexed by a media code's digit less '0'. Entries 0 and 1 hold the places of codes that
// media_to_string leaves out.
const char* const media_names[] = {"-@implied@-", "All", "Aural", "Braille", "Handheld",
                                   "Print",       "Projection", "Screen", "TTY", "TV"};

// Appends text to out, which holds selector_text_size bytes.
void append(char* out, const char* text) {
  const size_t used = std::strlen(out);
  // One byte is kept for the terminator, so text that does not fit is cut short without an error.
  // The buffer must already hold a terminated string.
  const size_t room = selector_text_size - 1 - used;
  std::strncat(out + used, text, room);
}

}  // namespace

// Codes are digit characters: "57" gives "Print, Screen", and "1" gives an empty string. Sixteen
// codes with the longest name, "Projection", take 16 * 10 + 15 * 2 = 190 characters, so the
// 256-byte buffers of the callers are enough.
int css::media_to_string(const char* codes, char* output) {
  output[0] = 0;
  if (!codes) return 0;
  for (int i = 0; i < 16 && codes[i]; ++i) {
    const int code = codes[i] - '0';
    if (code < 2 || code > 9) continue;
    if (output[0]) std::strcat(output, ", ");
    std::strcat(output, media_names[code]);
  }
  return 0;
}

int css::selector_parts_to_string(const css_sel_parts_s* parts, char* output) {
  output[0] = 0;
  dtd* vocabulary = access ? access->get_dtd() : nullptr;
  // A part whose element is 0 ends the list; a list that fills the array has no such end mark,
  // hence the bound.
  for (int i = 0; i < CSS_SELECTOR_PARTS && parts[i].element; ++i) {
    const css_sel_parts_s& part = parts[i];
    const char* text = get_text(part.text_offset);
    // A chained part belongs to the element of the part before it and adds just its qualifier, as
    // the ".b" of "p.a.b" does.
    if (!(part.qualifier & CSS_Q_CHAINED)) {
      static const char* const prefixes[] = {"", " ", " >", " +"};
      // The relationship is the index into prefixes, and the test keeps larger values from reading
      // past the table. Nothing follows the sign, so a child is written as "ul >li".
      if (part.relationship <= CSS_REL_FOLLOWER) append(output, prefixes[part.relationship]);
      if (part.element == CSS_ELEMENT_UNIVERSAL) {
        append(output, "*");
      } else if (part.element != CSS_ELEMENT_NONE) {
        char name[DTD_NAME_BUFFER] = "";
        if (vocabulary && vocabulary->token_to_element(part.element, name) >= 0) append(output, name);
      }
    }
    // The error bit is taken out so that a part carrying it still reaches the case of its kind.
    const int kind = part.qualifier & CSS_Q_KIND_MASK & ~CSS_Q_ERROR;
    switch (kind) {
      case CSS_Q_ID:
        append(output, "#");
        append(output, text);
        break;
      case CSS_Q_CLASS:
        append(output, ".");
        append(output, text);
        break;
      case CSS_Q_ATTRIBUTE:
      case CSS_Q_ATTRIBUTE_EQUALS:
      case CSS_Q_ATTRIBUTE_WORD:
      case CSS_Q_ATTRIBUTE_LANGUAGE: {
        char name[DTD_NAME_BUFFER] = "";
        // Without a vocabulary or a known attribute name, the qualifier is dropped whole, before
        // its opening bracket is written.
        if (!vocabulary || vocabulary->token_to_attribute(part.token, name) < 0) break;
        append(output, "[");
        append(output, name);
        if (kind != CSS_Q_ATTRIBUTE) {
          static const char* const operators[] = {"=", "~=", "|="};
          // Relies on the equals, word and language kinds being consecutive values in that order.
          append(output, operators[kind - CSS_Q_ATTRIBUTE_EQUALS]);
          // The stored text is "name=value": the name is written from its token and only the value
          // is taken from here, so "lang=en" in a language test becomes [lang|=en]. With no '=',
          // the value is empty.
          const char* equals = std::strchr(text, '=');
          append(output, equals ? equals + 1 : "");
        }
        append(output, "]");
        break;
      }
      case CSS_Q_PSEUDO:
        append(output, ":");
        append(output, text);
        break;
      default:
        break;
    }
  }
  return 0;
}

int css::selector_to_string(int component, char* output) {
  output[0] = 0;
  std::unique_ptr<char[]> one(new char[selector_text_size]);
  // A group that starts at -1 is valid and gives an empty string.
  while (component != -1) {
    if (component < 0 || component >= get_selector_count()) {
      mb::internal("css::selector_to_string", 1, -1);
      // A link out of range ends the walk, and output keeps the components written up to there.
      return ERROR_CONDITION;
    }
    const css_selector_s& s = selectors[static_cast<size_t>(component)];
    selector_parts_to_string(s.parts, one.get());
    // A component emptied by an error writes nothing, not even its comma.
    if (one[0]) {
      if (output[0]) append(output, ", ");
      append(output, one.get());
    }
    component = s.s_next;
  }
  return 0;
}

int css::declaration_to_string(sgml_data_s* declaration, char* output) {
  // Cleared before anything can fail, so after an error in ensure_access or the copy the caller
  // still holds a valid, empty string.
  output[0] = 0;
  if (!declaration) return 0;
  int rc = ensure_access();
  if (rc < 0) return rc;
  sgml_element& work = access->element;
  // The text is made from a copy in the work element, so what that element held before must not be
  // counted on after this call.
  rc = work.sgml_data_copy(declaration, &work.data, 1);
  if (rc < 0) return rc;
  return work.css_declaration_to_string(&work.data, output, declaration_text_size);
}

// The widest selector group among the rules of the source and of every
// source that shares its document.
int css::selector_width(int source) {
  // Stays null for a source without a document; such a source is measured by its own rules alone.
  const mapped_data* shared = get_source(source) ? get_source(source)->document : nullptr;
  std::unique_ptr<char[]> text(new char[selector_text_size]);
  int width = 0;
  for (const css_rule_s& rule : rules) {
    const css_source_s* owner = get_source(rule.lx);
    // STYLE blocks of one page share its document and so get one common column, while a linked
    // sheet opened as its own document is measured by itself.
    if (rule.lx != source && !(owner && shared && owner->document == shared)) continue;
    if (selector_to_string(rule.s_link, text.get()) < 0) continue;
    int n = static_cast<int>(std::strlen(text.get()));
    // Room for the two blanks that indent a rule inside an @media group. With "h1" outside a group
    // and "p" inside one, the width is 3.
    if (rule.media[0]) n += 2;
    if (n > width) width = n;
  }
  return width;
}

int css::sheet_to_string(int source, xStringPool* pool) {
  if (!pool) return ERROR_PARAMETER;
  int rc = ensure_access();
  if (rc < 0) return rc;
  normalize_pointers();
  const int width = selector_width(source);
  std::unique_ptr<char[]> selector(new char[selector_text_size]);
  std::unique_ptr<char[]> declaration(new char[declaration_text_size]);
  // All zeros stands for no media, so leading rules without media open no group.
  char media_in_force[16] = {};
  bool group_open = false;
  for (const css_rule_s& rule : rules) {
    if (rule.lx != source) continue;
    // Only neighbouring rules share a group: media A, B, A gives three groups, which keeps the
    // rules in their order.
    if (std::strncmp(rule.media, media_in_force, sizeof media_in_force) != 0) {
      if (group_open && (rc = pool->append_string("  }\r")) < 0) return rc;
      group_open = false;
      std::memcpy(media_in_force, rule.media, sizeof media_in_force);
      if (rule.media[0]) {
        char names[256];
        media_to_string(rule.media, names);
        if ((rc = pool->append_string("@media ")) < 0 || (rc = pool->append_string(names)) < 0 ||
            (rc = pool->append_string(" {\r")) < 0)
          return rc;
        group_open = true;
      }
    }
    rc = selector_to_string(rule.s_link, selector.get());
    if (rc < 0) return rc;
    std::string padded = group_open ? "  " : "";
    padded += selector.get();
    // Pads to the common width plus two blanks: at width 5, "h1" is filled to 7 characters before
    // the brace. The indent was counted in the width, so nothing is cut off here.
    padded.resize(static_cast<size_t>(width) + 2, ' ');
    rc = declaration_to_string(rule.dd, declaration.get());
    if (rc < 0) return rc;
    if ((rc = pool->append_string(padded.c_str(), static_cast<int>(padded.size()))) < 0 ||
        (rc = pool->append_string("{")) < 0 || (rc = pool->append_string(declaration.get())) < 0 ||
        (rc = pool->append_string("}\r")) < 0)
      return rc;
  }
  // Closes the group that the last rule left open, since no later change of media will do it.
  if (group_open && (rc = pool->append_string("  }\r")) < 0) return rc;
  return 0;
}

// The STYLE start or end tag of a block, built in the work element.
int css::write_style_tags(css_source_s* source, xStringPool* pool, bool start) {
  sgml_element& work = access->element;
  // The end tag is this cleared element alone; attributes are set for the start tag only.
  work.clear_element(start ? style_start : style_end);
  if (start) {
    int rc = 0;
    // The stored direction is a keyword ordinal, with 0 for none given. From here on rc is tested
    // before each attribute, so the first failure stops the rest.
    if (source->dir) rc = work.set_parameter(attribute_dir, 0x38000000u + source->dir);
    if (rc >= 0 && source->lang[0]) rc = work.set_parameter(attribute_lang, source->lang, -1);
    if (rc >= 0 && source->media_codes[0]) {
      char names[256];
      media_to_string(source->media_codes, names);
      // Codes that yield no name leave the attribute out instead of writing it empty.
      if (names[0]) rc = work.set_parameter(attribute_media, names, -1);
    }
    if (rc >= 0 && source->title[0]) rc = work.set_parameter(attribute_title, source->title, -1);
    if (rc >= 0 && source->type[0]) rc = work.set_parameter(attribute_type, source->type, -1);
    if (rc < 0) return rc;
  }
  return work.element_to_string(pool, 0);
}

int css::write_palette() {
  int rc = ensure_access();
  if (rc < 0) return rc;
  int result = 0;
  // Declared outside the loop because the blocks' transaction stays open from one pass to the
  // next.
  md_change_s block_change{};
  mapped_data* block_transaction = nullptr;
  auto close_blocks = [&]() {
    if (block_transaction) block_transaction->transaction_close();
    block_transaction = nullptr;
  };
  // Runs from last to first: writing a block can change the number of lines after its start, and
  // in this order the positions recorded for earlier blocks of the same document still hold.
  for (int index = get_source_count() - 1; index >= 0; --index) {
    css_source_s* source = sources[static_cast<size_t>(index)].get();
    mapped_data* target = source->document;
    if (!target || (source->flags & CSS_SOURCE_OPEN_FAILED) || file::is_uri_scheme(target->get_filename())) {
      result = passed_over;
      continue;
    }
    const bool block = (source->flags & CSS_SOURCE_KIND_MASK) == CSS_SOURCE_STYLE_BLOCK;
    const bool wrapped = (source->flags & CSS_SOURCE_IN_COMMENT) != 0;
    xStringPool text("CSS");
    rc = 0;
    if (block) rc = write_style_tags(source, &text, true);
    if (rc >= 0) rc = text.append_string(wrapped ? "\r<!-- \r" : "\r");
    if (rc >= 0) rc = sheet_to_string(index, &text);
    if (rc >= 0 && wrapped) rc = text.append_string("-->\r");
    if (rc >= 0 && block) rc = write_style_tags(source, &text, false);
    // The text is complete before a transaction for this source is opened, so a failure here
    // leaves its region untouched.
    if (rc < 0) return rc;

    md_change_s own_change{};
    if (block) {
      // The first block reached opens a transaction that the remaining blocks join, so their
      // changes to the page form one unit. This counts on all blocks having the same document.
      if (!block_transaction) {
        if ((rc = target->transaction_open(nullptr, &block_change)) < 0) return rc;
        block_transaction = target;
      }
    } else if ((rc = target->transaction_open(nullptr, &own_change)) < 0) {
      close_blocks();
      return rc;
    }
    md_segment_s segment{};
    // For a block, the region runs from the start of its start tag to the end of its end tag,
    // which is why both tags are written anew. A linked sheet starts at 0, 0 and ends at its line
    // count, so its whole text is replaced.
    segment.region.start_x = source->start_column;
    segment.region.start_y = source->start_line;
    segment.region.end_x = source->end_column;
    segment.region.end_y = source->end_line;
    char* written = text.is_data_available() ? text.get_string_pointer(0) : nullptr;
    char empty[1] = "";
    segment.text = written ? written : empty;
    rc = target->write_segment(&segment);
    // A linked sheet's transaction is closed whether or not the write succeeded, before rc is
    // looked at.
    if (!block) target->transaction_close();
    if (rc < 0) {
      close_blocks();
      return rc;
    }
  }
  close_blocks();
  return result;
}

int css::palette_dump() {
  normalize_pointers();
  support::adm_printf("CSS Palette Dump");
  std::unique_ptr<char[]> declaration(new char[declaration_text_size]);
  dtd* vocabulary = access ? access->get_dtd() : nullptr;
  for (const css_rule_s& rule : rules) {
    char element[DTD_NAME_BUFFER] = "";
    // The result is ignored: name was set to an empty string first, to be printed if the token has
    // no element.
    if (vocabulary) vocabulary->token_to_element(rule.et, element);
    char media[256];
    media_to_string(rule.media, media);
    declaration_to_string(rule.dd, declaration.get());
    support::adm_printf("    Rule %d:", rule.seq);
    support::adm_printf("\tlx        = %d", rule.lx);
    support::adm_printf("\tmedia     = %s", media);
    support::adm_printf("\tseq       = %d", rule.seq);
    support::adm_printf("\tet        = %08X - %s", rule.et, element);
    support::adm_printf("\ts_link    = %d", rule.s_link);
    support::adm_printf("\ts_offset  = %d - %s", rule.s_offset, get_text(rule.s_offset));
    support::adm_printf("\tdd_offset = %d", rule.dd_offset);
    // Only the low 32 bits of the pointer are printed, enough to tell records apart by eye but not
    // a full address on a 64-bit build.
    support::adm_printf("\tdd        = %08X \t{%s}", static_cast<uint32_t>(reinterpret_cast<uintptr_t>(rule.dd)),
                        declaration.get());
    support::adm_printf("\tc_offset  = %d - %s", rule.c_offset, get_text(rule.c_offset));
    support::adm_printf("\tflags     = %08X", rule.flags);
  }
  return 0;
}
