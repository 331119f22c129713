// The "Translate File" query: a converter called without file names asks
// for both, starting from the last pair the user gave, which it keeps in
// the application's settings for the next time.
#include <cstdio>
#include <cstring>

#include "FrameWork/Dialog/controls/browse.h"
#include "FrameWork/Support/core/ini_file.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/ui/dialog.h"
#include "FrameWork/Support/ui/dialog_page.h"
#include "FrameWork/Translate/exchange/translate.h"

HINSTANCE translate_dialog_module();

namespace {

constexpr int QUERY_SOURCE = 201, QUERY_SOURCE_BROWSE = 202, QUERY_DESTINATION = 203, QUERY_DESTINATION_BROWSE = 204;
constexpr int QUERY_NAME_SIZE = 4096;
constexpr int QUERY_SETTING_SIZE = 1024;
constexpr int QUERY_BROWSE_START = 255;  // characters of the field a browse starts from
constexpr int QUERY_REQUIRED = static_cast<int>(0x80000000u);
constexpr int QUERY_CLICKED = 0;
constexpr char QUERY_SECTION[] = "Translate Settings";
constexpr char QUERY_DEFAULT_SOURCE[] = "Default Source";
constexpr char QUERY_DEFAULT_DESTINATION[] = "Default Destination";

void keep_query_page(dialog_page*) {}

class tt_query_page : public dialog_page {
 public:
  tt_query_page(const char* title, char* source, char* destination)
      : title(title), source(source), destination(destination) {}
  ~tt_query_page() override = default;

  int load() override {
    if (title && title[0]) set_caption(title);
    tc_set(QUERY_SOURCE, source);
    tc_set(QUERY_DESTINATION, destination);
    return 1;
  }
  int action() override {
    if (c_ac != QUERY_CLICKED) return 0;
    if (c_id == QUERY_SOURCE_BROWSE) browse_into(QUERY_SOURCE, false, "Source RTF File");
    if (c_id == QUERY_DESTINATION_BROWSE) browse_into(QUERY_DESTINATION, true, "Destination HTML File");
    return 0;
  }
  int validate() override {
    if (const int r = tc_get_field(QUERY_SOURCE, "Source File", source, QUERY_NAME_SIZE, QUERY_REQUIRED, nullptr);
        r < 0)
      return r;
    const int r = tc_get_field(QUERY_DESTINATION, "Destination File", destination, QUERY_NAME_SIZE, QUERY_REQUIRED,
                               nullptr);
    return r < 0 ? r : 0;
  }

 private:
  void browse_into(int field, bool save, const char* caption) {
    char path[QUERY_NAME_SIZE] = {};
    tc_get(field, path, QUERY_BROWSE_START + 1);
    const int chosen = save ? browse::save_file(path, caption, 0) : browse::open_file(path, caption);
    if (chosen == 0) tc_set(field, path);
  }

  const char* title;
  char* source;
  char* destination;
};

// An empty name takes the one kept from the last query.
void fill_from_settings(ini* settings, const char* key, char* name) {
  if (name[0]) return;
  char kept[QUERY_SETTING_SIZE] = {};
  if (settings->read(key, kept, sizeof kept) == 0) std::snprintf(name, QUERY_NAME_SIZE, "%s", kept);
}

}  // namespace

int translate::get_files(const char* title, char* source, char* destination) {
  if (!source || !destination) return ERROR_PARAMETER;
  source[QUERY_NAME_SIZE - 1] = 0;
  destination[QUERY_NAME_SIZE - 1] = 0;
  ini settings;
  settings.set_section(QUERY_SECTION);
  fill_from_settings(&settings, QUERY_DEFAULT_SOURCE, source);
  fill_from_settings(&settings, QUERY_DEFAULT_DESTINATION, destination);

  tt_query_page page(title, source, destination);
  std::snprintf(page.template_name, sizeof page.template_name, "%s", "QUERYFILE01DLG");
  page.module = translate_dialog_module();
  page.release = &keep_query_page;
  ::dialog d;
  d.mode = ::dialog::MODAL;
  d.hinstance = page.module;
  d.pages[0] = &page;
  const int result = d.open();
  if (result != 0) return result < 0 ? result : ERROR_CANCEL;
  settings.write(QUERY_DEFAULT_SOURCE, source);
  settings.write(QUERY_DEFAULT_DESTINATION, destination);
  return 0;
}
