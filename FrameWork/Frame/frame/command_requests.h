// What a running instance does with a command line: the frame's handler of
// message 0xA04, the command-line script, and the listener through which
// second instances hand their command lines over.
#pragma once
#include <cstdint>

#include "FrameWork/Frame/frame/frame_window.h"
#include "Platform/win_types.h"

class command_line;

// Message 0xA04: lParam a command_line object, or null for the text a
// second instance handed over (kept by WM_COPYDATA).
LRESULT fw_frame_command_line(fw_message_s* message);
// Runs the /runscript file with run name "CommandLineGUI"; its errors go
// indented into the application log (ERROR_SYNTAX).
int run_command_line_gui_script(command_line* line);

namespace frame {

// Serves second instances for the frame (named by its class) on a thread of
// its own, which sends WM_COPYDATA, 0xA02 and 0xA04 to the frame window:
// 0, or the listener's error (183 when a live instance has the name).
int listen_for_second_instances(frame_window_s* frame);
void stop_listening_for_second_instances();
// Peers of another user refused since the listener started.
int refused_second_instances();

}  // namespace frame
