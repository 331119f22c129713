// The application record as _GetAppControl reports it: key, format and field,
// in the order of the record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/packed_texts.h"
#include "FrameWork/Support/fn_general/script_functions_internal.h"

// Builds a compile-time table of record fields and answers lookups in it by number. Each row pairs
// a field's name with its format, offset and size, all taken from dll_control_s itself. The rows
// are split into two parallel columns, packed key texts and small place records, and sl_app_field
// joins them again under one index. Both columns are made from the same rows, so a position means
// the same field in each. Since the key is the field's own spelling, renaming a field in the
// record also changes the reported key.
#define SL_FIELD(key, format) {#key, SL_FIELD_##format, offsetof(dll_control_s, key), sizeof(dll_control_s::key)}

namespace {

// Read when the program is compiled only: the keys go into one block of
// texts and the rows keep their places, so the table holds no pointers for
// the loader to write at every start.
constexpr sl_app_field_s app_field_rows[] = {
    SL_FIELD(cs_size, DECIMAL),
    SL_FIELD(flags, HEX64),
    SL_FIELD(win_major, DECIMAL),
    SL_FIELD(win_minor, DECIMAL),
    SL_FIELD(win_flags, HEX32),
    SL_FIELD(hResult, HEX64),
    SL_FIELD(isd_mode, HEX32),
    SL_FIELD(sec_mode, HEX32),
    SL_FIELD(hwClipboardNext, HEX64),
    SL_FIELD(cb_change_count, DECIMAL),
    SL_FIELD(hwClipboardOwner, HEX64),
    SL_FIELD(clipboard_change_0, HEX64),
    SL_FIELD(clipboard_change_1, HEX64),
    SL_FIELD(clipboard_change_2, HEX64),
    SL_FIELD(clipboard_change_3, HEX64),
    SL_FIELD(hAppInst, HEX64),
    SL_FIELD(dwMainThreadID, HEX32),
    SL_FIELD(asd_a, TEXT_IF_SET),
    SL_FIELD(asd_b, TEXT_IF_SET),
    SL_FIELD(asd_c, TEXT_IF_SET),
    SL_FIELD(asd_d, TEXT_IF_SET),
    SL_FIELD(l_m_id, HEX32),
    SL_FIELD(rmc_flag, HEX32),
    SL_FIELD(c_m_id, HEX32),
    SL_FIELD(c_function_params, TEXT_IF_SET),
    SL_FIELD(cf_message, TEXT),
    SL_FIELD(cf_def_popup, TWO_NUMBERS),
    SL_FIELD(user_name, TEXT),
    SL_FIELD(app_version, TEXT),
    SL_FIELD(app_major, DECIMAL),
    SL_FIELD(app_minor, DECIMAL),
    SL_FIELD(app_letter, DECIMAL),
    SL_FIELD(sup_version_info, TEXT),
    SL_FIELD(hwFrame, HEX64),
    SL_FIELD(hwMDIClient, HEX64),
    SL_FIELD(hwInfoView, HEX64),
    SL_FIELD(hwMgmtView, HEX64),
    SL_FIELD(hwProgress, HEX64),
    SL_FIELD(a_pd, HEX64),
    SL_FIELD(vendor_name, TEXT),
    SL_FIELD(app_bits, HEX32),
    SL_FIELD(app_code, TEXT),
    SL_FIELD(app_oem, TEXT),
    SL_FIELD(app_name, TEXT),
    SL_FIELD(app_title, TEXT),
    SL_FIELD(app_caption_suffix, TEXT),
    SL_FIELD(app_path, TEXT),
    SL_FIELD(gad_path, TEXT),
    SL_FIELD(lad_path, TEXT),
    SL_FIELD(uad_path, TEXT),
    SL_FIELD(wff_path, TEXT),
    SL_FIELD(wdf_path, TEXT),
    SL_FIELD(wmd_path, TEXT),
    SL_FIELD(wpf_path, TEXT),
    SL_FIELD(tmp_path, TEXT),
    SL_FIELD(tmp_base, TEXT),
    SL_FIELD(ini_name, TEXT),
    SL_FIELD(template_path, TEXT),
    SL_FIELD(style_path, TEXT),
    SL_FIELD(qvxedgar_path, TEXT),
    SL_FIELD(app_registry_key, TEXT),
    SL_FIELD(ais_alternate, TEXT),
    SL_FIELD(ais_splash_bmp, TEXT),
    SL_FIELD(ais_about_bmp, TEXT),
    SL_FIELD(ais_app_icon_16, TEXT),
    SL_FIELD(ais_app_icon_32, TEXT),
    SL_FIELD(ais_flags, HEX32),
    SL_FIELD(amc, HEX64),
    SL_FIELD(color_table, HEX64),
    SL_FIELD(command_line, HEX64),
    SL_FIELD(command_line_text, TEXT_IF_SET),
    SL_FIELD(edit_manager, HEX64),
    SL_FIELD(font_table, HEX64),
    SL_FIELD(frame, HEX64),
    SL_FIELD(menu, HEX64),
    SL_FIELD(status_bar, HEX64),
    SL_FIELD(theme, HEX64),
    SL_FIELD(print, HEX64),
    SL_FIELD(ddw, HEX64),
    SL_FIELD(upl, HEX64),
    SL_FIELD(cloud, HEX64),
    SL_FIELD(open_file, HEX64),
    SL_FIELD(open_file_browse, HEX64),
    SL_FIELD(validate_file, HEX64),
    SL_FIELD(validate_mapped_data, HEX64),
    SL_FIELD(sb_set_status, HEX64),
    SL_FIELD(function_dispatch, HEX64),
    SL_FIELD(exception_dump, HEX64),
    SL_FIELD(info_view_new_tab, HEX64),
    SL_FIELD(spell_view_change, HEX64),
    SL_FIELD(open_flags, HEX32),
    SL_FIELD(save_flags, HEX32),
    SL_FIELD(browse_flags, HEX32),
    SL_FIELD(ods_flag, HEX32),
    SL_FIELD(fnLog, TEXT),
    SL_FIELD(log_flags, HEX32),
    SL_FIELD(uriErrorReport, TEXT),
    SL_FIELD(adm_flag, HEX32),
    SL_FIELD(dev_flag, HEX32),
    SL_FIELD(ebf_flag, HEX32),
    SL_FIELD(fnADM, TEXT),
    SL_FIELD(hfADM, HEX64),
    SL_FIELD(yield_lock, HEX32),
    SL_FIELD(theme_3x_flag, HEX32),
    SL_FIELD(fnMyProjects, TEXT),
    SL_FIELD(fnProject, TEXT),
    SL_FIELD(fnBasePath, TEXT),
    SL_FIELD(ppr_flag, HEX32),
    SL_FIELD(hwProjectMDI, HEX64),
    SL_FIELD(hwProjectTab, HEX64),
    SL_FIELD(hwDashboard, HEX64),
    SL_FIELD(hwXBRLTreeTab, HEX64),
    SL_FIELD(odb_name, TEXT),
    SL_FIELD(help, HEX64),
    SL_FIELD(help_other, HEX64),
};

#undef SL_FIELD

// Taken from the rows, so adding or removing an SL_FIELD line resizes both columns and the
// exported count with it.
constexpr size_t APP_FIELD_COUNT = std::size(app_field_rows);

// Copies the key pointers out of the rows by position. Key n must stay the name of row n, because
// sl_app_field pairs the two columns by index alone.
constexpr std::array<const char*, APP_FIELD_COUNT> app_field_key_column() {
  std::array<const char*, APP_FIELD_COUNT> keys{};
  for (size_t n = 0; n < APP_FIELD_COUNT; ++n) keys[n] = app_field_rows[n].key;
  return keys;
}

constexpr std::array<const char*, APP_FIELD_COUNT> app_field_key_rows = app_field_key_column();
// The lookup reads its key texts from this packed block and not from the pointer array above,
// which serves as the input for the packing.
constexpr auto app_field_keys = CADREL_PACKED_TEXTS(app_field_key_rows);

// A row without its key, holding no pointer. Offset and size are narrowed to 32 bits, which is
// ample for places inside one record.
struct app_field_place_s {
  sl_app_field_format format;
  uint32_t offset;
  uint32_t size;
};

// Does for format, offset and size what app_field_key_column does for the keys, in the same order.
// The casts are explicit because offsetof and sizeof give size_t and the members are 32 bits wide.
constexpr std::array<app_field_place_s, APP_FIELD_COUNT> app_field_place_column() {
  std::array<app_field_place_s, APP_FIELD_COUNT> places{};
  for (size_t n = 0; n < APP_FIELD_COUNT; ++n)
    places[n] = {app_field_rows[n].format, static_cast<uint32_t>(app_field_rows[n].offset),
                 static_cast<uint32_t>(app_field_rows[n].size)};
  return places;
}

constexpr std::array<app_field_place_s, APP_FIELD_COUNT> app_field_places = app_field_place_column();

}  // namespace

// An int, so it compares directly with the signed index of sl_app_field. The extern declaration in
// the included header gives this constant external linkage; a const at namespace scope is
// otherwise local to its source.
const int sl_app_field_count = static_cast<int>(APP_FIELD_COUNT);

// Puts a full row together by value from the two columns. Index 0 gives cs_size with
// SL_FIELD_DECIMAL and index 1 gives flags with SL_FIELD_HEX64.
sl_app_field_s sl_app_field(int index) {
  // The range is tested before the index becomes a size_t, since a negative one would turn into a
  // huge position. The null key lets a caller walk upward from 0 until it meets one.
  if (index < 0 || index >= sl_app_field_count) return {nullptr, SL_FIELD_DECIMAL, 0, 0};
  const app_field_place_s& place = app_field_places[size_t(index)];
  return {app_field_keys[size_t(index)], place.format, place.offset, place.size};
}
