// Printing pictures: the Print and Print to PDF commands of the image view,
// and the module's print map of one picture on exactly one page, placed
// centred, fitted (turned when asked) or where the options page put it.
#include "FrameWork/Images/print/image_print.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "FrameWork/Frame/views/edit_manager.h"
#include "FrameWork/Frame/views/mdi_messages.h"
#include "FrameWork/Images/view/image_print_slots.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/Print/print/page_list.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/Print/print/print_records.h"
#include "FrameWork/Print/proof/print_query.h"
#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/mapped_data.h"
#include "FrameWork/Support/ui/progress.h"
#include "Platform/win/message.h"
#include "Platform/win/window.h"
#include "Platform/win_error.h"

using namespace win;

namespace {

// The two requests differ in a single high bit, 0x10000000, which is set for the PDF command.
constexpr uint32_t IP_QUERY_PRINT = 0x507, IP_QUERY_PDF = 0x10000507;
constexpr LRESULT IP_IMAGE_VIEW_TYPE = IMAGE_VIEW_WINDOW_TYPE;

// The picture description the Print command hands to the options page.
struct ip_picture_s {
  image_info_s info;
  // In the order kind, top, left, right, bottom.
  int32_t selection[5];
};

// Turned by a quarter: the picture's width runs down the page.
bool ip_turns(const image_print_options_s& options, double aspect, double area_width, double area_height) {
  // The height is checked before it divides.
  if (!(options.word & IP_ROTATE) || area_height <= 0) return false;
  const double area_aspect = area_width / area_height;
  // Turns only when picture and area disagree: a picture of aspect 1.5 turns on an area of aspect
  // 0.77, and on a square one too. A square picture never turns.
  return (aspect < 1 && area_aspect >= 1) || (aspect > 1 && area_aspect <= 1);
}

// The picture's 24-bit rows (bottom-up), turned by a quarter when asked.
bool ip_rows(image& picture, bool turned, std::vector<uint8_t>* rows, int* width, int* height) {
  if (picture.bitmap == nullptr || picture.bitmap->hbitmap == nullptr) return false;
  const int w = picture.width, h = picture.height;
  BITMAPINFO info{};
  // A positive height asks for bottom-up rows, which the index sums below rely on.
  info.bmiHeader = BITMAPINFOHEADER{40, w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Each row is padded to a multiple of 4 bytes: 5 pixels take 15 bytes and get a stride of 16.
  const size_t stride = static_cast<size_t>((w * 3 + 3) & ~3);
  std::vector<uint8_t> flat(stride * static_cast<size_t>(h));
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return false;
  const int read = GetDIBits(dc, picture.bitmap->hbitmap, 0, static_cast<UINT>(h), flat.data(), &info, DIB_RGB_COLORS);
  DeleteDC(dc);
  // Fewer rows than asked for counts as failure. The DC is already gone by now, so no path leaks
  // it.
  if (read != h) return false;
  if (!turned) {
    *rows = std::move(flat), *width = w, *height = h;
    return true;
  }
  // A quarter turn clockwise: the top row becomes the right column.
  const size_t turned_stride = static_cast<size_t>((h * 3 + 3) & ~3);
  // The turned picture is h pixels wide and w rows high; filling with zeros also settles the
  // padding bytes.
  rows->assign(turned_stride * static_cast<size_t>(w), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Row y counts from the top, but storage starts at the bottom, hence h - 1 - y here and w -
      // 1 - ty on the other side. In a picture 3 wide and 2 high the top left pixel goes to column
      // 1, row 0, the new top right, and the bottom right pixel to column 0, row 2.
      const uint8_t* from = &flat[static_cast<size_t>(h - 1 - y) * stride + static_cast<size_t>(x) * 3];
      const int tx = h - 1 - y, ty = x;
      std::memcpy(&(*rows)[static_cast<size_t>(w - 1 - ty) * turned_stride + static_cast<size_t>(tx) * 3], from, 3);
    }
  *width = h, *height = w;
  return true;
}

// A map's image made from a view: floating pixels dropped first.
int ip_take_view(img_print* map, image_view* view) {
  // Comes before the load, so that pixels still floating are part of the image_dc that is read.
  // Printing thus changes the view: its selection ends, unless edit_paste_end answers
  // ERROR_CANCEL, which leaves it as it was.
  if (view->selection.kind != SEL_NONE && view->edit_paste_end() != ERROR_CANCEL) {
    view->selection = ie_select_s{};
    view->source = ie_select_s{};
    if (view->window != nullptr) {
      InvalidateRect(view->window, nullptr, TRUE);
      UpdateWindow(view->window);
    }
    view->update_frame_status(nullptr, nullptr);
  }
  const int loaded = map->picture.load(view->image_dc, nullptr);
  if (loaded < 0) return loaded;
  // The resolution comes from the view's own record; render_page works out the size on paper from
  // it.
  map->picture.x_dpi = view->image_info.x_resolution;
  map->picture.y_dpi = view->image_info.y_resolution;
  return 0;
}

// The image view of an open file, or null.
image_view* ip_open_view(const char* file, int* failure) {
  auto* manager = static_cast<edit_manager*>(images::app()->edit_manager);
  if (manager == nullptr) return nullptr;
  const int slot = manager->find_entry(file);
  // Null with failure untouched means that the file is not open, and the caller loads it from disk
  // instead. Null with ERROR_CONDITION means that it is open in some other kind of window, which
  // ends the printing.
  if (slot < 0) return nullptr;
  HWND window = manager->get_view_handle(slot, 0);
  // The type is asked first, because the pointer in the second answer may be cast only when the
  // window is an image view.
  image_view* view = window != nullptr && SendMessageA(window, WM_GET_WINDOW_TYPE, 0, 0) == IP_IMAGE_VIEW_TYPE
                         ? reinterpret_cast<image_view*>(SendMessageA(window, WM_GET_WINDOW_CLASS, 0, 0))
                         : nullptr;
  if (view == nullptr) *failure = ERROR_CONDITION;
  return view;
}

// The Print and Print to PDF commands' shared steps.
int ip_print(image_view* view, bool pdf) {
  // 1.
  auto* printer = static_cast<print*>(images::app()->print);
  if (printer == nullptr) {
    mb::internal("image_view::file_print", 1, -1);
    return ERROR_CONDITION;
  }
  mapped_data* document = view->document;
  if (document == nullptr) return ERROR_CONDITION;
  const char* name = document->get_filename() != nullptr ? document->get_filename() : "";
  // A picture without a name sets no destination.
  if (pdf && name[0] != 0) {
    std::string target = name;
    const size_t slash = target.find_last_of("/\\");
    const size_t dot = target.rfind('.');
    // Only a dot after the last slash starts an extension: photo.bmp becomes photo.pdf, while
    // my.pics/scan keeps its folder and becomes my.pics/scan.pdf.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) target.erase(dot);
    target += ".pdf";
    printer->set_destination_file(target.c_str());
  }
  // 2. and 3.
  ip_picture_s picture{};
  picture.info = view->image_info;
  const ie_select_s& s = view->selection;
  const int32_t selection[5] = {s.kind, s.top, s.left, s.right, s.bottom};
  std::memcpy(picture.selection, selection, sizeof selection);
  query_options_s request{};
  request.flags = pdf ? IP_QUERY_PDF : IP_QUERY_PRINT;
  request.file_type = static_cast<int32_t>(document->file_type);
  // Points to a local, which lives until this function returns. The PDF command passes no picture.
  request.page_data = pdf ? nullptr : &picture;
  const int asked = printer->query_options(&request, name);
  // Any negative answer ends the command before a page is printed, and goes to the caller
  // unchanged.
  if (asked < 0) return asked;
  // 4.
  progress window;
  printer->progress_window = &window;
  printer->caret_column = printer->caret_line = -1;
  const int printed = printer->print_pages(document);
  // The progress window is a local of this function, so the printer must not keep its address past
  // this point.
  printer->progress_window = nullptr;
  return printed < 0 ? printed : 0;
}

}  // namespace

// One record for the whole program, all zero at first. Callers get a reference, so a change made
// through it holds for every later print.
image_print_options_s& image_print_options() {
  static image_print_options_s options{};
  return options;
}

// All lengths are in twips, 1440 to the inch. Of the placing bits IP_FIT wins over IP_CUSTOM, and
// with neither the picture is centred. Fitting may enlarge as well as shrink; centring only
// shrinks.
image_print_place_s image_print_place(const image_print_options_s& options, double width, double height,
                                      double aspect, const image_print_area_s& area) {
  image_print_place_s place{0, 0, width, height, false};
  const bool ignore = (options.word & IP_IGNORE_MARGINS) != 0;
  double area_width = ignore ? area.device_width : area.content_width;
  double area_height = ignore ? area.device_height : area.content_height;
  int x0 = 0, y0 = 0;
  if (options.word & IP_FIT) {
    // 7.
    place.turned = ip_turns(options, aspect, area_width, area_height);
    // The picture is measured unturned against the area seen sideways, and its sides are exchanged
    // afterwards. A picture of 2000 × 1000 on an area of 1000 × 1800 is held against 1800 × 1000,
    // gets scale 0.9 and lands 900 across by 1800 down.
    if (place.turned) std::swap(area_width, area_height);
    // An empty picture keeps scale 1 instead of dividing by zero.
    const double s = width > 0 && height > 0 ? std::min(area_width / width, area_height / height) : 1;
    const double w = width * s, h = height * s;
    place.across = place.turned ? h : w;
    place.down = place.turned ? w : h;
    y0 = static_cast<int>(area.paper_height - place.down) / 2;
    x0 = static_cast<int>(area.paper_width - place.across) / 2;
  } else if (options.word & IP_CUSTOM) {
    // Taken as entered, without a check against the area.
    place.across = options.width, place.down = options.height;
    x0 = options.left, y0 = options.top;
  } else {
    // 6.
    if (height > area_height || width > area_width) {
      // The smaller ratio wins, so both sides fit: 3000 × 1000 on 1500 × 2000 is halved to 1500 ×
      // 500.
      const double s = std::min(area_height / height, area_width / width);
      place.across = width * s, place.down = height * s;
    }
    // Centred on the whole paper, so uneven margins do not shift the picture.
    y0 = static_cast<int>(area.paper_height - place.down) / 2;
    x0 = static_cast<int>(area.paper_width - place.across) / 2;
  }
  // 8.
  place.x = x0 > area.offset_x ? x0 - area.offset_x : x0;
  // Drawing starts at the printable corner, not at the paper's edge, so the offset comes off a
  // position that lies beyond it: 300 with an offset of 240 gives 60, while 200 stays 200.
  place.y = y0 > area.offset_y ? y0 - area.offset_y : y0;
  return place;
}

namespace images_print {

// Builds the map that render_page draws and destroy frees; the caller owns it in between. A
// document takes precedence over a file name, and an open view over the file on disk, so edits not
// yet saved are printed too.
void* create_map(mapped_data* document, const char* file, int* result, void* options) {
  int ignored = 0;
  // Gives the writes below a target, so that none of them has to check for null.
  if (result == nullptr) result = &ignored;
  // 1.
  auto* request = static_cast<print_render_s*>(options);
  // The size is compared before any other field is read, since a record of another size may have
  // another layout.
  if (request == nullptr || request->size != PRINT_RENDER_SIZE) {
    mb::internal("img_dll_control::print_create_map", 1, -1);
    return nullptr;
  }
  // 2.
  auto* map = new img_print;
  // This is the address of the DC's handle, not the handle itself. render_page reads it anew on
  // each call, so it has to stay valid as long as the map.
  map->dc = request->dc;
  map->area = image_print_area_s{request->content_width, request->content_height, request->paper_width,
                                 request->paper_height,  request->device_width,  request->device_height, 0, 0};
  // 3. - 5.
  int failure = 0;
  image_view* view = document != nullptr ? image_view::document_view(document)
                                         : (file != nullptr ? ip_open_view(file, &failure) : nullptr);
  // A document without an image view is an error; the file name is not tried in its place.
  if (document != nullptr && view == nullptr) failure = ERROR_CONDITION;
  int loaded = failure;
  if (failure == 0) {
    if (view != nullptr) {
      loaded = ip_take_view(map, view);
    } else if (file != nullptr) {
      loaded = map->picture.load(file, 1);
    } else {
      // Neither a document nor a file was given.
      loaded = ERROR_PARAMETER;
    }
  }
  if (loaded < 0) {
    *result = loaded;
    delete map;
    return nullptr;
  }
  // 6. and 7.
  print_page_s page{};
  page.page_number = 1;
  const int added = page_list::append(&map->pages, page);
  if (added < 0) {
    *result = added;
    delete map;
    return nullptr;
  }
  // The list lives inside the map, so the request's pointer is good only until destroy.
  request->pages = &map->pages;
  *result = 1;
  return map;
}

int render_page(void* raw, void*) {
  auto* map = static_cast<img_print*>(raw);
  // 1.
  if (map == nullptr || map->stamp != IMG_PRINT_STAMP) {
    mb::internal("img_dll_control::print_render_page", 1, -1);
    return ERROR_PARAMETER | 1;
  }
  // The handle may still be missing when the map is made, so it is checked here, at the time of
  // drawing.
  if (map->dc == nullptr || *map->dc == nullptr) return ERROR_CONDITION;
  HDC dc = *map->dc;
  image& picture = map->picture;
  // 2. - 4.
  const double x_dpi = picture.x_dpi > 0 ? picture.x_dpi : 96, y_dpi = picture.y_dpi > 0 ? picture.y_dpi : 96;
  // Pixels become twips by way of the resolution: 600 pixels at 300 dpi are 2 inches, or 2880. A
  // picture without a resolution counts as 96 dpi.
  const double width = picture.width / x_dpi * 1440, height = picture.height / y_dpi * 1440;
  const double aspect = picture.height > 0 ? static_cast<double>(picture.width) / picture.height : 1;
  image_print_options_s& options = image_print_options();
  // Written into the shared options, so the choice of centring stays in force after this page.
  if ((options.word & IP_POSITION) == 0) options.word |= IP_CENTRE;
  image_print_area_s area = map->area;
  // At least 1, because it divides the offsets below.
  const int logical = std::max(1, GetDeviceCaps(dc, LOGPIXELSX));
  // Device pixels to twips: 150 pixels at 600 per inch give 360.
  area.offset_x = GetDeviceCaps(dc, PHYSICALOFFSETX) * 1440 / logical;
  area.offset_y = GetDeviceCaps(dc, PHYSICALOFFSETY) * 1440 / logical;
  // 5. - 8.
  const image_print_place_s place = image_print_place(options, width, height, aspect, area);
  // 9.
  std::vector<uint8_t> rows;
  int rows_width = 0, rows_height = 0;
  if (!ip_rows(picture, place.turned, &rows, &rows_width, &rows_height)) {
    // Fetched before the message call, which could replace the last error, and cut to 16 bits so
    // that it can be joined to the result code.
    const int error = static_cast<int>(win_error::get_last() & 0xFFFF);
    mb::internal("img_print::render_page", 1, error);
    return ERROR_WINDOWS_API | error;
  }
  const int across = static_cast<int>(place.across), down = static_cast<int>(place.down);
  // 10.
  if (options.word & IP_BOUNDING_BOX) {
    // The y axis points up, so places down the page are negative. The box is filled black and
    // reaches IP_BOX_FRAME beyond the picture on every side; it has to be drawn first, as the
    // picture then covers all but the frame.
    const RECT frame{place.x - IP_BOX_FRAME, -place.y - down - IP_BOX_FRAME, place.x + across + IP_BOX_FRAME,
                     -place.y + IP_BOX_FRAME};
    FillRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  // 11.
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{40, rows_width, rows_height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // The DC belongs to the caller, so its former mode is put back after the drawing, even when that
  // fails.
  const int old_mode = SetStretchBltMode(dc, HALFTONE);
  // The height is negative because the picture runs downwards from its top edge at -y. The source
  // size is that of the turned rows, not of the picture.
  const int lines = StretchDIBits(dc, place.x, -place.y, across, -down, 0, 0, rows_width, rows_height, rows.data(),
                                  &info, DIB_RGB_COLORS, SRCCOPY);
  SetStretchBltMode(dc, old_mode);
  if (lines < rows_height) {
    const int error = static_cast<int>(win_error::get_last() & 0xFFFF);
    mb::internal("img_print::render_page", 6, error);
    return ERROR_WINDOWS_API | error;
  }
  return 0;
}

int destroy(void* raw) {
  auto* map = static_cast<img_print*>(raw);
  if (map == nullptr) return 0;
  // Only a map of this module is freed.
  if (map->stamp != IMG_PRINT_STAMP) return ERROR_PARAMETER;
  map->stamp = 0;
  // The pages go first, while the map that holds their list still exists.
  page_list::release(&map->pages);
  delete map;
  return 0;
}

}  // namespace images_print

int image_view::file_print() { return ip_print(this, false); }
int image_view::file_print_to_pdf() { return ip_print(this, true); }
