// The clean-up converter's capture rules for one token of a block: tags
// (removals, revisions, Word spans, anchors, block ends, cleaning) and text
// (revision marks, soft hyphens, re-encoding), as the capture applies them.
#include <cstdio>
#include <cstring>
#include <mutex>
#include <memory>
#include <string>
#include <vector>

#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_code.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/character_entities.h"
#include "FrameWork/Support/strings/unicode.h"
#include "FrameWork/Support/strings/xstring_leader.h"
#include "FrameWork/Translate/exchange/hth_capture_detail.h"
#include "FrameWork/Translate/exchange/html_to_html.h"

using namespace hth_detail;

namespace {

constexpr int HTH_FINISH = 1;        // the block ends after this token
constexpr int HTH_FINISH_BEFORE = 2;  // the block ends before this token (a start tag left for the caller)

const char* const hth_edgar_names[] = {
    "A",   "ADDRESS", "B",  "BIG", "BLOCKQUOTE", "BR",      "CAPTION", "CENTER", "CITE",  "CODE",   "DD",
    "DFN", "DIR",     "DIV", "DL", "DT",         "EM",      "FONT",    "H1",     "H2",    "H3",     "H4",
    "H5",  "H6",      "HR", "I",   "IMG",        "KBD",     "LI",      "LISTING", "MENU", "OL",     "P",
    "PLAINTEXT", "PRE", "SAMP", "SMALL", "STRIKE", "STRONG", "S", "SUB", "SUP", "TABLE", "TD", "TH", "TR", "TT",
    "U", "UL", "VAR", "XMP", nullptr};

bool hth_tag_severe(int result) { return static_cast<uint32_t>(result) >= 0xC0000000u; }

// The CSS "display" of the element read, lower case ("" when not set).
std::string hth_display(sgml_access* source) {
  const uint32_t token = hth_property_token(source->get_dtd(), "display");
  if (!token) return std::string();
  char value[64] = {};
  if (source->element.get_parameter(token, value, sizeof value) < 0) return std::string();
  for (char* at = value; *at; ++at) *at = hth_lower_char(*at);
  return value;
}

std::string hth_attribute(sgml_access* source, const char* name, int size) {
  const uint32_t token = hth_attribute_token(source->get_dtd(), name);
  if (!token) return std::string();
  // Not cleared: read for every tag, and get_parameter ends what it writes.
  char value[4097];
  if (size > 4096) size = 4096;
  value[0] = 0;
  if (source->element.get_parameter(token, value, size) < 0) return std::string();
  value[size] = 0;
  return value;
}

std::string hth_property(sgml_access* source, const char* name) {
  const uint32_t token = hth_property_token(source->get_dtd(), name);
  if (!token) return std::string();
  char value[256] = {};
  if (source->element.get_parameter(token, value, sizeof value) < 0) return std::string();
  return value;
}

void hth_remove_attribute(sgml_access* source, const char* name) {
  dtd* vocabulary = source->get_dtd();
  uint32_t token = 0;
  if (!vocabulary || vocabulary->attribute_to_token(name, &token) < 0) return;
  char dropped[8];
  source->element.pull_parameter(token, dropped, sizeof dropped);
}

void hth_set_attribute(sgml_access* source, const char* name, const std::string& value) {
  dtd* vocabulary = source->get_dtd();
  uint32_t token = 0;
  if (!vocabulary || vocabulary->attribute_to_token(name, &token) < 0) return;
  source->element.set_parameter(token, value.c_str(), static_cast<int>(value.size()));
}

void hth_remove_property(sgml_access* source, const char* name) {
  dtd* vocabulary = source->get_dtd();
  uint32_t token = 0;
  if (!vocabulary || vocabulary->property_to_token(name, &token) < 0) return;
  char dropped[8];
  source->element.pull_parameter(token, dropped, sizeof dropped);
}

// The keyword words of "bold" and "italic", read through the DTD once.
uint32_t hth_keyword_word(sgml_access* source, const char* property, const char* keyword) {
  sgml_element probe;
  probe.set_dtd(source->get_dtd());
  const std::string tag = std::string("<SPAN STYLE=\"") + property + ": " + keyword + "\">";
  uint32_t token = 0, value = 0xFFFFFFFFu;
  if (probe.string_to_element(tag.c_str()) < 0 || source->get_dtd()->property_to_token(property, &token) < 0 ||
      probe.get_parameter(token, &value) < 0)
    return 0xFFFFFFFFu;
  return value;
}

uint32_t hth_bold_word(sgml_access* source) { return hth_keyword_word(source, "font-weight", "bold"); }
uint32_t hth_italic_word(sgml_access* source) { return hth_keyword_word(source, "font-style", "italic"); }

}  // namespace

int hth_detail::hth_edgar_element_by_code(uint32_t token) {
  static std::once_flag once;
  static std::vector<uint32_t> codes;
  std::call_once(once, [] {
    sgml_access html;
    if (html.set_dtd(4) < 0) return;
    for (const char* const* name = hth_edgar_names; *name; ++name)
      if (const uint32_t t = hth_token(&html, *name)) codes.push_back(t & 0xFFFFFu);
  });
  for (const uint32_t code : codes)
    if (code == (token & 0xFFFFFu)) return 1;
  return 0;
}

// Cleans the start tag of an ordinary element before it reaches the style.
int html_to_html::capture_clean_tag(sgml_access* source) {
  sgml_element& element = source->element;
  // Revision classes of DeltaView and Word.
  std::string class_name = hth_attribute(source, "CLASS", 4096);
  int delta = -1;
  if (!class_name.empty() && is_delta_view_class(class_name.c_str(), &delta)) {
    if (options.deltaview_revisions == 1 || options.deltaview_revisions == 2) {
      hth_remove_attribute(source, "CLASS");
    }
  } else if (is_mso_revision_class(class_name.c_str(), nullptr)) {
    hth_remove_attribute(source, "CLASS");
  }
  if (!options.remove_all_style_data && palette_loaded) palette.apply_palette_to_element(&element, nullptr);
  const std::string alt = hth_property(source, "mso-color-alt");
  if (hth_equal_nc(alt.c_str(), "windowtext") && hth_equal_nc(hth_property(source, "color").c_str(), "white"))
    hth_remove_property(source, "color");
  clean_element(&element, 0);
  // Font family and size.
  const std::string family = hth_property(source, "font-family");
  if (!family.empty()) {
    if (options.remove_all_style_data) {
      hth_remove_property(source, "font-family");
    } else if (options.default_font_name[0]) {
      char conformed[64] = {};
      if (conform_font_name(family.c_str(), conformed) == 0) {
        hth_remove_property(source, "font-family");
        if (conformed[0]) {
          uint32_t token = 0;
          source->get_dtd()->property_to_token("font-family", &token);
          element.set_parameter(token, conformed);
        }
      }
    } else if (options.translate_font_names) {
      char single[256];
      std::snprintf(single, sizeof single, "%s", family.c_str());
      font_sub_table::adjust_to_single_name(single);
      uint32_t modifiers = 0;
      char conformed[256] = {};
      if (font_table.conform_name(single, conformed, sizeof conformed, &modifiers) == 0 || std::strcmp(single, family.c_str()) != 0) {
        uint32_t token = 0;
        source->get_dtd()->property_to_token("font-family", &token);
        element.set_parameter(token, conformed[0] ? conformed : single);
      }
      if (modifiers & 0x40) {
        uint32_t token = 0;
        source->get_dtd()->property_to_token("font-style", &token);
        element.set_parameter(token, "italic");
      }
      if (modifiers & 0x20) {
        uint32_t token = 0;
        source->get_dtd()->property_to_token("font-weight", &token);
        element.set_parameter(token, "bold");
      }
    }
  }
  if (!options.remove_all_style_data) {
    uint32_t token = 0, size = 0;
    if (source->get_dtd()->property_to_token("font-size", &token) >= 0 && element.get_parameter(token, &size) >= 0 &&
        size != 0 && conform_font_size(&size))
      element.set_parameter(token, size);
  }
  return 0;
}

// Errors repaired, presentational attributes to CSS, Office and script
// leftovers marked deleted, the CSS optimised.
int html_to_html::clean_element(sgml_element* element, int mode) {
  element->normalize_attribute_context();
  element->normalize_errors();
  element->normalize_to_css(0);
  delete_mso_parameters(&element->data);
  delete_script_parameters(&element->data);
  optimize_css_parameters(&element->data, mode, &work_access.element);
  return 0;
}

int html_to_html::capture_anchor(sgml_access* source) {
  std::string name = hth_attribute(source, "NAME", 256);
  std::string href = hth_attribute(source, "HREF", 246);
  if (name.compare(0, 4, "vtq_") == 0) {
    // A directive name becomes the next block's ID.
    if (pending_element_id.empty()) {
      pending_element_id = name.substr(0, 4096);
      return 0;
    }
    hth_remove_attribute(source, "NAME");
    hth_set_attribute(source, "ID", name);
    name.clear();
  } else if (!name.empty()) {
    std::vector<char> repaired(name.size() + 2, 0);
    std::memcpy(repaired.data(), name.data(), name.size());
    correct_anchor_name(repaired.data());
    name = repaired.data();
    hth_set_attribute(source, "NAME", name);
  }
  if (!hth_property(source, "mso-comment-reference").empty()) return 0;
  if (!hth_property(source, "mso-footnote-id").empty()) {
    // A Word footnote or endnote reference.
    if (!options.import_hyperlinks) return 0;
    if (!href.empty() && href[0] == '#') href.insert(1, "note");
    if (!name.empty() && name[0] == 'a') name.erase(0, 1);
    if (!name.empty()) name = "note" + name;
    char reference[256] = {};
    const int read = get_ms_note_reference(source, reference);
    if (hth_tag_severe(read)) return read;
    std::string tag = "<A";
    if (!href.empty()) tag += " HREF=\"" + href + "\"";
    if (!name.empty()) tag += " NAME=\"" + name + "\"";
    tag += " STYLE=\"font-size: 65%; vertical-align: 35%\">";
    int result = pass_tag_text(source, tag.c_str());
    if (result >= 0 && reference[0]) result = pass_text(source, reference);
    if (result >= 0) result = pass_tag_text(source, "</A>");
    return result;
  }
  if (!href.empty()) {
    if (!options.import_hyperlinks) return 0;
    const size_t hash = href.find('#');
    if (hash != std::string::npos && hash + 1 < href.size()) {
      std::vector<char> fragment(href.size() - hash + 2, 0);
      std::memcpy(fragment.data(), href.data() + hash + 1, href.size() - hash - 1);
      correct_anchor_name(fragment.data());
      href = href.substr(0, hash + 1) + fragment.data();
    }
    std::vector<char> trimmed(href.begin(), href.end());
    trimmed.push_back(0);
    correct_href_spaces(trimmed.data());
    href = trimmed.data();
    hth_set_attribute(source, "HREF", href);
  } else if (name.empty()) {
    return 0;
  } else if (!options.import_anchor_names) {
    return 0;
  }
  clean_element(&source->element, 0);
  char tag[HTH_LINE_BUFFER];
  if (source->element.element_to_string(tag, sizeof tag) < 0) return 0;
  tag[sizeof tag - 1] = 0;
  const bool keep_open = !href.empty() && name.empty();
  int result = style.add_element();
  if (hth_tag_severe(result)) return result;
  if (keep_open) {
    capture.anchor_open = 1;
    return 0;
  }
  return pass_tag_text(source, "</A>");
}

int html_to_html::capture_tag(sgml_access* source, int flags, hth_block_profile_s* profile, int* finished) {
  sgml_element& element = source->element;
  const uint32_t token = element.data.element;
  const char* text = source->get_item_buffer();
  char name[DTD_NAME_BUFFER];
  hth_element_name(source, token, name);
  const bool closing = (token & 0xF0000000u) == 0x20000000u;
  const bool markup = (token & 0xF0000000u) == 0x40000000u || (text[0] == '<' && (text[1] == '!' || text[1] == '?'));
  // 1. End tags of empty elements; style sheets.
  if (closing && (std::strcmp(name, "BR") == 0 || std::strcmp(name, "HR") == 0 || std::strcmp(name, "IMG") == 0))
    return 0;
  if (!closing && std::strcmp(name, "STYLE") == 0) {
    const int skipped = skip_to_end_tag(source, token, nullptr);
    return hth_tag_severe(skipped) ? skipped : 0;
  }
  // 3. The list label state ends at any tag but SPAN.
  if (capture.list_label && std::strcmp(name, "SPAN") != 0) capture.list_label = 0;
  // 7. Hidden text.
  if (!markup && !closing && name[0]) {
    const std::string display = hth_display(source);
    if (display == "none" && !capture.support_lists) {
      const std::string hide = hth_property(source, "mso-hide");
      if (hth_contains_nc(hide.c_str(), "all") || hth_contains_nc(hide.c_str(), "special")) {
        if (sgml_element::is_empty_element(&element.data) || sgml_code::is_self_contained_element(token)) return 0;
        std::string content;
        const int skipped = skip_to_end_tag(source, token, &content);
        if (hth_tag_severe(skipped)) return skipped;
        if (skipped == 0 && content == "<o:p></o:p>") return join_hidden_paragraph_mark(source, finished);
        if (content.size() >= 4 && content[0] == '{' && content.compare(1, 4, "vtq_") == 0 && content.back() == '}' &&
            hth_property(source, "color") == "#027D01")
          pending_element_id = content.substr(1, std::min<size_t>(content.size() - 2, 4096));
        return 0;
      }
      // The system's hidden directive in a table cell: the table clean-up
      // attached it to its table, row or cell, whose ID it becomes.
      if ((flags & HTH_CAPTURE_CELL) && hth_equal_nc(hth_property(source, "color").c_str(), "#027D01")) {
        if (sgml_element::is_empty_element(&element.data) || sgml_code::is_self_contained_element(token)) return 0;
        const int skipped = skip_to_end_tag(source, token, nullptr);
        return hth_tag_severe(skipped) ? skipped : 0;
      }
    }
  }
  // 11. Word shapes outside a VML comment: a picture is placed, rotated
  // text is read again inline between blank lines.
  if (!markup && !closing &&
hth_unknown_element(source) && ms_is_shape_tag(text)) {
    auto object = std::make_unique<hth_ms_object_s>();
    int result = ms_shape_properties(source, object.get());
    if (result >= 0 && object->image_source[0]) result = ms_image_processing(object.get());
    image_release_embeded_object(object.get());
    if (hth_tag_severe(result)) return result;
    if (object->rotated_text) {
      log_error(7097);
      inject_text(source, "<BR><BR>" + *object->rotated_text + "<BR><BR>");
    }
    return 0;
  }
  // 17 (first part). Tags of elements the DTD does not define ("o:p",
  // "st1:place", "ix:nonFraction"): dropped from documents whose generator
  // a META named, else passed as written, without cleaning.
  if (!markup && hth_unknown_element(source)) {
    if (status & HTH_GENERATOR_FROM_META) return 0;
    if (edgar_only) return 0;
    const int result = style.add_item(text, HSA_MARKUP);
    return hth_tag_severe(result) ? result : 0;
  }
  // 8. Removals and block ends by element.
  if (!markup) {
    if (profile && !closing && sgml_element::is_empty_element(&element.data) &&
        (std::strcmp(name, "B") == 0 || std::strcmp(name, "FONT") == 0 || std::strcmp(name, "I") == 0)) {
      element.normalize_to_css(0);
      std::snprintf(profile->font_family, sizeof profile->font_family, "%s", hth_property(source, "font-family").c_str());
      std::snprintf(profile->color, sizeof profile->color, "%s", hth_property(source, "color").c_str());
      dtd* vocabulary = source->get_dtd();
      auto word = [&](const char* property) {
        uint32_t token = 0, value = 0;
        if (vocabulary->property_to_token(property, &token) < 0 || element.get_parameter(token, &value) < 0 ||
            value == 0)
          return 0xFFFFFFFFu;
        return value;
      };
      profile->font_size = word("font-size");
      profile->font_weight = word("font-weight");
      profile->font_style = word("font-style");
      if (std::strcmp(name, "B") == 0 && profile->font_weight == 0xFFFFFFFFu) profile->font_weight = hth_bold_word(source);
      if (std::strcmp(name, "I") == 0 && profile->font_style == 0xFFFFFFFFu) profile->font_style = hth_italic_word(source);
      return 0;
    }
    if (std::strcmp(name, "SPAN") == 0) {
      if (closing) {
        const int level = static_cast<int>(capture.spans.size());
        const bool dropped = level > 0 && capture.spans.back();
        if (level > 0) capture.spans.pop_back();
        if (capture.delta_span_level == level && capture.r_open) {
          capture.delta_span_level = -1;
          capture.r_open = 0;
          return pass_tag_text(source, "</R>");
        }
        if (dropped) return 0;  // its start tag was dropped too
      } else if (!sgml_element::is_empty_element(&element.data) && capture.spans.size() < 4096) {
        capture.spans.push_back(0);
      }
    }
    if (sgml_code::is_head_element(token) && token != 0 && std::strcmp(name, "STYLE") != 0 &&
        std::strcmp(name, "SCRIPT") != 0 && std::strcmp(name, "NOSCRIPT") != 0) {
      *finished = HTH_FINISH;
      return 0;
    }
    if ((status & HTH_STATUS_EDGAR) && (hth_equal_nc(text, "</text>") || hth_equal_nc(text, "</document>"))) {
      *finished = HTH_FINISH;
      return 0;
    }
    if (token == 0xF8000000u) {
      log_error(7028, std::string(text).substr(0, 64).c_str());
      return 0;
    }
    if (sgml_code::is_form_control_element(token)) {
      if (closing) return 0;
      const std::string value = std::strcmp(name, "INPUT") == 0 ? hth_attribute(source, "VALUE", 256) : std::string();
      if (std::strcmp(name, "SELECT") == 0 || std::strcmp(name, "TEXTAREA") == 0 || std::strcmp(name, "BUTTON") == 0) {
        const int skipped = skip_to_end_tag(source, token, nullptr);
        if (hth_tag_severe(skipped)) return skipped;
      }
      return form_add_omitted(value.c_str());
    }
    if (!closing && (std::strcmp(name, "APPLET") == 0 || std::strcmp(name, "EMBED") == 0 ||
                     std::strcmp(name, "OBJECT") == 0)) {
      if (!sgml_element::is_empty_element(&element.data) && std::strcmp(name, "EMBED") != 0) {
        const int skipped = process_object(source);
        if (hth_tag_severe(skipped)) return skipped;
      }
      return object_add_omitted(nullptr);
    }
    if (!closing && std::strcmp(name, "IMG") == 0) {
      const int placed = general_image_processing(source);
      return hth_tag_severe(placed) ? placed : 0;
    }
    static const char* const skipped_with_content[] = {"NOSCRIPT", "SCRIPT", "OPTION", "SELECT", nullptr};
    if (!closing && hth_name_is_one_of(name, skipped_with_content)) {
      const int skipped = skip_to_end_tag(source, token, nullptr);
      return hth_tag_severe(skipped) ? skipped : 0;
    }
    static const char* const dropped[] = {"IFRAME", "INPUT", "LABEL", "TEXTAREA", "OPTION", "SELECT", nullptr};
    if (hth_name_is_one_of(name, dropped)) return 0;
  }
  // 10.-13. Conditionals and comments.
  if (std::strncmp(text, "<![if ", 6) == 0) {
    if (std::strstr(text, "!supportAnnotations")) {
      std::vector<char> skipped_text(4096, 0);
      const int skipped = skip_ms_conditional(source, skipped_text.data(), 4096);
      if (hth_tag_severe(skipped)) return skipped;
      if (skipped < 0) log_error(7063, "annotation");
      return 0;
    }
    if (std::strstr(text, "!supportLists")) {
      if (capture.text_count == 0) capture.support_lists = 1;
      capture.list_label = 0;
    }
    return 0;
  }
  if (std::strncmp(text, "<![", 3) == 0) {
    if (std::strcmp(text, "<![endif]>") == 0) capture.support_lists = capture.support_lists ? capture.support_lists : 0;
    return 0;
  }
  // 13. Word fields in a document whose generator a META named.
  if (markup && (status & HTH_GENERATOR_FROM_META) && std::strncmp(text, "<!--[if ", 8) == 0 &&
      ms_get_comment_type(text) == 2) {
    const int field = capture_ms_field(source, profile);
    if (field == 2) *finished = 3;  // the field wrote the block itself
    return field == 2 ? 0 : field;
  }
  // A VML picture or linked object: placed, or the OLE note.
  if (markup && (status & HTH_GENERATOR_FROM_META) && std::strncmp(text, "<!--[if ", 8) == 0 &&
      ms_get_comment_type(text) == 1) {
    auto object = std::make_unique<hth_ms_object_s>();
    int result = ms_aggregate_properties(source, object.get());
    if (result >= 0 && object->kind == 1) {
      result = add_ole_object(object.get());
      if (hth_tag_severe(result)) return result;
      if (result < 0) result = add_ole_omitted(object.get());
    }
    else if (result >= 0 && object->kind == 0 && (object->image_source[0] || object->vml_source[0]))
      result = ms_image_processing(object.get());
    image_release_embeded_object(object.get());
    return hth_tag_severe(result) ? result : 0;
  }
  if (markup) return 0;
  // 14. Revisions.
  if (std::strcmp(name, "DEL") == 0 || std::strcmp(name, "INS") == 0 || std::strcmp(name, "R") == 0) {
    if (options.revision_mode == 3 && std::strcmp(name, "R") != 0) {
      const char* replacement = std::strcmp(name, "INS") == 0 ? (closing ? "</U>" : "<U>")
                                                              : (closing ? "</STRIKE>" : "<STRIKE>");
      return pass_tag_text(source, replacement);
    }
    if (std::strcmp(name, "DEL") == 0) {
      if (closing) return 0;
      const int removed = process_deleted_text(source);
      if (hth_tag_severe(removed)) return removed;
      if (removed < 0) {
        log_error(7052);
        if (options.revision_mode == 2) {
          pass_tag_text(source, "<R>");
          pass_tag_text(source, "</R>");
        }
      }
      capture.deleted_seen = 1;
      return 0;
    }
    if (options.revision_mode == 2) return pass_tag_text(source, closing ? "</R>" : "<R>");
    return 0;
  }
  // 18. Block boundaries.
  // A rule cannot stand inside a paragraph either.
  if (token != 0 && (sgml_code::is_block_element(token) || sgml_code::is_list_container(token) ||
                     sgml_code::is_list_item(token) || sgml_code::is_table_element(token) ||
                     std::strcmp(name, "HR") == 0)) {
    if (flags & HTH_CAPTURE_CELL) return 0;
    // A list item whose content starts with a paragraph takes that
    // paragraph's content as its own, rather than standing empty before it.
    if (!closing && capture.text_count == 0 && style.get_buffer_size() == 0 &&
        (std::strcmp(name, "P") == 0 || std::strcmp(name, "DIV") == 0) &&
        (work_access.element.data.element & 0x0FFFFFFFu) == (hth_token(source, "LI") & 0x0FFFFFFFu))
      return 0;
    // The end tag of a list or table is left for the caller, who wrote its
    // start tag; other end tags end the block here.
    const bool structure = sgml_code::is_list_container(token) || sgml_code::is_table_element(token);
    *finished = closing && !structure ? HTH_FINISH : HTH_FINISH_BEFORE;
    if (!closing) capture.ended_before_block = 1;
    return 0;
  }
  // 19. Word spans.
  if (!closing && std::strcmp(name, "SPAN") == 0) {
    if (hth_contains_nc(text, "mso-list:")) {
      capture.list_label = 1;
      if (!capture.spans.empty()) capture.spans.back() = 1;
      return 0;
    }
    if (hth_contains_nc(text, "mso-spacerun:")) {
      const int n = process_ms_spacerun(source, 0);
      if (!capture.spans.empty()) capture.spans.pop_back();
      if (hth_tag_severe(n)) return n;
      if (n < 0) return 0;
      if ((flags & HTH_CAPTURE_DROP_LEADING) && capture.text_count == 0) return 0;
      if (flags & HTH_CAPTURE_CELL) {
        int result = 0;
        for (int i = 0; i < n && i < 100 && result >= 0; ++i) result = pass_text(source, source->get_nbsp());
        return result;
      }
      return pass_text(source, " ");
    }
    if (hth_contains_nc(text, "mso-tab-count:")) {
      char leader[200];
      const int kind = process_ms_tab_count(source, leader);
      if (!capture.spans.empty()) capture.spans.pop_back();
      if (hth_tag_severe(kind)) return kind;
      if (kind < 0) return 0;
      if ((flags & HTH_CAPTURE_DROP_LEADING) && kind == 0) return 0;
      int result = 0;
      if (kind == 3 && leader[0]) result = pass_text(source, leader);
      if (result >= 0) result = pass_text(source, "&#9;");
      return result;
    }
    // DeltaView revision spans.
    std::string class_name = hth_attribute(source, "CLASS", 4096);
    int delta = -1;
    if (is_delta_view_class(class_name.c_str(), &delta)) {
      if (delta == 1 && (options.deltaview_revisions == 1 ||
                         (options.deltaview_revisions == 2 && options.revision_mode != 3))) {
        if (!(omitted_flags & 0x1)) {
          omitted_flags |= 0x1;
          log_error(7031);
        }
        const int skipped = skip_to_end_tag(source, token, nullptr);
        if (!capture.spans.empty()) capture.spans.pop_back();
        return hth_tag_severe(skipped) ? skipped : 0;
      }
      if (options.deltaview_revisions == 2 && options.revision_mode == 2 && delta != 1) {
        capture.delta_span_level = static_cast<int>(capture.spans.size());
        capture.r_open = 1;
        return pass_tag_text(source, "<R>");
      }
    }
  }
  // 20. Anchors.
  if (std::strcmp(name, "A") == 0) {
    if (!closing) return capture_anchor(source);
    if (!capture.anchor_open) return 0;
    capture.anchor_open = 0;
    return pass_tag_text(source, "</A>");
  }
  // 17. Ordinary tags.
  if (token == 0) return 0;
  if (options.remove_all_style_data) {
    static const char* const styling[] = {"B", "I", "S", "STRIKE", "U", nullptr};
    if (hth_name_is_one_of(name, styling)) return 0;
  }
  if (!closing) capture_clean_tag(source);
  // 21. EDGAR restriction.
  if (edgar_only && std::strcmp(name, "SPAN") != 0 && !is_edgar_element(token)) return 0;
  const int result = style.add_parsed_element();
  return hth_tag_severe(result) ? result : 0;
}

int html_to_html::capture_text(sgml_access* source, int flags) {
  char* item = source->get_item_buffer();
  const int type = source->parse.item_type;
  // 2. Leading white space.
  if ((flags & HTH_CAPTURE_DROP_LEADING) && capture.text_count == 0 &&
      (status & HTH_GENERATOR_MASK) != HTH_GENERATOR_WORD &&
      (type == SPI_TYPE_SPACE || xString::is_non_breaking_space_pcdata(item)))
    return 0;
  // 3. After a list label.
  if (capture.list_label) {
    bool only_nbsp = item[0] != 0;
    for (const unsigned char* at = reinterpret_cast<const unsigned char*>(item); *at; at += 2)
      if (!(at[0] == 0xC2 && at[1] == 0xA0)) {
        only_nbsp = false;
        break;
      }
    if (type == SPI_TYPE_SPACE || xString::is_non_breaking_space_pcdata(item) || only_nbsp) return 0;
    capture.list_label = 0;
  }
  // 5. Revision marks written as text.
  if (type == SPI_TYPE_CHAR && (std::strcmp(item, "&lt") == 0 || std::strcmp(item, "&ltR") == 0)) {
    int x = 0, y = 0;
    source->parse.get_parse_position(&x, &y);
    const int start_x = source->parse.item_start_x;
    char* line = nullptr;
    if (source->parse.get_parse_line_buffer(&line) >= 0 && line && source->parse.item_start_y == y &&
        start_x >= 0 && static_cast<size_t>(start_x) <= std::strlen(line)) {
      const char* at = line + start_x;
      if (std::strncmp(at, "&ltR&gt", 7) == 0 || std::strncmp(at, "&lt/R&gt", 8) == 0) {
        const bool opening = at[3] == 'R';
        source->parse.set_parse_position(start_x + (opening ? 7 : 8), y);
        if (options.revision_mode == 2) {
          pass_tag_text(source, opening ? "<R>" : "</R>");
          capture.r_open = opening ? 1 : 0;
        }
        in_revision = opening ? 1 : 0;
        return 0;
      }
    }
  }
  // 9. Soft hyphens as an entity.
  if (type == SPI_TYPE_CHAR && std::strcmp(item, "&shy;") == 0) {
    const uint32_t generator = status & HTH_GENERATOR_MASK;
    if ((generator & 0xF) == 0 || (generator == HTH_GENERATOR_WORD && capture.text_count > 0)) return 0;
    ++capture.text_count;
    return pass_text(source, "-");
  }
  if (type == SPI_TYPE_SPACE) return pass_text(source, item);
  // 22. Re-encoding.
  std::vector<char> text;
  if (type == SPI_TYPE_CHAR) {
    if (item[1] == '#') {
      uint32_t value = 0;
      int length = 0;
      if (character_entities::entity_to_dchar(item, &value, 0, &length) >= 0 && value != 0) {
        unicode::unicode_character_substition(&value);
        char entity[character_entities::CE_MAX_ENTITY_SIZE + 1] = {};
        character_entities::value_to_entity(value, entity, character_entities::CE_HTML_4_ONLY);
        text.assign(entity, entity + std::strlen(entity) + 1);
      }
    }
  } else {
    const size_t length = std::strlen(item);
    text.assign(length * 8 + 16, 0);
    std::memcpy(text.data(), item, length + 1);
    const int continuation = capture.text_count;
    if (status & HTH_STATUS_UTF8)
      process_utf_data(text.data(), capture.numeric, continuation);
    else if (status & HTH_STATUS_MACINTOSH)
      process_mac_data(text.data());
    else
      process_ansi_data(text.data(), capture.numeric, continuation);
  }
  ++capture.text_count;
  if (text.empty()) return pass_text(source, item);
  if (!text[0]) return 0;
  return pass_text(source, text.data());
}
