// Rules (HR): the width, thickness, alignment and colour a rule takes from
// its attributes and CSS, and the rule object of its block.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <strings.h>

#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/SGML/core/sgml_data.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_measure.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace {

constexpr uint8_t RULE_ALIGN_LEFT = 1, RULE_ALIGN_RIGHT = 2, RULE_ALIGN_CENTER = 3;
constexpr uint32_t RULE_GREY = 0x00808080u;
// In the measuring pass a percentage, or no width, counts as this much.
constexpr int32_t RULE_MEASURING_WIDTH = 20;
// A rule without SIZE is this much thicker; no rule is thinner than the minimum.
constexpr int32_t RULE_DEFAULT_EXTRA = 30, RULE_MINIMUM = 10;

// Yields 0 when there is no DTD or the name is unknown to it, so callers test the token before
// they look the attribute up.
uint32_t rule_attribute(sgml_access* access, const char* name) {
  uint32_t token = 0;
  if (access->get_dtd()) access->get_dtd()->attribute_to_token(name, &token);
  return token;
}

// Keyword and string words carry no length. Letting only the others through keeps a value like a
// bare word from replacing a missing SIZE or WIDTH.
bool rule_is_measure(uint32_t word) {
  const uint32_t unit = word & xString::PT_MASK;
  return unit != xString::PT_KEYWORD && unit != xString::PT_STRING;
}

}  // namespace

// Fills the request that hr_open later takes. It also writes to current_props: COLOR and SIZE are
// stored there when CSS left the slot free, and the width is taken out. It must therefore run
// before hr_open, which reads the colour from current_props.
int compose::hr_attributes(hr_request_s* request) {
  if (!request || !access) return ERROR_PARAMETER;
  sgml_access* a = access.get();
  *request = hr_request_s{};
  // hr_open tests both for this mark before converting them, so the zero fill above is not enough.
  request->width = request->height = CSS_PROPS_NO_MEASURE;
  // Alignment: centred whenever CSS gives one, else by ALIGN.
  char text[64] = "";
  const uint32_t align = rule_attribute(a, "ALIGN");
  request->text_align = RULE_ALIGN_CENTER;
  if (current_props.text_align == 0 && align && a->element.get_parameter(align, text, sizeof text) >= 0) {
    // The comparison ignores case. Any other value, "center" included, keeps the centred default.
    if (strcasecmp(text, "left") == 0) request->text_align = RULE_ALIGN_LEFT;
    else if (strcasecmp(text, "right") == 0) request->text_align = RULE_ALIGN_RIGHT;
  }
  // COLOR, NOSHADE, SIZE.
  uint32_t word = 0;
  const uint32_t color = rule_attribute(a, "COLOR");
  if (current_props.color == CSS_PROPS_NO_COLOR && color && a->element.get_parameter(color, &word) >= 0 &&
      word >= 0x28000000u && word <= 0x2FFFFFFFu) {
    // The low 24 bits are the colour itself unless bit 0x02000000 is set. 0x28FF0000 gives
    // 0xFF0000 directly, while 0x2A000005 has to go through get_rgb_color, and if that fails the
    // colour stays unset.
    uint32_t rgb = word & 0x00FFFFFFu;
    if ((word & 0x02000000u) == 0 || a->element.get_rgb_color(word, &rgb, nullptr) >= 0)
      current_props.color = rgb & 0x00FFFFFFu;
  }
  const uint32_t noshade = rule_attribute(a, "NOSHADE");
  // Presence is enough; the attribute's value is not read.
  if (noshade && sgml_data::find_parameter(&a->element.data, noshade, 0) >= 0) request->solid = true;
  const uint32_t size = rule_attribute(a, "SIZE");
  if (size && a->element.get_parameter(size, &word) >= 0 && rule_is_measure(word)) {
    // Set even when a CSS height wins over SIZE, because hr_open leaves out the extra thickness on
    // this flag alone.
    request->size_given = true;
    if (current_props.height == CSS_PROPS_NO_MEASURE) current_props.height = static_cast<int32_t>(word);
  }
  // Width: CSS, else WIDTH; the box itself keeps its full width.
  const uint32_t width = rule_attribute(a, "WIDTH");
  if (current_props.width != CSS_PROPS_NO_MEASURE) request->width = current_props.width;
  else if (width && a->element.get_parameter(width, &word) >= 0 && rule_is_measure(word)) request->width = static_cast<int32_t>(word);
  // Must follow the copy into the request, which from here on is the only holder of the rule's
  // width.
  current_props.width = CSS_PROPS_NO_MEASURE;
  // Read after SIZE has had its chance to fill current_props.height, so one field serves both
  // sources.
  request->height = current_props.height;
  return 0;
}

int compose::hr_open(hr_request_s* request) {
  if (!request) return ERROR_PARAMETER;
  // 1. The rule's block.
  int result = block_open();
  if (result < 0) return result;
  // Taken after block_open, so that it refers to the rule's own block.
  box_state_s& box = top_box();
  // 2. Colour: a colour given makes the rule solid.
  uint32_t color = RULE_GREY;
  if (current_props.color != CSS_PROPS_NO_COLOR) {
    color = current_props.color;
    // This covers the COLOR attribute too, since hr_attributes stored it in current_props.
    request->solid = true;
  }
  // 3. Width, at most the content width.
  const int32_t content = std::max(box.content.width, 0);
  int32_t width = measuring_pass ? RULE_MEASURING_WIDTH : content;
  if (request->width != CSS_PROPS_NO_MEASURE) {
    const auto word = static_cast<uint32_t>(request->width);
    int twips = 0;
    // A percentage is not resolved while measuring. In the layout pass 50% of a content width of
    // 9000 gives 4500.
    if (measuring_pass && (word & xString::PT_MASK) == xString::PT_PERCENT) width = RULE_MEASURING_WIDTH;
    else if (xString::pv_to_twips(word, &twips, std::max(content, 1)) == 0) width = twips;
  }
  width = std::clamp(width, 0, content);
  // 4. Thickness.
  int32_t thickness = 0;
  if (request->height != CSS_PROPS_NO_MEASURE) {
    int twips = 0;
    if (xString::pv_to_twips(static_cast<uint32_t>(request->height), &twips) == 0) thickness = std::max(twips, 0);
  }
  // Without SIZE or a CSS height the result is 0 + 30 = 30. A CSS height of 45 twips without SIZE
  // gives 75, and a SIZE that converts to 0 is raised to 10 below.
  if (!request->size_given) thickness += RULE_DEFAULT_EXTRA;
  thickness = std::max(thickness, RULE_MINIMUM);
  // 5. The rule object, then the block closes round it.
  int32_t x = box.content.x;
  // With content 9000 and width 4500 a centred rule moves right by 2250 and a right-aligned one by
  // 4500.
  if (request->text_align == RULE_ALIGN_CENTER) x += (content - width) / 2;
  else if (request->text_align == RULE_ALIGN_RIGHT) x += content - width;
  const int32_t y = box.content.y + box.content.height;
  // The measuring pass stores no objects; it only adds to the box's height and widest content
  // below.
  if (!measuring_pass) {
    ro_display_s rule{};
    rule.size = RO_BOX_SIZE;
    rule.type = RO_RULE;
    rule.p_ox = box.ox;
    rule.l_ox = box.ro_last >= 1 ? box.ro_last : -1;
    rule.n_ox = rule.link = rule.ra_index = -1;
    rule.flags = request->solid ? RULE_SOLID : 0;
    rule.a_x = x;
    rule.a_y = y;
    rule.width = width;
    rule.height = thickness;
    // The colour occupies the first four bytes of the object's data.
    std::memcpy(rule.object_data, &color, sizeof color);
    rule.style = box.style;
    rule.flow_key = box.flow_key;
    rule.s_pos = box.s_x;
    rule.s_line = rule.e_line = rule.e_line2 = box.s_y;
    // The item's end is used only if the item being parsed starts on the line where the box does;
    // otherwise the range ends where it begins.
    rule.e_pos = access && access->parse.item_start_y == box.s_y ? access->parse.item_end_x : box.s_x;
    rule.table_id = box.table_words[0];
    rule.table_depth = box.table_level;
    // Inserted before the area entry is built, because that entry needs the index in rule.ox.
    if ((result = insert_object(&rule)) < 0) return result;
    ra_entry_s area{};
    area.flags = RO_RULE;
    area.s_page = box.page;
    area.flow_key = box.flow_key;
    area.r_y = y;
    area.height = thickness;
    area.a_x = x;
    area.a_w = width;
    area.z = box.z;
    area.px = box.ox;
    area.ox = rule.ox;
    area.s_pos = rule.s_pos;
    area.e_pos = rule.e_pos;
    area.s_line = rule.s_line;
    area.e_line = rule.e_line;
    int32_t slot = -1;
    if ((result = ra_put_entry(&area, &slot)) < 0) return result;
    rule.ra_index = slot;
    // Written a second time, now with the slot that ra_put_entry returned.
    if ((result = put_object(&rule)) < 0) return result;
    // The object before this one still has no link forward, so it is read, pointed at the rule and
    // written back.
    if (rule.l_ox >= 1) {
      ro_box_s previous{};
      previous.size = RO_BOX_SIZE;
      if ((result = get_object(rule.l_ox, &previous)) < 0) return result;
      previous.n_ox = rule.ox;
      if ((result = put_object(&previous)) < 0) return result;
    }
    // r_ox keeps the first object of the box, while ro_last moves on so that the next one can link
    // back to it.
    if (box.r_ox < 1) box.r_ox = rule.ox;
    box.ro_last = rule.ox;
  }
  box.content.height += thickness;
  box.max_width = std::max(box.max_width, width);
  return block_close(box.element, 2);
}
