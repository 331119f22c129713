// Cell profiles: which character and box properties all of a cell's text
// shares, gathered tag by tag with the state of bold, italic, decoration,
// font and sub/sup at every word, so a property set on only some words
// reads as mixed.
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/structure/html_table_map.h"
#include "FrameWork/SGML/structure/html_table_map_text.h"
#include "FrameWork/SGML/structure/structure_detail.h"
#include "FrameWork/SGML/structure/table_tokens.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/strings/xstring_leader.h"

using namespace tmap;

namespace {

// State bits of `use`: the current state; <<1 a word seen with it on, <<2 off.
constexpr uint32_t USE_BOLD = 0x1, USE_ITALIC = 0x10, USE_DECORATION = 0x100, USE_FAMILY = 0x1000,
                   USE_SIZE = 0x10000, USE_SUBSUP = 0x100000;
// Each state has four bits to itself, so shifting it left by one or two stays clear of its
// neighbours: bold is 0x1 now, 0x2 seen on, 0x4 seen off, and italic starts at 0x10. A new state
// must keep that spacing.
constexpr uint32_t USE_STATES[] = {USE_BOLD, USE_ITALIC, USE_DECORATION, USE_FAMILY, USE_SIZE, USE_SUBSUP};

constexpr uint32_t HT_DEL = 0x1000001Eu, HT_INS = 0x1000003Eu, HT_R = 0x10000132u;

// Properties a profile gathers, looked up by name in the document's DTD once.
enum profile_property : int {
  // The order here is the order of property_names, since property_tokens looks up names by the
  // same index. A property added to one must go into the other at the same place.
  PP_COLOR, PP_FONT_FAMILY, PP_FONT_SIZE, PP_FONT_SIZE_ADJUST, PP_FONT_STRETCH, PP_FONT_STYLE, PP_FONT_VARIANT,
  PP_FONT_WEIGHT, PP_TEXT_DECORATION_LINE, PP_TEXT_DECORATION_STYLE, PP_TEXT_UNDERLINE_STYLE, PP_TEXT_TRANSFORM,
  PP_VERTICAL_ALIGN, PP_TEXT_ALIGN, PP_TEXT_INDENT, PP_LETTER_SPACING, PP_LINE_HEIGHT, PP_WORD_SPACING,
  PP_TAB_STOPS, PP_BACKGROUND_COLOR, PP_BACKGROUND_IMAGE,
  PP_BORDER_STYLE,  // four sides follow each of these three
  // Each name marks the first of four slots, reached by adding the side: PP_BORDER_STYLE is 21, so
  // PP_BORDER_WIDTH is 25 and the left border width is 25 + 3 = 28.
  PP_BORDER_WIDTH = PP_BORDER_STYLE + 4, PP_BORDER_COLOR = PP_BORDER_WIDTH + 4, PP_MARGIN = PP_BORDER_COLOR + 4,
  PP_PADDING = PP_MARGIN + 4, PP_COUNT = PP_PADDING + 4
};
// The sides run top, right, bottom, left in each group of four, and the side indexes of the
// profile's border, margin and padding arrays follow from that.
constexpr const char* property_names[PP_COUNT] = {
    "Color", "Font-Family", "Font-Size", "Font-Size-Adjust", "Font-Stretch", "Font-Style", "Font-Variant",
    "Font-Weight", "Text-Decoration-Line", "Text-Decoration-Style", "Text-Underline-Style", "Text-Transform",
    "Vertical-Align", "Text-Align", "Text-Indent", "Letter-Spacing", "Line-Height", "Word-Spacing", "Tab-Stops",
    "Background-Color", "Background-Image", "Border-Top-Style", "Border-Right-Style", "Border-Bottom-Style",
    "Border-Left-Style", "Border-Top-Width", "Border-Right-Width", "Border-Bottom-Width", "Border-Left-Width",
    "Border-Top-Color", "Border-Right-Color", "Border-Bottom-Color", "Border-Left-Color", "Margin-Top",
    "Margin-Right", "Margin-Bottom", "Margin-Left", "Padding-Top", "Padding-Right", "Padding-Bottom",
    "Padding-Left"};

struct property_tokens {
  uint32_t token[PP_COUNT] = {};
  // A token of 0 stands for a property the DTD does not know, or for no DTD at all. The lookups in
  // cell_profile_add_element test for 0 and then treat the property as not set.
  explicit property_tokens(dtd* d) {
    for (int i = 0; i < PP_COUNT; ++i)
      if (!d || d->property_to_token(property_names[i], &token[i]) < 0) token[i] = 0;
  }
};

// The keyword ordinal of a name in a property's list, else -1.
int ordinal_of(uint32_t token, const char* name) {
  const char* const* list = sgml_element::get_css_keyword_list(token);
  const int ordinal = list ? sgml_element::keyword_to_ordinal(list, name, 1) : -1;
  return ordinal < 0 ? -1 : ordinal;
}

bool is_unset(uint32_t word) { return word == PV_DEFAULT || word == PV_EMPTY; }

// The target moves one way, from unset to a value to PV_MIXED, and stays there. Merging A, A, B, A
// gives A, A, mixed, mixed. An unset word changes nothing, so an element that is silent about a
// property does not make it mixed.
void merge_word(uint32_t* into, uint32_t word) {
  if (is_unset(word) || *into == PV_MIXED) return;
  if (*into == PV_DEFAULT || *into == PV_EMPTY)
    *into = word;
  else if (*into != word)
    *into = PV_MIXED;
}

// Does for text what merge_word does for words, with an empty string or "(default)" as unset and
// "(mixed)" as the final state. The "(default)" that cell_profile_set_defaults writes at a word
// can therefore still be replaced by a value found later.
void merge_text(char* into, size_t size, const char* text) {
  if (!text || !*text || std::strcmp(into, "(mixed)") == 0) return;
  if (!*into || std::strcmp(into, "(default)") == 0) {
    // strncpy leaves no terminator when the text fills the space, so the last byte is set by hand.
    std::strncpy(into, text, size - 1);
    into[size - 1] = 0;
  } else if (std::strcmp(into, text) != 0) {
    std::strcpy(into, "(mixed)");
  }
}

bool is_form_control(uint32_t token) { return sgml_code::is_form_control_element(token) == 1; }

}  // namespace

// Must run before a profile is gathered, as the walk only merges into what it finds. Zeroing makes
// the texts empty and the counts 0; the property words then need PV_DEFAULT, because merge_word
// takes a 0 for a real value.
int html_table_map::cell_profile_reset(cell_profile_s* p) {
  if (!p) return ERROR_PARAMETER;
  std::memset(p, 0, sizeof *p);
  // -1 marks a profile not yet tied to a map entry; build_profile_array fills these in.
  p->map_index = p->x = p->y = -1;
  uint32_t* words[] = {&p->block_token, &p->font_size, &p->font_size_adjust, &p->font_stretch, &p->font_style,
                       &p->font_variant, &p->font_weight, &p->text_decoration_line, &p->text_decoration_style,
                       &p->text_underline_style, &p->text_transform, &p->vertical_align, &p->text_align,
                       &p->text_indent, &p->letter_spacing, &p->line_height, &p->word_spacing};
  for (uint32_t* w : words) *w = PV_DEFAULT;
  for (int i = 0; i < 4; ++i) p->border_style[i] = p->border_width[i] = p->margin[i] = p->padding[i] = PV_DEFAULT;
  return 0;
}

// Fills only what is still empty or zero, so it can run after each text item without losing a
// value gathered earlier.
int html_table_map::cell_profile_set_defaults(cell_profile_s* p) {
  if (!p) return ERROR_PARAMETER;
  auto text = [](char* t) {
    if (!*t) std::strcpy(t, "(default)");
  };
  text(p->class_name);
  text(p->color);
  text(p->font_family);
  text(p->background_color);
  text(p->background_image);
  for (auto& c : p->border_color) text(c);
  uint32_t* words[] = {&p->block_token, &p->font_size, &p->font_size_adjust, &p->font_stretch, &p->font_style,
                       &p->font_variant, &p->font_weight, &p->text_decoration_line, &p->text_decoration_style,
                       &p->text_underline_style, &p->text_transform, &p->vertical_align, &p->text_align,
                       &p->text_indent, &p->letter_spacing, &p->line_height, &p->word_spacing};
  for (uint32_t* w : words)
    if (*w == 0) *w = PV_DEFAULT;
  return 0;
}

// Records, for the text item just read, whether each state was on or off. With bold on, use goes
// from 0x1 to 0x3; once bold has ended, the next item adds 0x4 and leaves 0x6. Only the seen bits
// are added, so the current states stay as they were.
int html_table_map::cell_profile_set_use(cell_profile_s* p) {
  if (!p) return ERROR_PARAMETER;
  for (uint32_t state : USE_STATES) p->use |= (p->use & state) ? state << 1 : state << 2;
  return 0;
}

// Belongs after the last text item. A state seen both on and off overrides the gathered value: in
// "<b>a</b> b" the only weight merged is bold, but use holds 0x2 and 0x4, so the weight becomes
// mixed.
int html_table_map::cell_profile_apply_use(cell_profile_s* p) {
  if (!p) return ERROR_PARAMETER;
  auto both = [p](uint32_t state) { return (p->use & (state << 1)) && (p->use & (state << 2)); };
  if (both(USE_BOLD)) p->font_weight = PV_MIXED;
  if (both(USE_ITALIC)) p->font_style = PV_MIXED;
  if (both(USE_DECORATION)) p->text_decoration_line = PV_MIXED;
  if (both(USE_FAMILY)) std::strcpy(p->font_family, "(mixed)");
  if (both(USE_SIZE)) p->font_size = PV_MIXED;
  if (both(USE_SUBSUP)) p->vertical_align = PV_MIXED;
  return 0;
}

// Works on the element the cursor has just read, start tag or end tag. A start tag may switch
// states on or off and has its properties merged into the profile; an end tag at most switches a
// state off.
int html_table_map::cell_profile_add_element(cell_profile_s* p) {
  if (!p) return ERROR_PARAMETER;
  sgml_element& element = access.element;
  sgml_data_s* record = &element.data;
  const uint32_t token = record->element;
  // The tokens of the properties in the element's DTD, looked up once a DTD
  // and kept by value: a block of their own was never freed when a thread
  // ended.
  static thread_local dtd* cached_dtd = nullptr;
  static thread_local property_tokens cached(nullptr);
  // While both pointers are null the tokens are all 0, which is also the right answer for an
  // element without a DTD.
  if (cached_dtd != element.sgml_dtd) {
    cached = property_tokens(element.sgml_dtd);
    cached_dtd = element.sgml_dtd;
  }
  const uint32_t* t = cached.token;
  // Writes the tag's own effect into the element's record as a keyword, so the gathering below
  // reads it like any other property.
  auto implied = [&](uint32_t property, const char* keyword) {
    uint32_t word = PV_DEFAULT;
    // A value the element already carries wins over the one its tag implies.
    if (!property || sgml_element::get_parameter(record, property, &word) == 0) return;
    const int ordinal = ordinal_of(property, keyword);
    if (ordinal >= 0) sgml_element::set_keyword(record, property, ordinal);
  };
  // Presentational tags and the states they switch.
  switch (token) {
    // The bit set here is not final: a B that carries a weight other than bold has it cleared
    // again where the font weight is gathered.
    case HT_B: p->use |= USE_BOLD; [[fallthrough]];
    case HT_STRONG: implied(t[PP_FONT_WEIGHT], "bold"); break;
    case HT_I: p->use |= USE_ITALIC; [[fallthrough]];
    case HT_EM: implied(t[PP_FONT_STYLE], "italic"); break;
    case HT_S:
    case HT_STRIKE: p->use |= USE_DECORATION; implied(t[PP_TEXT_DECORATION_LINE], "line-through"); break;
    case HT_U: p->use |= USE_DECORATION; implied(t[PP_TEXT_DECORATION_LINE], "underline"); break;
    case HT_SUB: p->use |= USE_SUBSUP; implied(t[PP_VERTICAL_ALIGN], "sub"); break;
    case HT_SUP: p->use |= USE_SUBSUP; implied(t[PP_VERTICAL_ALIGN], "super"); break;
    // An end tag's token is its start tag's with 2 in place of 1 in the top four bits, as
    // 0x1000001E becomes 0x2000001E. It has no properties to gather, hence the return.
    case 0x20000000u | (HT_B & 0x0FFFFFFFu): p->use &= ~USE_BOLD; return 0;
    case 0x20000000u | (HT_I & 0x0FFFFFFFu): p->use &= ~USE_ITALIC; return 0;
    case 0x20000000u | (HT_S & 0x0FFFFFFFu):
    case 0x20000000u | (HT_STRIKE & 0x0FFFFFFFu):
    case 0x20000000u | (HT_U & 0x0FFFFFFFu): p->use &= ~USE_DECORATION; return 0;
    case 0x20000000u | (HT_SUB & 0x0FFFFFFFu):
    case 0x20000000u | (HT_SUP & 0x0FFFFFFFu): p->use &= ~USE_SUBSUP; return 0;
    case HT_DEL:
    case HT_INS:
    case HT_R: ++p->revisions; break;
    // The walk counts comments itself and does not pass them on, so none is counted twice.
    case HT_COMMENT: ++p->comments; return 0;
    default:
      if (token >= 0x10000030u && token <= 0x10000035u) implied(t[PP_FONT_WEIGHT], "bold");
  }
  // Only start tags, with 1 in the top four bits, have properties to merge.
  if ((token & 0xF0000000u) != 0x10000000u) return 0;
  // Class and block token come from block elements alone, so a class on an inline element does not
  // make the cell's class mixed.
  if (sgml_code::is_block_element(token) == 1) {
    char class_text[128] = {};
    if (element.get_parameter(HA_CLASS, class_text, sizeof class_text) >= 0 && class_text[0])
      merge_text(p->class_name, sizeof p->class_name, class_text);
    merge_word(&p->block_token, token);
  }
  // One buffer serves all text lookups. What get_text returns is good only until its next call, so
  // each value is merged before the next is asked for.
  char text[1024];
  auto get_text = [&](uint32_t property) -> const char* {
    text[0] = 0;
    if (!property || element.get_parameter(property, text, sizeof text) < 0) return nullptr;
    return text;
  };
  // Folds a missing property, a failed lookup and PV_EMPTY into PV_DEFAULT, so callers need a
  // single test.
  auto get_word = [&](uint32_t property) {
    uint32_t word = PV_DEFAULT;
    if (!property || sgml_element::get_parameter(record, property, &word) < 0) return PV_DEFAULT;
    return word == PV_EMPTY ? PV_DEFAULT : word;
  };
  if (const char* c = get_text(t[PP_COLOR])) merge_text(p->color, sizeof p->color, c);
  if (const char* f = get_text(t[PP_FONT_FAMILY])) {
    merge_text(p->font_family, sizeof p->font_family, f);
    // No end tag clears this bit, nor the one for size. Through them a property comes out mixed
    // only when some text came before the first element that set it; differing values are caught
    // by the merge.
    p->use |= USE_FAMILY;
  }
  if (const uint32_t w = get_word(t[PP_FONT_SIZE]); w != PV_DEFAULT) {
    merge_word(&p->font_size, w);
    p->use |= USE_SIZE;
  }
  merge_word(&p->font_size_adjust, get_word(t[PP_FONT_SIZE_ADJUST]));
  merge_word(&p->font_stretch, get_word(t[PP_FONT_STRETCH]));
  if (const uint32_t w = get_word(t[PP_FONT_STYLE]); w != PV_DEFAULT) {
    merge_word(&p->font_style, w);
    // The low 16 bits are a keyword's ordinal only when the class bits say keyword, so the class
    // is tested first.
    if ((w & PV_CLASS_MASK) == PT_KEYWORD && (w & 0xFFFF) > 1) {
      p->use |= USE_ITALIC;
      p->style_seen |= 0x2;
    }
  }
  merge_word(&p->font_variant, get_word(t[PP_FONT_VARIANT]));
  if (const uint32_t w = get_word(t[PP_FONT_WEIGHT]); w != PV_DEFAULT) {
    merge_word(&p->font_weight, w);
    if (sgml_element::is_css_bold(w)) {
      p->use |= USE_BOLD;
      p->style_seen |= 0x1;
    } else {
      // A weight that is not bold, set inside a B, turns the state off, so the words after it
      // count as not bold.
      p->use &= ~USE_BOLD;
    }
  }
  if (const uint32_t w = get_word(t[PP_TEXT_DECORATION_LINE]); w != PV_DEFAULT) {
    merge_word(&p->text_decoration_line, w);
    if ((w & 0xFFFF) != 0 && (w & 0xFFFF) != (KW_NONE & 0xFFFF)) {
      p->use |= USE_DECORATION;
      p->style_seen |= 0x4;
    } else {
      p->use &= ~USE_DECORATION;
    }
  }
  if (const uint32_t w = get_word(t[PP_TEXT_DECORATION_STYLE]); w != PV_DEFAULT) {
    merge_word(&p->text_decoration_style, w);
    if (static_cast<int>(w & 0xFFFF) == ordinal_of(t[PP_TEXT_DECORATION_STYLE], "double")) {
      p->style_seen |= 0x2000;
      p->use |= USE_DECORATION;
    } else {
      p->use &= ~USE_DECORATION;
    }
  }
  if (const uint32_t w = get_word(t[PP_TEXT_UNDERLINE_STYLE]); w != PV_DEFAULT) {
    merge_word(&p->text_underline_style, w);
    // If the keyword list has no "double", ordinal_of gives -1, which a 16-bit value cannot equal,
    // and the style is noted as 0x1000.
    p->style_seen |= static_cast<int>(w & 0xFFFF) == ordinal_of(t[PP_TEXT_UNDERLINE_STYLE], "double") ? 0x2000 : 0x1000;
  }
  merge_word(&p->text_transform, get_word(t[PP_TEXT_TRANSFORM]));
  merge_word(&p->vertical_align, get_word(t[PP_VERTICAL_ALIGN]));
  merge_word(&p->text_align, get_word(t[PP_TEXT_ALIGN]));
  merge_word(&p->text_indent, get_word(t[PP_TEXT_INDENT]));
  merge_word(&p->letter_spacing, get_word(t[PP_LETTER_SPACING]));
  merge_word(&p->line_height, get_word(t[PP_LINE_HEIGHT]));
  merge_word(&p->word_spacing, get_word(t[PP_WORD_SPACING]));
  if (const char* tabs = get_text(t[PP_TAB_STOPS])) {
    int words = 0;
    bool in_word = false;
    for (const char* c = tabs; *c; ++c) {
      const bool space = *c == ' ' || *c == '\t';
      if (!space && !in_word) ++words;
      in_word = !space;
    }
    // Takes a single decimal stop only: "decimal 36pt" has two words and sets the mark, while
    // "decimal 36pt 72pt" has three and "36pt decimal" starts with another word.
    if (std::strncmp(tabs, "decimal", 7) == 0 && words == 2) p->decimal_tab = 1;
  }
  if (const char* c = get_text(t[PP_BACKGROUND_COLOR])) merge_text(p->background_color, sizeof p->background_color, c);
  if (const char* i = get_text(t[PP_BACKGROUND_IMAGE])) merge_text(p->background_image, sizeof p->background_image, i);
  for (int side = 0; side < 4; ++side) {
    const uint32_t style = get_word(t[PP_BORDER_STYLE + side]);
    // A border style of none is left out of the merge, so a solid border on one element and none
    // on another reads as solid, not mixed.
    if (style != PV_DEFAULT && !((style & PV_CLASS_MASK) == PT_KEYWORD && (style & 0xFFFF) == (KW_NONE & 0xFFFF)))
      merge_word(&p->border_style[side], style);
    merge_word(&p->border_width[side], get_word(t[PP_BORDER_WIDTH + side]));
    if (const char* c = get_text(t[PP_BORDER_COLOR + side])) merge_text(p->border_color[side], 64, c);
    merge_word(&p->margin[side], get_word(t[PP_MARGIN + side]));
    merge_word(&p->padding[side], get_word(t[PP_PADDING + side]));
  }
  return 0;
}

// Adds to the profile without clearing it; the caller resets it first, as build_profile_array
// does.
int html_table_map::get_cell_profile(int index, cell_profile_s* p, xStringPool* codes) {
  return get_cell_profile_walk(index, p, codes, nullptr);
}

int html_table_map::get_cell_profile_and_text(int index, cell_profile_s* p, xStringPool* codes, char* out, int size,
                                              uint32_t* flags, int* text_result) {
  // Where either reading would stop before its walk, each is read on its own
  // so that both answer as they do alone.
  const map_entry_s* e = entry(index);
  if (!text_result || !out || !document || !p || !e || e->data_sx < 0 || e->data_ex < 0 ||
      check_cell_index(index) < 0) {
    const int rc = get_cell_profile(index, p, codes);
    if (text_result) *text_result = get_cell_content_as_text(index, out, size, flags);
    return rc;
  }
  cell_text_reader reader(*this, out, size);
  // One walk serves both results. The profile's code is returned, while the text's is worked out
  // from the code the cursor ended with.
  const int rc = get_cell_profile_walk(index, p, codes, &reader);
  *text_result = reader.finish(last_walk_result, flags);
  return rc;
}

int html_table_map::get_cell_profile_walk(int index, cell_profile_s* p, xStringPool* codes, cell_text_reader* text) {
  const map_entry_s* e = entry(index);
  if (!e || !p || e->data_sx < 0 || e->data_ex < 0 || (e->flags & ME_TYPE_MASK) != ME_TYPE_CELL) {
    mb::internal("html_table_map::get_cell_profile", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  sgml_parse& parse = access.parse;
  sgml_element& element = access.element;
  last_walk_result = 0;
  if (const int rc = parse.set_data_range(e->data_sx, e->data_sy, e->data_ex, e->data_ey); rc < 0) {
    last_walk_result = rc;
    return rc;
  }
  char* item = access.get_item_buffer();
  const int item_size = access.get_item_buffer_size();
  // The text takes each item before the profile changes the element.
  // The first end the cursor reports is the one the text answers with.
  bool ended = false;
  auto next = [&]() {
    // All reading in the walk goes through here, the skipping of undisplayed elements included, so
    // the text reader gets those items too.
    const int got = parse.next_item(item, item_size);
    if (got == 0 && text) text->take(item);
    if (got != 0 && !ended) {
      ended = true;
      // The loop over an undisplayed element may meet the end first, and the main loop then asks
      // again; the first code must not be overwritten by the second.
      last_walk_result = got;
    }
    return got;
  };
  int rc = 0;
  while ((rc = next()) == 0) {
    const int length = static_cast<int>(std::strlen(item));
    if (parse.item_type == SPI_TYPE_SPACE) {
      // Space before the first other item is not counted, and each later space item counts as one
      // whatever its length. Tags add their full length to the size.
      if (p->size != 0) ++p->size;
      continue;
    }
    p->size += length;
    if (parse.item_type == SPI_TYPE_TEXT || parse.item_type == SPI_TYPE_CHAR) {
      int weight = 0;
      // Gathers the leader run that ends the cell's text: an ellipsis counts as three, and other
      // text sets the count back to 0. Two ellipses give 6, and a word after them gives 0. Spaces
      // and tags leave the run alone.
      if (std::strcmp(item, "&hellip;") == 0 || std::strcmp(item, "&#8230;") == 0)
        p->leader_length += 3;
      else if (xString::is_leader_back_fill(item, &weight) >= 0)
        p->leader_length += length - 1;
      else
        p->leader_length = 0;
      if (std::strcmp(item, "&#9;") == 0)
        ++p->tabs;
      else if (std::strcmp(item, "&nbsp;") == 0 || std::strcmp(item, "&#160;") == 0)
        ++p->nbsps;
      else
        ++p->words;
      cell_profile_set_defaults(p);
      // Tabs and non-breaking spaces get here as well as words, so "<b>a</b>&nbsp;" has bold seen
      // both on and off. Plain spaces do not count.
      cell_profile_set_use(p);
      continue;
    }
    const uint32_t token = element.data.element;
    const uint32_t kind = token & 0xF0000000u;
    if (token == HT_COMMENT) {
      ++p->comments;
      continue;
    }
    if (kind == 0x20000000u) {
      cell_profile_add_element(p);  // the style states end with their elements
      continue;
    }
    if (kind != 0x10000000u) continue;
    // A tag the parser could not read has no usable properties; only its raw text is searched, for
    // an image with a source.
    if (parse.item_result & SPI_RC_ELEMENT_ERROR) {
      if (std::strstr(item, "v:imagedata") && std::strstr(item, "src=")) ++p->images;
      continue;
    }
    // Comes before the display lookup, so that a display given in another form can be found as a
    // property.
    element.normalize_to_css(0);
    uint32_t display = PV_DEFAULT;
    if (sgml_element::get_parameter(&element.data, HP_DISPLAY, &display) == 0 &&
        (display & PV_CLASS_MASK) == PT_KEYWORD &&
        ((display & 0xFFFF) == KW_DISPLAY_NONE || (display & 0xFFFF) == KW_NONE)) {
      // The color has to be read now, since the next item read replaces the element's data.
      char color[64] = {};
      element.get_parameter(HP_COLOR, color, sizeof color);
      std::string content;
      int level = 1;
      // Counts nested elements of the same token, so that the matching end tag is found: a DIV
      // inside a DIV takes the level from 1 to 2, and two end tags bring it to 0. The end of the
      // cell also stops it. What is passed over adds nothing to the size, counts or styles.
      while (level > 0 && next() == 0) {
        if (parse.item_type == SPI_TYPE_TAG) {
          if (element.data.element == token) ++level;
          else if (element.data.element == closing(token)) --level;
          continue;
        }
        content += item;
      }
      // A code needs at least two characters between its braces: "{ab}" passes and gives "ab",
      // "{a}" does not.
      const bool hidden = (std::strcmp(color, "#027D01") == 0 || std::strcmp(color, "#027d01") == 0) &&
                          content.size() >= 4 && content.front() == '{' && content.back() == '}';
      if (hidden && codes) {
        const std::string code = content.substr(1, content.size() - 2);
        if (p->hidden_code == 0) {
          // A hidden_code of 0 means no code yet, so an empty pool first gets a filler string to
          // keep a real code from landing at offset 0. The length of 3 includes the terminator.
          if (codes->get_pool_size() == 0) codes->append_string("--", 3);
          int at = 0;
          codes->append_string(code.c_str(), static_cast<int>(code.size()) + 1, &at);
          p->hidden_code = at;
        } else {
          // A second code is joined to the earlier ones in a new pool string, "ab" and "cd" giving
          // "ab cd", and the profile moves to it. The old text is copied before the append, which
          // may move the pool's storage.
          std::string joined = std::string(codes->get_string_pointer(p->hidden_code)) + " " + code;
          int at = 0;
          codes->append_string(joined.c_str(), static_cast<int>(joined.size()) + 1, &at);
          p->hidden_code = at;
        }
      }
      continue;
    }
    // The palette goes on before the properties are gathered, and the element is normalized again
    // after it, so that the profile sees what the palette gave.
    if (css_palette) css_palette->apply_palette_to_element(&element, nullptr);
    element.normalize_errors();
    element.normalize_to_css(0);
    cell_profile_add_element(p);
    if (sgml_code::is_block_element(token) == 1) ++p->blocks;
    if (sgml_code::is_inline_element(token) == 1) ++p->inlines;
    if (is_table_structure(token)) ++p->tables;
    if (is_form_control(token)) ++p->controls;
    if (token == HT_EMBED || token == HT_IMG || token == HT_OBJECT) ++p->images;
    if (token == HT_SPAN) ++p->spans;
    if (token == HT_A) ++p->anchors;
  }
  cell_profile_apply_use(p);
  // Running out of items is how the walk normally ends, so only a severe code is passed on.
  return IsSevere(rc) ? rc : 0;
}

int html_table_map::build_profile_array(std::vector<cell_profile_s>* profiles, xStringPool* codes) {
  if (!profiles) return ERROR_PARAMETER;
  profiles->clear();
  profiles->reserve(entries.size() / 2 + 1);
  // The document does not change while its cells are walked: a cell on the
  // line loaded for the one before reads it from the loaded copy (a filing
  // may hold a whole table on one line of megabytes).
  const tmap::reads_in_place in_place(&access.parse);
  // The setting is put back as the caller had it. For that reason the loop leaves by break on an
  // error and does not return.
  const bool was_kept = (access.parse.get_parser_flags() & SPF_KEEP_LOADED_LINE) != 0;
  if (!was_kept) access.parse.set_keep_loaded_line(1);
  int rc = 0;
  for (int i = 0; i < entry_count() && rc == 0; ++i) {
    map_entry_s& e = entries[static_cast<size_t>(i)];
    if (e.token != HT_TD && e.token != HT_TH) continue;
    cell_profile_s p;
    cell_profile_reset(&p);
    p.map_index = i;
    p.x = e.x;
    p.y = e.y;
    // A cell without a data range still gets a profile, one that holds only its place in the map
    // and the defaults.
    if (e.data_sx >= 0 && e.data_ex >= 0)
      if (const int walked = get_cell_profile(i, &p, codes); IsSevere(walked)) rc = walked;
    if (rc != 0) break;
    // Entry and profile point at each other. If the map holds a table, a row and two cells as
    // entries 0 to 3, the cells get profile_index 0 and 1, and their profiles map_index 2 and 3. A
    // cell whose walk failed gets no profile.
    e.profile_index = static_cast<int32_t>(profiles->size());
    profiles->push_back(p);
  }
  if (!was_kept) access.parse.set_keep_loaded_line(0);
  return rc;
}
