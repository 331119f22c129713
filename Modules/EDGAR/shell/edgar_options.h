// qvxedgar_options: the EDGAR library's settings object. It gives the
// settings block (Modules/EDGAR/access/edgar_preferences.h) its defaults,
// reads and writes it as settings text and as a project's override, and in
// the reduced start-up mode leaves the settings text alone.
#pragma once
#include <cstdint>
#include <string>

#include "FrameWork/Support/core/dll_settings.h"
#include "Modules/EDGAR/access/edgar_preferences.h"

// Flags of the "Flags" setting.
constexpr uint32_t EDGAR_FLAG_CHECK_MAIL = 0x1;
constexpr uint32_t EDGAR_FLAG_CONFIRM_TEST = 0x2;
constexpr uint32_t EDGAR_FLAG_GLOBAL_MAILBOX = 0x10;
constexpr uint32_t EDGAR_FLAG_SAVE_IN_FOLDER = 0x20;
constexpr uint32_t EDGAR_FLAG_DELETE_REMOVED = 0x40;
constexpr uint32_t EDGAR_FLAG_AUTO_FILL = 0x100;
constexpr uint32_t EDGAR_FLAG_ENHANCED_HTML = 0x200;
constexpr uint32_t EDGAR_FLAG_AUTO_FILL_DONE = 0x10000000;
constexpr uint32_t EDGAR_DEFAULT_FLAGS = 0x313;

class qvxedgar_options : public dll_settings {
 public:
  qvxedgar_options();

  int set_defaults() override;
  int set_parameters(const char* text) override;
  int set_project_parameters(xStringPool* pool) override;
  int get_parameters(xStringPool* pool) override;
  int restore_project_settings() override;
  // The library's pages of the preferences sheet (shell/pages/): none in
  // the reduced mode.
  void* get_query_page(int index, uint32_t type, int option) override;
  // The two first-run wizard pages (shell/pages/): none in the reduced mode.
  int get_first_run_page(int index, frw_ent_s* entry) override;

  // The start-up mode of the library: 0 full, any other reduced (settings
  // text neither read nor written).
  void set_mode(int mode) { start_mode = mode; }
  int get_mode() const { return start_mode; }

  uint32_t flags = 0;
  int32_t clear_mode = 0;

 private:
  int write_application_form(xStringPool* pool);
  int write_project_form(xStringPool* pool);
  int start_mode = 0;
};

namespace qvxedgar_shell {

// The one settings object of the library.
qvxedgar_options& options();

}  // namespace qvxedgar_shell
