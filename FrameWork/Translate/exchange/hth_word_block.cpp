// One block of a Word document: its class, page breaks, first-line indent
// from leading tabs and spaces, hanging paragraphs written as small tables,
// automatic and paragraph spacing, and the borders a dissolved division
// left for it.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

using namespace hth_detail;

namespace {

// Turns one Word paragraph into an output block and carries state on to the next.
// process_word_block cleans the source element, measures the content ahead with a profile,
// captures it into block_pool, and writes it from the properties gathered in work_access, either
// as a plain block or as a small table. Borders, an ID and inline font defaults left by earlier
// blocks wait in members and are used up or refreshed here, so blocks must be handled in document
// order. join_hidden_paragraph_mark extends the current block with the paragraph after it.
bool hth_word_block_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

constexpr uint32_t HTH_WORD_NONE = 0xFFFFFFFFu;

// Zero counts as not given, along with the absent word and 0xFFFFFFFC, so callers cannot tell an
// explicit zero from a missing property.
bool hth_word_block_given(uint32_t word) { return word != HTH_WORD_NONE && word != 0xFFFFFFFCu && word != 0; }

// Gives 0 for a missing value as well as for one that will not convert, which lets the callers
// compare lengths in different units without checking first.
int hth_word_block_twips(uint32_t word) {
  int twips = 0;
  if (!hth_word_block_given(word) || sgml_element::pv_to_twips(word, &twips) < 0) return 0;
  return twips;
}

uint32_t hth_word_block_get(sgml_element* element, uint32_t token) {
  uint32_t word = HTH_WORD_NONE;
  if (!token || element->get_parameter(token, &word) < 0) return HTH_WORD_NONE;
  return word;
}

// A deleted parameter counts as lacking. A zero token gives false, so a property the vocabulary
// does not know is not set by the carried defaults.
bool hth_word_block_lacks(sgml_element* element, uint32_t token) {
  if (!token) return false;
  const int slot = sgml_data::find_parameter(&element->data, token, 0);
  return slot < 0 || sgml_data::is_parameter_deleted(&element->data, slot);
}

void hth_word_block_drop(sgml_element* element, uint32_t token) {
  uint32_t dropped = 0;
  if (token) element->pull_parameter(token, &dropped);
}

}  // namespace

// Looks for a tab, a list marker and another tab at the start, as in "&#9;(a)&#9;Text", provided
// get_list_type accepts "(a)". Text after the second tab is not looked at.
int html_to_html::is_multi_tab_hang(const char* text) {
  if (!text) return 0;
  char word[256];
  const char* at = text;
  auto next_word = [&]() {
    while (*at == ' ' || *at == '\t' || *at == '\r' || *at == '\n') ++at;
    size_t n = 0;
    // "&#9;" is a word of its own.
    if (std::strncmp(at, "&#9;", 4) == 0) {
      std::memcpy(word, "&#9;", 5);
      at += 4;
      return true;
    }
    while (*at && *at != ' ' && *at != '\t' && *at != '\r' && *at != '\n' && std::strncmp(at, "&#9;", 4) != 0) {
      // An overlong word is cut to the buffer, but the position still moves past all of it, so the
      // next word starts in the right place.
      if (n + 1 < sizeof word) word[n++] = *at;
      ++at;
    }
    word[n] = 0;
    return n > 0;
  };
  if (!next_word() || std::strcmp(word, "&#9;") != 0) return 0;
  if (!next_word() || xString::get_list_type(word) == 0) return 0;
  if (!next_word() || std::strcmp(word, "&#9;") != 0) return 0;
  return 1;
}

// Returns 0 when the block was written or deliberately dropped and a negative code on failure. The
// source must stand just after the block's start tag, with that tag still in source->element. The
// properties are taken from it early, because reading the content overwrites it.
int html_to_html::process_word_block(uint32_t code, sgml_access* source, xStringPool* pool) {
  sgml_element* element = &source->element;
  if (!work_access.get_dtd()) work_access.set_dtd(source->get_dtd());
  sgml_element* output = &work_access.element;
  dtd* vocabulary = source->get_dtd();
  auto token_of = [&](const char* name) { return hth_property_token(vocabulary, name); };
  // 1. The output element.
  const uint32_t p = hth_token(source, "P");
  uint32_t out_code = code ? code : p;
  if (out_code == 0x10008000u) out_code = p;
  // The output element is shared by all blocks, so the properties of the last one must go first.
  output->reset(out_code);
  // 2. The source element in CSS.
  element->normalize_attribute_context();
  element->normalize_to_css(0);
  element->normalize_errors();
  // 3. Word's contextual-spacing classes fall back to their base class.
  const uint32_t class_token = hth_attribute_token(vocabulary, "class");
  char class_name[1025] = {};
  if (class_token && element->get_parameter(class_token, class_name, 1024) >= 0) {
    char* cut = std::strstr(class_name, "CxSp");
    int rule = -1;
    // A contextual class is kept only if the palette has a rule for it. Otherwise
    // "MsoNormalCxSpMiddle" is cut to "MsoNormal", and this has to happen before the palette is
    // applied, so that the base rule is found.
    if (cut && !(palette_loaded && palette.apply_find_element_class(&rule, element->data.element, class_name) >= 0)) {
      *cut = 0;
      element->set_parameter(class_token, class_name);
    }
  }
  // 4. The palette.
  if (palette_loaded) palette.apply_palette_to_element(element, nullptr);
  // 5. Page breaks before and after.
  auto breaks = [&](const char* css3, const char* css2) {
    const uint32_t first = token_of(css3);
    // The newer property decides whenever it is present, even if it asks for no break; the older
    // one is read only in its absence.
    if (first && hth_word_block_get(element, first) != HTH_WORD_NONE) return is_break_keyword(element, first) == 1;
    return is_break_keyword(element, token_of(css2)) == 1;
  };
  // Found out now, while the start tag is still in the element, though it is acted on only at the
  // end.
  const bool break_after = breaks("break-after", "page-break-after");
  if (breaks("break-before", "page-break-before")) {
    // A break already written just before this block is not doubled.
    if (!break_written) {
      const int written = process_page_break(nullptr, pool);
      if (written < 0) return written;
    }
  }
  break_written = 0;
  // 6. The Word text indent, the block properties and the profile.
  const uint32_t indent_alt_token = token_of("mso-text-indent-alt");
  const uint32_t indent_alt = hth_word_block_get(element, indent_alt_token);
  element->normalize_errors();
  pickup_block_properties(element, output, 0);
  sgml_parse_state_s start{};
  source->parse.save_position(&start);
  hth_block_profile_s profile{};
  const int profiled = get_block_profile(source, &profile, 0);
  if (hth_word_block_severe(profiled)) return profiled;
  // The profile reads through the content, so the parser must go back before the same content is
  // captured.
  source->parse.restore_position(&start);
  // The block's class name (its first 128 characters), for the fields it holds.
  std::snprintf(profile.class_name, sizeof profile.class_name, "%s", class_name);
  // 7. Capture options.
  int flags = 0;
  if (profile.er_count || profile.ins_count || profile.del_count ||
      (profile.revision_class_count && options.deltaview_revisions == 2))
    flags |= HTH_CAPTURE_REVISIONS;
  // 8.-10. Soft page breaks, spacers and drawing rectangles.
  uint32_t leading_spaces = profile.leading_space_count;
  if (profile.soft_page & 0x1u) {
    const int written = process_page_break(nullptr, pool);
    if (written < 0) return written;
    // Takes one off the count when a soft page break was found, so that the indent guessed below
    // from leading spaces is not too wide.
    if (leading_spaces) --leading_spaces;
  }
  if (profile.spacer_height) {
    char spacer[96];
    std::snprintf(spacer, sizeof spacer, "<P STYLE=\"height: %dpt\">&nbsp;</P>", static_cast<int>(profile.spacer_height));
    const int written = write_buffer(spacer, 1, pool);
    if (written < 0) return written;
  }
  if (profile.v_rect_flag) log_error(7064);
  // 11. The text indent; a negative one is a hang, which needs a left margin.
  const uint32_t p_indent = token_of("text-indent"), p_left = token_of("margin-left");
  uint32_t text_indent = HTH_WORD_NONE;
  // Word's alternative indent takes precedence over text-indent, and the leading characters are
  // then dropped from the capture so the indent is not applied twice.
  if (hth_word_block_given(indent_alt) && !sgml_element::is_pt_error(indent_alt)) {
    text_indent = indent_alt;
    flags |= HTH_CAPTURE_DROP_LEADING;
  } else {
    text_indent = hth_word_block_get(output, p_indent);
    // A zero indent is treated as none, which lets step 12 work one out from tabs or spaces.
    if (!hth_word_block_given(text_indent) || hth_word_block_twips(text_indent) == 0) text_indent = HTH_WORD_NONE;
  }
  const uint32_t left_margin = hth_word_block_get(output, p_left);
  bool hang = text_indent != HTH_WORD_NONE && hth_word_block_twips(text_indent) < 0;
  // With a left margin of 0.5in an indent of -0.25in is a hang. With no margin the text would
  // start left of the edge, so it is not treated as one.
  if (hang && hth_word_block_twips(left_margin) <= 0) hang = false;
  const bool no_indent = text_indent == HTH_WORD_NONE;
  // 12. A first-line indent from leading tabs or spaces.
  uint32_t computed_indent = 0;
  int tab_mode = 0;
  const int tabs = profile.tab_count;
  const int leading_tabs = static_cast<int>(profile.ltb_count);
  const int tabs_after = profile.tab_after_count;
  // Holds only if every tab is either leading or in the group after the text starts: three tabs
  // pass as two leading and one after. An indent already set rules this out.
  if (leading_tabs > 0 && leading_tabs + tabs_after == tabs && no_indent) {
    uint32_t position = 0;
    if (tab_stops_to_position(profile.tr, 0, leading_tabs, &position) >= 0) computed_indent = position;
    flags |= HTH_CAPTURE_DROP_LEADING;
    if (tabs_after < 3) tab_mode = 1;
  } else if (leading_spaces > 4 && tabs_after == 0 && no_indent) {
    // Five spaces or more become quarter inches: 5 gives (5 + 3) / 6 = 1, or 0.25in, and 10 gives
    // 13 / 6 = 2, or 0.5in.
    const uint32_t quarters = (leading_spaces + 3) / 6;
    computed_indent = quarters ? (xString::PT_IN_100 | (quarters * 25u)) : 0;
    flags |= HTH_CAPTURE_DROP_LEADING;
  } else if (hang && tabs > 0 && leading_tabs == tabs) {
    flags |= HTH_CAPTURE_DROP_LEADING;
    // All the tabs come first, so no marker hangs in the margin. The first line simply starts at a
    // tab stop, and the block becomes an ordinary one with a computed indent.
    hang = false;
    tab_stops_add_default_position(profile.tr, left_margin);
    uint32_t position = 0;
    // The top five bits hold the unit, and words in different units are not subtracted; the
    // computed indent then stays 0. A stop at 0.75in with a margin of 0.5in gives 0.25in.
    if (tab_stops_to_position(profile.tr, 0, leading_tabs, &position) >= 0 &&
        (position & 0xF8000000u) == (left_margin & 0xF8000000u))
      computed_indent = sgml_element::pv_subtract(position, left_margin);
  }
  if (profile.list_type && tabs == 1 && tabs_after == 1) tab_mode = 1;
  // 13. The content.
  block_pool.reset();
  int result = block_capture_content(source, &block_pool, flags, &profile);
  if (result < 0) return result;
  // These two results mean that there is nothing to write for this block, so whatever was captured
  // is thrown away.
  if (result == 2 || result == 3) {
    block_pool.reset();
    return 0;
  }
  // 14. A linked range's table goes before the block that linked it.
  if (ole_pool.get_pool_size() > 0) {
    const char* table = ole_pool.get_string_pointer(0);
    const int written = table && *table ? write_buffer(table, 1, pool) : 0;
    // Emptied before the result is checked, so the table cannot be written again ahead of a later
    // block.
    ole_pool.reset();
    if (written < 0) return written;
  }
  // 15. A blank block.
  if (options.remove_blank_paragraphs && result == 1) {
    block_pool.reset();
    // The paragraph is dropped, but the page break it carried must survive.
    if (break_after) return process_page_break(nullptr, pool);
    return 0;
  }
  // 16. The computed indent.
  if (computed_indent && hth_word_block_twips(computed_indent) != 0) output->set_parameter(p_indent, computed_indent);
  // 17. Carried inline defaults.
  if (carried_font_family[0] && hth_word_block_lacks(output, token_of("font-family")))
    output->set_parameter(token_of("font-family"), carried_font_family);
  // A value the block sets itself wins; the carried one, left by step 27 of an earlier block, only
  // fills a gap.
  if (carried_color[0] && hth_word_block_lacks(output, token_of("color")))
    output->set_parameter(token_of("color"), carried_color);
  if (carried_font_size != HTH_WORD_NONE && hth_word_block_lacks(output, token_of("font-size")))
    output->set_parameter(token_of("font-size"), carried_font_size);
  if (carried_font_weight != HTH_WORD_NONE && hth_word_block_lacks(output, token_of("font-weight")))
    output->set_parameter(token_of("font-weight"), carried_font_weight);
  if (carried_font_style != HTH_WORD_NONE && hth_word_block_lacks(output, token_of("font-style")))
    output->set_parameter(token_of("font-style"), carried_font_style);
  // 18. Borders left by a dissolved division.
  static const char* const sides[4][3] = {{"border-top-style", "border-top-width", "border-top-color"},
                                          {"border-right-style", "border-right-width", "border-right-color"},
                                          {"border-bottom-style", "border-bottom-width", "border-bottom-color"},
                                          {"border-left-style", "border-left-width", "border-left-color"}};
  // The rows of the table above run top, right, bottom, left, and pending_border must use the same
  // order.
  for (int i = 0; i < 4; ++i) {
    hth_ms_border_s& border = pending_border[i];
    if (border.border_style == 0) continue;
    set_translated_style(&work_access, token_of(sides[i][0]), border.border_style);
    if (border.width != HTH_WORD_NONE) output->set_parameter(token_of(sides[i][1]), border.width);
    if (border.color[0]) output->set_parameter(token_of(sides[i][2]), border.color);
    // Each border is used once; without the reset, later blocks would get it too.
    border = hth_ms_border_s{};
  }
  // 19. The output element's CSS; a pending ID.
  delete_mso_parameters(&output->data);
  optimize_css_parameters(&output->data, 0, nullptr);
  if (!pending_element_id.empty()) {
    const uint32_t id = hth_attribute_token(vocabulary, "id");
    if (id) output->set_parameter(id, pending_element_id.c_str());
    // Cleared even when the vocabulary has no id attribute, so that it does not pass to a later
    // block.
    pending_element_id.clear();
  }
  // 20. Word's automatic spacing.
  const uint32_t p_top = token_of("margin-top"), p_bottom = token_of("margin-bottom");
  const uint32_t zero_points = xString::PT_PT;
  // Both margins automatic gives a zero top and a fixed bottom. One alone is just removed from the
  // output, and a removed bottom then reads as 0 in the next step.
  if (profile.margin_top_auto) {
    if (profile.margin_bottom_auto) {
      output->set_parameter(p_top, zero_points);
      output->set_parameter(p_bottom, xString::PT_PT | 1200u);
    } else {
      hth_word_block_drop(output, p_top);
    }
  } else if (profile.margin_bottom_auto) {
    hth_word_block_drop(output, p_bottom);
  }
  // 21. Paragraph spacing as empty paragraphs.
  int empty_after = 0;
  uint32_t spacing_font_size = HTH_WORD_NONE;
  char spacing_font_family[128] = {};
  if (options.para_spacing_mode != 0) {
    // Read before both margins are zeroed, since the number of empty paragraphs depends on it.
    const uint32_t bottom = hth_word_block_get(output, p_bottom);
    output->set_parameter(p_top, zero_points);
    output->set_parameter(p_bottom, zero_points);
    const int bottom_twips = hth_word_block_twips(bottom);
    const int value_twips = hth_word_block_twips(options.para_spacing_value);
    switch (options.para_spacing_mode) {
      case 2: empty_after = 1; break;
      case 3: empty_after = bottom_twips != 0 ? 1 : 0; break;
      case 4:
        // Worked in twips: with a value of 240, a bottom margin of 200 gives no empty paragraph,
        // and one of 480 gives two if several are allowed, otherwise one. The test for a positive
        // value guards the division.
        if (bottom_twips < value_twips || bottom_twips <= 0) empty_after = 0;
        else if (options.multiple_paragraphs_after && value_twips > 0) empty_after = bottom_twips / value_twips;
        else empty_after = 1;
        break;
      default: empty_after = 0; break;
    }
    if (empty_after) {
      // Remembered here because the output element is reset after a table, and the empty
      // paragraphs should keep the block's font and height.
      spacing_font_size = hth_word_block_get(output, token_of("font-size"));
      output->get_parameter(token_of("font-family"), spacing_font_family, sizeof spacing_font_family - 1);
    }
  }
  // 22. A hanging paragraph becomes a table.
  bool as_table = false;
  int list_marker = 0;
  // Blocks already inside a table stay plain, so no table is nested for a hang.
  if (hang && options.convert_hangs_to_tables && table_depth == 0) {
    if (profile.list_ignore) as_table = true, list_marker = 1;
    else if (tabs == 1 && tabs_after == 1 && profile.list_type) as_table = true, list_marker = 1;
    else if (tabs < 4 && profile.lead_word_count == 1 && tabs > 0) as_table = true;
  }
  if (profile.item_state == 1 && table_depth == 0) {
    uint32_t position = 0;
    // Looks for the first tab stop beyond 0.6in, which becomes the new hanging position.
    if (tab_stops_to_position(profile.tr, xString::PT_IN_100 | 60u, 1, &position) >= 0 &&
        hth_word_block_twips(position) > 0) {
      const int hang_twips = hang ? -hth_word_block_twips(text_indent) : 0;
      // An existing hang is widened but not narrowed: with the stop at 1in a hang of 0.5in grows
      // to 1in, and one of 1.25in is kept.
      if (!hang || hang_twips <= hth_word_block_twips(position)) {
        output->set_parameter(p_left, position);
        // Margin and indent cancel out, so the first line starts at 0 and the following lines at
        // the stop. The unit bits of the position are passed on to keep both words in one unit.
        output->set_parameter(p_indent, sgml_element::twips_to_pv(-hth_word_block_twips(position),
                                                                  position & 0xF8000000u, 1));
        as_table = options.convert_hangs_to_tables != 0;
        hang = true;
      }
    }
  }
  std::string hang_copy;
  if (as_table) {
    // 23. Leading tabs that reach the left margin make a plain block.
    const uint32_t margin = hth_word_block_get(output, p_left);
    const uint32_t indent = hth_word_block_get(output, p_indent);
    tab_stops_add_default_position(profile.tr, margin);
    // Where the first line begins: a margin of 0.5in and an indent of -0.25in give 0.25in.
    const uint32_t first_start = sgml_element::pv_add(margin, indent);
    uint32_t reached = 0;
    if (leading_tabs > 0 && tab_stops_to_position(profile.tr, first_start, leading_tabs, &reached) >= 0 &&
        hth_word_block_twips(reached) >= hth_word_block_twips(margin)) {
      output->set_parameter(p_indent, sgml_element::pv_subtract(reached, margin));
      // The tabs carry the first line to the margin or beyond, which leaves no room for a marker
      // column.
      as_table = false;
    } else {
      if (leading_tabs > 0 && tab_stops_to_position(profile.tr, 0, leading_tabs, &reached) >= 0)
        output->set_parameter(p_indent, sgml_element::pv_subtract(reached, margin));
      if (tabs_after > 0 && tab_stops_to_position(profile.tr, first_start, tabs_after, &reached) >= 0 &&
          hth_word_block_twips(reached) != hth_word_block_twips(margin) && hth_word_block_twips(reached) > 0) {
        const uint32_t difference = sgml_element::pv_subtract(reached, margin);
        // The margin moves to where the tab lands, and the indent shrinks by the same amount, so
        // the first line stays put: 0.5in and -0.25in with the tab landing at 0.75in become 0.75in
        // and -0.5in, still starting at 0.25in.
        output->set_parameter(p_left, reached);
        output->set_parameter(p_indent, sgml_element::pv_subtract(hth_word_block_get(output, p_indent), difference));
      }
    }
  }
  if (as_table) {
    // A copy of its own, so that hang_text does not depend on block_pool while write_table works
    // with that pool.
    hang_copy = block_pool.get_pool_size() > 0 ? block_pool.get_string_pointer(0) : "";
    hang_text = hang_copy.c_str();
    result = write_table(&block_pool, output, pool, list_marker);
    // Cleared ahead of the error return, as it points into a local string that is gone once this
    // method ends.
    hang_text = nullptr;
    if (result >= 0) result = write_block_end_code_space(pool);
    if (result < 0) return result;
    if (empty_after) {
      // The empty paragraphs that follow must not take over the margins, indent or borders of the
      // hanging block.
      output->reset(p);
      output->set_parameter(p_top, zero_points);
      output->set_parameter(p_bottom, zero_points);
    }
    ++table_count;
  } else {
    // 24. A plain block; one leading tab to a far centre stop centres it.
    if (tabs == 1 && leading_tabs == 1 && is_center_tab(profile.tr)) {
      tab_mode = 2;
      output->set_parameter(token_of("text-align"), "center");
    }
    // Cleared first, so that the test after write_block sees only what this call set.
    item_end_held = false;
    result = write_block(&block_pool, output, pool, tab_mode);
    // When the end of an item is held back and the output is direct, the space after it is noted
    // as pending instead of being written now.
    if (result >= 0 && !pool && item_end_held) item_space_pending = true;
    else if (result >= 0) result = write_block_end_code_space(pool);
    if (result < 0) return result;
  }
  // 25. Empty paragraphs for the spacing.
  if (empty_after) {
    if (spacing_font_size != HTH_WORD_NONE) output->set_parameter(token_of("font-size"), spacing_font_size);
    if (spacing_font_family[0]) output->set_parameter(token_of("font-family"), spacing_font_family);
    // The cap of 64 keeps a huge bottom margin with a tiny spacing value from flooding the output.
    for (int i = 0; i < empty_after && i < 64; ++i) {
      block_pool.reset();
      block_pool.append_string("&nbsp;");
      result = write_block(&block_pool, output, pool, 0);
      if (result >= 0) result = write_block_end_code_space(pool);
      if (result < 0) return result;
    }
  }
  // 26. The break after.
  if (break_after) {
    // Comes after the empty paragraphs, so the spacing stays on the page with its block.
    result = process_page_break(nullptr, pool);
    if (result < 0) return result;
  }
  // 27. The trailing inline defaults carry on.
  if (profile.font_family[0]) std::snprintf(carried_font_family, sizeof carried_font_family, "%s", profile.font_family);
  if (profile.color[0]) std::snprintf(carried_color, sizeof carried_color, "%s", profile.color);
  // Absent and zero values do not replace what is carried, so a default lasts over blocks that set
  // none of their own.
  if (profile.font_size != HTH_WORD_NONE && profile.font_size) carried_font_size = profile.font_size;
  if (profile.font_weight != HTH_WORD_NONE && profile.font_weight) carried_font_weight = profile.font_weight;
  if (profile.font_style != HTH_WORD_NONE && profile.font_style) carried_font_style = profile.font_style;
  return 0;
}

// Word hides the mark of a paragraph whose text goes on in the next one
// ("<o:p></o:p>" in a hidden span): the next paragraph joins this block,
// its properties added to the block's, its first-line style carried inline.
int html_to_html::join_hidden_paragraph_mark(sgml_access* source, int* finished) {
  block_normalize_style(0);
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  const uint32_t t_table = hth_token(source, "TABLE");
  std::string extra;
  for (;;) {
    sgml_parse_state_s before{};
    // Saved before every token, so that a table's start tag can be handed back whole to the
    // caller.
    source->parse.save_position(&before);
    const int read = source->parse.next_item(item, size);
    if (hth_word_block_severe(read)) return read;
    if (read != 0) {
      *finished = 1;
      return 0;
    }
    const int type = source->parse.item_type;
    if (type != SPI_TYPE_TAG) {
      // Collects stray text only for the log entry below. The length is tested before the append,
      // so the last piece can run past 128, and the log call cuts it.
      if (type != SPI_TYPE_SPACE && extra.size() < 128) extra += item;
      continue;
    }
    const uint32_t token = source->element.data.element;
    if (token == t_table) {
      // A table ends the block; it is read next.
      source->parse.restore_position(&before);
      *finished = 1;
      return 0;
    }
    // End tags, unknown tags and inline tags between the two paragraphs are skipped; the loop ends
    // on a block's start tag, which stays in source->element for the code below.
    if (token == 0 || sgml_element::is_close_tag(token) || sgml_code::is_block_element(token) != 1) continue;
    break;
  }
  if (!extra.empty()) log_error(7041, extra.substr(0, 128).c_str());
  // The next paragraph's start tag: cleaned, styled and joined.
  sgml_element* element = &source->element;
  element->normalize_to_css(0);
  element->normalize_errors();
  if (palette_loaded) palette.apply_palette_to_element(element, nullptr);
  sgml_element* output = &work_access.element;
  dtd* vocabulary = work_access.get_dtd() ? work_access.get_dtd() : source->get_dtd();
  const uint32_t p_weight = hth_property_token(vocabulary, "font-weight");
  const uint32_t p_style = hth_property_token(vocabulary, "font-style");
  // Weight and style are taken from the current block before the next paragraph's properties are
  // added to the same output.
  const uint32_t weight = hth_word_block_get(output, p_weight);
  const uint32_t italic = hth_word_block_get(output, p_style);
  if (heading_flag || (weight != HTH_WORD_NONE && sgml_element::is_css_bold(weight))) {
    pass_tag_text(source, "<B>");
    heading_flag = 0;
    // The weight moves from the block to an inline tag. Left on the block, it would apply to the
    // joined paragraph's text as well.
    hth_word_block_drop(output, p_weight);
  }
  if (italic != HTH_WORD_NONE && sgml_element::is_pt_keyword(italic) && (italic & 0xFFFFu) >= 2) {
    pass_tag_text(source, "<I>");
    hth_word_block_drop(output, p_style);
  }
  // Must come last: the drops above would otherwise remove a weight or style that the next
  // paragraph brought in.
  pickup_block_properties(element, output, 1);
  return 0;
}
