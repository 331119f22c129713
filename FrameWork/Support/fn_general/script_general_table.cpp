// The general (group 1) function table: every name and code of the group
// and the method of script that serves it, sorted by code.
#include <algorithm>

#include "FrameWork/Support/fn_general/script_functions.h"
#include "FrameWork/Support/script/script.h"
#include "FrameWork/Support/fn_general/script_general.h"

namespace {

// The codes the dispatcher answers itself (script_general.cpp).
constexpr sl_general_handler ANSWERED = nullptr;
// Functions whose handlers are not in this program yet: they answer as an
// unknown code does. Each row names, in its comment, the method that will
// take its place.
constexpr sl_general_handler NOT_BUILT = &script::general_not_built;

// clang-format off
const sl_general_function_s rows[] = {
    {"_CrashApp", 0x100001, &script::_crash_app},
    {"_ExportDefines", 0x100002, &script::_export_defines},
    {"_GetAppControl", 0x100003, &script::_get_app_control},
    {"_GetDLLControl", 0x100004, &script::_get_dll_control},
    {"_GetICMStats", 0x100005, &script::_get_icm_stats},
    {"_GetTFMStats", 0x100006, &script::_get_tfm_stats},
    {"_HeapCheck", 0x100007, &script::_heap_check},
    {"_IsBetaMode", 0x100008, &script::_is_beta_mode},
    {"_IsCodeCrunched", 0x100009, &script::_is_code_cruched},
    {"_IsReleaseApplication", 0x10000A, &script::general_placeholder_unsigned},
    {"_SetExceptionProcessMode", 0x10000B, &script::_set_exception_process_mode},
    {"_TestJig", 0x10000C, &script::_test_jig},
    {"_TestJigA", 0x10000D, &script::_test_jig_a},
    {"_TestJigB", 0x10000E, &script::_test_jig_b},
    {"CloseHandle", 0x100011, &script::close_handle},
    {"EnumerateHandles", 0x100012, &script::enumerate_handles},
    {"ExitApplication", 0x100013, &script::exit_application},
    {"ForceScriptError", 0x100014, &script::force_script_error},
    {"GetApplicationCode", 0x100015, ANSWERED},
    {"GetApplicationName", 0x100016, ANSWERED},
    {"GetApplicationParameter", 0x100017, &script::get_application_parameter},
    {"GetApplicationVersion", 0x100018, ANSWERED},
    {"GetCommandLine", 0x100019, &script::get_command_line},
    {"GetHandleCount", 0x10001A, &script::get_handle_count},
    {"GetHandleType", 0x10001B, &script::get_handle_type},
    {"CommandLineToTable", 0x10001C, &script::command_line_to_table},
    {"GetName", 0x100025, &script::get_name},
    {"GetScriptFilename", 0x100026, &script::get_script_filename},
    {"GetScriptFolder", 0x100027, &script::get_script_folder},
    {"GetScriptFunction", 0x100028, ANSWERED},
    {"GetScriptLine", 0x100029, &script::get_script_line},
    {"GetScriptEngineVersion", 0x10002A, &script::get_script_engine_version},
    {"GetScriptMapLine", 0x100031, ANSWERED},
    {"GetScriptMapFilename", 0x100032, &script::get_script_map_filename},
    {"GetScriptDescription", 0x100033, ANSWERED},
    {"GetScriptName", 0x100034, ANSWERED},
    {"GetScriptParent", 0x100035, &script::get_script_parent},
    {"GetScriptStackLevel", 0x100036, ANSWERED},
    {"GetScriptsExtensionFolder", 0x100037, &script::get_scripts_ext_folder},
    {"GetScriptsFolder", 0x100038, &script::get_scripts_folder},
    {"GetScriptsUserFolder", 0x100039, &script::get_scripts_user_folder},
    {"GetUnwindFunction", 0x10003A, ANSWERED},
    {"IsDesktopRunning", 0x100042, &script::is_desktop_running},
    {"IsValidHandle", 0x100045, &script::is_valid_handle},
    {"MakeHandle", 0x100046, &script::make_handle},
    {"SetApplicationName", 0x100047, &script::set_application_name},
    {"SetApplicationParameter", 0x100048, &script::set_application_parameter},
    {"SetLastError", 0x100049, &script::set_last_error},
    {"SetScriptDescription", 0x10004A, &script::set_script_description},
    {"SetScriptName", 0x10004B, &script::set_script_name},
    {"SetUnwindFunction", 0x10004C, &script::set_unwind_function},
    {"TranslateFormattedErrorCode", 0x10004D, &script::translate_formatted_error_code},
    {"TranslateScriptErrorCode", 0x10004E, &script::translate_script_error_code},
    {"SetApplicationVendorURI", 0x10004F, &script::set_application_vendor_uri},
    {"ConsoleClose", 0x100051, &script::console_close},
    {"ConsoleCreate", 0x100052, &script::console_create},
    {"ConsoleGetCharacter", 0x100053, &script::console_get_character},
    {"ConsoleGetHandle", 0x100054, &script::console_get_handle},
    {"ConsoleGetLine", 0x100055, &script::console_get_line},
    {"ConsoleOpen", 0x100056, &script::console_open},
    {"ConsolePrint", 0x100057, &script::console_print},
    {"ConsoleToFile", 0x100058, &script::console_to_file},
    {"ConsoleToString", 0x100059, &script::console_to_string},
    {"IsConsoleApplication", 0x10005A, &script::is_console_application},
    {"IsConsoleOpen", 0x10005B, &script::is_console_open},
    {"printf", 0x10005C, &script::sk_printf},
    {"ArrayAddKeyName", 0x100061, &script::array_add_key_name},
    {"ArrayAddKeyNames", 0x100062, &script::array_add_key_names},
    {"ArrayClear", 0x100063, &script::array_clear},
    {"ArrayFindKeyName", 0x100066, &script::array_find_key_name},
    {"ArrayHasKeyName", 0x100067, &script::array_has_key_name},
    {"ArrayGetAxisSize", 0x100068, &script::array_get_axis_size},
    {"ArrayGetElementsAlloc", 0x100068, &script::array_get_axis_size},
    {"ArrayGetAxisDepth", 0x100069, &script::array_get_axis_depth},
    {"ArrayGetElementsUsed", 0x100069, &script::array_get_axis_depth},
    {"ArrayIsKeyName", 0x10006A, &script::array_is_key_name},
    {"ArrayIsValidKeyName", 0x10006B, &script::array_is_valid_key_name},
    {"ArrayGetKeyName", 0x100071, &script::array_get_key_name},
    {"ArrayGetKeys", 0x100072, &script::array_get_keys},
    {"ArrayGetAllocatedSize", 0x100073, &script::array_get_allocated_size},
    {"ArrayToCluster", 0x100076, &script::array_to_cluster},
    {"ClusterToArray", 0x100078, &script::cluster_to_array},
    {"ExportVariablePool", 0x100079, &script::export_variable_pool},
    {"IsVariableContiguous", 0x10007A, &script::general_placeholder_int},
    {"JSONToArray", 0x10007B, &script::general_placeholder_int},
    {"IsNullString", 0x10007C, &script::is_null_string},
    {"GetVariableFragmentation", 0x100081, &script::general_placeholder_int},
    {"GetVariableLocation", 0x100082, &script::general_placeholder_int},
    {"GetVariablePointer", 0x100083, &script::get_variable_pointer},
    {"GetVariableSize", 0x100084, &script::get_variable_size},
    {"GetWorkingPoolSize", 0x100085, &script::get_working_pool_size},
    {"ReleaseWorkingPoolSpace", 0x100086, &script::release_working_pool_space},
    {"SecureClear", 0x100087, &script::secure_clear},
    {"CreateProcess", 0x100093, &script::create_process},
    {"CreateProcessAsElevated", 0x100094, &script::create_process_as_elevated},
    {"EnumerateAPIFunctions", 0x100095, &script::enumerate_api_functions},
    {"EnumerateExtensions", 0x100096, &script::enumerate_extensions},
    {"EnumerateScripts", 0x100097, &script::enumerate_scripts},
    {"GetProcessExitCode", 0x100098, &script::get_process_exit_code},
    {"GetScriptDefaultLog", 0x100099, &script::get_script_default_log},
    {"GetScriptErrorLog", 0x10009A, &script::get_script_error_log},
    {"GetScriptHandle", 0x1000A1, &script::get_script_handle},
    {"GetScriptProperties", 0x1000A2, &script::get_script_properties},
    {"GetThreadHandle", 0x1000A4, &script::get_thread_handle},
    {"IsScriptInBackground", 0x1000A5, &script::is_script_in_background},
    {"IsThreadRunning", 0x1000A6, &script::is_thread_running},
    {"LoadLibrary", 0x1000A7, &script::general_placeholder_int},
    {"RunBackgroundScript", 0x1000A9, &script::run_background_script},
    {"RunProgram", 0x1000B1, &script::run_program},
    {"RunProgramElevated", 0x1000B2, &script::run_program_elevated},
    {"RunScript", 0x1000B3, &script::run_script},
    {"WaitForObject", 0x1000B7, &script::wait_for_object},
    {"BinaryCompare", 0x1000B9, &script::binary_compare},
    {"BinaryCompareNoCase", 0x1000BA, &script::binary_compare_no_case},
    {"BinaryCopySegment", 0x1000BB, &script::binary_copy_segment},
    {"BinaryPutSegment", 0x1000BC, &script::binary_put_segment},
    {"BinaryReadRecord", 0x1000BD, &script::binary_read_record},
    {"BinaryScan", 0x1000BE, &script::binary_scan},
    {"BinaryWriteRecord", 0x1000BF, &script::binary_write_record},
    {"Get8Word", 0x1000C1, &script::get_8_word},
    {"Get16Word", 0x1000C2, &script::get_16_word},
    {"Get32Word", 0x1000C3, &script::get_32_word},
    {"Get64Word", 0x1000C4, &script::get_64_word},
    {"Get32Float", 0x1000C5, &script::get_32_float},
    {"Get64Float", 0x1000C6, &script::get_64_float},
    {"GetHighByte", 0x1000C7, &script::get_high_byte},
    {"GetLowByte", 0x1000C8, &script::get_low_byte},
    {"GetHighWord", 0x1000C9, &script::get_high_word},
    {"GetLowWord", 0x1000CA, &script::get_low_word},
    {"Get8String", 0x1000CB, &script::get_8_string},
    {"Get16String", 0x1000CC, &script::get_16_string},
    {"Make32Word", 0x1000D1, &script::make_32_word},
    {"Make64Word", 0x1000D2, &script::make_64_word},
    {"Put8Word", 0x1000D3, &script::put_8_word},
    {"Put16Word", 0x1000D4, &script::put_16_word},
    {"Put32Word", 0x1000D5, &script::put_32_word},
    {"Put64Word", 0x1000D6, &script::put_64_word},
    {"Put32Float", 0x1000D7, &script::put_32_float},
    {"Put64Float", 0x1000D8, &script::put_64_float},
    {"PutString", 0x1000D9, &script::put_string},
    {"Swap16Word", 0x1000DA, &script::swap_16_word},
    {"Swap32Word", 0x1000DB, &script::swap_32_word},
    {"Swap64Word", 0x1000DC, &script::swap_64_word},
    {"ApplyTintToColor", 0x1000E1, &script::apply_tint_to_color},
    {"ApplyTintToRGB", 0x1000E2, &script::apply_tint_to_rgb},
    {"ColorToRGB", 0x1000E3, &script::color_to_rgb},
    {"GetBlueValue", 0x1000E4, &script::get_blue_value},
    {"GetGreenValue", 0x1000E5, &script::get_green_value},
    {"GetRedValue", 0x1000E6, &script::get_red_value},
    {"IsDefaultColor", 0x1000E7, &script::is_default_color},
    {"MakeRGBColor", 0x1000E8, &script::make_rgb_color},
    {"RGBToColor", 0x1000E9, &script::rgb_to_color},
    {"GetApplicationStartTick", 0x1000F0, &script::get_application_start_tick},
    {"GetApplicationStartTime", 0x1000F1, &script::get_application_start_time},
    {"GetElapsedTime", 0x1000F2, &script::get_elapsed_time},
    {"GetLastActivityTick", 0x1000F3, &script::get_last_activity_tick},
    {"GetScriptStartTime", 0x1000F4, ANSWERED},
    {"GetTickCount", 0x1000F5, &script::get_tick_count},
    {"ResetElapsedTime", 0x1000F6, &script::reset_elapsed_time},
    {"Sleep", 0x1000F7, &script::sleep},
    {"Yield", 0x1000F8, &script::yield},
    {"AddMessage", 0x100101, &script::add_message},
    {"_DebugMessage", 0x100101, &script::add_message},
    {"ClearGlobalLog", 0x100102, &script::clear_global_log},
    {"GetDefaultLog", 0x100103, &script::get_default_log},
    {"GetGlobalLog", 0x100104, &script::get_global_log},
    {"LogAddErrorSummary", 0x100105, &script::log_add_error_summary},
    {"LogAppendLog", 0x100106, &script::log_append_log},
    {"LogAppendString", 0x100107, &script::log_append_string},
    {"LogClearProperties", 0x100109, &script::log_clear_properties},
    {"LogCreate", 0x100111, &script::log_create},
    {"LogDisplay", 0x100112, &script::log_display},
    {"LogExport", 0x100113, &script::log_export},
    {"LogGetMessage", 0x100114, &script::log_get_message},
    {"LogGetMessageProperties", 0x100115, &script::log_get_message_properties},
    {"LogGetMessageType", 0x100116, &script::log_get_message_type},
    {"LogGetMessageCount", 0x100117, &script::log_get_message_count},
    {"LogImport", 0x100118, &script::log_import},
    {"LogIndent", 0x100119, &script::log_indent},
    {"LogOutdent", 0x10011A, &script::log_outdent},
    {"LogReset", 0x100121, &script::log_reset},
    {"LogSetFileType", 0x100122, &script::log_set_file_type},
    {"LogSetMessageType", 0x100123, &script::log_set_message_type},
    {"LogSetPosition", 0x100124, &script::log_set_position},
    {"LogSetProperty", 0x100125, &script::log_set_property},
    {"LogSetTarget", 0x100126, &script::log_set_target},
    {"LogSetWindow", 0x100127, &script::log_set_window},
    {"LogToHTML", 0x100128, &script::log_to_html},
    {"LogToTable", 0x100129, &script::log_to_table},
    {"LogToText", 0x10012A, &script::log_to_text},
    {"AdminYesNoBox", 0x100131, &script::admin_yes_no_box},
    {"MessageBeep", 0x100132, &script::message_beep},
    {"MessageBox", 0x100133, &script::message_box},
    {"_DebugBox", 0x100133, &script::message_box},
    {"OkCancelBox", 0x100134, &script::ok_cancel_box},
    {"SetMessageBoxDetail", 0x100135, &script::set_message_box_detail},
    {"UseMessageBoxes", 0x100136, &script::use_message_boxes},
    {"YesNoBox", 0x100137, &script::yes_no_box},
    {"YesNoCancelBox", 0x100138, &script::yes_no_cancel_box},
    {"YesNoRememberBox", 0x100139, &script::yes_no_remember_box},
    {"YesNoCancelRememberBox", 0x10013A, &script::yes_no_cancel_remember_box},
    {"AttachApplicationProgress", 0x100141, &script::attach_application_progress},
    {"IsApplicationProgressOpen", 0x100142, &script::is_application_progress_open},
    {"IsProgressOpen", 0x100143, &script::is_progress_open},
    {"ProgressClose", 0x100144, &script::progress_close},
    {"ProgressDisableCancel", 0x100145, &script::progress_disable_cancel},
    {"ProgressGetHandle", 0x100146, &script::progress_get_handle},
    {"ProgressOpen", 0x100147, &script::progress_open},
    {"ProgressSetCaption", 0x100148, &script::progress_set_caption},
    {"ProgressSetPhase", 0x100149, &script::progress_set_phase},
    {"ProgressSetPhaseCount", 0x100151, &script::progress_set_phase_count},
    {"ProgressSetStatus", 0x100152, &script::progress_set_status},
    {"ProgressUpdate", 0x100153, &script::progress_update},
    {"GetSetting", 0x100161, NOT_BUILT},  // get_setting
    {"PutSetting", 0x100162, NOT_BUILT},  // put_setting
    {"GetEncryptedSetting", 0x100163, NOT_BUILT},  // get_encrypted_setting
    {"PutEncryptedSetting", 0x100164, NOT_BUILT},  // put_encrypted_setting
    {"RegistryCreateKey", 0x100165, NOT_BUILT},  // registry_create_key
    {"RegistryDeleteKey", 0x100166, NOT_BUILT},  // registry_delete_key
    {"RegistryDeleteValue", 0x100167, NOT_BUILT},  // registry_delete_value
    {"RegistryEnumerateKeys", 0x100168, NOT_BUILT},  // registry_enumerate_keys
    {"RegistryEnumerateNames", 0x100169, NOT_BUILT},  // registry_enumerate_names
    {"RegistryGet32Word", 0x100171, NOT_BUILT},  // registry_get_32_word
    {"RegistryGet64Word", 0x100172, NOT_BUILT},  // registry_get_64_word
    {"RegistryGetBlock", 0x100173, NOT_BUILT},  // registry_get_block
    {"RegistryGetFloat", 0x100174, NOT_BUILT},  // registry_get_float
    {"RegistryGetString", 0x100175, NOT_BUILT},  // registry_get_string
    {"RegistryGetType", 0x100177, NOT_BUILT},  // registry_get_type
    {"RegistryOpenKey", 0x100178, &script::general_placeholder_unsigned},
    {"RegistrySetValue", 0x100179, NOT_BUILT},  // registry_set_value
    {"DataObjectCreate", 0x100181, NOT_BUILT},  // data_object_create
    {"DataObjectDeleteSection", 0x100182, NOT_BUILT},  // data_object_delete_section
    {"DataObjectGetAllocation", 0x100183, NOT_BUILT},  // data_object_get_allocation
    {"DataObjectGetDescriptor", 0x100184, NOT_BUILT},  // data_object_get_descriptor
    {"DataObjectGetSize", 0x100185, NOT_BUILT},  // data_object_get_size
    {"DataObjectInsertSection", 0x100186, NOT_BUILT},  // data_object_insert_section
    {"DataObjectLoadFile", 0x100187, NOT_BUILT},  // data_object_load_file
    {"DataObjectSetDescriptor", 0x100188, NOT_BUILT},  // data_object_set_descriptor
    {"DataObjectSetSize", 0x100189, NOT_BUILT},  // data_object_set_size
    {"DataObjectWriteFile", 0x10018A, NOT_BUILT},  // data_object_write_file
    {"GetApplicationMetaData", 0x100191, NOT_BUILT},  // get_application_meta_data
    {"GetObjectMetaData", 0x100192, NOT_BUILT},  // get_object_meta_data
    {"SetApplicationMetaData", 0x100193, NOT_BUILT},  // set_application_meta_data
    {"SetObjectMetaData", 0x100194, NOT_BUILT},  // set_object_meta_data
    {"Absolute", 0x100201, NOT_BUILT},  // absolute
    {"Ceiling", 0x100202, NOT_BUILT},  // ceiling
    {"Exponential", 0x100203, NOT_BUILT},  // exponential
    {"Floor", 0x100204, NOT_BUILT},  // floor
    {"IsFinite", 0x100205, NOT_BUILT},  // is_finite
    {"IsNaN", 0x100206, NOT_BUILT},  // is_nan
    {"Log", 0x100207, NOT_BUILT},  // sk_log
    {"Max", 0x100208, NOT_BUILT},  // sk_max
    {"Min", 0x100209, NOT_BUILT},  // sk_min
    {"NaN", 0x100211, NOT_BUILT},  // nan
    {"Pi", 0x100212, NOT_BUILT},  // pi
    {"Power", 0x100213, NOT_BUILT},  // power
    {"Random", 0x100214, NOT_BUILT},  // random
    {"SeedRandom", 0x100215, NOT_BUILT},  // seed_random
    {"Sign", 0x100216, NOT_BUILT},  // sign
    {"SquareRoot", 0x100217, NOT_BUILT},  // square_root
    {"Round", 0x100218, NOT_BUILT},  // sk_round
    {"ArcCosine", 0x100221, NOT_BUILT},  // arc_cosine
    {"ArcSine", 0x100222, NOT_BUILT},  // arc_sine
    {"ArcTangent", 0x100223, NOT_BUILT},  // arc_tangent
    {"Cosine", 0x100224, NOT_BUILT},  // cosine
    {"DegreesToRadians", 0x100225, NOT_BUILT},  // degrees_to_radians
    {"HyperbolicCosine", 0x100226, NOT_BUILT},  // hyperbolic_cosine
    {"HyperbolicSine", 0x100227, NOT_BUILT},  // hyperbolic_sine
    {"HyperbolicTangent", 0x100228, NOT_BUILT},  // hyperbolic_tangent
    {"Hypotenuse", 0x100229, NOT_BUILT},  // hypotenuse
    {"InverseHyperbolicCosine", 0x100231, NOT_BUILT},  // inverse_hyperbolic_cosine
    {"InverseHyperbolicSine", 0x100232, NOT_BUILT},  // inverse_hyperbolic_sine
    {"InverseHyperbolicTangent", 0x100233, NOT_BUILT},  // inverse_hyperbolic_tangent
    {"RadiansToDegrees", 0x100234, NOT_BUILT},  // radians_to_degrees
    {"SetAngleMode", 0x100235, NOT_BUILT},  // set_angle_mode
    {"Sine", 0x100236, NOT_BUILT},  // sine
    {"Tangent", 0x100237, NOT_BUILT},  // tangent
    {"ScriptCrunch", 0x100301, &script::script_crunch},
    {"ScriptGetComments", 0x100302, &script::script_get_comments},
    {"ScriptGetPermissions", 0x100303, &script::script_get_permissions},
    {"ScriptSign", 0x100304, &script::script_sign},
    {"ScriptVerifySignature", 0x100305, &script::script_verify_signature},
    {"HashString", 0x100F01, NOT_BUILT},  // hash_string
    {"HMACCreateDigest", 0x100F02, ANSWERED},
    {"MD5CreateDigest", 0x100F03, NOT_BUILT},  // md5_create_digest
    {"MD5NewDigestObject", 0x100F04, NOT_BUILT},  // md5_new_digest_object
    {"MD5AddToDigest", 0x100F05, NOT_BUILT},  // md5_add_to_digest
    {"MD5FinishDigest", 0x100F06, NOT_BUILT},  // md5_finish_digest
    {"DecryptAsAES", 0x100F11, NOT_BUILT},  // decrypt_as_aes
    {"EncryptAsAES", 0x100F12, NOT_BUILT},  // encrypt_as_aes
    {"EncryptAsRC4", 0x100F13, NOT_BUILT},  // encrypt_as_rc4
    {"EncryptSettingsString", 0x100F14, NOT_BUILT},  // encrypt_settings_string
    {"DecodePassword", 0x100F15, NOT_BUILT},  // decode_password
    {"EncodePassword", 0x100F16, NOT_BUILT},  // encode_password
    {"DecrementSessionValue", 0x100F51, NOT_BUILT},  // decrement_session_value
    {"DeleteSessionValue", 0x100F52, NOT_BUILT},  // delete_session_value
    {"EnumerateSessionData", 0x100F53, NOT_BUILT},  // enumerate_session_data
    {"GetSessionPoolSize", 0x100F54, NOT_BUILT},  // get_session_pool_size
    {"GetSessionInteger", 0x100F55, NOT_BUILT},  // get_session_integer
    {"GetSessionString", 0x100F56, NOT_BUILT},  // get_session_string
    {"GetSessionWord", 0x100F57, NOT_BUILT},  // get_session_word
    {"IncrementSessionValue", 0x100F58, NOT_BUILT},  // increment_session_value
    {"ResetSessionData", 0x100F59, NOT_BUILT},  // reset_session_data
    {"SetSessionValue", 0x100F61, NOT_BUILT},  // set_session_value
    {"TestAndSetSessionValue", 0x100F62, NOT_BUILT},  // test_and_set_session_value
    {"JSONLoad", 0x100F71, NOT_BUILT},  // json_load
    {"JSONLoadToken", 0x100F72, NOT_BUILT},  // json_load_token
    {"JSONGetArrayCount", 0x100F73, NOT_BUILT},  // json_get_array_count
    {"JSONGetFloat", 0x100F74, NOT_BUILT},  // json_get_float
    {"JSONGetInteger", 0x100F75, NOT_BUILT},  // json_get_integer
    {"JSONGetObjectCount", 0x100F76, NOT_BUILT},  // json_get_object_count
    {"JSONGetObjectIndex", 0x100F77, NOT_BUILT},  // json_get_object_index
    {"JSONGetObjectKeyName", 0x100F78, NOT_BUILT},  // json_get_object_key_name
    {"JSONGetString", 0x100F79, NOT_BUILT},  // json_get_string
    {"JSONGetType", 0x100F7A, NOT_BUILT},  // json_get_type
    {"JSONGetValue", 0x100F7B, NOT_BUILT},  // json_get_value
    {"GenerateTOTP", 0x100F81, NOT_BUILT},  // generate_totp
    {"GetLastDefaultLog", 0x108021, &script::get_last_default_log},
    {"GetLastError", 0x108022, ANSWERED},
    {"GetLastErrorLog", 0x108023, &script::get_last_error_log},
    {"GetLastErrorMessage", 0x108024, &script::get_last_error_message},
    {"IsCancel", 0x108041, &script::is_cancel},
    {"IsError", 0x108043, &script::is_error_},
    {"IsNotError", 0x108044, &script::is_not_error_},
};
// clang-format on

constexpr int ROW_COUNT = static_cast<int>(sizeof rows / sizeof rows[0]);

}  // namespace

namespace sl_general {

// Hands out the whole array for a caller to walk. Rows are ordered by code and not by name, so
// looking for a name means going through them one by one. The array is constant and has static
// storage: the caller owns nothing, must not free it, and may keep the pointer as long as the
// program runs. Four codes, 0x100068, 0x100069, 0x100101 and 0x100133, have two rows each, so a
// walk meets more names than distinct codes.
const sl_general_function_s* table(int* count) {
  // The count may be left out by passing null, but the array has no closing row, so a caller that
  // walks it needs the number to know where to stop. It is worked out from the array's size when
  // the program is compiled, so a row added to the table is counted without any other change.
  if (count) *count = ROW_COUNT;
  // The rows include those with a null handler, such as GetApplicationCode, so a caller must test
  // the handler before calling through it. A handler that is not null does not prove that the
  // function does its work either: general_not_built raises an internal error, and the two
  // placeholder handlers just give 0.
  return rows;
}

// Looks a code up by halving the table, which relies on the rows being in ascending order of code.
// A row put in the wrong place raises no error when it is compiled; it can make its own code, or
// others near it, impossible to find. The result points into the table and is not the caller's to
// free. Null means that no row has the code, which differs from a row whose handler is null:
// 0x100015 gives a row, and its null handler says that the dispatcher answers it.
const sl_general_function_s* find(uint32_t code) {
  // One past the last row: it may be compared with but never read.
  const sl_general_function_s* end = rows + ROW_COUNT;
  // Gives the first row whose code is not below the wanted one. Where two names share a code this
  // is the upper of the two: 0x100101 finds AddMessage and not _DebugMessage, and 0x100133 finds
  // MessageBox and not _DebugBox. Both rows of such a pair carry the same handler, so the choice
  // affects the name alone; a pair with different handlers would leave the lower one out of reach.
  // The comparison looks at the code only, so the order of names within a pair is free.
  const sl_general_function_s* row = std::lower_bound(
      rows, end, code, [](const sl_general_function_s& entry, uint32_t wanted) { return entry.code < wanted; });
  // The search gives a place even for a code that is not there, so both tests are needed. For
  // 0x10000F, which falls in a gap, it stops at CloseHandle with code 0x100011; the codes differ
  // and the result is null. For a code above the last row, such as 0x108045, it gives the end, and
  // that test must come first because there is no row there to read a code from.
  return row != end && row->code == code ? row : nullptr;
}

}  // namespace sl_general
