// The toolkit application of the back end library, made on first need by
// whichever of its files is called first (offscreen when no display was named).
#pragma once

void qvxwin_qt_ensure_application();

namespace win {
struct style_backend;
}
namespace qvxwin {
// The painter of standard parts through the application's style (qt_style.cpp).
win::style_backend* style_painter();
}  // namespace qvxwin
