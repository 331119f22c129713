// Typing on the page view (built next).
#include "FrameWork/PageControl/view/page_control.h"

LRESULT page_control::key_char_message(wm_packet_s* packet) { return wfc::key_char_message(packet); }
