// The painting tools' primitives: the brush dab and the flood fill.
#include <algorithm>

#include "FrameWork/Images/view/image_view.h"
#include "Platform/win/flood_fill.h"
#include "Platform/win/region_shapes.h"

using namespace win;

namespace {

// A region that holds nothing, to be filled by CombineRgn or GetClipRgn.
HRGN paint_tools_empty_region() { return CreateRectRgn(0, 0, 0, 0); }

}  // namespace

int image_view::tool_paint_brush_paint(POINT point, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  tool_paint_brush_paint(point, brush);
  DeleteObject(brush);
  return 0;
}

int image_view::tool_paint_brush_paint(POINT point, HBRUSH brush) {
  if (image_dc == nullptr) return 0;
  // 1. The outer box is exactly size by size pixels; the core lies one pixel
  // inside it at the top and left.
  const int half = static_cast<int>(tool_flags & TF_HALF_SIZE);
  const int odd = (tool_flags & TF_ODD_SIZE) ? 1 : 0;
  RECT box{point.x - half, point.y - half, point.x + half + odd, point.y + half + odd};
  const RECT core{point.x - half + 1, point.y - half + 1, point.x + half + odd, point.y + half + odd};
  // 2. A size-2 dab is a square whatever the shape.
  const bool square = (tool_flags & TF_SHAPE) == TF_SHAPE_RECT || (half == 1 && odd == 0);
  HRGN dab = nullptr, core_region = nullptr;
  if (square) {
    dab = CreateRectRgnIndirect(&box);
    core_region = CreateRectRgn(core.left, core.top, core.right - 1, core.bottom - 1);
  } else {
    ++box.right;
    ++box.bottom;
    dab = CreateEllipticRgnIndirect(&box);
    core_region = (half == 2 && odd == 0) ? CreateRectRgn(core.left, core.top, core.right - 1, core.bottom - 1)
                                          : CreateEllipticRgnIndirect(&core);
  }
  // 3. The area selection limits the dab; without one the picture does.
  HRGN allowed = selection.kind == SEL_AREA
                     ? CreateRectRgn(selection.left, selection.top, selection.right, selection.bottom)
                     : CreateRectRgn(0, 0, image_info.width, image_info.height);
  // 4. A dab that paints nothing opens no transaction.
  HRGN paint = paint_tools_empty_region();
  const int kind = CombineRgn(paint, dab, allowed, RGN_AND);
  if (kind == NULLREGION || kind == ERROR_REGION) {
    DeleteObject(paint);
    DeleteObject(allowed);
    DeleteObject(dab);
    DeleteObject(core_region);
    return 0;
  }
  // 5. The dirty rectangle takes the whole box, not only what was painted.
  if (transaction_open == 0) {
    undo_start_transaction();
    dirty_valid = 1;
    dirty_rect = box;
  } else if (dirty_valid == 0) {
    dirty_valid = 1;
    dirty_rect = box;
  } else {
    dirty_rect.left = std::min(dirty_rect.left, box.left);
    dirty_rect.top = std::min(dirty_rect.top, box.top);
    dirty_rect.right = std::max(dirty_rect.right, box.right);
    dirty_rect.bottom = std::max(dirty_rect.bottom, box.bottom);
  }
  if ((tool_flags & TF_ANTI_ALIAS) == 0) {
    // 6.
    FillRgn(image_dc, paint, brush);
  } else {
    // 7. The core solid, the rim between it and the edge at half strength.
    HRGN solid = paint_tools_empty_region();
    const int core_kind = CombineRgn(solid, core_region, allowed, RGN_AND);
    if (core_kind != NULLREGION && core_kind != ERROR_REGION) FillRgn(image_dc, solid, brush);
    DeleteObject(solid);
    HRGN saved_clip = paint_tools_empty_region();
    const bool had_clip = GetClipRgn(image_dc, saved_clip) == 1;
    SelectClipRgn(image_dc, paint);
    const int width = box.right - box.left, height = box.bottom - box.top;
    // Every antialiased dab of a transaction blends the brush of its first.
    if (stroke_dc == nullptr) {
      stroke_dc = CreateCompatibleDC(image_dc);
      stroke_bitmap = CreateCompatibleBitmap(image_dc, width, height);
      SelectObject(stroke_dc, stroke_bitmap);
      RECT all{0, 0, width, height};
      FillRect(stroke_dc, &all, brush);
    }
    BLENDFUNCTION blend{};
    blend.BlendOp = AC_SRC_OVER;
    blend.BlendFlags = 0;
    blend.SourceConstantAlpha = 127;
    blend.AlphaFormat = 0;
    AlphaBlend(image_dc, box.left, box.top, width, height, stroke_dc, 0, 0, width, height, blend);
    SelectClipRgn(image_dc, had_clip ? saved_clip : nullptr);
    DeleteObject(saved_clip);
  }
  // 8. Nothing goes into the recording here: the transaction's end copies
  // the dirty rectangle.
  DeleteObject(paint);
  DeleteObject(allowed);
  DeleteObject(dab);
  DeleteObject(core_region);
  return 0;
}

int image_view::tool_flood_fill(POINT point, COLORREF colour) {
  if (image_dc == nullptr) return 0;
  // 1.
  HBRUSH brush = CreateSolidBrush(colour);
  const COLORREF target = GetPixel(image_dc, point.x, point.y);
  // 2. An area selection clips the fill on the picture and in the recording.
  HRGN region = selection.kind == SEL_AREA
                    ? CreateRectRgn(selection.left, selection.top, selection.right, selection.bottom)
                    : nullptr;
  HRGN saved_image = nullptr, saved_meta = nullptr;
  bool image_had_clip = false, meta_had_clip = false;
  undo_start_transaction();
  if (region != nullptr) {
    saved_image = paint_tools_empty_region();
    image_had_clip = GetClipRgn(image_dc, saved_image) == 1;
    SelectClipRgn(image_dc, region);
    if (undo_meta != nullptr) {
      saved_meta = paint_tools_empty_region();
      meta_had_clip = GetClipRgn(undo_meta, saved_meta) == 1;
      SelectClipRgn(undo_meta, region);
    }
  }
  // 3. Undo replays the recorded fill on the picture as it then is.
  for (HDC dc : {image_dc, undo_meta}) {
    if (dc == nullptr) continue;
    HGDIOBJ previous = SelectObject(dc, brush);
    ExtFloodFill(dc, point.x, point.y, target, FLOODFILLSURFACE);
    SelectObject(dc, previous);
  }
  // 4.
  if (region != nullptr) {
    SelectClipRgn(image_dc, image_had_clip ? saved_image : nullptr);
    if (undo_meta != nullptr) SelectClipRgn(undo_meta, meta_had_clip ? saved_meta : nullptr);
  }
  // 5.
  undo_finish_transaction(1);
  // 6.
  DeleteObject(brush);
  for (HRGN r : {region, saved_image, saved_meta})
    if (r != nullptr) DeleteObject(r);
  return 0;
}
