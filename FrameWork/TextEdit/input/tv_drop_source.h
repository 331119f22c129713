// Dragging the text view's selection away with the drag-and-drop module:
// the selection's text goes with the drag, and a move deletes it here.
#pragma once

#include "Platform/win/win_defs.h"

class text_view;

namespace tv_drop_source {

// Runs the drag of the selection from a press at `point` (client
// coordinates): 2 moved (the source areas deleted), 1 copied, 0 nothing
// dropped or no drag possible, or an error of the deletion.
int drag_selection(text_view* view, win::POINT point);

}  // namespace tv_drop_source
