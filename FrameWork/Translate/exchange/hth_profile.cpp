// The clean-up converter's block profile: a block read ahead of its capture
// to count its tabs, words, leading spaces, list marker and revisions, and
// the pick-up of a source block's CSS onto the output element.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/Support/core/diagnostic.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_char_class.h"
#include "FrameWork/Support/strings/xstring_classify.h"
#include "FrameWork/Support/strings/xstring_leader.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

using namespace hth_detail;

namespace {

// Passes on only results with both top bits set; milder ones, such as the end of the input, just
// end a scan.
bool hth_profile_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

// Returns the raw parameter word, or 0xFFFFFFFF when the property is unknown to the DTD, absent or
// deleted. The word can also stand for a heap string, so a caller that copies it has to test for
// that first.
uint32_t hth_profile_word(sgml_element* element, const char* property) {
  const uint32_t token = hth_property_token(element->sgml_dtd, property);
  uint32_t value = 0;
  if (!token) return 0xFFFFFFFFu;
  const int slot = sgml_data::find_parameter(&element->data, token, 0);
  // A deleted parameter can still be found in its slot, so finding it is not enough.
  if (slot < 0 || sgml_data::is_parameter_deleted(&element->data, slot)) return 0xFFFFFFFFu;
  value = element->data.parameters[slot].value;
  return value;
}

// Unknown, unreadable and empty values all come back as an empty string, so callers cannot tell
// them apart. The extra byte keeps the text terminated, and the resize cuts the buffer back to the
// text's real length.
std::string hth_profile_text(sgml_element* element, const char* property, int size) {
  const uint32_t token = hth_property_token(element->sgml_dtd, property);
  if (!token) return std::string();
  std::string value(static_cast<size_t>(size) + 1, '\0');
  if (element->get_parameter(token, value.data(), size) < 0) return std::string();
  value.resize(std::strlen(value.c_str()));
  return value;
}

}  // namespace

// A single tab does not make a table; it takes at least two, leading tabs included.
int html_to_html::is_profile_table(const hth_block_profile_s* profile) { return profile->tab_count > 1 ? 1 : 0; }

int html_to_html::dump_block_profile(const hth_block_profile_s* p) {
  support::adm_printf("Dump hth_block_profile_s:\n");
  const std::pair<const char*, long> fields[] = {{"tab_count", p->tab_count}, {"ltb_count", p->ltb_count}};
  for (const auto& [name, value] : fields) support::adm_printf("\t%-12s: %ld\n", name, value);
  // The stops joined in a work area of 512 characters, cut at a whole stop.
  char stops[512] = {};
  size_t used = 0;
  // A stop of kind 0 ends the list before the array's full length.
  for (int i = 0; i < HTH_TAB_STOPS && p->tr[i].kind != 0; ++i) {
    char one[32];
    // The kind is printed in decimal and the position as eight hex digits: kind 1 at position 0x48
    // prints "1-00000048".
    const int length = std::snprintf(one, sizeof one, "%s%d-%08X", i ? ", " : "", static_cast<int>(p->tr[i].kind),
                                     static_cast<unsigned>(p->tr[i].position));
    if (length < 0 || used + static_cast<size_t>(length) >= sizeof stops) break;
    // The extra byte copies the terminator, so the text is complete after each stop and the loop
    // can end at any point.
    std::memcpy(stops + used, one, static_cast<size_t>(length) + 1);
    used += static_cast<size_t>(length);
  }
  support::adm_printf("\t%-12s: %s\n", "tr", stops);
  const std::pair<const char*, long> rest[] = {
      {"word_count", p->word_count}, {"img_count", p->img_count}, {"leading_space_count", p->leading_space_count},
      {"er_count", p->er_count},     {"ins_count", p->ins_count}, {"del_count", p->del_count},
      {"v_rect_flag", p->v_rect_flag}};
  for (const auto& [name, value] : rest) support::adm_printf("\t%-12s: %ld\n", name, value);
  return 0;
}

// Measures the block whose start tag source has just read. The scan moves source forward and
// overwrites its current element, so a caller that still needs the block has to save the position
// first and restore it afterwards. A severe result leaves the profile partly filled.
int html_to_html::get_block_profile(sgml_access* source, hth_block_profile_s* profile, int flag) {
  // 1.-2. The start tag's own measures.
  *profile = hth_block_profile_s{};
  sgml_element* start = &source->element;
  // start points into source->element, which the next read overwrites. The code is therefore
  // copied, and every property of the start tag is read before the loop begins.
  const uint32_t start_code = start->data.element;
  // The end tag's code is the start tag's low 20 bits with 0x20000000 set: low bits 0x00123 give
  // 0x20000123. With flag set the code is 0, and the scan runs to the next block element instead.
  const uint32_t end_code = flag ? 0 : ((start_code & 0xFFFFFu) | 0x20000000u);
  profile->margin_top = hth_profile_word(start, "margin-top");
  profile->margin_right = hth_profile_word(start, "margin-right");
  profile->margin_bottom = hth_profile_word(start, "margin-bottom");
  profile->margin_left = hth_profile_word(start, "margin-left");
  profile->text_indent = hth_profile_word(start, "text-indent");
  profile->text_align = hth_profile_word(start, "text-align");
  // The scan does not measure the fonts, so they are marked as absent; the 0 left by the reset
  // would read as a real value.
  profile->font_size = profile->font_weight = profile->font_style = 0xFFFFFFFFu;
  if (hth_equal_nc(hth_profile_text(start, "mso-margin-top-alt", 32).c_str(), "auto")) profile->margin_top_auto = 1;
  if (hth_equal_nc(hth_profile_text(start, "mso-margin-bottom-alt", 32).c_str(), "auto"))
    profile->margin_bottom_auto = 1;
  const std::string stops = hth_profile_text(start, "tab-stops", 256);
  translate_tab_stops(stops.c_str(), profile->tr);
  // The block's own start tag has already been read, so its end tag brings this to 0.
  int depth = 1;
  // words decides what still counts as leading; text_words counts only items of type text and
  // serves the soft page test.
  int words = 0, text_words = 0;
  bool list_span = false;
  char* item = source->get_item_buffer();
  const int size = source->get_item_buffer_size();
  // 3.-5. The tokens up to the block's end.
  for (;;) {
    sgml_parse_state_s before{};
    source->parse.save_position(&before);
    const int read = source->parse.next_item(item, size);
    if (hth_profile_severe(read)) return read;
    // The end of the input closes the block like an end tag, and the final steps still run.
    if (read != 0) break;
    const int type = source->parse.item_type;
    if (type == SPI_TYPE_SPACE) continue;
    if (type != SPI_TYPE_TAG) {
      // A first word "Item" is held as state 2 and not counted, so words stays 0 and the next item
      // is still tested as a number. In "Item 7", the 7 then moves the state to 1.
      if (words == 0 && hth_equal_nc(item, "item")) {
        profile->item_state = 2;
        continue;
      }
      if ((status & HTH_GENERATOR_MASK) == HTH_GENERATOR_WORD && options.add_soft_page_breaks &&
          std::strcmp(item, "##soft-page##") == 0) {
        // Bit 0x1 records a page mark with fewer than two text words before it, bit 0x2 a later
        // one; a block can carry both. Without the option or for another generator, the mark is
        // handled like other text.
        profile->soft_page |= text_words < 2 ? 0x1u : 0x2u;
        continue;
      }
      if (type == SPI_TYPE_CHAR && words == 0 && xString::is_non_breaking_space_entity(item)) {
        ++profile->leading_space_count;
        continue;
      }
      if (words == 0) {
        const uint32_t list = xString::get_list_type(item);
        if (list & 0xF00u) {
          // A marker whose kind is 9 is not recorded as the block's list type, though it still
          // settles a pending "Item".
          if (((list >> 8) & 0xFFu) != 9) profile->list_type = list;
          if (profile->item_state == 2) profile->item_state = 1;
        } else if (profile->item_state == 2 && item[0] >= '0' && item[0] <= '9') {
          profile->list_type = 0x700;
          profile->item_state = 1;
        }
      }
      // A lone expression character is not a word, but * and - are. Since words is unchanged, an
      // item after a skipped opening character is still tested as a list marker.
      if (item[0] && !item[1] && xString::is_expression(item[0]) && item[0] != '*' && item[0] != '-') continue;
      ++words;
      ++profile->word_count;
      // Lead words end at the first tab. Once an ignored list span is met they stop too: the span
      // has added one for its whole marker, and list_span stays set for the rest of the block.
      if (profile->tab_count == 0 && !list_span) ++profile->lead_word_count;
      if (type == SPI_TYPE_TEXT) ++text_words;
      continue;
    }
    const uint32_t token = source->element.data.element;
    char name[DTD_NAME_BUFFER];
    hth_element_name(source, token, name);
    const bool closing = (token & 0xF0000000u) == 0x20000000u;
    if (!closing && std::strcmp(name, "SPAN") == 0) {
      if (hth_contains_nc(item, "mso-spacerun:")) {
        const int width = process_ms_spacerun(source, 1);
        if (hth_profile_severe(width)) return width;
        // Spaces count as leading only before the first word; just the low 20 bits of the result
        // are the amount added.
        if (width > 0 && words == 0) profile->leading_space_count += static_cast<uint32_t>(width) & 0xFFFFFu;
        continue;
      }
      if (hth_contains_nc(item, "mso-tab-count:")) {
        int n = std::atoi(hth_profile_text(&source->element, "mso-tab-count", 32).c_str());
        if (n <= 0) {
          // When the property gives no usable number, the count is read from the tag's raw text;
          // 14 is the length of "mso-tab-count:". If that fails too, the span still counts as one
          // tab.
          const char* at = std::strstr(item, "mso-tab-count:");
          if (!at) at = std::strstr(item, "MSO-TAB-COUNT:");
          n = at ? std::atoi(at + 14) : 0;
        }
        if (n <= 0) n = 1;
        if (n > 1000) n = 1000;  // an absurd count is still one run of tabs
        const int consumed = process_ms_spacerun(source, 1);
        if (hth_profile_severe(consumed)) return consumed;
        profile->tab_count += n;
        // Two tabs, a word and one more tab give tab_count 3, ltb_count 2 and tab_after_count 1.
        // Tabs after the second word go into the total only.
        if (words == 0) profile->ltb_count += static_cast<uint32_t>(n);
        else if (words == 1) profile->tab_after_count += n;
        continue;
      }
      if (hth_contains_nc(item, "mso-list:Ignore")) {
        ++profile->lead_word_count;
        profile->list_ignore = 1;
        list_span = true;
      }
    }
    if (!closing && std::strcmp(name, "IMG") == 0) {
      // A picture counts as a word, so spaces and tabs after it are no longer leading.
      ++profile->word_count;
      ++profile->img_count;
      ++words;
    }
    if (!closing && std::strcmp(name, "INS") == 0) ++profile->ins_count;
    if (!closing && std::strcmp(name, "DEL") == 0) ++profile->del_count;
    if (!closing && std::strcmp(name, "R") == 0) ++profile->er_count;
    // The class is read from any start tag in the block, and each one that is_delta_view_class
    // accepts counts once.
    if (!closing && token != 0) {
      char class_name[257] = {};
      uint32_t attribute = 0;
      if (source->get_dtd()->attribute_to_token("CLASS", &attribute) >= 0 &&
          source->element.get_parameter(attribute, class_name, 256) >= 0 && is_delta_view_class(class_name, nullptr))
        ++profile->revision_class_count;
    }
    // This is a count, not a 0 or 1: it rises for each tag whose text contains "v:rect", end tags
    // included.
    if (std::strstr(item, "v:rect")) ++profile->v_rect_flag;
    if (end_code == 0) {
      if (token != 0 && sgml_code::is_block_element(token)) break;
      continue;
    }
    // A nested element of the same kind has to be closed before the block can end: a DIV within a
    // DIV takes depth to 2, then 1, then 0. Empty elements are left out because no end tag follows
    // to bring the depth back.
    if ((token & 0xF00FFFFFu) == (start_code & 0xF00FFFFFu) && !sgml_element::is_empty_element(&source->element.data))
      ++depth;
    if (token == end_code && --depth == 0) break;
  }
  // 6. The end of the scan.
  profile->item_state = profile->item_state == 1 && profile->tab_count == 1 ? 1 : 0;
  if (static_cast<int32_t>(profile->leading_space_count) < 0) profile->leading_space_count = 0;
  return 0;
}

// Copies the source's formatting property by property, as the options allow, and returns 0 in
// every case. With joined set, the target's indent and margins are left alone, while fonts,
// alignment and background are still taken over.
int html_to_html::pickup_block_properties(sgml_element* source, sgml_element* target, int joined) {
  // Target tokens come from the target's DTD, or the document's when it has none. The source is
  // read through its own DTD, so the two elements need not share one.
  dtd* vocabulary = target->sgml_dtd ? target->sgml_dtd : access.get_dtd();
  if (!vocabulary) return 0;
  auto token_of = [&](const char* name) { return hth_property_token(vocabulary, name); };
  auto copy_word = [&](const char* name) {
    const uint32_t word = hth_profile_word(source, name);
    // A heap-string word is not copied as if it were a number. It is still returned, so the style
    // and weight steps below see the property as present and add no default.
    if (word != 0xFFFFFFFFu && !sgml_is_heap_string(word)) target->set_parameter(token_of(name), word);
    return word;
  };
  auto copy_text = [&](const char* name, int size) {
    const std::string text = hth_profile_text(source, name, size);
    if (!text.empty()) target->set_parameter(token_of(name), text.c_str());
  };
  uint32_t modifiers = 0;
  if (!options.remove_all_style_data) {
    copy_text("color", 64);
    std::string family = hth_profile_text(source, "font-family", 256);
    if (!family.empty()) {
      char conformed[256] = {};
      // A default font takes precedence over the translation table. On this path modifiers stays
      // 0, so the font name adds neither bold nor italic.
      if (options.default_font_name[0]) {
        if (conform_font_name(family.c_str(), conformed) == 0) family = conformed;
      } else if (options.translate_font_names) {
        char single[260];
        std::snprintf(single, sizeof single, "%s", family.c_str());
        font_sub_table::adjust_to_single_name(single);
        modifiers = font_sub_table::adjust_modifiers(single);
        // Without a match in the table, the adjusted single name is written, not the source's
        // original font list.
        if (font_table.conform_name(single, conformed, sizeof conformed, &modifiers) == 0)
          family = conformed;
        else
          family = single;
      }
      if (!family.empty()) target->set_parameter(token_of("font-family"), family.c_str());
    }
    uint32_t size = hth_profile_word(source, "font-size");
    if (size != 0xFFFFFFFFu && !sgml_is_heap_string(size)) {
      conform_font_size(&size);
      target->set_parameter(token_of("font-size"), size);
    }
    // The source's own style wins; the 0x40 modifier from the font name gives italic only when
    // there is none.
    if (copy_word("font-style") == 0xFFFFFFFFu && (modifiers & 0x40)) target->set_parameter(token_of("font-style"), "italic");
    copy_word("font-variant");
    // A weight set by the source wins, even for a heading. Without one, a heading or the 0x20
    // modifier gives bold.
    if (copy_word("font-weight") == 0xFFFFFFFFu && (heading_flag || (modifiers & 0x20)))
      target->set_parameter(token_of("font-weight"), "bold");
    copy_word("text-decoration-line");
    copy_word("text-transform");
  }
  if (!options.remove_letter_word_spacing) {
    copy_word("letter-spacing");
    copy_word("word-spacing");
  }
  if (!options.remove_line_height_spacing) copy_word("line-height");
  copy_word("text-align");
  if (!joined) copy_word("text-indent");
  // Margins: a known generator's absent margins are 0; negative ones are 0.
  static const char* const margins[] = {"margin-top", "margin-right", "margin-bottom", "margin-left"};
  const bool generator_known = (status & HTH_GENERATOR_MASK) != 0;
  for (const char* margin : margins) {
    uint32_t word = hth_profile_word(source, margin);
    if (word == 0xFFFFFFFFu) {
      if (!generator_known) continue;
      // Writing an explicit 0 keeps the browser's default margin for the element from showing. For
      // an unknown generator the margin is left unset.
      word = 0;
    }
    // A word whose low 26 bits are all zero is written as plain 0, whatever its high bits:
    // 0x40000000 becomes 0.
    if (sgml_element::is_negative(word) || (word & 0x03FFFFFFu) == 0) word = 0;
    if (joined) continue;
    if (word >= 0xF8000000u && word != 0) continue;  // an error or string word
    target->set_parameter(token_of(margin), word);
  }
  copy_text("background-color", 256);
  return 0;
}
