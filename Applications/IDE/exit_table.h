// The ways CadrelIDE ends: the results of app_root::initialize, the
// ">> Exit: " lines of the application log and the process exit status.
#pragma once
#include <cstdint>

namespace ide {

// Results of app_root::initialize.
constexpr uint32_t INIT_DLL_CHAIN_1 = 0x80000101u;
constexpr uint32_t INIT_DLL_CHAIN_2 = 0x80000102u;
constexpr uint32_t INIT_DLL_CHAIN_3 = 0x80000103u;
constexpr uint32_t INIT_VERSIONS = 0x80000104u;
constexpr uint32_t INIT_ICONS = 0x80000105u;
constexpr uint32_t INIT_COMMAND_LINE = 0x80000201u;
constexpr uint32_t INIT_START_MODE = 0x80000202u;
constexpr int INIT_HANDED_OVER = 257;

// A run that handed its command line to the running instance. 257 does
// not fit an 8-bit exit status (it would read as 1, a failure), so the
// process ends with 2 instead.
constexpr int EXIT_HANDED_OVER = 2;

struct exit_line {
  uint32_t result;  // what initialize answers for the line
  const char* text;
};

// The log lines of initialize's failures, in table order; %08X takes the
// failing call's code.
extern const exit_line initialize_exit_lines[11];

// The later ">> Exit: " lines, by the step that ends the run.
namespace exit_text {
constexpr const char* COMMAND_LINE_SCRIPT = ">> Exit: Command Line Script 0x%08X";
constexpr const char* STARTUP_SCRIPT = ">> Exit: Startup Script 0x%08X";
constexpr const char* AMS_FAIL = ">> Exit: AMS Fail 0x%08X";
constexpr const char* AMS_EXIT = ">> Exit: AMS Exit Request";
constexpr const char* PPS_FAIL = ">> Exit: PPS Fail 0x%08X";
constexpr const char* COMMAND_LINE_10 = ">> Exit: Command Line #10, 0x%08X";
constexpr const char* COMMAND_LINE_11 = ">> Exit: Command Line #11";
constexpr const char* NOGUI_REQUEST = ">> Exit: NoGUI Request";
constexpr const char* INIT_05 = ">> Exit: Initialization Error #05, 0x%08X";
constexpr const char* INIT_06 = ">> Exit: Initialization Error #06, 0x%08X";
constexpr const char* MESSAGE_LOOP = ">> Exit: Normal message loop at %s";
constexpr const char* SHUTDOWN_SCRIPT = ">> Exit: Shutdown Script 0x%08X";
}  // namespace exit_text

// The process exit status for what initialize answered: 0 on success, the
// hand-over status for 257, 1 for every failure.
int exit_status_of_initialize(int result);

}  // namespace ide
