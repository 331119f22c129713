// The picture tool's layout commands: the image's display size with its
// aspect lock, its CSS position, the way text wraps around it, its border,
// and the style and map pages, each writing the image's tag back.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Format/css/css_pages.h"
#include "FrameWork/Format/images/html_image.h"
#include "FrameWork/Format/images/image_tokens.h"
#include "FrameWork/Format/tools/format_base.h"
#include "FrameWork/Graphics/image/image.h"
#include "FrameWork/SGML/core/sgml_element.h"
#include "FrameWork/SGML/css/sgml_dialog.h"
#include "FrameWork/SGML/html/html_element.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/edit_data_exchange.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/files/file_uri.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/ui/control_wrappers.h"
#include "FrameWork/Support/ui/dialog.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/images.h"
#include "Platform/win/window.h"

namespace it = image_tokens;

namespace {

// The four sides confirmed last in the border dialog. image_border stores them here and puts them
// on a later page when the command comes with parameters.
struct picture_border_s {
  css_border_page::side_s sides[4];
};
// The function-local static is handed out by reference, so image_border and forget work on the
// same copy for the life of the process.
picture_border_s& picture_border() {
  static picture_border_s kept;
  return kept;
}

// A value written back: -1 removes it, anything else sets it.
void put_value(sgml_element& element, uint32_t token, uint32_t word) {
  // Only NOT_SET removes the parameter; a MIXED word would be written like a value. Paired with
  // element_word, a property absent from the tag and left alone in the dialog stays absent.
  if (word == it::NOT_SET)
    sgml_data::delete_parameter(&element.data, token, 0);
  else
    element.set_parameter(token, word);
}

// A missing or unreadable parameter comes back as NOT_SET whatever the failed read left in the
// local word, so callers need no error path of their own.
uint32_t element_word(sgml_element& element, uint32_t token) {
  uint32_t word = it::NOT_SET;
  if (element.get_parameter(token, &word) < 0) return it::NOT_SET;
  return word;
}

// Shows one page in a modal sheet and returns the sheet's result. Callers treat a negative result
// as the end of the command, and otherwise read the page's fields while their sheet is still in
// scope, so the sheet belongs to the caller and must not become a local here.
int open_layout_page(dialog& sheet, dialog_page* page, const char* caption = nullptr) {
  sheet.hinstance = format::instance();
  sheet.mode = dialog::MODAL;
  sheet.pages[0] = page;
  if (caption != nullptr) std::snprintf(sheet.caption, sizeof sheet.caption, "%s", caption);
  return sheet.open();
}

// Binds the field helper to the page's module and window, with IMG as the element its property
// tokens refer to. It needs hw_page, so it is called from load, validate and the steps, not from
// constructors.
void prepare_layout_fields(sgml_dialog& fields, const dialog_page& page) {
  fields.set_defaults(page.module, page.hw_page);
  fields.element_token = it::IMG;
}

// The unit classes the aspect lock scales: none, mm, cm, in, pc, pt, px,
// em and ex.
bool lock_scales(uint32_t word) {
  // Only the unit bits are compared. For any other class size_step leaves the opposite box as it
  // is, and percentages are dealt with before this test is reached.
  switch (word & it::UNIT_MASK) {
    case 0x00000000u: case 0x08000000u: case 0x10000000u: case 0x20000000u: case 0x68000000u: case 0x70000000u:
    case 0x80000000u: case 0x40000000u: case 0x50000000u: case 0x60000000u: return true;
    default: return false;
  }
}

}  // namespace

namespace image_layout {
// Starts locked. hi_size::validate stores the check box here, and hi_size::load uses it when the
// tag lacks a height or a width to judge by.
int& aspect_lock() {
  static int locked = 1;
  return locked;
}
void forget() {
  aspect_lock() = 1;
  picture_border() = picture_border_s{};
}
}  // namespace image_layout

// ---- Size ----

namespace {
// The numbering matters: load hides SZ_SHAPE to SZ_OVERFLOW as one run of ids, and size_step
// enables SZ_CLIP_TOP to SZ_CLIP_BOTTOM as another. An id moved out of its run, or a new one put
// inside it, changes what those loops touch.
enum : int {
  SZ_CLEAR = 106, SZ_HEIGHT = 301, SZ_WIDTH = 302, SZ_SHAPE = 303, SZ_CLIP_TOP = 304, SZ_CLIP_LEFT = 305,
  SZ_CLIP_RIGHT = 306, SZ_CLIP_BOTTOM = 307, SZ_OVERFLOW = 308, SZ_LOCK = 405, SZ_PERCENT = 406, SZ_SCALE = 407,
  SZ_PERCENT_LABEL = 408, SZ_HEIGHT_PIXELS = 501, SZ_WIDTH_PIXELS = 502
};
constexpr int LIST_CLIP_SHAPES = 6600;
}  // namespace

// The release callback deletes the page, so a page must be created with new and never live on the
// stack. The other pages here follow the same rule.
hi_size::hi_size() {
  std::snprintf(template_name, sizeof template_name, "%s", "ImageSize01Dlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}
hi_size::~hi_size() = default;

int hi_size::load() {
  // 1. The image's own size, without its pixels.
  image picture;
  // Both dimensions must be positive before the image counts as known, because size_step divides
  // by pixel_height and by the ratio of the two.
  image_known = location[0] != 0 && picture.load(location, static_cast<int>(0xF0000000u)) >= 0 &&
                picture.width > 0 && picture.height > 0;
  if (image_known) {
    pixel_width = picture.width;
    pixel_height = picture.height;
    char text[32];
    std::snprintf(text, sizeof text, "(%d px)", pixel_height);
    tc::set(hw_page, SZ_HEIGHT_PIXELS, text);
    std::snprintf(text, sizeof text, "(%d px)", pixel_width);
    tc::set(hw_page, SZ_WIDTH_PIXELS, text);
    bc::set(hw_page, SZ_SCALE, 1);
    int lock = image_layout::aspect_lock();
    // With both sizes in the tag the lock follows the tag: it is on when they still have the
    // picture's proportions. With either one missing the process-wide choice stands.
    if (height != it::NOT_SET && width != it::NOT_SET) {
      int set_height = 0, set_width = 0;
      sgml_element::pv_to_pixels(height, &set_height, pixel_height);
      sgml_element::pv_to_pixels(width, &set_width, pixel_width);
      // Compares proportions coarsely, so that a size rounded to whole pixels still counts as
      // proportional. A picture 200 high and 300 wide gives 6666, which is 208 steps of 32 with 10
      // over, so 208. A set size of 400 by 601 gives 6655, which is 207 with 31 over, rounded up
      // to 208: locked. 100 by 151 gives 6622, hence 207: not locked.
      auto rounded = [](int h, int w) {
        // The product is taken in 64 bits because a height above 214748 times 10000 would overflow
        // an int. A width of zero gives 0 instead of a division by zero.
        const int proportion = w > 0 ? static_cast<int>(static_cast<int64_t>(h) * 10000 / w) : 0;
        return proportion / 32 + (proportion % 32 >= 15 ? 1 : 0);
      };
      lock = rounded(set_height, set_width) == rounded(pixel_height, pixel_width) ? 1 : 0;
    }
    bc::set(hw_page, SZ_LOCK, lock);
  } else {
    // 2.
    ctrl_disable(SZ_LOCK);
    // Without a known image there are no proportions to lock. SZ_PERCENT is checked so that
    // validate keeps percentages as typed; converting them would multiply by the default
    // pixel_width of 0.
    bc::set(hw_page, SZ_LOCK, 0);
    bc::set(hw_page, SZ_PERCENT, 1);
    ctrl_disable(SZ_SCALE);
    tc::set(hw_page, SZ_WIDTH_PIXELS, "File");
    tc::set(hw_page, SZ_HEIGHT_PIXELS, "error");
  }
  // 3.
  sgml_dialog fields;
  prepare_layout_fields(fields, *this);
  fields.cb_set_control_p(SZ_WIDTH, format_tokens::P_WIDTH, width, 0);
  fields.cb_set_control_p(SZ_HEIGHT, it::P_HEIGHT, height, 0);
  // A percentage already in the tag stays one: with SZ_PERCENT checked, validate skips the
  // conversion to the image's pixels. This comes after the defaults set above, which it overrides.
  if ((width & it::UNIT_MASK) == it::UNIT_PERCENT || (height & it::UNIT_MASK) == it::UNIT_PERCENT) {
    bc::set(hw_page, SZ_PERCENT, 1);
    bc::set(hw_page, SZ_SCALE, 0);
  }
  // 4. The clipping group, hidden in this template.
  cb::load_list(module, hw_page, SZ_SHAPE, LIST_CLIP_SHAPES);
  cb::select_lb_item(hw_page, SZ_SHAPE, 0, 1);
  fields.cb_set_control_p(SZ_OVERFLOW, it::P_OVERFLOW, overflow, 0);
  for (int id = SZ_SHAPE; id <= SZ_OVERFLOW; ++id) {
    ctrl_hide(id);
    ctrl_disable(id);
  }
  // 5.
  size_step(0);
  return 0;
}

// Refreshes the page after a change in the given control. SZ_SHAPE only switches the clip edges,
// SZ_HEIGHT and SZ_WIDTH recompute the opposite box, and other values, such as 0 from load or
// SZ_CLEAR, only refresh the percentage options.
void hi_size::size_step(int control) {
  char height_text[64] = "", width_text[64] = "";
  tc::get(hw_page, SZ_HEIGHT, height_text, sizeof height_text);
  tc::get(hw_page, SZ_WIDTH, width_text, sizeof width_text);
  // 1.
  const bool percent = std::strchr(height_text, '%') != nullptr || std::strchr(width_text, '%') != nullptr;
  // The percentage choice matters only while a box holds a percent sign, and scaling by the image
  // also needs its size to be known.
  for (int id : {SZ_PERCENT_LABEL, SZ_PERCENT, SZ_SCALE}) {
    if (percent && (id != SZ_SCALE || image_known))
      ctrl_enable(id);
    else
      ctrl_disable(id);
  }
  // 2.
  if (control == SZ_SHAPE) {
    char shape[32] = "";
    tc::get(hw_page, SZ_SHAPE, shape, sizeof shape);
    const bool rect = strcasecmp(shape, "rect") == 0;
    for (int id = SZ_CLIP_TOP; id <= SZ_CLIP_BOTTOM; ++id) {
      if (rect)
        ctrl_enable(id);
      else
        ctrl_disable(id);
    }
    return;
  }
  // The image_known test also protects the division by pixel_height below.
  if ((control != SZ_HEIGHT && control != SZ_WIDTH) || !bc::get(hw_page, SZ_LOCK) || !image_known) return;
  // 3. The other side from the changed box's whole units.
  const char* typed = control == SZ_HEIGHT ? height_text : width_text;
  uint32_t word = 0;
  // Half-typed text that does not parse, and words that carry no single size, leave the opposite
  // box untouched while the user goes on typing.
  if (xString::string_to_pvalue(typed, &word) < 0 || word == it::NOT_SET || word == it::MIXED) return;
  const int other = control == SZ_HEIGHT ? SZ_WIDTH : SZ_HEIGHT;
  // The same percentage on both sides keeps the image's own proportions, so the text is copied
  // without arithmetic: 50% typed as the height puts 50% in the width.
  if ((word & it::UNIT_MASK) == it::UNIT_PERCENT) {
    writing = true;
    tc::set(hw_page, other, typed);
    writing = false;
    return;
  }
  if (!lock_scales(word)) return;
  // The whole units typed (inches are held in ten-thousandths, the other
  // units in hundredths), scaled by the picture's proportions.
  const uint32_t scale = (word & it::UNIT_MASK) == 0x68000000u ? 10000u : 100u;
  // Width over height. For a picture 300 wide and 200 high it is 1.5, so a height of 101 px gives
  // 151.5, rounded to a width of 152 px, and a width of 100 px gives 66.67, rounded to a height of
  // 67 px.
  const double ratio = static_cast<double>(pixel_width) / pixel_height;
  // The division is done on integers before the cast, so a fraction is dropped: 2.5 inches is held
  // as 25000 and counts as 2, which gives 3 inches at a ratio of 1.5.
  const double whole = static_cast<double>((word & it::VALUE_MASK) / scale);
  const double scaled = control == SZ_HEIGHT ? whole * ratio : whole / ratio;
  uint32_t result = static_cast<uint32_t>(scaled + 0.5);
  // A side never shrinks to nothing: a width of 1 at a ratio of 4 gives 0.25, which rounds to 0
  // and is raised to 1.
  if (result == 0) result = 1;
  sgml_dialog fields;
  prepare_layout_fields(fields, *this);
  writing = true;
  // The result goes back in the unit that was typed, scaled up again to its stored form. The value
  // mask keeps a very large result out of the unit bits.
  fields.tc_set(other, (word & it::UNIT_MASK) | ((result * scale) & it::VALUE_MASK), control == SZ_HEIGHT ? format_tokens::P_WIDTH : it::P_HEIGHT);
  writing = false;
}

int hi_size::action() {
  // Setting a box's text raises a change notice of its own. Without this guard the computed side
  // would recompute the typed one, and rounding could change what the user entered.
  if (writing) return 0;
  switch (c_id) {
    case SZ_CLEAR:
      // Both boxes are reset under the guard, so neither drives the other; the step afterwards
      // only refreshes the percentage options.
      writing = true;
      tc::set(hw_page, SZ_HEIGHT, "(default)");
      tc::set(hw_page, SZ_WIDTH, "(default)");
      writing = false;
      size_step(SZ_CLEAR);
      break;
    case SZ_HEIGHT:
    case SZ_WIDTH:
      // A combo box sends CBN_SELCHANGE before its edit field shows the new choice, so the step
      // would read the old text. The other notices from the box do run it.
      if (c_ac != win::CBN_SELCHANGE) size_step(c_id);
      break;
    case SZ_SHAPE:
      if (c_ac == win::CBN_SELCHANGE || c_ac == win::CBN_EDITUPDATE) {
        clip_changed = true;
        size_step(SZ_SHAPE);
      }
      break;
    case SZ_CLIP_TOP:
    case SZ_CLIP_LEFT:
    case SZ_CLIP_RIGHT:
    case SZ_CLIP_BOTTOM:
    case SZ_OVERFLOW:
      if (c_ac == win::CBN_SELCHANGE || c_ac == win::CBN_EDITCHANGE || c_ac == win::EN_CHANGE) clip_changed = true;
      break;
    // Turning the lock on lets the width lead and recomputes the height from it. Turning it off
    // changes neither box, as size_step returns when the lock is unchecked.
    case SZ_LOCK: size_step(SZ_WIDTH); break;
    default: break;
  }
  return 0;
}

// Returns 0, or ERROR_SOFT combined with the id of the first control that fails, which also gets
// the focus. Height, width and the remembered lock are stored only at the end, once every field
// has been read.
int hi_size::validate() {
  sgml_dialog fields;
  prepare_layout_fields(fields, *this);
  // 1. A plain number is taken as pixels.
  uint32_t read_height = it::NOT_SET, read_width = it::NOT_SET;
  if (fields.cb_get_control(SZ_HEIGHT, it::P_HEIGHT, &read_height, nullptr, 3, "Height") != 0) {
    ctrl_focus(SZ_HEIGHT);
    return static_cast<int>(ERROR_SOFT | SZ_HEIGHT);
  }
  if (fields.cb_get_control(SZ_WIDTH, format_tokens::P_WIDTH, &read_width, nullptr, 3, "Width") != 0) {
    ctrl_focus(SZ_WIDTH);
    return static_cast<int>(ERROR_SOFT | SZ_WIDTH);
  }
  // 2. Percentages of the image itself become its pixels.
  if (!bc::get(hw_page, SZ_PERCENT)) {
    // Turns a percentage of the picture into pixels, both held in hundredths: 50% is 5000, times
    // 300 pixels, divided by 100, is 15000, which is 150 px. Other units, NOT_SET and MIXED pass
    // through unchanged.
    auto to_pixels = [](uint32_t word, int pixels) {
      if ((word & it::UNIT_MASK) != it::UNIT_PERCENT || word == it::NOT_SET || word == it::MIXED) return word;
      const uint32_t result = (word & it::VALUE_MASK) * static_cast<uint32_t>(pixels) / 100;
      return it::UNIT_PX | (result & it::VALUE_MASK);
    };
    read_height = to_pixels(read_height, pixel_height);
    read_width = to_pixels(read_width, pixel_width);
  }
  // 3. to 4. The clipping group, when the user changed it.
  if (clip_changed) {
    char shape[32] = "";
    tc::get(hw_page, SZ_SHAPE, shape, sizeof shape);
    if (strcasecmp(shape, "rect") == 0) {
      // Ties each edge box to its label and page field. The order decides which faulty edge is
      // reported first; image_size puts the edges in the order the tag needs.
      const struct {
        int control;
        const char* label;
        uint32_t* field;
      } edges[] = {{SZ_CLIP_TOP, "Clip Top", &clip_top},
                   {SZ_CLIP_LEFT, "Clip Left", &clip_left},
                   {SZ_CLIP_RIGHT, "Clip Right", &clip_right},
                   {SZ_CLIP_BOTTOM, "Clip Bottom", &clip_bottom}};
      for (const auto& e : edges)
        if (fields.tc_get(e.control, e.label, e.field, SD_ABSOLUTE_UNITS, 0) != 0) {
          ctrl_focus(e.control);
          return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(e.control));
        }
      // This word is also the mark by which image_size recognises a rectangle and writes the four
      // edges along with it.
      clip_shape = it::keyword(1);
    } else {
      // Any text other than rect or auto ends as NOT_SET, which makes image_size remove the clip
      // from the tag.
      clip_shape = strcasecmp(shape, "auto") == 0 ? it::KEYWORD_AUTO_WORD : it::NOT_SET;
    }
    if (fields.cb_get_control(SZ_OVERFLOW, it::P_OVERFLOW, &overflow, nullptr, 0, "Overflow") != 0) {
      ctrl_focus(SZ_OVERFLOW);
      return static_cast<int>(ERROR_SOFT | SZ_OVERFLOW);
    }
  }
  // 5.
  height = read_height;
  width = read_width;
  image_layout::aspect_lock() = bc::get(hw_page, SZ_LOCK) ? 1 : 0;
  return 0;
}

// Reads the size from the tag, lets hi_size edit it and writes the tag back. normalize_to_css runs
// before the fields are read, and the element is changed from the page only after the dialog has
// been confirmed.
int html_image::image_size(edit_data_exchange* exchange) {
  // 1.
  if (const int result = locate_image(exchange, false); result != 0) return result;
  sgml_element& element = access.element;
  // 2.
  element.normalize_to_css(0);
  // 3.
  auto* page = new hi_size;
  dialog sheet;
  page->height = element_word(element, it::P_HEIGHT);
  page->width = element_word(element, format_tokens::P_WIDTH);
  page->overflow = element_word(element, it::P_OVERFLOW);
  // 4.
  char source[4096] = "";
  // The page has not been given to a sheet yet, so it is deleted by hand here; once it is in a
  // sheet that must not be done. The command ends before the tag is written.
  if (element.get_parameter(it::A_SRC, source, sizeof source) < 0) {
    delete page;
    mb::ok(format::instance(), it::MSG_NO_SRC);
    return ERROR_CANCEL;
  }
  // The source is resolved against the document because hi_size::load opens this location to
  // measure the picture.
  file::qualify_url(document, source, page->location, nullptr);
  // 5.
  const int opened = open_layout_page(sheet, page);
  if (opened < 0) return opened;
  // 6.
  put_value(element, it::P_HEIGHT, page->height);
  put_value(element, format_tokens::P_WIDTH, page->width);
  if (page->clip_changed) {
    if (page->clip_shape == it::keyword(1)) {
      // The element's list of array values is emptied first, so that values left from an earlier
      // array do not end up in the clip.
      element.reset_array_parameters();
      // CSS takes the edges of rect as top, right, bottom, left, which is not the order of the
      // controls on the page, so this sequence must be kept.
      for (uint32_t word : {page->clip_shape, page->clip_top, page->clip_right, page->clip_bottom, page->clip_left})
        element.add_array_parameter(word);
      element.set_parameter_array(it::P_CLIP, ',');
    } else {
      put_value(element, it::P_CLIP, page->clip_shape);
    }
    put_value(element, it::P_OVERFLOW, page->overflow);
  }
  return write_element(exchange);
}

// ---- Position ----

namespace {
// One row serves the whole round trip: the control and token fill and read the box, the member
// pointer names the page field, and the options go to cb_get_control when the box is read.
struct position_field_s {
  int control;
  uint32_t token;
  const char* label;
  uint32_t hi_position::*field;
  uint32_t options;
};
// hi_position::validate counts on six rows with literal sizes. A row added here also needs those
// raised, or its box would be shown but never read back.
const position_field_s position_fields[] = {
    {301, it::P_POSITION, "Position", &hi_position::position, 0},
    {302, it::P_TOP, "Position Top", &hi_position::top, SD_LENGTH_UNITS},
    {303, it::P_LEFT, "Position Left", &hi_position::left, SD_LENGTH_UNITS},
    {304, it::P_RIGHT, "Position Right", &hi_position::right, SD_LENGTH_UNITS},
    {305, it::P_BOTTOM, "Position Bottom", &hi_position::bottom, SD_LENGTH_UNITS},
    {306, it::P_Z_INDEX, "Z-Index", &hi_position::z_index, 0},
};
}  // namespace

hi_position::hi_position() {
  std::snprintf(template_name, sizeof template_name, "%s", "ImagePosition01Dlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}
hi_position::~hi_position() = default;

// Stops at the first box that cannot be filled and passes its negative result on.
int hi_position::load() {
  sgml_dialog fields;
  prepare_layout_fields(fields, *this);
  for (const position_field_s& f : position_fields)
    if (const int result = fields.cb_set_control_p(f.control, f.token, this->*f.field, 0); result < 0) return result;
  return 0;
}

// Reads every box into locals first and stores them only when all have parsed, so an error in a
// later box leaves the page's fields as they were.
int hi_position::validate() {
  sgml_dialog fields;
  prepare_layout_fields(fields, *this);
  uint32_t read[6];
  for (size_t i = 0; i < 6; ++i) {
    const position_field_s& f = position_fields[i];
    read[i] = it::NOT_SET;
    if (fields.cb_get_control(f.control, f.token, &read[i], nullptr, static_cast<int>(f.options), f.label) != 0) {
      ctrl_focus(f.control);
      return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(f.control));
    }
  }
  for (size_t i = 0; i < 6; ++i) this->*position_fields[i].field = read[i];
  return 0;
}

// The same table is walked before and after the dialog. A box the user empties to NOT_SET removes
// its property, and a cancelled dialog returns before the element changes.
int html_image::image_position(edit_data_exchange* exchange) {
  if (const int result = locate_image(exchange, false); result != 0) return result;
  sgml_element& element = access.element;
  auto* page = new hi_position;
  dialog sheet;
  for (const position_field_s& f : position_fields) page->*f.field = element_word(element, f.token);
  const int opened = open_layout_page(sheet, page);
  if (opened < 0) return opened;
  for (const position_field_s& f : position_fields) put_value(element, f.token, page->*f.field);
  return write_element(exchange);
}

// ---- Wrapping ----

namespace {
// The three placement buttons must stay consecutive, as load numbers them from AP_INLINE in step
// with the bitmap names. The margin ids must stay consecutive for the loop in enable_step.
enum : int { AP_INLINE = 201, AP_LEFT = 202, AP_RIGHT = 203, AP_VERTICAL = 204, AP_MARGIN_LEFT = 210,
             AP_MARGIN_RIGHT = 211, AP_MARGIN_TOP = 212, AP_MARGIN_BOTTOM = 213 };
constexpr int LIST_VERTICAL = 6800, LIST_MARGINS = 6810;
// Keyword numbers have meaning only together with their property: number 2 is left for float but
// middle for vertical-align. A word must never be moved from one property to the other.
constexpr uint32_t FLOAT_LEFT = it::keyword(2), FLOAT_RIGHT = it::keyword(3);
constexpr uint32_t VALIGN_TOP = it::keyword(1), VALIGN_MIDDLE = it::keyword(2), VALIGN_BASELINE = it::keyword(4);
}  // namespace

hi_align_page::hi_align_page() {
  std::snprintf(template_name, sizeof template_name, "%s", "ImageWrapText01Dlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

// Bitmaps loaded without the shared flag belong to the caller, and a button does not take over the
// one it shows, so the page frees them when it goes.
hi_align_page::~hi_align_page() {
  for (void* bitmap : bitmaps)
    if (bitmap != nullptr) win::DeleteObject(static_cast<win::HGDIOBJ>(bitmap));
}

int hi_align_page::load() {
  const char* names[3] = {"HTML_WRAP_NONE", "HTML_WRAP_LEFT", "HTML_WRAP_RIGHT"};
  for (int i = 0; i < 3; ++i) {
    bitmaps[i] = win::LoadImageA(module, names[i], win::IMAGE_BITMAP, 0, 0, 0);
    // A bitmap that fails to load leaves its button without a picture; the page still opens.
    if (bitmaps[i] != nullptr) bc_set_bitmap(AP_INLINE + i, bitmaps[i]);
  }
  // Any float other than left or right, including none set, shows as inline.
  const int pressed = float_value == FLOAT_LEFT ? AP_LEFT : float_value == FLOAT_RIGHT ? AP_RIGHT : AP_INLINE;
  for (int id : {AP_INLINE, AP_LEFT, AP_RIGHT}) bc::set(hw_page, id, id == pressed ? 1 : 0);
  sgml_dialog fields;
  prepare_layout_fields(fields, *this);
  cb::load_list(module, hw_page, AP_VERTICAL, LIST_VERTICAL);
  char text[64] = "(default)";
  if (vertical_align != it::NOT_SET) fields.pv_to_string(vertical_align, text, sizeof text, format_tokens::P_VERTICAL_ALIGN);
  cb::set_edit_text(hw_page, AP_VERTICAL, text);
  fields.cb_set_control_l(AP_MARGIN_TOP, LIST_MARGINS, top, 0);
  fields.cb_set_control_l(AP_MARGIN_RIGHT, LIST_MARGINS, right, 0);
  fields.cb_set_control_l(AP_MARGIN_BOTTOM, LIST_MARGINS, bottom, 0);
  fields.cb_set_control_l(AP_MARGIN_LEFT, LIST_MARGINS, left, 0);
  // Runs after the buttons are set, because it reads the inline button to decide which group is
  // enabled.
  enable_step();
  return 0;
}

// Vertical alignment acts on an inline image, while the margins are offered for a floated one, so
// exactly one of the two groups is enabled at a time.
void hi_align_page::enable_step() {
  const bool inline_chosen = bc::get(hw_page, AP_INLINE) != 0;
  if (inline_chosen)
    ctrl_enable(AP_VERTICAL);
  else
    ctrl_disable(AP_VERTICAL);
  for (int id = AP_MARGIN_LEFT; id <= AP_MARGIN_BOTTOM; ++id) {
    if (inline_chosen)
      ctrl_disable(id);
    else
      ctrl_enable(id);
  }
}

int hi_align_page::action() {
  if (c_id == AP_INLINE || c_id == AP_LEFT || c_id == AP_RIGHT) enable_step();
  return 0;
}

// Only the group that goes with the chosen placement is read. The other stays NOT_SET, so changing
// from a float to inline drops the margins, and changing to a float drops the vertical alignment.
int hi_align_page::validate() {
  uint32_t chosen = it::NOT_SET;
  if (bc::get(hw_page, AP_RIGHT)) chosen = FLOAT_RIGHT;
  if (bc::get(hw_page, AP_LEFT)) chosen = FLOAT_LEFT;
  sgml_dialog fields;
  prepare_layout_fields(fields, *this);
  // Slot 0 is the vertical alignment, then top, right, bottom and left; the index column of the
  // margin table below must match this order.
  uint32_t read[5] = {it::NOT_SET, it::NOT_SET, it::NOT_SET, it::NOT_SET, it::NOT_SET};
  if (chosen == it::NOT_SET) {
    if (fields.cb_get_control(AP_VERTICAL, format_tokens::P_VERTICAL_ALIGN, &read[0], nullptr, 0, "Vertical Align") != 0) {
      ctrl_focus(AP_VERTICAL);
      return static_cast<int>(ERROR_SOFT | AP_VERTICAL);
    }
  } else {
    const struct {
      int control;
      uint32_t token;
      const char* label;
      int index;
    } margins[] = {{AP_MARGIN_LEFT, it::P_MARGIN_LEFT, "Left Space (margin)", 4},
                   {AP_MARGIN_RIGHT, it::P_MARGIN_RIGHT, "Right Space (margin)", 2},
                   {AP_MARGIN_TOP, it::P_MARGIN_TOP, "Top Space (margin)", 1},
                   {AP_MARGIN_BOTTOM, it::P_MARGIN_BOTTOM, "Space After (margin)", 3}};
    for (const auto& m : margins)
      if (fields.cb_get_control(m.control, m.token, &read[m.index], nullptr, 0, m.label) != 0) {
        ctrl_focus(m.control);
        return static_cast<int>(ERROR_SOFT | static_cast<uint32_t>(m.control));
      }
  }
  // Reached only when each box read above has parsed, so a refused page keeps its old values.
  float_value = chosen;
  vertical_align = read[0];
  top = read[1];
  right = read[2];
  bottom = read[3];
  left = read[4];
  return 0;
}

// Collects the present placement from HTML attributes and CSS, replaces it by a preset or by the
// dialog's answer, and writes it back as CSS alone. The buffered form of locate_image is paired
// with write_element_placed, as in image_border.
int html_image::image_wrap_text(edit_data_exchange* exchange, int function) {
  // 1.
  if (const int result = locate_image(exchange, true); result != 0) return result;
  sgml_element& element = access.element;
  // 2. The placement the tag has now.
  uint32_t F = it::NOT_SET, V = it::NOT_SET, T = it::NOT_SET, R = it::NOT_SET, B = it::NOT_SET, L = it::NOT_SET;
  const uint32_t align = element_word(element, it::A_ALIGN);
  // The low 16 bits hold the ALIGN keyword. An unset ALIGN becomes 0, which matches no case and
  // leaves both the float and the vertical alignment unset.
  switch (align == it::NOT_SET ? 0 : align & 0xFFFF) {
    case 1: F = FLOAT_LEFT; break;
    case 2: F = FLOAT_RIGHT; break;
    case 5: V = VALIGN_TOP; break;
    case 6: V = VALIGN_BASELINE; break;
    case 7: V = VALIGN_MIDDLE; break;
    default: break;
  }
  int space = 0;
  uint32_t horizontal = it::NOT_SET, vertical = it::NOT_SET;
  // HSPACE is a plain pixel count and is stored in hundredths: 10 becomes 1000 with the pixel
  // unit. It stands in for both the left and the right margin.
  if (element.get_parameter(it::A_HSPACE, &space) >= 0) horizontal = it::UNIT_PX | static_cast<uint32_t>(space * 100);
  if (element.get_parameter(it::A_VSPACE, &space) >= 0) vertical = it::UNIT_PX | static_cast<uint32_t>(space * 100);
  // CSS is read after ALIGN so that it wins where the tag has both.
  if (const uint32_t css = element_word(element, it::P_FLOAT); css != it::NOT_SET) F = css;
  if (const uint32_t css = element_word(element, format_tokens::P_VERTICAL_ALIGN); css != it::NOT_SET) V = css;
  // A margin wins over a padding, and a padding over the old attribute's space. With no left
  // margin and a left padding of 5 px the result is 5 px, which is later written as a margin.
  auto side = [&](uint32_t margin, uint32_t padding, uint32_t provisional) {
    if (const uint32_t m = element_word(element, margin); m != it::NOT_SET) return m;
    if (const uint32_t p = element_word(element, padding); p != it::NOT_SET) return p;
    return provisional;
  };
  T = side(it::P_MARGIN_TOP, format_tokens::P_PADDING_TOP, vertical);
  R = side(it::P_MARGIN_RIGHT, format_tokens::P_PADDING_RIGHT, horizontal);
  B = side(it::P_MARGIN_BOTTOM, format_tokens::P_PADDING_BOTTOM, vertical);
  L = side(it::P_MARGIN_LEFT, format_tokens::P_PADDING_LEFT, horizontal);
  // 3.
  auto only = [&](uint32_t f, uint32_t v) {
    // A preset sets the placement and clears the spacing on all four sides, margins the tag had
    // before included.
    F = f;
    V = v;
    T = R = B = L = it::NOT_SET;
  };
  switch (function) {
    case it::WRAP_TOP: only(it::NOT_SET, VALIGN_TOP); break;
    case it::WRAP_MIDDLE: only(it::NOT_SET, VALIGN_MIDDLE); break;
    case it::WRAP_BOTTOM: only(it::NOT_SET, VALIGN_BASELINE); break;
    case it::WRAP_LEFT: only(FLOAT_LEFT, it::NOT_SET); break;
    case it::WRAP_RIGHT: only(FLOAT_RIGHT, it::NOT_SET); break;
    case it::WRAP_DEFAULT: only(it::NOT_SET, it::NOT_SET); break;
    default: {
      auto* page = new hi_align_page;
      dialog sheet;
      page->float_value = F;
      page->vertical_align = V;
      page->top = T;
      page->right = R;
      page->bottom = B;
      page->left = L;
      const int opened = open_layout_page(sheet, page);
      // The old attributes are still in the element here, so a cancelled dialog leaves the
      // placement alone.
      if (opened < 0) return opened;
      F = page->float_value;
      V = page->vertical_align;
      T = page->top;
      R = page->right;
      B = page->bottom;
      L = page->left;
      break;
    }
  }
  // 4.
  for (uint32_t token : {it::A_ALIGN, it::A_HSPACE, it::A_VSPACE, format_tokens::P_PADDING_TOP,
                         format_tokens::P_PADDING_RIGHT, format_tokens::P_PADDING_BOTTOM, format_tokens::P_PADDING_LEFT})
    sgml_data::delete_parameter(&element.data, token, 0);
  // ALIGN, the spaces and the paddings are gone by now, their values having been read above.
  // ALIGN=left with HSPACE=10, confirmed unchanged in the dialog, becomes a left float with left
  // and right margins of 10 px.
  element.put_parameter(it::P_FLOAT, F);
  element.put_parameter(format_tokens::P_VERTICAL_ALIGN, V);
  element.put_parameter(it::P_MARGIN_TOP, T);
  element.put_parameter(it::P_MARGIN_RIGHT, R);
  element.put_parameter(it::P_MARGIN_BOTTOM, B);
  element.put_parameter(it::P_MARGIN_LEFT, L);
  // 5. to 6.
  return write_element_placed(exchange);
}

// ---- Border ----

int html_image::image_border(edit_data_exchange* exchange) {
  // 1. to 3.
  html_element values;
  // The element must be located before its values are loaded, since it is the source of everything
  // the border page shows.
  if (const int result = locate_image(exchange, true); result != 0) return result;
  sgml_element& element = access.element;
  values.load_from_sgml_element(&element);
  // 4. BORDER as four solid black sides where no CSS border style is set.
  const uint32_t border = element_word(element, it::A_BORDER);
  if (border != it::NOT_SET) {
    // A BORDER without unit bits is taken as pixels; one that has a unit keeps it.
    const uint32_t width = (border & it::UNIT_MASK) ? border : (it::UNIT_PX | (border & it::VALUE_MASK));
    for (he_css_border_s* side : {&values.border_top, &values.border_right, &values.border_bottom, &values.border_left}) {
      // A side that already has a CSS style is left alone, so BORDER fills in only the sides that
      // CSS does not describe.
      if (side->style != HE_NOT_SET && side->style != 0xFFFFFFFCu) continue;
      side->style = 0x38000005u;
      side->width = width;
      side->color_rgb = 0;
      values.set_string("Black", &side->color, 0);
    }
  }
  // 5.
  css_border_page* page = css_border_page::create_page(&values);
  dialog sheet;
  sheet.hinstance = format::instance();
  sheet.mode = dialog::PROPERTY_SHEET;
  sheet.pages[0] = page;
  // 6. to 7.
  const bool has_parameters = parameters.has_parameters() != 0;
  picture_border_s& remembered = picture_border();
  // With parameters the page starts from the remembered sides in place of the tag's own. If they
  // are not a query either, the dialog is skipped and those sides are applied at once; without
  // parameters the dialog opens on the tag's border.
  if (has_parameters)
    for (int i = 0; i < 4; ++i) page->sides[i] = remembered.sides[i];
  if (!has_parameters || parameters.is_query()) {
    page->flags |= css_border_page::ALL_PRESETS;
    std::snprintf(sheet.caption, sizeof sheet.caption, "%s", "Picture Border");
    const int opened = sheet.open();
    if (opened < 0) return opened;
    // Remembered only after confirmation, as a cancelled dialog has returned above.
    for (int i = 0; i < 4; ++i) remembered.sides[i] = page->sides[i];
  }
  // 8.
  sgml_data::delete_parameter(&element.data, it::A_BORDER, 0);
  // The sides go from the page into the values and from there into the element. BORDER has been
  // removed first, since its width has already been carried over into the sides.
  page->page_to_element_data(&values);
  values.merge_to_sgml_element(&element);
  // 9.
  return write_element_placed(exchange);
}

// ---- Style and map ----

hi_style::hi_style() {
  std::snprintf(template_name, sizeof template_name, "%s", "ImageStyle01Dlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

hi_map::hi_map() {
  std::snprintf(template_name, sizeof template_name, "%s", "ImageMap01Dlg");
  module = format::instance();
  release = [](dialog_page* page) { delete page; };
}

// The image is located before the page is created, so an unsuitable selection ends the command
// without a dialog. A negative dialog result ends it before the tag is written.
int html_image::image_style(edit_data_exchange* exchange) {
  if (const int result = locate_image(exchange, false); result != 0) return result;
  dialog sheet;
  if (const int opened = open_layout_page(sheet, new hi_style); opened < 0) return opened;
  return write_element(exchange);
}

// The message comes before the selection is checked, so it appears even when there is no image at
// the caret.
int html_image::image_map(edit_data_exchange* exchange) {
  mb::beta_message("Image Map Properties", 1);
  if (const int result = locate_image(exchange, false); result != 0) return result;
  dialog sheet;
  if (const int opened = open_layout_page(sheet, new hi_map); opened < 0) return opened;
  return write_element(exchange);
}
