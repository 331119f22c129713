// The filter pages of the file history: by date ("FileHistory02aDlg", with
// its ranges from today), by type ("FileHistory02bDlg"), by text
// ("FileHistory02cDlg") and by folder ("FileHistory02dDlg").
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/mb.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Tools/files/file_tools.h"
#include "FrameWork/Tools/files/history.h"
#include "Platform/win/controls.h"

namespace {

// All four templates use 201 for their main field: the range list, the type list, the text box or
// the folder list.
constexpr int FHF_ID_FIELD = 201;
constexpr int FHF_ID_BEFORE = 202;
constexpr int FHF_ID_AFTER = 203;
// The opening parenthesis matters: both the type and the folder page read text that starts with
// one as no filter, so a prompt left untouched sets nothing.
constexpr const char* FHF_PROMPT = "(select or type)";
// Both sizes count characters without the terminator; validate() adds one for its buffers.
constexpr size_t FHF_TYPES_SIZE = 64;
constexpr size_t FHF_CONTAINS_SIZE = 127;

SYSTEMTIME fhf_today() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  SYSTEMTIME st{};
  // tm_year counts from 1900 and tm_mon from 0, so 124, 2 and 15 become 2024, 3 and 15. The
  // weekday needs no shift, as both structures count from Sunday as 0. The time fields stay zero.
  st.wYear = static_cast<WORD>(parts.tm_year + 1900);
  st.wMonth = static_cast<WORD>(parts.tm_mon + 1);
  st.wDay = static_cast<WORD>(parts.tm_mday);
  st.wDayOfWeek = static_cast<WORD>(parts.tm_wday);
  return st;
}

// A picker from an ISO date, or set to no date.
void fhf_set_picker(HWND page, int id, const std::string& iso) {
  SYSTEMTIME st{};
  // The text must be ten characters long and give all three numbers, as "2024-03-15" does.
  // Anything else, an empty filter included, sets the picker to "no date".
  if (iso.size() == 10 && std::sscanf(iso.c_str(), "%4hu-%2hu-%2hu", &st.wYear, &st.wMonth, &st.wDay) == 3) {
    win::SendDlgItemMessageA(page, id, win::DTM_SETSYSTEMTIME, win::GDT_VALID, reinterpret_cast<LPARAM>(&st));
  } else {
    win::SendDlgItemMessageA(page, id, win::DTM_SETSYSTEMTIME, win::GDT_NONE, 0);
  }
}

// Returns an empty string when the picker holds no date, which is how an unset date filter is
// stored. The zero padding makes text order equal date order: "2024-03-05" sorts before
// "2024-03-15", which the check in fh_store_dates() relies on.
std::string fhf_picker_date(HWND page, int id) {
  SYSTEMTIME st{};
  if (win::SendDlgItemMessageA(page, id, win::DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) != win::GDT_VALID)
    return {};
  char text[16];
  // The remainders hold each field to its width, so the result is always ten characters.
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", st.wYear % 10000, st.wMonth % 100, st.wDay % 100);
  return text;
}

// One class serves all four pages, and filter_kind selects the branch in each method. load() shows
// the current filter, and only validate() writes to fh_filters(), so a cancelled page changes
// nothing.
class fhf_page : public dialog_page {
 public:
  fhf_page(const char* name, int kind) : filter_kind(kind) {
    std::snprintf(template_name, sizeof template_name, "%s", name);
    module = file_tools::instance();
  }
  int load() override {
    fh_filters_s& filters = fh_filters();
    switch (filter_kind) {
      case FH_FILTER_DATE:
        // The list texts start at message 7550 and follow the order of fh_range, so a row's index
        // is also its range value.
        cb_load_list(file_tools::instance(), FHF_ID_FIELD, history_messages::RANGE_FIRST);
        cb_select_lb_item(FHF_ID_FIELD, filters.range_choice);
        // The stored dates are shown, not worked out again from the range: "Today" chosen before
        // midnight still shows the earlier day afterwards.
        fhf_set_picker(hw_page, FHF_ID_BEFORE, filters.before);
        fhf_set_picker(hw_page, FHF_ID_AFTER, filters.after);
        break;
      case FH_FILTER_TYPE:
        widen();
        // The application flag is passed as the edgar argument, which adds "*.pqp" and "*.xfr" to
        // the choices.
        for (const std::string& choice : fh_type_choices(fh_history_items(), (support::app()->flags & 0x1000000u) != 0))
          cb_add_string(FHF_ID_FIELD, choice.c_str());
        cb_set_edit_text(FHF_ID_FIELD, filters.types.empty() ? FHF_PROMPT : filters.types.c_str());
        break;
      case FH_FILTER_TEXT:
        tc_set(FHF_ID_FIELD, filters.contains.c_str());
        break;
      default:
        widen();
        for (const std::string& folder : fh_folder_choices(fh_history_items())) cb_add_string(FHF_ID_FIELD, folder.c_str());
        cb_set_edit_text(FHF_ID_FIELD, filters.folder.empty() ? FHF_PROMPT : filters.folder.c_str());
        break;
    }
    return 1;
  }
  int action() override {
    // Only the range list of the date page acts here. Its row is turned into a pair of dates
    // counted from today, and an empty one clears its picker.
    if (filter_kind != FH_FILTER_DATE || c_id != FHF_ID_FIELD) return 0;
    std::string before, after;
    fh_range_dates(cb_get_lb_current_selection(FHF_ID_FIELD), fhf_today(), &before, &after);
    fhf_set_picker(hw_page, FHF_ID_BEFORE, before);
    fhf_set_picker(hw_page, FHF_ID_AFTER, after);
    return 0;
  }
  // A date typed or picked by hand makes the range "Specify".
  int notify() override {
    // Notification codes such as this one are negative numbers held in an unsigned constant, hence
    // the cast of c_ac.
    if (filter_kind == FH_FILTER_DATE && (c_id == FHF_ID_BEFORE || c_id == FHF_ID_AFTER) &&
        static_cast<UINT>(c_ac) == win::DTN_DATETIMECHANGE)
      cb_select_lb_item(FHF_ID_FIELD, FH_RANGE_SPECIFY);
    return 0;
  }
  int validate() override {
    fh_filters_s& filters = fh_filters();
    switch (filter_kind) {
      case FH_FILTER_DATE: {
        const int choice = cb_get_lb_current_selection(FHF_ID_FIELD);
        // A pair is refused when "before" is the earlier date, since no entry could pass both:
        // before 2024-03-01 with after 2024-03-15 gives 7201. The page then stays open with the
        // focus on the first picker. A list without a selection counts as "Specify".
        const int refused = fh_store_dates(fhf_picker_date(hw_page, FHF_ID_BEFORE), fhf_picker_date(hw_page, FHF_ID_AFTER),
                                           choice < 0 ? 0 : choice, &filters);
        if (refused != 0) {
          mb::ok(file_tools::instance(), refused);
          ctrl_focus(FHF_ID_BEFORE);
          return ERROR_SOFT | FHF_ID_BEFORE;
        }
        return 0;
      }
      case FH_FILTER_TYPE: {
        char text[FHF_TYPES_SIZE + 1] = "";
        cb_get_edit_text(FHF_ID_FIELD, text, sizeof text);
        // The text goes to a local string first, so a refused entry leaves the current type filter
        // untouched. "htm" is stored as "*.htm".
        std::string filter;
        if (const int refused = fh_type_filter_text(text, &filter); refused != 0) {
          mb::ok(file_tools::instance(), refused);
          return ERROR_SOFT | FHF_ID_FIELD;
        }
        filters.types = filter;
        return 0;
      }
      case FH_FILTER_TEXT: {
        char text[FHF_CONTAINS_SIZE + 1] = "";
        tc_get(FHF_ID_FIELD, text, sizeof text);
        // Empty text is stored as it is and so removes the contains filter.
        filters.contains = text;
        return 0;
      }
      default: {
        char text[FH_PATH_SIZE] = "";
        cb_get_edit_text(FHF_ID_FIELD, text, sizeof text);
        // An empty field or the untouched prompt clears the folder filter.
        filters.folder = (text[0] == 0 || text[0] == '(') ? std::string() : std::string(text);
        return 0;
      }
    }
  }

 private:
  void widen() {
    const int width = cb_get_lb_width(FHF_ID_FIELD);
    // Adds half the width again, so 200 becomes 300. Widths of 20 or less are left alone.
    if (width > 20) cb_set_lb_width(FHF_ID_FIELD, width + width / 2);
  }
  // One of the FH_FILTER_ values, checked by fh_filter_page(); the default branches therefore mean
  // the folder page.
  int filter_kind;
};

// The page is a local object of fh_filter_page(), so there is nothing to free.
void fhf_keep(dialog_page*) {}

}  // namespace

int fh_filter_page(int function) {
  const char* name = function == FH_FILTER_DATE   ? "FileHistory02aDlg"
                     : function == FH_FILTER_TYPE ? "FileHistory02bDlg"
                     : function == FH_FILTER_TEXT ? "FileHistory02cDlg"
                     : function == FH_FILTER_PATH ? "FileHistory02dDlg"
                                                  : nullptr;
  // Unknown ids stop here, which lets the caption below use "Filter by Folder" as its last case
  // without a test.
  if (name == nullptr) return ERROR_PARAMETER;
  fhf_page page(name, function);
  page.release = fhf_keep;
  ::dialog box;
  box.mode = ::dialog::MODAL;
  box.hinstance = file_tools::instance();
  const char* caption = function == FH_FILTER_DATE   ? "Filter by Date"
                        : function == FH_FILTER_TYPE ? "Filter by Type"
                        : function == FH_FILTER_TEXT ? "Filter by Text"
                                                     : "Filter by Folder";
  std::snprintf(box.caption, sizeof box.caption, "%s", caption);
  box.pages[0] = &page;
  const int result = box.open();
  box.pages[0] = nullptr;
  // By now validate() has stored the filter if the page was confirmed. Negative results go back to
  // the caller, and the rest become 0.
  return result < 0 ? result : 0;
}
