// The dialogs of the two adjustable filters, each previewing its values on
// the view's preview copy while it is open: Brightness/Contrast
// (`iv_bc_props`) and Color Levels (`iv_cl_props`).
#pragma once
#include "Platform/win/gdi.h"

class image_view;

// The values chosen, after OK; or the dialog's negative result (the block
// is never changed by the dialog).
int ask_brightness_contrast(image_view* view, win::HDC preview_dc, win::HBITMAP preview_bitmap, unsigned char* block,
                            int size, int* brightness, int* contrast);
// Red, green and blue levels into `levels`.
int ask_color_levels(image_view* view, win::HDC preview_dc, win::HBITMAP preview_bitmap, unsigned char* block,
                     int size, int* levels);
