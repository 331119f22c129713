// The block property commands: properties (alignment, indents, spacing,
// breaks and class, with the HTML element and event pages), spacing
// (margins and padding), background and borders. Each collects the blocks,
// shows what they have in common, and writes every block back.
#include <cstdio>
#include <cstring>

#include "FrameWork/Format/block/block.h"
#include "FrameWork/Format/block/block_tokens.h"
#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Forms/events/events_page.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/css_palette.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/SGML/html/html_page.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/images.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

namespace bt = block_tokens;

const uint32_t* block_elements_looked_for();

namespace {

// The module's memory of the last confirmed choices.
struct last_block_properties_s {
  // The slots follow block_value_index, so values[0] is the alignment and values[8] the break
  // after. They start as 0, which written_word turns into bt::MIXED, so a replay before any
  // confirmed dialog leaves these properties of the blocks as they are.
  uint32_t values[9] = {};
  char css_class[128] = "";
};
last_block_properties_s& last_block_properties() {
  static last_block_properties_s kept;
  return kept;
}
struct last_background_s {
  // Tells "nothing confirmed yet" apart from remembered empty strings: block_background copies the
  // fields below into its page only when this is true.
  bool kept = false;
  char color[64] = "", image[4096] = "", position[64] = "";
  uint32_t repeat = bt::NOT_SET, attachment = bt::NOT_SET;
};
last_background_s& last_background() {
  static last_background_s kept;
  return kept;
}
struct last_borders_s {
  bool kept = false;
  css_border_page::side_s sides[4];
};
last_borders_s& last_borders() {
  static last_borders_s kept;
  return kept;
}

// The block page's controls.
enum : int {
  // load() hides the class controls as one id range, 216 to 220, so these ids must stay
  // consecutive and no unrelated control may take one of them. BP_BREAK_INSIDE is 221, just past
  // the range, and so stays visible when the group is hidden.
  BP_BUTTON_MIXED = 202, BP_BUTTON_DEFAULT = 203, BP_BUTTON_LEFT = 204, BP_BUTTON_CENTER = 205, BP_BUTTON_RIGHT = 206,
  BP_BUTTON_JUSTIFY = 207, BP_ALIGN_NAME = 208, BP_FIRST_INDENT = 209, BP_LEFT_INDENT = 210, BP_RIGHT_INDENT = 211,
  BP_SPACE_BEFORE = 212, BP_SPACE_AFTER = 213, BP_BREAK_BEFORE = 214, BP_BREAK_AFTER = 215, BP_CLASS_GROUP_FIRST = 216,
  BP_CLASS_COMBO = 219, BP_CLASS_GROUP_LAST = 220, BP_BREAK_INSIDE = 221
};
// Names the slots of block_props_page::values. block_properties fills and empties the same array
// by position (from_element and the literal indexes 0 to 8), and the remembered choices are copied
// as raw bytes, so a new order here has to be carried through there as well.
enum block_value_index { V_ALIGN, V_INDENT, V_TOP, V_RIGHT, V_BOTTOM, V_LEFT, V_BEFORE, V_INSIDE, V_AFTER };

struct align_button_s {
  int button;
  uint32_t word;
  const char* bitmap;
};
// One row ties a button to the word it stands for, and load(), action() and show_alignment() all
// run from it. The keyword numbers do not follow the button order: center is keyword 3 and right
// is keyword 2.
const align_button_s align_buttons[] = {
    {BP_BUTTON_MIXED, bt::MIXED, "ALIGN_MIXED"},           {BP_BUTTON_DEFAULT, bt::NOT_SET, "ALIGN_DEFAULT"},
    {BP_BUTTON_LEFT, bt::keyword(1), "ALIGN_TOP_LEFT"},    {BP_BUTTON_CENTER, bt::keyword(3), "ALIGN_TOP_CENTER"},
    {BP_BUTTON_RIGHT, bt::keyword(2), "ALIGN_TOP_RIGHT"},  {BP_BUTTON_JUSTIFY, bt::keyword(4), "ALIGN_TOP_JUSTIFY"},
};

// The last return serves keyword 1 and also words that match no test, which agrees with
// show_alignment() pressing the left button for an unknown word.
const char* align_name(uint32_t word) {
  if (word == bt::MIXED) return "Mixed";
  if (word == bt::NOT_SET) return "Default";
  if (word == bt::keyword(2)) return "Align Right";
  if (word == bt::keyword(3)) return "Align Center";
  if (word == bt::keyword(4)) return "Align Justify";
  return "Align Left";
}


// "Properties for One Block <P>" or "Properties for 3 Blocks".
void block_caption(char* out, int size, const char* what, int records, sgml_element& element, uint32_t token) {
  // A count of 0 takes this form too. The element name is looked up only here, so the token
  // matters only for a single block; callers pass 0 when there is no first record.
  if (records < 2) {
    char name[64] = "";
    element.token_to_element(token, name);
    std::snprintf(out, static_cast<size_t>(size), "%s for One Block <%s>", what, name);
  } else {
    std::snprintf(out, static_cast<size_t>(size), "%s for %d Blocks", what, records);
  }
}

// The load() and validate() of both pages call this with the same arguments, so a field is read
// back under the settings it was shown with. A mixed value is accepted only for two or more
// blocks, since a single block has nothing to differ from.
void prepare_block_fields(sgml_dialog& values, const dialog_page& page, int blocks) {
  values.set_defaults(page.module, page.hw_page);
  values.element_token = bt::P;
  if (blocks > 1) values.settings |= SD_SETTING_MIXED_VALID;
}

// A plain word 0 (the module's memory before any dialog) names no value:
// the block keeps its own.
uint32_t written_word(uint32_t word) { return word == 0 ? bt::MIXED : word; }

}  // namespace

// ---- block_props_page ----

block_props_page::block_props_page() {
  std::snprintf(template_name, sizeof template_name, "%s", "BlockProps01aDlg");
  module = format::instance();
  // The page brings its own deleter as a function without captures. It is allocated with plain new
  // in block_properties, which reads its values after the dialog has closed, so it must not be
  // released before that.
  release = [](dialog_page* page) { delete page; };
  for (uint32_t& value : values) value = bt::NOT_SET;
  css_class[0] = 0;
}

block_props_page::~block_props_page() = default;

// Redraws the whole button row and the name beside it from values[V_ALIGN] alone; the buttons hold
// no state of their own. Setting each button to 1 or 0 is what keeps a single one pressed.
void block_props_page::show_alignment() {
  for (const align_button_s& b : align_buttons) bc::set(hw_page, b.button, values[V_ALIGN] == b.word ? 1 : 0);
  const bool known = values[V_ALIGN] == bt::MIXED || values[V_ALIGN] == bt::NOT_SET ||
                     (values[V_ALIGN] >= bt::keyword(1) && values[V_ALIGN] <= bt::keyword(4));
  // A word outside the table presses no button in the loop above, so the left one stands in for
  // it. Only the display changes: the word itself stays in values and is written back unless the
  // user clicks a button.
  if (!known) bc::set(hw_page, BP_BUTTON_LEFT, 1);
  tc::set(hw_page, BP_ALIGN_NAME, align_name(values[V_ALIGN]));
}

int block_props_page::load() {
  for (const align_button_s& b : align_buttons)
    if (HWND button = win::GetDlgItem(hw_page, b.button))
      win::SendMessageA(button, win::BM_SETIMAGE, win::IMAGE_BITMAP,
                        reinterpret_cast<LPARAM>(win::LoadImageA(module, b.bitmap, win::IMAGE_BITMAP, 0, 0, 0)));
  // The mixed button is offered only when the blocks disagree at the start. It then stays for the
  // life of the page, so the user can click another alignment and still return to leaving each
  // block's own.
  if (values[V_ALIGN] != bt::MIXED) ctrl_hide(BP_BUTTON_MIXED);
  show_alignment();
  sgml_dialog fields;
  prepare_block_fields(fields, *this, block_count);
  fields.cb_set_control_l(BP_FIRST_INDENT, bt::LIST_FIRST_INDENT, values[V_INDENT], 0);
  fields.cb_set_control_l(BP_LEFT_INDENT, bt::LIST_INDENT, values[V_LEFT], 0);
  fields.cb_set_control_l(BP_RIGHT_INDENT, bt::LIST_INDENT, values[V_RIGHT], 0);
  fields.cb_set_control_l(BP_SPACE_BEFORE, bt::LIST_SPACE, values[V_TOP], 0);
  fields.cb_set_control_l(BP_SPACE_AFTER, bt::LIST_SPACE, values[V_BOTTOM], 0);
  fields.cb_set_control_p(BP_BREAK_BEFORE, bt::P_BREAK_BEFORE, values[V_BEFORE], 0);
  fields.cb_set_control_p(BP_BREAK_AFTER, bt::P_BREAK_AFTER, values[V_AFTER], 0);
  fields.cb_set_control_p(BP_BREAK_INSIDE, bt::P_BREAK_INSIDE, values[V_INSIDE], 0);
  fields.cb_set_control_p(BP_CLASS_COMBO, bt::A_CLASS, css_class[0] ? css_class : "(default)", 0);
  // In this mode the class controls appear only when the blocks already carry a class that is not
  // the default text, so an existing class can still be seen and changed.
  if (format::is_edgar_mode() && (css_class[0] == 0 || sgml_dialog::is_default(css_class)))
    for (int id = BP_CLASS_GROUP_FIRST; id <= BP_CLASS_GROUP_LAST; ++id) ctrl_hide(id);
  return 1;
}

int block_props_page::action() {
  for (const align_button_s& b : align_buttons) {
    // Ids that belong to no alignment button fall through the loop without effect. A click is
    // stored in values at once, and validate() later carries it along without reading the buttons
    // again.
    if (c_id != b.button) continue;
    values[V_ALIGN] = b.word;
    show_alignment();
  }
  return 0;
}

int block_props_page::validate() {
  sgml_dialog fields;
  prepare_block_fields(fields, *this, block_count);
  uint32_t read[9];
  // Starting from a copy keeps the alignment, which has no row in the table below; the eight rows
  // overwrite the other eight slots. Working on the copy also means that a bad field leaves values
  // as they were.
  std::memcpy(read, values, sizeof read);
  const struct {
    int control;
    const char* label;
    uint32_t token;
    int index;
  } measures[] = {
      {BP_FIRST_INDENT, "First Indent", bt::P_TEXT_INDENT, V_INDENT},
      {BP_LEFT_INDENT, "Left Indent (margin)", bt::P_MARGIN_LEFT, V_LEFT},
      {BP_RIGHT_INDENT, "Right Indent (margin)", bt::P_MARGIN_RIGHT, V_RIGHT},
      {BP_SPACE_BEFORE, "Space Before (top margin)", bt::P_MARGIN_TOP, V_TOP},
      {BP_SPACE_AFTER, "Space After (bottom margin)", bt::P_MARGIN_BOTTOM, V_BOTTOM},
      {BP_BREAK_BEFORE, "Break Before", bt::P_BREAK_BEFORE, V_BEFORE},
      {BP_BREAK_AFTER, "Break After", bt::P_BREAK_AFTER, V_AFTER},
      {BP_BREAK_INSIDE, "Inside Break", bt::P_BREAK_INSIDE, V_INSIDE},
  };
  for (const auto& m : measures) {
    uint32_t word = bt::NOT_SET;
    // The first field that fails ends the check: it gets the focus, and its id is put into the
    // returned code, for example ERROR_SOFT combined with 209 for the first indent.
    if (fields.cb_get_control(m.control, m.token, &word, nullptr, 0, m.label) != 0) {
      ctrl_focus(m.control);
      return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(m.control));
    }
    read[m.index] = word;
  }
  char text[256] = "";
  if (fields.tc_get(BP_CLASS_COMBO, "CSS Class", text, 129, 0, bt::A_CLASS) != 0) {
    ctrl_focus(BP_CLASS_COMBO);
    return static_cast<int>(ERROR_SOFT | BP_CLASS_COMBO);
  }
  // Reached only after every measure and the class have been read, so the page's values and its
  // class change together or not at all.
  std::memcpy(values, read, sizeof read);
  // The precision cuts the class to 127 characters plus the terminator, which is the size
  // last_block_properties_s keeps.
  std::snprintf(css_class, sizeof css_class, "%.127s", text);
  return 0;
}

// ---- block_spacing_page ----

namespace {

// The member pointer lets one row serve both directions: load() reads the element through it and
// validate() writes through it.
struct spacing_field_s {
  int control;
  int list;
  const char* label;
  uint32_t token;
  uint32_t html_element::*member;
};
// validate() counts these rows with a literal 8 and an array of 8 words, so a ninth row needs
// those changed too. The ids 201 to 208 are those of this page's own template and overlap the
// block page's numbers without conflict.
const spacing_field_s spacing_fields[] = {
    {201, bt::LIST_INDENT, "Left Indent (margin)", bt::P_MARGIN_LEFT, &html_element::css_margin_left},
    {202, bt::LIST_INDENT, "Right Indent (margin)", bt::P_MARGIN_RIGHT, &html_element::css_margin_right},
    {203, bt::LIST_SPACE, "Space Above (top margin)", bt::P_MARGIN_TOP, &html_element::css_margin_top},
    {204, bt::LIST_SPACE, "Space After (bottom margin)", bt::P_MARGIN_BOTTOM, &html_element::css_margin_bottom},
    {205, bt::LIST_INDENT, "Left Padding", bt::P_PADDING_LEFT, &html_element::css_padding_left},
    {206, bt::LIST_INDENT, "Right Padding", bt::P_PADDING_RIGHT, &html_element::css_padding_right},
    {207, bt::LIST_SPACE, "Top Padding", bt::P_PADDING_TOP, &html_element::css_padding_top},
    {208, bt::LIST_SPACE, "Bottom Padding", bt::P_PADDING_BOTTOM, &html_element::css_padding_bottom},
};

}  // namespace

block_spacing_page::block_spacing_page() {
  std::snprintf(template_name, sizeof template_name, "%s", "BlockSpacing01aDlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

int block_spacing_page::load() {
  // Without an element there is nothing to show, and validate() likewise succeeds without reading
  // a field. block_spacing sets the pointer before opening the dialog.
  if (element == nullptr) return 1;
  sgml_dialog fields;
  prepare_block_fields(fields, *this, block_count);
  for (const spacing_field_s& f : spacing_fields) fields.cb_set_control_l(f.control, f.list, element->*f.member, 0);
  return 1;
}

int block_spacing_page::validate() {
  if (element == nullptr) return 0;
  sgml_dialog fields;
  prepare_block_fields(fields, *this, block_count);
  uint32_t read[8];
  for (size_t i = 0; i < 8; ++i) {
    const spacing_field_s& f = spacing_fields[i];
    read[i] = bt::NOT_SET;
    if (fields.cb_get_control(f.control, f.token, &read[i], nullptr, 0, f.label) != 0) {
      ctrl_focus(f.control);
      return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(f.control));
    }
  }
  // The element is the one the command later writes to the blocks, so it is changed only once all
  // eight fields have been read. An error in the last field leaves the first seven members
  // untouched.
  for (size_t i = 0; i < 8; ++i) element->*spacing_fields[i].member = read[i];
  return 0;
}

// ---- The commands ----

int block::block_properties(edit_data_exchange* given) {
  // 1.
  setup(given);
  // The block object owns the element and properties is a plain pointer to it. The pages work on
  // this same element, so it has to outlive the dialog and the final write.
  owned_properties = std::make_unique<html_element>();
  properties = owned_properties.get();
  if (const int collected = create_block_array(false); collected < 0) return collected;
  html_element& p = *properties;
  // 2.
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  auto* page = new block_props_page;
  sheet.pages[0] = page;
  page->document = document;
  page->block_count = count;
  // The order is that of block_value_index. For breaks the newer property wins, and the page-break
  // one is shown only when the newer is bt::NOT_SET; a newer value of bt::MIXED therefore hides
  // the older one.
  const uint32_t from_element[9] = {
      p.css_text_align,
      p.css_text_indent,
      p.css_margin_top,
      p.css_margin_right,
      p.css_margin_bottom,
      p.css_margin_left,
      p.css_break_before != bt::NOT_SET ? p.css_break_before : p.css_page_break_before,
      p.css_break_inside != bt::NOT_SET ? p.css_break_inside : p.css_page_break_inside,
      p.css_break_after != bt::NOT_SET ? p.css_break_after : p.css_page_break_after,
  };
  std::memcpy(page->values, from_element, sizeof from_element);
  css_text_from_element(&p, p.attr_class, page->css_class, sizeof page->css_class);
  // 3.
  int next_page = 1;
  // The two further pages are optional, and next_page moves on only when one is really added. If
  // the element page is left out, the events page takes slot 1 and the list has no gap.
  if (p.element != nullptr) {
    if (auto* markup = static_cast<html_page*>(html_page::create_page(&p, nullptr, nullptr))) {
      markup->element_list = block_elements_looked_for();
      markup->element_count = count;
      sheet.pages[next_page++] = markup;
    }
  }
  events_page* events = nullptr;
  // In this mode the events page is added only if the blocks already have events. When it is left
  // out, events stays null and the later step that copies its data is skipped.
  if (!format::is_edgar_mode() || p.has_events()) {
    events = static_cast<events_page*>(events_page::create_page(&p, 1));
    if (events != nullptr) {
      events->release = [](dialog_page* made) { events_page::delete_page(made); };
      sheet.pages[next_page++] = events;
    }
  }
  // 4.
  const bool has_parameters = parameters.has_parameters() != 0;
  last_block_properties_s& last = last_block_properties();
  // With parameters the values collected from the blocks are replaced by the last confirmed ones.
  // If the parameters are not a query, no dialog opens and those choices are applied directly,
  // which repeats the previous command on the present blocks.
  if (has_parameters) {
    std::memcpy(page->values, last.values, sizeof last.values);
    std::snprintf(page->css_class, sizeof page->css_class, "%s", last.css_class);
  }
  // 5.
  if (!has_parameters || parameters.is_query()) {
    const block_record_s* first = block_entry(0);
    block_caption(sheet.caption, sizeof sheet.caption, "Properties", count, access.element,
                 first != nullptr ? first->token : 0);
    const int opened = sheet.open();
    if (opened < 0) return opened;
    // Remembered only after open() has succeeded, so a dialog that ends with a negative code
    // changes neither the memory nor the blocks.
    std::memcpy(last.values, page->values, sizeof last.values);
    std::snprintf(last.css_class, sizeof last.css_class, "%s", page->css_class);
  }
  // 6.
  p.css_text_align = written_word(page->values[0]);
  p.css_text_indent = written_word(page->values[1]);
  p.css_margin_top = written_word(page->values[2]);
  p.css_margin_right = written_word(page->values[3]);
  p.css_margin_bottom = written_word(page->values[4]);
  p.css_margin_left = written_word(page->values[5]);
  p.css_break_before = written_word(page->values[6]);
  p.css_break_inside = written_word(page->values[7]);
  p.css_break_after = written_word(page->values[8]);
  if (page->css_class[0] == 0 && has_parameters)
    p.attr_class = p.mixed_marker;  // nothing remembered: each block keeps its class
  else
    css_text_to_element(&p, page->css_class, &p.attr_class);
  // 7.
  auto clear_legacy = [](uint32_t& legacy, uint32_t level_3) {
    // The page value already took over the older break where the newer was unset, so the older
    // word is cleared to avoid two competing values. It survives only when it is bt::MIXED and the
    // newer word holds no data, which lets each block keep its own. This must run before the
    // conversion below, which fills the same older words again.
    if (!(legacy == bt::MIXED && !sgml_element::is_data_available(level_3))) legacy = bt::NOT_SET;
  };
  clear_legacy(p.css_page_break_before, p.css_break_before);
  clear_legacy(p.css_page_break_inside, p.css_break_inside);
  clear_legacy(p.css_page_break_after, p.css_break_after);
  // 8.
  if (css::is_legcacy_page_break_enabled()) {
    const struct {
      uint32_t* level_3;
      uint32_t* legacy;
      bool inside;
    } pairs[] = {{&p.css_break_before, &p.css_page_break_before, false},
                 {&p.css_break_inside, &p.css_page_break_inside, true},
                 {&p.css_break_after, &p.css_page_break_after, false}};
    for (const auto& pair : pairs) {
      if (!sgml_element::is_data_available(*pair.level_3) || !sgml_element::is_keyword(*pair.level_3)) continue;
      const int ordinal = static_cast<int>(*pair.level_3 & 0xFFFFu);
      const int converted =
          pair.inside ? css::css2_to_css3_page_break_inside(ordinal) : css::css2_to_css3_page_break(ordinal);
      // A keyword with no counterpart gives a negative number and stays in the newer property, so
      // the choice is not lost.
      if (converted < 0) continue;
      *pair.legacy = bt::keyword(static_cast<uint32_t>(converted));
      *pair.level_3 = bt::NOT_SET;
    }
  }
  // 9.
  if (events != nullptr) events->page_to_element_data(&p);
  // 10., 11.
  int unclosed = 0;
  // A failed write returns before the message is considered. The count of unclosed blocks is
  // filled in by the write, so it can be tested only afterwards.
  const int written = write_every_block("block::block_properties", true, true, &unclosed);
  if (written < 0) return written;
  if (unclosed > 0) mb::ok(format::instance(), bt::MESSAGE_ENDINGS);
  return 0;
}

int block::block_spacing(edit_data_exchange* given) {
  // Unlike its neighbours, this command does not look at the parameters: it opens the dialog on
  // each call and keeps no memory of the last choice. The page's validate() has already stored the
  // fields in properties by the time the blocks are written.
  setup(given);
  owned_properties = std::make_unique<html_element>();
  properties = owned_properties.get();
  if (const int collected = create_block_array(false); collected < 0) return collected;
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  auto* page = new block_spacing_page;
  page->element = properties;
  page->block_count = count;
  sheet.pages[0] = page;
  const block_record_s* first = block_entry(0);
  block_caption(sheet.caption, sizeof sheet.caption, "Spacing", count, access.element,
               first != nullptr ? first->token : 0);
  const int opened = sheet.open();
  if (opened < 0) return opened;
  return write_every_block("block::block_spacing", true, false, nullptr);
}

int block::block_background(edit_data_exchange* given) {
  // 1.
  setup(given);
  owned_properties = std::make_unique<html_element>();
  properties = owned_properties.get();
  if (const int collected = create_block_array(true); collected < 0) return collected;
  // 2. The folder background images are picked in and written relative to:
  // the document's BASE element, its path or its file's folder.
  char base[4096] = "";
  int flags = 0;
  // A missing document or a failed lookup is not an error here; the command goes on with an empty
  // base.
  if (document == nullptr || file::qualify_url(document, "", base, &flags) < 0) base[0] = 0;
  // 3.
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  css_backgnd_page* page = css_backgnd_page::create_page(properties, base);
  sheet.pages[0] = page;
  last_background_s& last = last_background();
  // Called only after a confirmed dialog. A run from parameters alone uses the remembered
  // background but does not replace it.
  auto remember = [&] {
    std::snprintf(last.color, sizeof last.color, "%s", page->background_color);
    std::snprintf(last.image, sizeof last.image, "%s", page->background_image);
    std::snprintf(last.position, sizeof last.position, "%s", page->background_position);
    last.repeat = page->background_repeat;
    last.attachment = page->background_attachment;
    last.kept = true;
  };
  // 4. The remembered values, overlaid by the parameters.
  const bool has_parameters = parameters.has_parameters() != 0;
  if (has_parameters) {
    // The remembered values go in first and the parameters second, so a parameter wins over the
    // memory. With nothing remembered, the page stays as create_page made it until the parameters
    // are applied.
    if (last.kept) {
      std::snprintf(page->background_color, sizeof page->background_color, "%s", last.color);
      std::snprintf(page->background_image, sizeof page->background_image, "%s", last.image);
      std::snprintf(page->background_position, sizeof page->background_position, "%s", last.position);
      page->background_repeat = last.repeat;
      page->background_attachment = last.attachment;
    }
    page->parameters_to_page(&parameters);
  }
  // 5.
  if (!has_parameters || parameters.is_query()) {
    const block_record_s* first = block_entry(0);
    block_caption(sheet.caption, sizeof sheet.caption, "Background", count, access.element,
                 first != nullptr ? first->token : 0);
    const int opened = sheet.open();
    if (opened < 0) return opened;
    remember();
  }
  // 6.
  page->page_to_element_data(properties);
  return write_every_block("block::block_background", true, false, nullptr);
}

int block::block_borders(edit_data_exchange* given) {
  // 1.
  setup(given);
  owned_properties = std::make_unique<html_element>();
  properties = owned_properties.get();
  if (const int collected = create_block_array(true); collected < 0) return collected;
  // 2.
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  css_border_page* page = css_border_page::create_page(properties);
  sheet.pages[0] = page;
  last_borders_s& last = last_borders();
  auto remember = [&] {
    for (int i = 0; i < 4; ++i) last.sides[i] = page->sides[i];
    last.kept = true;
  };
  // 3.
  const bool has_parameters = parameters.has_parameters() != 0;
  if (has_parameters) remember();
  // 4.
  if (!has_parameters || parameters.is_query()) {
    // Added with an OR so that flags already set by create_page remain, and before open() so that
    // the page has it when it is shown.
    page->flags |= css_border_page::ALL_PRESETS;
    const block_record_s* first = block_entry(0);
    block_caption(sheet.caption, sizeof sheet.caption, "Borders", count, access.element,
                 first != nullptr ? first->token : 0);
    const int opened = sheet.open();
    if (opened < 0) return opened;
    remember();
  }
  // 5.
  if (const int opened = exchange->transaction_open(0); opened < 0) return opened;
  page->page_to_element_data(properties);
  return write_every_block("block::block_borders", false, false, nullptr);
}
