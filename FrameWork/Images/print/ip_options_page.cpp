// The print options' "Image" page: where the picture sits on the page
// (centred, fitted, or a custom box whose size keeps the picture's aspect
// on request), the bounding box, the margins and the turn; it shows the
// printed position and the resulting resolution as the choices change.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "FrameWork/Images/print/image_print.h"
#include "FrameWork/Images/view/image_print_slots.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Print/print/print_records.h"
#include "FrameWork/Print/proof/print_query.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/strings/xstring_measure.h"
#include "FrameWork/Support/strings/xstring_pvalue.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "Platform/win/controls.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// Control ids of the dialog template, apart from the last one; the tests address the same controls
// by bare number, so renumbering has to reach them too.
enum : int {
  IPO_CENTRE = 301,
  IPO_FIT = 302,
  IPO_CUSTOM = 303,
  IPO_TOP = 201,
  IPO_LEFT = 202,
  IPO_WIDTH = 203,
  IPO_HEIGHT = 204,
  IPO_ASPECT = 401,
  IPO_RESOLUTION = 501,
  IPO_BOX = 402,
  IPO_IGNORE = 403,
  IPO_ROTATE = 404,
  // Passed to mb::ok as a message id; no control on the page carries it.
  IPO_PIXELS_MESSAGE = 500,
};

// What the Print command hands over: the picture's description and its
// selection.
struct ipo_picture_s {
  // The block arrives as an untyped pointer and load() casts it, so the order and size of these
  // fields must match what the caller fills in.
  image_info_s info;
  int32_t selection[5];
};

bool ipo_checked(HWND page, int id) { return SendDlgItemMessageA(page, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
void ipo_check(HWND page, int id, bool on) {
  SendDlgItemMessageA(page, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}
void ipo_enable(HWND page, int id, bool on) { EnableWindow(GetDlgItem(page, id), on ? TRUE : FALSE); }

// The controls hold the choices while the page is open: load() sets them from the shared options,
// action() and enterpage() recompute the display through refresh(), validate() checks a custom
// box, and wrapup() writes the result back. When no picture is handed over, as for a PDF, the
// custom position is not offered.
class ip_options_page : public dialog_page {
 public:
  explicit ip_options_page(query_options_s* query) : query(query) {
    std::snprintf(template_name, sizeof template_name, "%s", "ImagePrintOptions01Dlg");
    std::snprintf(page_text, sizeof page_text, "%s", "Image");
    module = images::instance();
  }

  int load() override {
    picture = query != nullptr ? static_cast<const ipo_picture_s*>(query->page_data) : nullptr;
    image_print_options_s& options = image_print_options();
    ipo_enable(hw_page, IPO_ROTATE, false);
    // Without a picture a custom box cannot be offered, so the shared word is changed at once and
    // not only in wrapup(): 0x40001 becomes 0x10001, centred with the bounding box kept.
    if (picture == nullptr && (options.word & IP_CUSTOM)) options.word = (options.word & ~IP_POSITION) | IP_CENTRE;
    const uint32_t position = options.word & IP_POSITION;
    const int radio = position == IP_FIT ? IPO_FIT : position == IP_CUSTOM ? IPO_CUSTOM : IPO_CENTRE;
    // BM_SETCHECK changes just the button it is sent to, so all three radios are set for exactly
    // one to end up checked.
    for (int id : {IPO_CENTRE, IPO_FIT, IPO_CUSTOM}) ipo_check(hw_page, id, id == radio);
    ipo_check(hw_page, IPO_BOX, (options.word & IP_BOUNDING_BOX) != 0);
    ipo_check(hw_page, IPO_IGNORE, (options.word & IP_IGNORE_MARGINS) != 0);
    ipo_check(hw_page, IPO_ROTATE, (options.word & IP_ROTATE) != 0);
    // Keeping the aspect is not part of the stored options, so it starts checked on each load.
    ipo_check(hw_page, IPO_ASPECT, true);
    if (picture != nullptr) {
      const image_info_s& info = picture->info;
      // Pixels over dots per inch times 1440 gives twips: 96 pixels at 96 DPI are 1440 twips, one
      // inch.
      height = info.height / resolution(info.y_resolution) * 1440;
      width = info.width / resolution(info.x_resolution) * 1440;
      // The ratio is taken in pixels, as image_print_place() expects; it differs from width over
      // height in twips when the two resolutions differ.
      aspect = info.height > 0 ? static_cast<double>(info.width) / info.height : 1;
    } else {
      for (int id : {IPO_CUSTOM, IPO_TOP, IPO_LEFT, IPO_WIDTH, IPO_HEIGHT, IPO_ASPECT}) ipo_enable(hw_page, id, false);
      SetDlgItemTextA(hw_page, IPO_RESOLUTION, "");
    }
    refresh();
    // From here on wrapup() takes its answers from the controls.
    loaded = true;
    return 1;
  }

  int enterpage() override {
    // The setup the print dialog edits may have changed since the page was last shown, which moves
    // a centred or fitted picture.
    refresh();
    return 0;
  }

  int action() override {
    switch (c_id) {
      // The box, the aspect tick and the left and top fields have no case here, because refresh()
      // uses none of them for the position or resolution it shows.
      case IPO_CENTRE:
      case IPO_FIT:
      case IPO_CUSTOM:
      case IPO_IGNORE:
      case IPO_ROTATE: refresh(); break;
      case IPO_WIDTH:
      case IPO_HEIGHT:
        // Writing a field from code also raises EN_CHANGE; without the busy test, width and height
        // would keep rewriting each other.
        if (c_ac != EN_CHANGE || busy) break;
        if (ipo_checked(hw_page, IPO_ASPECT) && aspect > 0) keep_aspect(c_id);
        refresh();
        break;
      default: break;
    }
    return 0;
  }

  int validate() override {
    // When centred or fitted, the fields are output written by refresh(), so there is no input to
    // check.
    if (!ipo_checked(hw_page, IPO_CUSTOM)) return 0;
    for (int id : {IPO_WIDTH, IPO_HEIGHT, IPO_LEFT, IPO_TOP}) {
      uint32_t word = 0;
      const int read = read_measure(id, &word);
      if (read < 0) return read;
      // Pixels are refused for a position but accepted for a size, which field_twips() converts
      // through the picture's resolution.
      if ((id == IPO_LEFT || id == IPO_TOP) && (word & xString::PT_MASK) == xString::PT_PX) {
        mb::ok(images::instance(), IPO_PIXELS_MESSAGE, id == IPO_LEFT ? "Left" : "Top");
        return ERROR_SYNTAX;
      }
    }
    return 0;
  }

  int wrapup() override {
    image_print_options_s& options = image_print_options();
    // Until load() has run there are no choices to read; the stored options stay, except that a
    // custom box falls back to centred.
    if (!loaded) {
      if (options.word & IP_CUSTOM) options.word = (options.word & ~IP_POSITION) | IP_CENTRE;
      return 0;
    }
    // The word is built anew from the controls, with centred as the fallback when neither other
    // radio is checked.
    uint32_t word = ipo_checked(hw_page, IPO_FIT) ? IP_FIT : ipo_checked(hw_page, IPO_CUSTOM) ? IP_CUSTOM : IP_CENTRE;
    if (ipo_checked(hw_page, IPO_BOX)) word |= IP_BOUNDING_BOX;
    if (ipo_checked(hw_page, IPO_IGNORE)) word |= IP_IGNORE_MARGINS;
    if (ipo_checked(hw_page, IPO_ROTATE)) word |= IP_ROTATE;
    options.word = word;
    if (!(word & IP_CUSTOM)) return 0;
    // Targets and ids pair up by index. The loop stores as it goes, so a width that does not
    // convert leaves the new left and top in place beside the old width and height.
    int32_t* targets[4] = {&options.left, &options.top, &options.width, &options.height};
    const int ids[4] = {IPO_LEFT, IPO_TOP, IPO_WIDTH, IPO_HEIGHT};
    for (int i = 0; i < 4; ++i) {
      double twips = 0;
      const int read = field_twips(ids[i], &twips);
      if (read < 0) return read;
      if (read > 0) return 0;  // a value that does not convert keeps the rest
      *targets[i] = static_cast<int32_t>(twips);
    }
    return 0;
  }

 private:
  // A missing or negative resolution counts as 96, which keeps the divisor above zero.
  static double resolution(float dpi) { return dpi > 0 ? dpi : 96; }

  // The page setup the print dialog edits (null outside it).
  const page_setup_s* setup() const { return query != nullptr ? query->page_setup : nullptr; }

  // The radios decide which way the fields work: centred or fitted they are disabled and show the
  // computed place, while custom makes them the input for the resolution line.
  void refresh() {
    // 1.
    const bool centre = ipo_checked(hw_page, IPO_CENTRE), fit = ipo_checked(hw_page, IPO_FIT);
    for (int id : {IPO_TOP, IPO_LEFT, IPO_WIDTH, IPO_HEIGHT, IPO_ASPECT}) ipo_enable(hw_page, id, !centre && !fit && picture);
    ipo_enable(hw_page, IPO_ROTATE, fit);
    // A centred picture is not turned, so the tick is cleared and wrapup() cannot store it.
    if (centre) ipo_check(hw_page, IPO_ROTATE, false);
    // 2.
    if (picture == nullptr) return;
    // 3. and 4.
    double printed_width = width, printed_height = height;
    if (const page_setup_s* page = setup(); page != nullptr && (centre || fit)) {
      // The paper size serves as the device size and the offsets are zero, so the place shown
      // takes no account of a printer's physical offset.
      image_print_area_s area{page->content_width, page->content_height, page->paper_width, page->paper_height,
                              page->paper_width,   page->paper_height,   0,                 0};
      image_print_options_s shown{};
      shown.word = (centre ? IP_CENTRE : IP_FIT) | (ipo_checked(hw_page, IPO_IGNORE) ? IP_IGNORE_MARGINS : 0) |
                   (ipo_checked(hw_page, IPO_ROTATE) ? IP_ROTATE : 0);
      const image_print_place_s place = image_print_place(shown, width, height, aspect, area);
      // Keeps the EN_CHANGE of these writes from running keep_aspect() and entering refresh()
      // again.
      busy = true;
      write_inches(IPO_TOP, place.y);
      write_inches(IPO_LEFT, place.x);
      write_inches(IPO_WIDTH, place.across);
      write_inches(IPO_HEIGHT, place.down);
      busy = false;
      // Turned extents are swapped back to match the picture's own axes: 300 by 100 pixels printed
      // 4800 across and 14400 down give a width of 14400 twips, 30 DPI on both axes.
      printed_width = place.turned ? place.down : place.across;
      printed_height = place.turned ? place.across : place.down;
    } else if (!centre && !fit) {
      // 5.
      double twips = 0;
      // A field that cannot be read or converted leaves the natural size in use.
      if (field_twips(IPO_WIDTH, &twips) == 0) printed_width = twips;
      if (field_twips(IPO_HEIGHT, &twips) == 0) printed_height = twips;
    }
    // 6.
    const image_info_s& info = picture->info;
    if (printed_width > 0 && printed_height > 0) {
      // The coarser axis is reported: 96 pixels over 10800 twips, 7.5 inches, make 12.8 DPI.
      const double dpi = std::min(info.width / (printed_width / 1440), info.height / (printed_height / 1440));
      char text[64];
      std::snprintf(text, sizeof text, "Resolution: %.3f DPI", dpi);
      SetDlgItemTextA(hw_page, IPO_RESOLUTION, text);
    }
  }

  // One field's other half of the aspect ratio.
  void keep_aspect(int changed) {
    // The caller has checked that the aspect is above zero. With an aspect of 2, a width of 2880
    // twips writes a height of 1440; the result is rounded and never below one twip.
    double twips = 0;
    if (field_twips(changed, &twips) != 0) return;
    busy = true;
    if (changed == IPO_WIDTH)
      write_inches(IPO_HEIGHT, std::max(1.0, std::floor(twips / aspect + 0.5)));
    else
      write_inches(IPO_WIDTH, std::max(1.0, std::floor(twips * aspect + 0.5)));
    busy = false;
  }

  void write_inches(int id, double twips) {
    // An inch measure counts ten-thousandths, and the cast drops any fraction: 10800 twips become
    // 75000, shown as 7.5in.
    const long long field = static_cast<long long>(twips * 10000 / 1440);
    const uint32_t word = xString::PT_IN | (static_cast<uint32_t>(field) & xString::PT_VALUE_MASK);
    char text[64] = "";
    xString::pvalue_to_string(word, text);
    SetDlgItemTextA(hw_page, id, text);
  }

  // A field as a measure: 0, or a negative code when it cannot be read.
  int read_measure(int id, uint32_t* word) {
    char text[64] = "";
    GetDlgItemTextA(hw_page, id, text, sizeof text);
    return xString::string_to_pvalue(text, word) == 0 ? 0 : ERROR_SYNTAX;
  }

  // A field in twips, pixels through the picture's resolution: 0, a
  // negative code when unreadable, 1 when its unit does not convert.
  int field_twips(int id, double* twips) {
    uint32_t word = 0;
    const int read = read_measure(id, &word);
    if (read < 0) return read;
    if ((word & xString::PT_MASK) == xString::PT_PX && picture != nullptr) {
      // Pixel measures count hundredths, so 96px is stored as 9600 and divided back before the
      // resolution applies.
      const double pixels = (word & xString::PT_VALUE_MASK) / 100.0;
      const float dpi = id == IPO_HEIGHT || id == IPO_TOP ? picture->info.y_resolution : picture->info.x_resolution;
      *twips = pixels / resolution(dpi) * 1440;
      return 0;
    }
    int converted = 0;
    if (xString::pv_to_twips(word, &converted) != 0) return 1;
    *twips = converted;
    return 0;
  }

  query_options_s* query;
  // Points into the query's page data, which therefore has to outlive the page; null until load()
  // and whenever no picture was handed over.
  const ipo_picture_s* picture = nullptr;
  bool busy = false, loaded = false;
  // The natural size in twips and the pixel ratio, set by load() and not changed by the fields.
  double height = 0, width = 0, aspect = 1;
};

}  // namespace

namespace images_print {

// The test casts this untyped pointer straight to dialog_page, which relies on that class being
// the first base.
void* options_page(void* query) { return new ip_options_page(static_cast<query_options_s*>(query)); }

}  // namespace images_print
