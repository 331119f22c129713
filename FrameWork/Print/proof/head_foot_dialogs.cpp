// The two small dialogs of the "Head/Foot" tab: "Insert Head/Foot Code",
// which lists the substitution codes with their help texts, and "Head/Foot
// Preview", which renders the header and footer with the codes shown,
// filled with sample data or with the document's own.
#include <cstdio>
#include <cstring>
#include <string>

#include "FrameWork/Print/print/i_print.h"
#include "FrameWork/Print/print/print_strings.h"
#include "FrameWork/Print/proof/print_query.h"
#include "FrameWork/SGML/html/html_render.h"
#include "FrameWork/Support/core/string_table.h"
#include "FrameWork/Support/strings/date_zone.h"
#include "Platform/win/controls.h"
#include "Platform/win/gdi.h"
#include "Platform/win/window.h"

using namespace win;

namespace {

// The list's columns: code, name, help text (dialog units).
const int CODE_TAB_STOPS[] = {90, 300, 0};
// The rendered area keeps this much room inside its frame.
constexpr int PREVIEW_INSET_TWIPS = 40;

// Sample data of the preview: one page of a hundred in a test project.
void fill_sample(job_info_s* job, const char* document) {
  job->file_name = document;
  job->file_type = 6145;
  job->page_number = 1;
  job->page_count = 100;
  job->sequence_number = 1;
  job->sequence_count = 100;
  job->project_file = "Project File.test";
  job->project_name = "Project Name";
  job->project_description = "Test Description";
  job->project_application = "Text Application";
  job->project_matter = "123456-78";
  job->project_client_name = "Client Name";
  job->project_client_id = "Client ID";
  job->project_agent_name = "Agent Name";
  job->project_manager = "Manager";
  job->project_revision = "12";
  job->project_comments = "Comments";
  job->entry_type = "Document Type";
  job->entry_description = "Description";
  job->entry_comments = "Comments";
  job->entry_edit_status = "Status";
}

}  // namespace

// ---- Insert Head/Foot Code ----

pqo_code_select::pqo_code_select() {
  std::snprintf(template_name, sizeof template_name, "PrintHeadCode01Dlg");
  module = print_query::module();
}

int pqo_code_select::load() {
  lb_set_tab_stops(ID_LIST, CODE_TAB_STOPS);
  // The list's loader keeps 255 characters of a line, which would cut the
  // date codes' help short: the lines go in whole.
  for (int id = print_strings::HEAD_CODE_BASE;; ++id) {
    const char* line = support::load_module_string(print_query::module(), id);
    if (!line || !*line) break;
    lb_add_string(ID_LIST, line);
  }
  return 1;
}

int pqo_code_select::action() {
  if (c_id != ID_LIST) return 0;
  if (c_ac == LBN_DBLCLK) {
    post_ok();
    return 0;
  }
  if (c_ac != LBN_SELCHANGE) return 0;
  code[0] = 0;
  const int index = lb_get_current_selection(ID_LIST);
  const LRESULT length = index < 0 ? -1 : SendDlgItemMessageA(hw_page, ID_LIST, LB_GETTEXTLEN, index, 0);
  if (length < 0) return 0;
  std::string text(static_cast<size_t>(length) + 1, '\0');
  lb_get_item_text(ID_LIST, index, text.data());
  const char* line = text.c_str();
  const char* tab = std::strchr(line, '\t');
  if (!tab) {
    tc_set(ID_HELP_TEXT, "");
    return 0;
  }
  std::snprintf(code, sizeof code, "[%.*s]", static_cast<int>(tab - line), line);
  const char* second = std::strchr(tab + 1, '\t');
  tc_set(ID_HELP_TEXT, second ? second + 1 : "");
  return 0;
}

// ---- Head/Foot Preview ----

pqo_preview::pqo_preview(print* owner, const print_header_block_s& block)
    : owner(owner), engine(new i_print), header(block), renderer(new html_render) {
  std::snprintf(template_name, sizeof template_name, "PrintHeadPreview01Dlg");
  module = print_query::module();
}

pqo_preview::~pqo_preview() {
  engine->end_job();
  delete engine;
  delete renderer;
}

int pqo_preview::load() {
  choice = ID_SHOW_CODE;
  bc_set(ID_SHOW_CODE, BST_CHECKED);
  build_texts();
  job = job_info_s{};
  return 1;
}

int pqo_preview::action() {
  if (c_ac != BN_CLICKED || c_id < ID_SHOW_CODE || c_id > ID_ACTUAL) return 0;
  choice = c_id;
  build_texts();
  InvalidateRect(hw_page, nullptr, TRUE);
  return 0;
}

void pqo_preview::build_texts() {
  if (choice == ID_SHOW_CODE) {
    std::snprintf(head_text, sizeof head_text, "%s", header.header_data);
    std::snprintf(foot_text, sizeof foot_text, "%s", header.footer_data);
    return;
  }
  job = job_info_s{};
  date::wapi_get_system_time(&job.start_time);
  if (choice == ID_SAMPLE) {
    fill_sample(&job, owner ? owner->document_name : nullptr);
  } else {
    // The document's own name first, so that its project entry is read too.
    job.file_name = owner ? owner->document_name : nullptr;
    if (owner) owner->load_job_info(&job);
  }
  // A bad code leaves the text as far as it was expanded; the tab reports it.
  engine->job = &job;
  engine->head_translate(header.header_data, head_text, nullptr, nullptr);
  engine->head_translate(header.footer_data, foot_text, nullptr, nullptr);
}

void pqo_preview::paint_frame(HDC dc, int id, const char* text) {
  HWND frame = GetDlgItem(hw_page, id);
  if (!frame) return;
  RECT area{};
  GetWindowRect(frame, &area);
  POINT corners[2] = {{area.left, area.top}, {area.right, area.bottom}};
  MapWindowPoints(nullptr, hw_page, corners, 2);
  RECT box{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
  FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  FrameRect(dc, &box, GetSysColorBrush(COLOR_BTNSHADOW));
  const int previous = SetMapMode(dc, MM_TWIPS);
  DPtoLP(dc, corners, 2);
  // Twips measured right and down from the surface's origin.
  RECT inside{corners[0].x + PREVIEW_INSET_TWIPS, -corners[0].y + PREVIEW_INSET_TWIPS,
              corners[1].x - PREVIEW_INSET_TWIPS, -corners[1].y - PREVIEW_INSET_TWIPS};
  if (text && *text) renderer->render(dc, &inside, text);
  SetMapMode(dc, previous ? previous : MM_TEXT);
}

int64_t pqo_preview::pre_message() {
  if (message != WM_PAINT) return 0;
  // The frames are placeholders that draw nothing: the page paints the
  // rendered header and footer where they stand.
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(hw_page, &paint);
  if (!dc) return 0;
  RECT client{};
  GetClientRect(hw_page, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  paint_frame(dc, ID_HEAD_FRAME, head_text);
  paint_frame(dc, ID_FOOT_FRAME, foot_text);
  EndPaint(hw_page, &paint);
  return 1;
}
