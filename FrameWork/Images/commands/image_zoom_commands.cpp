// The view's zoom commands (VIEW_ZOOM_IN and VIEW_ZOOM_OUT): one step of
// the zoom ladder, the viewport re-zoomed, repainted and the status told.
#include "FrameWork/Images/view/image_view.h"
#include "Platform/win/window.h"

using namespace win;

int image_view::zoom_command(bool out) {
  const int old_zoom = zoom;
  zoom = zoom_click_step(zoom, out);
  rezoom(old_zoom);
  if (window != nullptr) InvalidateRect(window, nullptr, FALSE);
  update_frame_status(nullptr, nullptr);
  return 0;
}

int image_view::view_zoom_up() { return zoom_command(false); }
int image_view::view_zoom_down() { return zoom_command(true); }
