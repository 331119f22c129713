// gdi_object's web output, a debug aid: the drawing calls written as a
// script for an HTML canvas page, saved when the drawing object ends.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FrameWork/Support/core/string_pool.h"
#include "FrameWork/Support/ui/gdi_object.h"
#include "Platform/module_path.h"

using namespace win;

namespace {

std::string& web_output_file() {
  // One path serves all drawing objects in the process. As a function-local static it is built on
  // first use, whatever the order of static initialisation.
  static std::string path;
  return path;
}

// "#RRGGBB", or "Black" for a colour with its top byte set.
std::string color_text(COLORREF color) {
  if (color & 0xFF000000u) return "Black";
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", GetRValue(color), GetGValue(color), GetBValue(color));
  return text;
}

COLORREF brush_color(HBRUSH brush) {
  LOGBRUSH lb{};
  // A brush that cannot be read, a null one included, counts as mid grey, so callers get a usable
  // colour.
  if (GetObjectA(brush, sizeof lb, &lb) != static_cast<int>(sizeof lb)) return 0x808080;
  return lb.lbColor;
}

}  // namespace

// Null clears the path, which sends write_web_page back to its default file in the temp folder.
void gdi_object::set_web_output_file(const char* path) { web_output_file() = path ? path : ""; }

int gdi_object::set_up_for_web() {
  // A page already started is kept with its commands. A non-null web_page is also the switch that
  // the web_ calls test before writing.
  if (web_page) return 0;
  web_page = new xStringPool("gdi_object");
  web_page->append_string("<!DOCTYPE html>\r\n<html>\r\n<body>\r\r\n");
  web_page->append_string(
      "<canvas id=\"gdi\" width=\"800\" height=\"900\" style=\"border:1px solid #d3d3d3;\">"
      "Your browser does not support the HTML5 canvas tag.</canvas>\r\n");
  // The script element stays open, so commands appended later land inside it. They rely on the
  // name gc declared here.
  web_page->append_string("<script>\r\nvar c = document.getElementById(\"gdi\");\r\nvar gc = c.getContext(\"2d\");\r\n");
  web_page->append_string("gc.textBaseline=\"Top\";\r\n");
  return 0;
}

// Needs a page from set_up_for_web, as web_page is used without a test.
void gdi_object::write_web_page() {
  std::string path = web_output_file();
  if (path.empty()) path = platform::temp_folder() + "gdi_web.html";
  web_page->write_to_file(path.c_str());
}

// Takes the part after "gc.", so "fill();" becomes "gc.fill();" on its own line. A formatted
// command is cut at 1023 characters. Pass variable text as an argument, not as the format, or its
// percent signs would be read as conversions.
int gdi_object::web_write_command(const char* format, ...) {
  if (!web_page || !format) return 0;
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  web_page->append_string("gc.");
  web_page->append_string(text);
  web_page->append_string("\r\n");
  return 0;
}

int gdi_object::web_fill_rect(RECT* rect, COLORREF color) {
  if (!web_page || !rect) return 0;
  std::string c = color_text(color);
  web_write_command("beginPath();");
  // Canvas wants a width and height where RECT holds edges: {10, 20, 110, 50} becomes
  // rect(10,20,100,30).
  web_write_command("rect(%d,%d,%d,%d);", rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  web_write_command("fillStyle=\"%s\";", c.c_str());
  web_write_command("fill();");
  web_write_command("lineWidth=1;");
  web_write_command("strokeStyle=\"%s\";", c.c_str());
  web_write_command("stroke();");
  // Keeps text_set_color in step with the fill style just written; otherwise it could skip a
  // colour the page no longer has set.
  web_color = color;
  return 0;
}

int gdi_object::web_fill_rect(RECT* rect, HBRUSH brush) { return web_fill_rect(rect, brush_color(brush)); }

int gdi_object::web_fill_poly(POINT* points, int count) {
  if (!web_page || !points || count <= 0) return 0;
  web_write_command("beginPath();");
  // Pen and brush are read from the DC, so the ones meant for the shape must still be selected
  // when this is called.
  web_set_pen(static_cast<HPEN>(GetCurrentObject(hdc, OBJ_PEN)));
  web_set_brush(static_cast<HBRUSH>(GetCurrentObject(hdc, OBJ_BRUSH)));
  web_write_command("moveTo(%d,%d);", points[0].x, points[0].y);
  for (int i = 1; i < count; ++i) web_write_command("lineTo(%d,%d);", points[i].x, points[i].y);
  web_write_command("lineJoin=\"miter\";");
  web_write_command("stroke();");
  return 0;
}

int gdi_object::web_set_pen(HPEN pen) {
  if (!web_page) return 0;
  LOGPEN lp{};
  COLORREF color = 0x808080;
  int line_width = 1;
  // Anything that does not read as a plain LOGPEN keeps the defaults, mid grey and width 1. Only
  // the x part of a LOGPEN's width has meaning.
  if (GetObjectA(pen, sizeof lp, &lp) == static_cast<int>(sizeof lp)) {
    color = lp.lopnColor;
    line_width = lp.lopnWidth.x;
  }
  web_write_command("strokeStyle=\"%s\";", color_text(color).c_str());
  web_write_command("lineWidth=%d;", line_width);
  return 0;
}

int gdi_object::web_set_brush(HBRUSH brush) {
  if (!web_page) return 0;
  web_write_command("fillStyle=\"%s\";", color_text(brush_color(brush)).c_str());
  return 0;
}

// Builds a CSS font shorthand, where weight and style must precede the size and the face name
// comes last. Weight 700, italic and height -16 give "bold italic 16px" and then the face.
int gdi_object::web_set_font(HFONT font) {
  if (!web_page) return 0;
  LOGFONTA lf{};
  if (GetObjectA(font, sizeof lf, &lf) != static_cast<int>(sizeof lf)) return 0;
  std::string css;
  auto add = [&css](const std::string& part) {
    if (part.empty()) return;
    if (!css.empty()) css += ' ';
    css += part;
  };
  if (lf.lfWeight >= 600) add("bold");
  if (lf.lfItalic) add("italic");
  // A negative lfHeight means character height and a positive one cell height; CSS takes no sign,
  // so both are written as their magnitude.
  add(std::to_string(std::abs(lf.lfHeight)) + "px");
  lf.lfFaceName[LF_FACESIZE - 1] = 0;
  add(lf.lfFaceName);
  if (!css.empty()) web_write_command("font=\"%s\";", css.c_str());
  return 0;
}
