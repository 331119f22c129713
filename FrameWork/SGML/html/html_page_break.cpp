// The page-break object and the Page field text of a break: the opening
// field comment, the footer of the page that ends, the header (carrying the
// CSS page break) of the page that begins, and the closing comment.
#include "FrameWork/SGML/html/html_page_break.h"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_access.h"
#include "FrameWork/SGML/core/sgml_ascii.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/html/html_page_break_detail.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/progress.h"

namespace {

// Builds the markup of a page break from a break record. Each tag is set up in the one element
// record of the attached sgml_access, turned into text by append_tag() and added to a string, so a
// tag must be appended before the record is cleared for the next. The create functions put footer,
// break and header together in that order, and finish_text() copies the result to the caller only
// when all of it fits. They need a bundle attached beforehand through one of the set functions,
// and HPB_OWN_ACCESS records whether this object must delete it.
constexpr uint32_t A_CELLPADDING = 0x30000079u, A_CELLSPACING = 0x3000007Au;
constexpr uint32_t P_WIDTH = 0x7000012Eu;
// A zero length is a nonzero word, which keeps it apart from the plain 0 that is_value() takes as
// nothing given.
constexpr uint32_t FOUR_POINTS = 0x80000190u, ZERO_POINTS = 0x80000000u;

constexpr uint32_t KEYWORD_ALWAYS = 0x38000002u;
constexpr uint32_t KEYWORD_BOLD = 0x38000002u, KEYWORD_ITALIC = 0x38000002u;
// The low digits count hundredths of a percent: 0x2710 is 10000, or 100%, and 0x0CE4 is 3300, or
// 33%. The middle of three cells takes 34 so that the row adds up to 100.
constexpr uint32_t PERCENT_100 = 0x18002710u, PERCENT_50 = 0x18001388u, PERCENT_33 = 0x18000CE4u,
                   PERCENT_34 = 0x18000D48u;

constexpr int KEYWORD_PAGE = 9;

// A measure or keyword that holds a value: anything but 0, -1, -2 and -4.
bool is_value(uint32_t word) {
  return word != 0 && word != 0xFFFFFFFFu && word != 0xFFFFFFFEu && word != 0xFFFFFFFCu;
}

// A name that is given: not empty, "(default)" or "(mixed)".
bool is_name(const char* text) {
  // Only the beginning is compared, without regard to case, so a marker followed by more text is
  // no name either.
  return text && *text && !sgml_ascii::starts_no_case(text, "(default)") &&
         !sgml_ascii::starts_no_case(text, "(mixed)");
}

}  // namespace

html_page_break::html_page_break() = default;

html_page_break::~html_page_break() {
  map_release_resources(nullptr);
  // The bundle goes before the DTD, because set_dtd() may have made it refer to own_dtd.
  release_local_parse_resources();
  if (own_dtd) {
    own_dtd->release_tables();
    delete own_dtd;
  }
  delete progress_window;
}

int html_page_break::is_valid_class(const html_page_break* object) {
  // The size is compared before the name, and the null test comes ahead of both.
  return object && object->size_stamp == sizeof(html_page_break) &&
                 std::strcmp(object->name_stamp, "html_page_break") == 0
             ? 1
             : 0;
}

int html_page_break::ensure_access() {
  // A bundle that is already attached is kept, whoever owns it. Only one made here gets the
  // ownership flag.
  if (!access) {
    access = new sgml_access;
    flags |= HPB_OWN_ACCESS;
  }
  return 0;
}

int html_page_break::set_mapped_data(mapped_data* target) {
  if (!target) return ERROR_PARAMETER;
  ensure_access();
  document = target;
  line_count = target->get_total_lines();
  if (int rc = access->setup(target, -1, -1, -1, -1); rc < 0) return rc;
  // Page fields are coded in comments, so the parser has to deliver comments for breaks to be
  // found.
  access->parse.set_comment_mode(2);
  return 0;
}

int html_page_break::set_dtd(dtd* vocabulary) {
  ensure_access();
  if (!vocabulary) {
    // Built on the first null call and reused by later ones. It belongs to this object until the
    // destructor.
    if (!own_dtd) {
      own_dtd = new dtd;
      own_dtd->class_init();
      if (int rc = own_dtd->default_html(0, nullptr); rc < 0) return rc;
    }
    vocabulary = own_dtd;
  }
  return access->set_dtd(vocabulary);
}

int html_page_break::set_sgml_access(sgml_access* bundle) {
  // Drops the old bundle and clears the ownership flag first, so the caller's bundle is never
  // deleted here.
  release_local_parse_resources();
  access = bundle;
  return 0;
}

int html_page_break::set_up_local_sgml(int dtd_kind) {
  ensure_access();
  return access->set_dtd(dtd_kind);
}

int html_page_break::release_local_parse_resources() {
  // A caller's bundle is only forgotten, while an owned one is deleted. Clearing both pointer and
  // flag makes a second call harmless.
  if (flags & HPB_OWN_ACCESS) delete access;
  access = nullptr;
  flags &= ~HPB_OWN_ACCESS;
  return 0;
}

int html_page_break::append_tag(std::string* out) {
  char tag[4096];
  const int rc = access->element.element_to_string(tag, sizeof tag);
  // On failure the output string stays as it was, and the negative code travels up through every
  // writer to the create function.
  if (rc < 0) return rc;
  *out += tag;
  return 0;
}

int html_page_break::add_style_properties(sgml_element* record, const hpb_style_s* style) {
  const uint32_t paddings[4] = {style->padding_top, style->padding_right, style->padding_bottom,
                                style->padding_left};
  // Sides run top, right, bottom, left, the order of the property tables and of the record's
  // borders.
  for (int side = 0; side < 4; ++side)
    if (is_value(paddings[side])) record->set_parameter(hpb_detail::P_PADDING[side], paddings[side]);
  for (int side = 0; side < 4; ++side) {
    const hpb_border_s& border = style->borders[side];
    // CSS draws no border without a style, so colour and width are left out as well when the style
    // is missing.
    if (!is_value(border.style)) continue;
    record->set_parameter(hpb_detail::P_BORDER[side][1], border.style);
    if (is_name(border.color)) record->set_parameter(hpb_detail::P_BORDER[side][0], border.color, -1);
    if (is_value(border.width)) record->set_parameter(hpb_detail::P_BORDER[side][2], border.width);
  }
  if (is_name(style->background_color))
    record->set_parameter(hpb_detail::P_BACKGROUND_COLOR, style->background_color, -1);
  return 0;
}

// The one-row table of a header or footer: its cells by the layout code,
// or by the texts present when the code is none of the five.
int html_page_break::code_segment(const hpb_group_s* group, std::string* out) {
  const char* a = group->text_a;
  const char* b = group->text_b;
  const char* c = group->text_c;
  uint32_t left = 0, center = 0, right = 0;
  // Sets the three cell widths. A width left at 0 means that cell is not written at all.
  switch (group->format) {
    case HPB_FORMAT_CENTER: center = PERCENT_100; break;
    case HPB_FORMAT_LEFT: left = PERCENT_100; break;
    case HPB_FORMAT_RIGHT: right = PERCENT_100; break;
    case HPB_FORMAT_LEFT_RIGHT: left = right = PERCENT_50; break;
    case HPB_FORMAT_THREE: left = PERCENT_33, center = PERCENT_34, right = PERCENT_33; break;
    default: {
      const bool has_a = a && *a, has_b = b && *b, has_c = c && *c;
      const int count = has_a + has_b + has_c;
      // With no text there is no table, just a no-break space to keep the block from being empty.
      if (count == 0) {
        *out += access->get_nbsp();
        return 0;
      }
      // The single text takes the full width in its own place: with only text_b given, one centred
      // cell of 100% is written.
      if (count == 1) {
        (has_a ? left : has_b ? center : right) = PERCENT_100;
      } else if (count == 2) {
        left = right = PERCENT_50;
      } else {
        left = PERCENT_33, center = PERCENT_34, right = PERCENT_33;
      }
      break;
    }
  }
  sgml_element& e = access->element;
  const hpb_style_s& style = group->style_default;
  e.clear_element(hpb_detail::TABLE);
  e.set_parameter(A_CELLPADDING, 0);
  e.set_parameter(A_CELLSPACING, 0);
  e.set_parameter(P_WIDTH, PERCENT_100);
  if (is_name(style.font_family)) e.set_parameter(hpb_detail::P_FONT_FAMILY, style.font_family, -1);
  if (is_value(style.font_size)) e.set_parameter(hpb_detail::P_FONT_SIZE, style.font_size);
  // Only 1 writes the property. Default and mixed numbers write nothing, and the same holds for
  // italic.
  if (style.bold == 1) e.set_parameter(hpb_detail::P_FONT_WEIGHT, KEYWORD_BOLD);
  if (style.italic == 1) e.set_parameter(hpb_detail::P_FONT_STYLE, KEYWORD_ITALIC);
  if (int rc = append_tag(out); rc < 0) return rc;
  e.clear_element(hpb_detail::TR);
  if (int rc = append_tag(out); rc < 0) return rc;
  // Ties each width to its alignment and text, so text_a is always the left cell, text_b the
  // centre and text_c the right.
  const struct {
    uint32_t width, align;
    const char* text;
  } cells[3] = {
      {left, hpb_detail::ALIGN_LEFT, a}, {center, hpb_detail::ALIGN_CENTER, b}, {right, hpb_detail::ALIGN_RIGHT, c}};
  for (const auto& cell : cells) {
    // The left-right layout has widths 50, 0 and 50, so it writes two cells and skips the centre.
    if (!cell.width) continue;
    e.clear_element(hpb_detail::TD);
    e.set_parameter(hpb_detail::P_TEXT_ALIGN, cell.align);
    e.set_parameter(P_WIDTH, cell.width);
    if (int rc = append_tag(out); rc < 0) return rc;
    // An empty cell shows a no-break space in the DTD's form, so that XML
    // forms need no entity from outside.
    *out += cell.text && *cell.text ? cell.text : access->get_nbsp();
    e.clear_element(hpb_detail::closing(hpb_detail::TD));
    if (int rc = append_tag(out); rc < 0) return rc;
  }
  // Closes from the inside out, the row before the table.
  for (uint32_t token : {hpb_detail::closing(hpb_detail::TR), hpb_detail::closing(hpb_detail::TABLE)}) {
    e.clear_element(token);
    if (int rc = append_tag(out); rc < 0) return rc;
  }
  return 0;
}

// A footer (margin above it, 6pt below) or a header (6pt above, margin
// below, the page break when it begins a page after the first).
int html_page_break::write_block(const hpb_group_s* group, bool header, bool page_break, bool free_text,
                                 std::string* out) {
  sgml_element& e = access->element;
  e.clear_element(hpb_detail::DIV);
  if (header) {
    if (page_break) {
      // Works on the element record inside the bundle, so it has to come after the DIV is set up
      // and before the tag is appended.
      if (int rc = css::set_page_break_before_keyword(access, KEYWORD_PAGE); rc < 0) return rc;
    }
    e.set_parameter(hpb_detail::P_MARGIN_TOP, hpb_detail::SIX_POINTS);
    if (is_value(group->space)) e.set_parameter(hpb_detail::P_MARGIN_BOTTOM, group->space);
  } else {
    // The group's space lies on the side facing the page text: above a footer, below a header.
    // When none is given, the margin is left out.
    if (is_value(group->space)) e.set_parameter(hpb_detail::P_MARGIN_TOP, group->space);
    e.set_parameter(hpb_detail::P_MARGIN_BOTTOM, hpb_detail::SIX_POINTS);
  }
  add_style_properties(&e, &group->style_default);
  *out += "    ";
  if (int rc = append_tag(out); rc < 0) return rc;
  if (free_text) {
    // Free text goes in as it stands, without escaping, since it is markup itself. A null one
    // leaves the DIV empty.
    if (group->text_free) *out += group->text_free;
  } else if (int rc = code_segment(group, out); rc < 0) {
    return rc;
  }
  e.clear_element(hpb_detail::closing(hpb_detail::DIV));
  if (int rc = append_tag(out); rc < 0) return rc;
  *out += "\r";
  return 0;
}

// The text into the caller's buffer: all of it, or nothing and
// ERROR_OVERFLOW.
int html_page_break::finish_text(const std::string& text, char* out, int size) {
  // The terminating zero counts too: a text of 10 characters needs a size of at least 11.
  if (text.size() + 1 > static_cast<size_t>(size)) {
    out[0] = 0;
    return ERROR_OVERFLOW;
  }
  std::memcpy(out, text.c_str(), text.size() + 1);
  return 0;
}

// The empty paragraph that carries the break between two pages.
int html_page_break::write_breaking_paragraph(int css2, std::string* out) {
  sgml_element& e = access->element;
  e.clear_element(hpb_detail::P);
  if (css2) {
    // With css2 the break is written as the CSS page-break property. Otherwise the css helper
    // chooses how to write it, and it may fail.
    e.set_parameter(hpb_detail::P_PAGE_BREAK_BEFORE, KEYWORD_ALWAYS);
  } else if (int rc = css::set_page_break_before_keyword(access, KEYWORD_PAGE); rc < 0) {
    return rc;
  }
  // No margins and a tiny font keep the paragraph from taking visible room on the page.
  e.set_parameter(hpb_detail::P_MARGIN_TOP, ZERO_POINTS);
  e.set_parameter(hpb_detail::P_MARGIN_BOTTOM, ZERO_POINTS);
  e.set_parameter(hpb_detail::P_FONT_SIZE, FOUR_POINTS);
  if (int rc = append_tag(out); rc < 0) return rc;
  *out += "&#160;";
  e.clear_element(hpb_detail::closing(hpb_detail::P));
  if (int rc = append_tag(out); rc < 0) return rc;
  *out += "\r";
  return 0;
}

int html_page_break::create_break_string(const hpb_entry_s* record, char* out, int size) {
  if (!out || size <= 0) return ERROR_PARAMETER;
  out[0] = 0;
  // No bundle is made here, unlike in the set functions, because the tags need one that already
  // has its DTD.
  if (!access) {
    mb::internal("html_page_break::create_break_string", 1, -1);
    return ERROR_CONDITION;
  }
  // Without a record, the object's own current entry is written.
  const hpb_entry_s& entry = record ? *record : current;
  char number[32];
  std::snprintf(number, sizeof number, "%d", entry.sequence);
  std::string text = "<!-- Field: Page; Sequence: ";
  text += number;
  // The length is bounded by the array, so a section name that fills all 64 bytes without a
  // terminator is still read correctly.
  if (entry.section[0]) text += "; Section: " + std::string(entry.section, strnlen(entry.section, sizeof entry.section));
  // Options are separated by single spaces: a first break that starts a section gives "; Options:
  // NewSection First".
  if (entry.sns_flag || entry.first_flag || entry.last_flag) {
    std::string options;
    if (entry.sns_flag) options += "NewSection";
    if (entry.first_flag) options += std::string(options.empty() ? "" : " ") + "First";
    if (entry.last_flag) options += std::string(options.empty() ? "" : " ") + "Last";
    text += "; Options: " + options;
  }
  // A page number of 0 means none, and the item is left out. Sequence 3 with page 2 and no section
  // or options gives "<!-- Field: Page; Sequence: 3; Value: 2 -->".
  if (entry.page_no) {
    std::snprintf(number, sizeof number, "%d", entry.page_no);
    text += "; Value: ";
    text += number;
  }
  text += " -->\r";
  const bool free_form = flags & HPB_FREE_FORM;
  // No page ends before the first break, so it has no footer. In the same way the last break has
  // no header, and an entry flagged as both holds just the two comments.
  if (!entry.first_flag) {
    // Free text is used for both blocks when the object's flag is set, or for one block by its own
    // format.
    const bool free_text = free_form || entry.footer.format == HPB_FORMAT_FREE;
    if (int rc = write_block(&entry.footer, false, false, free_text, &text); rc < 0) return rc;
  }
  if (!entry.last_flag) {
    const bool free_text = free_form || entry.header.format == HPB_FORMAT_FREE;
    // The header's DIV carries the page break, except at the first break, where it would push out
    // an empty page.
    if (int rc = write_block(&entry.header, true, !entry.first_flag, free_text, &text); rc < 0) return rc;
  }
  text += "    <!-- Field: /Page -->";
  // The result is limited to HPB_TEXT_SIZE characters even when the caller's buffer is larger.
  return finish_text(text, out, std::min(size, HPB_TEXT_SIZE + 1));
}

int html_page_break::create_non_field_break_string(const hpb_entry_s* record, char* out, int size, int css2) {
  if (!out || size <= 0) return ERROR_PARAMETER;
  out[0] = 0;
  if (!access) {
    mb::internal("html_page_break::create_non_field_break_string", 1, -1);
    return ERROR_CONDITION;
  }
  const hpb_entry_s& entry = record ? *record : current;
  const bool free_form = flags & HPB_FREE_FORM;
  std::string text;
  if (!entry.first_flag) {
    if (int rc = write_block(&entry.footer, false, false, free_form, &text); rc < 0) return rc;
  }
  // The first and last breaks do not separate two pages, so no breaking paragraph is written for
  // them.
  if (!entry.first_flag && !entry.last_flag) {
    if (int rc = write_breaking_paragraph(css2, &text); rc < 0) return rc;
  }
  if (!entry.last_flag) {
    // The header gets no page break of its own, since the paragraph before it already carries one
    // and a second would add a page.
    if (int rc = write_block(&entry.header, true, false, free_form, &text); rc < 0) return rc;
  }
  return finish_text(text, out, std::min(size, HPB_TEXT_SIZE + 1));
}

int html_page_break::create_non_page_break_string(const hpb_entry_s* record, char* out, int size, int css2) {
  if (!out || size <= 0) return ERROR_PARAMETER;
  out[0] = 0;
  if (!access) {
    mb::internal("html_page_break::create_non_page_break_string", 1, -1);
    return ERROR_CONDITION;
  }
  const hpb_entry_s& entry = record ? *record : current;
  std::string text;
  // For a first or last break the text stays empty, and the caller gets an empty string with
  // result 0, not an error.
  if (!entry.first_flag && !entry.last_flag) {
    if (int rc = write_breaking_paragraph(css2, &text); rc < 0) return rc;
  }
  return finish_text(text, out, std::min(size, HPB_TEXT_SIZE + 1));
}
