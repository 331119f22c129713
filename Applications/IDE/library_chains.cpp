/*
 * Starts the program's libraries in a fixed order by walking one table of steps. Each row belongs
 * to a numbered chain, and run_chain starts the rows of the chain it is asked for, from top to
 * bottom, until one fails. Every step gets the same application record. The frame description and
 * the stage reporter are kept in two file-wide pointers, which have to be set before the chain
 * that uses them is run.
 */
#include "Applications/IDE/library_chains.h"

#include "Applications/IDE/modules/stand_in.h"
#include "FrameWork/Clipboard/module/copy_paste.h"
#include "FrameWork/Comm/script/comm_script.h"
#include "FrameWork/Database/script/database.h"
#include "FrameWork/Dialog/grid/dialog_module.h"
#include "FrameWork/Editing/editing/editing.h"
#include "FrameWork/Font/script/font_script.h"
#include "FrameWork/Format/module/format.h"
#include "FrameWork/Frame/frame/frame.h"
#include "FrameWork/Frame/frame/frame_window.h"
#include "FrameWork/Graphics/script/graphics.h"
#include "FrameWork/Images/view/image_view.h"
#include "FrameWork/InfoView/pane/info_view.h"
#include "FrameWork/JPEG/codec/jpeg_codec.h"
#include "FrameWork/PageControl/view/pc_control.h"
#include "FrameWork/Objects/AFXViewer/afx_view_dll.h"
#include "FrameWork/Print/print/print.h"
#include "FrameWork/PrintPDF/pdf/meta_pdf.h"
#include "FrameWork/Review/module/review.h"
#include "FrameWork/SGML/script/sgml_script.h"
#include "FrameWork/Support/core/support_module.h"
#include "FrameWork/TextEdit/module/text_view_control.h"
#include "FrameWork/Translate/exchange/translate.h"
#include "Modules/EDGAR/shell/module_control.h"

namespace ide {

namespace {

// While this is null, the frame library starts without setting up its window class.
frame_window_s* chain_frame = nullptr;
void (*stage_report)(const char* stage) = nullptr;

int start_frame_library(dll_control_s* record) {
  int result = frame::set_app_data(record);
  // The class is set up only after the library has accepted the record.
  if (result < 0) return result;
  return chain_frame ? frame::init_frame_class(chain_frame) : 0;
}

// This step stands in the table twice, so with chains 1 and 3 both run the page control library
// receives the record two times.
int start_page_control(dll_control_s* record) { return pc_control::set_app_data(record); }
// The wrapper supplies the second argument, so that the function fits the one-argument form of a
// step.
int start_edgar(dll_control_s* record) { return qvxedgar_shell::set_app_data(record, 1); }

}  // namespace

// A row holds the chain, the code merged into a failure, the stage name to report and the start
// function. Row order is start order within a chain. The rows of chain 1 have empty names and so
// report no stage.
const chain_step library_steps[] = {
    {1, 0x01, "", support::set_app_data},
    {1, 0x02, "", dialog_module::set_app_data},
    {1, 0x03, "", start_page_control},
    {1, 0x04, "", start_frame_library},
    {2, 0x0A, "Communications", comm::set_app_data},
    {2, 0x0B, "AFX Interface", afx_view_dll::set_app_data},
    {2, 0x0C, "Drag Drop Support", dragdrop::set_app_data},
    {2, 0x0D, "JPEG Library", pji_dll::set_app_data},
    {2, 0x0E, "PDF Export", pdf_export_dll::set_app_data},
    {2, 0x16, "SGML Support", sgml::set_app_data},
    {2, 0x17, "File Translations", translate::set_app_data},
    {2, 0x18, "Database Support", database::set_app_data},
    {2, 0x19, "Fonts", font_dll::set_app_data},
    {2, 0x1A, "Graphics", graphics::set_app_data},
    {2, 0x1F, "Images", images::set_app_data},
    {2, 0x20, "Clipboard", copy_paste::set_app_data},
    {2, 0x21, "Editing", editing::set_app_data},
    {2, 0x22, "Format", format::set_app_data},
    {2, 0x24, "Printing", print::set_app_data},
    {2, 0x25, "Information View", info_view::set_app_data},
    {2, 0x26, "Revision Support", review::set_app_data},
    {3, 0x29, "Application Tools", tools::set_app_data},
    {3, 0x2A, "Text View", text_view_control::set_app_data},
    // The page control library starts a second time before EDGAR.
    {3, 0x2A, "Page Control", start_page_control},
    {3, 0x3C, "qvxedgar", start_edgar},
};
const size_t library_step_count = sizeof library_steps / sizeof library_steps[0];

// A chain number that no row carries starts nothing and gives 0.
int run_chain(int chain, dll_control_s* record, const chain_step* steps, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (steps[i].chain != chain) continue;
    // The stage is reported before its library starts, so the name shown is that of the step in
    // progress.
    if (stage_report && steps[i].stage && *steps[i].stage) stage_report(steps[i].stage);
    int result = steps[i].start(record);
    // The step's code is merged into the low bits, which tells the caller where the chain stopped:
    // 0x80040000 from the JPEG step becomes 0x8004000D. The sign bit is kept, so the result still
    // tests as a failure.
    if (result < 0) return static_cast<int>(static_cast<uint32_t>(result) | steps[i].code);
  }
  return 0;
}

// The cast is unchecked and only the pointer is kept: it must point to a frame_window_s that still
// exists when chain 1 runs.
void set_chain_frame(void* frame_description) { chain_frame = static_cast<frame_window_s*>(frame_description); }

// Null turns the reports off.
void set_chain_stage_report(void (*report)(const char* stage)) { stage_report = report; }

}  // namespace ide
