// Images in the flow: an IMG element's attributes read into a display
// record, its size from the attributes, the style or the image itself, and
// its place either in the line or as a float at a side of the receiving
// box, which narrows the lines beside it; and the float list's edges.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "FrameWork/Graphics/cache/image_cache.h"
#include "FrameWork/PageControl/layout/compose.h"
#include "FrameWork/PageControl/layout/line_measure.h"
#include "FrameWork/SGML/core/dtd.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/files/file_path.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/strings/xstring_measure.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"

namespace {

constexpr uint8_t IMAGE_FLOAT_LEFT = 2, IMAGE_FLOAT_RIGHT = 3;
constexpr int32_t IMAGE_VALIGN_TOP = 1, IMAGE_VALIGN_MIDDLE = 2, IMAGE_VALIGN_BOTTOM = 3;
constexpr uint32_t IMAGE_KEYWORD = 0x38000000u;
// 45 twips, which is three pixels at 15 twips each.
constexpr int32_t IMAGE_FLOAT_HSPACE = 3 * 15;
constexpr int32_t IMAGE_SCAN_PERCENT_WIDTH = 20;
// Used only where a height is derived from a given width; the other pixel conversions take 15.
constexpr double IMAGE_TWIPS_PER_PIXEL = 14.814;
constexpr const char* IMAGE_INVALID_ALIGN = "Invalid ALIGN value";
constexpr int IMAGE_TEXT_SIZE = 1024;

// One IMG element's attributes as the layout reads them.
struct image_request_s {
  char src[4096];
  char alt[IMAGE_TEXT_SIZE], longdesc[IMAGE_TEXT_SIZE], usemap[IMAGE_TEXT_SIZE];
  bool has_src, has_alt, has_longdesc, has_usemap, ismap;
  // Stays 0 when ALIGN names no side.
  uint8_t float_mode;
  int32_t valign;  // IMAGE_VALIGN_, 0 none
  int32_t border;  // pixels, -1 none
  int32_t hspace, vspace;  // twips, -1 none
  uint32_t width, height;  // measures, CSS_PROPS_NO_MEASURE none
};

// Folds only the ASCII letters a to z, so the result does not depend on the locale.
bool image_equal_no_case(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    const char x = (*a >= 'a' && *a <= 'z') ? static_cast<char>(*a - 32) : *a;
    const char y = (*b >= 'a' && *b <= 'z') ? static_cast<char>(*b - 32) : *b;
    if (x != y) return false;
  }
  // The loop stops at the shorter string's end. This last test makes "lef" differ from "left".
  return *a == *b;
}

// True means the attribute was read, even with an empty value. On false the buffer holds an empty
// string, so it can be used either way. The size must be at least 1.
bool image_attribute(sgml_access* a, const char* name, char* out, int size) {
  out[0] = 0;
  uint32_t token = 0;
  if (!a->get_dtd() || a->get_dtd()->attribute_to_token(name, &token) < 0 || !token) return false;
  if (a->element.get_parameter(token, out, size) < 0) {
    out[0] = 0;
    return false;
  }
  out[size - 1] = 0;
  return true;
}

// A length attribute in twips (a plain number is pixels); -1 when absent
// or not a length.
int32_t image_length(sgml_access* a, const char* name) {
  char text[64];
  uint32_t word = 0;
  int twips = 0;
  if (!image_attribute(a, name, text, sizeof text) || xString::string_to_pvalue(text, &word) < 0) return -1;
  // A negative length counts as absent, which leaves -1 free to tell a missing attribute from a
  // given 0.
  if (xString::pv_to_twips(word, &twips) < 0 || twips < 0) return -1;
  return twips;
}

// The measure's twips against a base; false for auto, none or no length.
bool image_measure_twips(uint32_t measure, int32_t base, int32_t* twips) {
  // Tested before the unit is looked at, since this value is a mark and not a measure word. On
  // false the caller's twips are left untouched, so a caller that starts from 0 keeps 0.
  if (measure == static_cast<uint32_t>(CSS_PROPS_NO_MEASURE)) return false;
  const uint32_t unit = measure & xString::PT_MASK;
  if (unit == IMAGE_KEYWORD || unit == xString::PT_STRING) return false;
  int value = 0;
  // The low 26 bits hold the number in hundredths and the division drops the fraction. A stored
  // 20000 is 200 pixels or 3000 twips; a stored 1050 is 10 pixels or 150 twips.
  if (unit == xString::PT_INT) {
    // A plain number is whole pixels.
    value = static_cast<int>((measure & 0x03FFFFFFu) / 100) * 15;
  } else if (xString::pv_to_twips(measure, &value, base > 0 ? base : 0) < 0) {
    return false;
  }
  if (value < 0) return false;
  *twips = value;
  return true;
}

// Multiplies in 64 bits and then clamps, so a huge pixel count ends at INT32_MAX instead of
// overflowing, and a negative one becomes 0.
int32_t image_pixels_to_twips(int32_t pixels) {
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(pixels) * 15, 0, INT32_MAX));
}

// A saturating addition that, unlike image_sum, keeps negative results.
void image_grow(int32_t* value, int32_t by) {
  *value = static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(*value) + by, INT32_MIN, INT32_MAX));
}

// A negative total becomes 0: a spacing of 45 with a margin of -60 adds nothing.
int32_t image_sum(int32_t a, int32_t b, int32_t c) {
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(a) + b + c, 0, INT32_MAX));
}

}  // namespace

// ---- Floats ----

int compose::float_left_edge(int16_t flow_key, int32_t y, int32_t* edge) {
  // The result is an offset and not a position: 0 means no float, and compose_image adds the box's
  // border.x to it.
  if (!edge) return ERROR_PARAMETER;
  *edge = 0;
  // Floats of this flow that end above y are dropped for good, on both sides. Queries within one
  // flow must therefore go downwards, as a later one for a smaller y would miss them. A float
  // ending exactly at y stays.
  std::erase_if(float_list, [&](const float_entry_s& f) {
    return f.flow_key == flow_key && static_cast<int64_t>(f.top) + f.height < y;
  });
  // For a left float the stored width already reaches from the border to its right side, including
  // floats to its left, so the largest one is the edge.
  for (const float_entry_s& f : float_list)
    if (f.flow_key == flow_key && (f.side & FLOAT_SIDE_RIGHT) == 0 && f.top <= y &&
        y <= static_cast<int64_t>(f.top) + f.height)
      *edge = std::max(*edge, f.width);
  return 0;
}

int compose::float_right_edge(int16_t flow_key, int32_t y, int32_t* edge) {
  // Unlike the left edge this is an absolute x, with -1 for no float at that height.
  if (!edge) return ERROR_PARAMETER;
  *edge = -1;
  std::erase_if(float_list, [&](const float_entry_s& f) {
    return f.flow_key == flow_key && static_cast<int64_t>(f.top) + f.height < y;
  });
  // The leftmost of the right floats limits the line, so the smallest x wins.
  for (const float_entry_s& f : float_list)
    if (f.flow_key == flow_key && (f.side & FLOAT_SIDE_RIGHT) != 0 && f.top <= y &&
        y <= static_cast<int64_t>(f.top) + f.height)
      *edge = *edge < 0 ? f.x : std::min(*edge, f.x);
  return 0;
}

// ---- Objects in the line ----

int compose::line_add_object(void* record) {
  if (!record) return ERROR_PARAMETER;
  const int r = compose_find_parent_box();
  if (r < 0) return ERROR_CONDITION;
  ro_box_s object{};
  // Works on a copy, so the position set below does not reach the caller's record. The record must
  // be at least as large as ro_box_s.
  std::memcpy(&object, record, sizeof object);
  const line_measure_s m = line_measure_of(*this, top_box().style);
  const bool pending = (box_stack[static_cast<size_t>(r)].line_state & LINE_SPACE_PENDING) != 0;
  // A pending space counts towards the width to fit, since it will stand before the object.
  int result = line_fit_word(object.width + (pending ? m.space : 0), pending);
  if (result < 0) return result;
  // The current run may be missing or belong to another box; an object must go into a run of the
  // receiving box.
  if (line_run < 0 || line_box != r) {
    if ((result = line_new_run()) < 0) return result;
  }
  if ((result = line_settle_space(m.space)) < 0) return result;
  box_state_s& box = box_stack[static_cast<size_t>(r)];
  // Read only after the fitting and the pending space are dealt with. The object starts where the
  // used part of the line ends.
  object.a_x = box.line_x;
  image_grow(&object.a_x, box.line_used);
  object.a_y = box.content.y + box.line_y;
  object.seq = box.line_sequence;
  // Sequence numbers are not used up by the measuring pass.
  if (!measuring_pass) ++box.line_sequence;
  object.line = static_cast<uint16_t>(box.line_count);
  // A record without a source range of its own takes that of the item being parsed.
  if (object.s_line < 0 && access) {
    object.s_pos = access->parse.item_start_x;
    object.s_line = access->parse.item_start_y;
    object.e_pos = access->parse.item_end_x;
    object.e_line = access->parse.item_end_y;
  }
  // The object takes the place of an empty current run, else follows it.
  ro_box_s& current = line_runs[static_cast<size_t>(line_run)];
  // A run is empty when it has no source line and no link. The placeholder of a float has both, so
  // it is kept and the object is appended after it.
  try {
    if (current.s_line < 0 && current.link < 1) current = object;
    else line_runs.push_back(object);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  line_run = static_cast<int32_t>(line_runs.size()) - 1;
  image_grow(&box.line_used, object.width);
  // The object counts as part of the current unbroken word, which feeds the box's widest word, and
  // of the whole line, which feeds max_width.
  image_grow(&box.line_word, object.width);
  box.widest = std::max(box.widest, box.line_word);
  box.max_width = std::max(box.max_width, box.line_used);
  box.line_height = std::max(box.line_height, object.height);
  box.line_state |= LINE_STARTED;
  box.flags |= BOX_LINE_OPEN;
  // Opens a fresh run, so that what follows is not written into the object's record.
  return line_new_run();
}

// ---- Images ----

static int image_read_request(compose& c, image_request_s* request) {
  sgml_access* a = c.access.get();
  *request = image_request_s{};
  // Border and the two measures need their own marks for absent, because 0 is a value that can be
  // given.
  request->border = -1;
  request->width = request->height = static_cast<uint32_t>(CSS_PROPS_NO_MEASURE);
  // An empty SRC is treated as no SRC, although the attribute is present.
  request->has_src = image_attribute(a, "SRC", request->src, sizeof request->src) && request->src[0];
  request->has_alt = image_attribute(a, "ALT", request->alt, sizeof request->alt);
  request->has_longdesc = image_attribute(a, "LONGDESC", request->longdesc, sizeof request->longdesc);
  request->has_usemap = image_attribute(a, "USEMAP", request->usemap, sizeof request->usemap);
  char text[64];
  request->ismap = image_attribute(a, "ISMAP", text, sizeof text);
  // One attribute serves two purposes: left and right make a float, while top, middle and bottom
  // set the vertical alignment. Anything else is reported and leaves both unset.
  if (image_attribute(a, "ALIGN", text, sizeof text)) {
    if (image_equal_no_case(text, "left")) request->float_mode = IMAGE_FLOAT_LEFT;
    else if (image_equal_no_case(text, "right")) request->float_mode = IMAGE_FLOAT_RIGHT;
    else if (image_equal_no_case(text, "top")) request->valign = IMAGE_VALIGN_TOP;
    else if (image_equal_no_case(text, "middle")) request->valign = IMAGE_VALIGN_MIDDLE;
    else if (image_equal_no_case(text, "bottom")) request->valign = IMAGE_VALIGN_BOTTOM;
    else c.message(3, "%s", IMAGE_INVALID_ALIGN);
  }
  if (image_attribute(a, "BORDER", text, sizeof text)) {
    int number = 0;
    if (image_equal_no_case(text, "border")) request->border = 100;
    else if (std::sscanf(text, "%d", &number) == 1 && number >= 0) request->border = number;
  }
  request->hspace = image_length(a, "HSPACE");
  request->vspace = image_length(a, "VSPACE");
  uint32_t word = 0;
  if (image_attribute(a, "WIDTH", text, sizeof text) && xString::string_to_pvalue(text, &word) == 0) request->width = word;
  if (image_attribute(a, "HEIGHT", text, sizeof text) && xString::string_to_pvalue(text, &word) == 0) request->height = word;
  return 0;
}

// With a window the cache is told to unload that window's images. Images added without one have no
// owner, so they are listed in unowned_images and destroyed here, unless a window has come to own
// them since.
void compose::release_images() {
  image_cache& cache = shared_images();
  if (window) cache.unload_images(window);
  for (const int32_t index : unowned_images) {
    const ic_entry_s* entry = cache.get_ic_pointer(index);
    if (!entry || !entry->file[0]) continue;
    bool owned = false;
    // A single owner that is not null keeps the image in the cache.
    for (HWND owner : entry->owners) owned = owned || owner != nullptr;
    if (!owned) cache.destroy_image(index);
  }
  // Emptied so that a second call does not destroy by indexes already given up.
  unowned_images.clear();
}

// The output starts as "no image" and is filled only at the very end. A return of 0 therefore does
// not mean an image was found; callers look at the index.
int compose::image_cache_lookup(const char* file, image_lookup_s* out) {
  if (!file || !out) return ERROR_PARAMETER;
  *out = image_lookup_s{-1, 0, 0};
  image_cache& cache = shared_images();
  int index = -1;
  if (cache.find_file(file, &index) < 0) {
    const int added = cache.add_file(file, &index);
    if (added < 0) return added;    // A compose without a window owns what it adds: freed with it.
    if (!window) unowned_images.push_back(index);
  }
  // The window is registered as owner also when the file was already cached. A failure that is not
  // severe does not stop the lookup.
  if (window) {
    const int owned = cache.add_owner(index, window);
    if (IsSevere(owned)) return owned;
  }
  // An image that cannot be shown is laid out as its text.
  const ic_entry_s* entry = cache.get_ic_pointer(index);
  if (!entry || (entry->flags & 0xFF) >= 16) return 0;
  image_stats_s stats{};
  const int got = cache.get_props(index, &stats, 0);
  if (IsSevere(got)) return got;
  // The entry is fetched and its state tested again, since reading the properties may have changed
  // it.
  entry = cache.get_ic_pointer(index);
  if (got < 0 || !entry || (entry->flags & 0xFF) >= 16) return 0;
  *out = image_lookup_s{index, std::max<int32_t>(stats.width, 0), std::max<int32_t>(stats.height, 0)};
  return 0;
}

int compose::compose_image() {
  if (!access) return ERROR_CONDITION;
  int r = compose_find_parent_box();
  if (r < 0) return ERROR_CONDITION;
  // The root is no part of the box thread: an anonymous block holds the image.
  if (r == 0) {
    // Opening the block changes the stack, so the receiving box is looked up again and must now be
    // other than the root.
    if ((r = block_open(BOX_ANONYMOUS_BLOCK)) < 0) return r;
    if ((r = compose_find_parent_box()) <= 0) return ERROR_CONDITION;
  }
  // 1. The receiving box holds content now; the attributes.
  box_stack[static_cast<size_t>(r)].flags |= BOX_HAS_TEXT;
  // The innermost open box can differ from the receiving one, so both are marked.
  top_box().flags |= BOX_HAS_TEXT;
  image_request_s* request = nullptr;
  std::unique_ptr<image_request_s> holder;
  try {
    // The text buffers alone take 4096 + 3 * 1024 = 7168 bytes, so the request lives on the heap;
    // holder frees it on each return.
    holder = std::make_unique<image_request_s>();
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  request = holder.get();
  int result = image_read_request(*this, request);
  if (result < 0) return result;
  // 2. The source, qualified against the document's base.
  image_texts_s texts;
  image_lookup_s image{-1, 0, 0};
  // Without a source no lookup is made, and the index stays -1.
  if (!request->has_src) {
    texts.display = IMAGE_NO_SRC_TEXT;
  } else {
    char qualified[4096];
    int flags = 0;
    // A rooted name under a local base is its own qualified form.
    const bool local_root = file::is_path_root(request->src) && !(doc.base[0] && file::is_uri_scheme(doc.base));
    const int qualify = local_root ? -1
                        : doc.base[0] ? file::qualify_url(doc.base, request->src, qualified, &flags, sizeof qualified)
                        : document    ? file::qualify_url(document, request->src, qualified, &flags)
                                      : -1;
    // When qualification fails or is skipped, the name is used as written.
    if (qualify < 0 || (flags & QU_ERROR)) std::snprintf(qualified, sizeof qualified, "%s", request->src);
    // A lookup function set on the object replaces the cache. Its failures just mean no image,
    // while a severe cache error ends the composing.
    if (image_lookup) {
      if (image_lookup(qualified, &image) < 0) image = image_lookup_s{-1, 0, 0};
    } else if ((result = image_cache_lookup(qualified, &image)) < 0) {
      if (IsSevere(result)) return result;
      image = image_lookup_s{-1, 0, 0};
    }
  }
  if (request->has_alt) texts.alt = request->alt;
  if (request->has_longdesc) texts.longdesc = request->longdesc;
  if (request->has_usemap) texts.usemap = request->usemap;
  // 3. The style gives way to nothing it sets itself.
  const box_state_s& top = top_box();
  const line_measure_s m = line_measure_of(*this, top.style);
  uint8_t float_mode = current_props.float_mode;
  // A float side from the style wins; ALIGN is asked only when the style names neither left nor
  // right.
  if (float_mode != IMAGE_FLOAT_LEFT && float_mode != IMAGE_FLOAT_RIGHT) float_mode = request->float_mode;
  int32_t valign = 0;
  const auto style_valign = static_cast<uint32_t>(m.style.vertical_align);
  // Keyword values 1 to 3 from the style are taken over directly. ALIGN counts only when the
  // style's value is 0, and any other style value gives no vertical alignment.
  if ((style_valign & xString::PT_MASK) == IMAGE_KEYWORD && (style_valign & 0xFF) >= 1 && (style_valign & 0xFF) <= 3)
    valign = static_cast<int32_t>(style_valign & 0xFF);
  else if (m.style.vertical_align == 0)
    valign = request->valign;
  uint32_t width_measure = static_cast<uint32_t>(current_props.width), height_measure = static_cast<uint32_t>(current_props.height);
  // Width and height fall back separately, so one may come from the style and the other from the
  // attribute.
  if (width_measure == static_cast<uint32_t>(CSS_PROPS_NO_MEASURE)) width_measure = request->width;
  if (height_measure == static_cast<uint32_t>(CSS_PROPS_NO_MEASURE)) height_measure = request->height;
  // 4. The size.
  const box_state_s& box = box_stack[static_cast<size_t>(r)];
  int32_t width = 0, height = 0;
  bool has_width = image_measure_twips(width_measure, box.content.width, &width);
  const bool has_height = image_measure_twips(height_measure, box.content.width, &height);
  // As with rules, a percentage is not resolved while measuring but counts as a small fixed width.
  if (has_width && measuring_pass && (width_measure & xString::PT_MASK) == xString::PT_PERCENT) width = IMAGE_SCAN_PERCENT_WIDTH;
  uint32_t record_flags = 0;
  if (has_width) record_flags |= IMAGE_WIDTH_GIVEN;
  if (has_height) record_flags |= IMAGE_HEIGHT_GIVEN;
  if (!has_width && !has_height) {
    width = image_pixels_to_twips(image.width);
    height = image_pixels_to_twips(image.height);
  } else if (has_width && !has_height) {
    height = 0;
    if (image.width > 0 && image.height > 0) {
      // Keeps the image's proportions. For an image of 200 by 100 pixels and a width of 1500
      // twips, this gives about 50.6 pixels, cut to 50, so a height of 750 twips.
      const double pixels = width / IMAGE_TWIPS_PER_PIXEL / image.width * image.height;
      // Limited before the cast, because converting a double beyond the int range is undefined.
      height = image_pixels_to_twips(static_cast<int32_t>(std::min(pixels, static_cast<double>(INT32_MAX / 15))));
    }
  } else if (!has_width) {
    width = image_pixels_to_twips(image.width);
  }
  // Applies only if there is no image and no size came from the attributes or the style. The text
  // for a missing SRC goes before ALT.
  if (width == 0 && height == 0 && image.index < 0) {
    // Nothing to show but a text: as wide as the text, a line high.
    const std::string& shown = texts.display.empty() ? texts.alt : texts.display;
    for (unsigned char c : shown) width += line_char_width(*this, m.table, c);
    height = m.height;
  }
  // 5. The spacing around it.
  const bool floated = float_mode == IMAGE_FLOAT_LEFT || float_mode == IMAGE_FLOAT_RIGHT;
  // An explicit HSPACE of 0 removes the float's default gap, since only -1 means absent.
  const int32_t hspace = request->hspace >= 0 ? request->hspace : (floated ? IMAGE_FLOAT_HSPACE : 0);
  const int32_t vspace = std::max(request->vspace, 0);
  // The attribute's spacing and the style's margin add up on each side.
  const int32_t left = image_sum(hspace, m.style.margin_left, 0), right = image_sum(hspace, m.style.margin_right, 0);
  const int32_t above = image_sum(vspace, m.style.margin_top, 0), below = image_sum(vspace, m.style.margin_bottom, 0);
  // 6. The display record.
  ro_display_s record{};
  record.size = RO_BOX_SIZE;
  record.type = RO_IMAGE;
  record.ox = record.l_ox = record.n_ox = record.link = record.ra_index = -1;
  record.p_ox = box.ox;
  // The record's size is the outer one. A left float 3000 wide without HSPACE or margins becomes
  // 3000 + 45 + 45 = 3090.
  record.width = image_sum(width, left, right);
  record.height = image_sum(height, above, below);
  record.flags = record_flags;
  if (box.flags & BOX_PLAIN_TEXT_BOX) record.flags |= IMAGE_IN_MARKED_BOX;
  if (valign == IMAGE_VALIGN_TOP) record.flags |= DISPLAY_VALIGN_TOP;
  else if (valign == IMAGE_VALIGN_MIDDLE) record.flags |= DISPLAY_VALIGN_MIDDLE;
  else if (valign == IMAGE_VALIGN_BOTTOM) record.flags |= DISPLAY_VALIGN_BOTTOM;
  if (request->has_alt) record.display_flags |= IMAGE_HAS_ALT;
  if (request->has_longdesc) record.display_flags |= IMAGE_HAS_LONGDESC;
  if (request->has_usemap) record.display_flags |= IMAGE_HAS_USEMAP;
  record.style = top.style;
  record.flow_key = box.flow_key;
  record.s_pos = access->parse.item_start_x;
  record.s_line = access->parse.item_start_y;
  record.e_pos = access->parse.item_end_x;
  record.e_line = access->parse.item_end_y;
  record.e_line2 = -1;
  int32_t text_index = -1;
  try {
    // The index is the place the texts are about to take. They are moved away here, so the size
    // step above has to be done with them.
    text_index = static_cast<int32_t>(image_texts.size());
    image_texts.push_back(std::move(texts));
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  // The record's data begins with the image index, followed by the index into image_texts; -1 as
  // the first means no image.
  std::memcpy(record.object_data, &image.index, sizeof image.index);
  std::memcpy(record.object_data + 4, &text_index, sizeof text_index);
  // Clamped to fit 16 bits; a border of -1 passes through as absent.
  image_payload_s payload{static_cast<int16_t>(std::clamp(request->border, -1, 0x7FFF)),
                          static_cast<int16_t>(std::clamp(hspace, 0, 0x7FFF)),
                          static_cast<int16_t>(std::clamp(vspace, 0, 0x7FFF)), static_cast<uint8_t>(request->ismap)};
  std::memcpy(record.payload, &payload, sizeof payload);
  // 8. In the line.
  if (!floated || measuring_pass) return line_add_object(&record);
  // 7. A float at a side of the box, beside the lines that follow.
  box_state_s& owner = box_stack[static_cast<size_t>(r)];
  // Reached only by floats in the layout pass. While measuring, a float goes into the line like
  // other images and counts towards its width.
  const int32_t y = owner.content.y + owner.content.height;
  int32_t x = 0;
  if (float_mode == IMAGE_FLOAT_LEFT) {
    int32_t edge = 0;
    float_left_edge(owner.flow_key, y, &edge);
    x = owner.border.x + edge;
  } else {
    int32_t edge = -1;
    float_right_edge(owner.flow_key, y, &edge);
    const int64_t right_x = edge >= 0 ? edge : static_cast<int64_t>(owner.content.x) + owner.content.width;
    // The left side of a right float: with content from 0 to 9000 and a record of 3090 it is 5910.
    // Clamping to half the int range leaves room for later sums.
    x = static_cast<int32_t>(std::clamp<int64_t>(right_x - record.width, INT32_MIN / 2, INT32_MAX / 2));
  }
  record.a_x = x;
  record.a_y = y;
  float_entry_s entry{};
  entry.flow_key = owner.flow_key;
  entry.side = float_mode == IMAGE_FLOAT_LEFT ? FLOAT_SIDE_LEFT : FLOAT_SIDE_RIGHT;
  entry.top = y;
  entry.x = x;
  entry.height = record.height;
  // Stored in the form float_left_edge expects, measured from the border. With the border at 100
  // and 1500 already taken, x is 1600, and a record of 600 gives 2100.
  entry.width = float_mode == IMAGE_FLOAT_LEFT ? image_sum(x - owner.border.x, record.width, 0) : record.width;
  entry.reserved = -1;
  // A line with nothing in it yet is narrowed at once. Otherwise its contents stay where they are
  // and the float is marked as not placed.
  const bool line_empty = owner.line_used == 0;
  if (line_empty) {
    if (float_mode == IMAGE_FLOAT_LEFT) {
      // The start only moves right, and the line loses that distance. From 100 with 9000
      // available, a float at 100 that is 3090 wide gives a start of 3190 and 5910 available.
      const int32_t start = std::max(owner.line_x, image_sum(x, record.width, 0));
      owner.line_available = static_cast<int32_t>(
          std::max<int64_t>(static_cast<int64_t>(owner.line_available) - (static_cast<int64_t>(start) - owner.line_x), 0));
      owner.line_x = start;
    } else {
      const int64_t right_limit = static_cast<int64_t>(owner.line_x) + owner.line_available;
      // The line now ends at the float or at its old limit, whichever comes first, and never gets
      // a negative width.
      owner.line_available = static_cast<int32_t>(std::clamp<int64_t>(std::min<int64_t>(right_limit, x) - owner.line_x, 0, INT32_MAX));
    }
    // Runs still empty were given the old line start, so they move to the new one.
    for (ro_box_s& run : line_runs)
      if (run.s_line < 0) run.a_x = owner.line_x;
  } else {
    entry.side |= FLOAT_NOT_PLACED;
  }
  record.ox = 0;  // a new index
  // The index this sets in record.ox is needed by the area entry, the float entry and the
  // placeholder.
  if ((result = insert_object(&record)) < 0) return result;
  ra_entry_s area{};
  area.flags = RO_IMAGE;
  area.s_page = owner.page;
  area.flow_key = owner.flow_key;
  area.r_y = y;
  area.height = record.height;
  area.a_x = x;
  area.a_w = record.width;
  area.z = owner.z;
  area.px = owner.ox;
  area.ox = record.ox;
  area.s_pos = record.s_pos;
  area.e_pos = record.e_pos;
  area.s_line = record.s_line;
  area.e_line = record.e_line;
  int32_t slot = -1;
  if ((result = ra_put_entry(&area, &slot)) < 0) return result;
  record.ra_index = slot;
  // Stored again so that the object carries its area slot.
  if ((result = put_object(&record)) < 0) return result;
  entry.ox = record.ox;
  entry.ra_index = slot;
  try {
    // Added last, after its own position was computed and the object stored, so an earlier failure
    // leaves no entry for a float that does not exist.
    float_list.push_back(entry);
  } catch (const std::bad_alloc&) {
    return ERROR_MEMORY;
  }
  // The placeholder in the line links the float.
  if (line_run < 0 || line_box != r) {
    if ((result = line_new_run()) < 0) return result;
  }
  // The placeholder has no height, so it does not raise the line. Its link and source line stop
  // line_add_object from treating it as an empty run.
  ro_box_s& placeholder = line_runs[static_cast<size_t>(line_run)];
  placeholder.link = record.ox;
  placeholder.s_pos = record.s_pos;
  placeholder.s_line = record.s_line;
  placeholder.e_pos = record.e_pos;
  placeholder.e_line = record.e_line;
  placeholder.flags |= RUN_MARKER;
  placeholder.height = 0;
  // The line counts as started although the float's width is not added to line_used.
  box_stack[static_cast<size_t>(r)].line_state |= LINE_STARTED;
  return line_new_run();
}
