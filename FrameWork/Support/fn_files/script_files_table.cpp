// The file (group 3) function table: every name and code of the group and
// the method of script that serves it, sorted by code, and the codes that
// succeed without doing anything.
#include <algorithm>
#include <iterator>

#include "FrameWork/Support/fn_files/script_files.h"
#include "FrameWork/Support/script/script.h"

namespace {

// Functions whose handlers are not in this program yet: they answer as an
// unknown code does. Each row names, in its comment, the method that will
// take its place. GetEditActions has no handler at all.
constexpr sl_file_handler NOT_BUILT = nullptr;

// clang-format off
const sl_file_function_s rows[] = {
    {"AddPathDelimiter", 0x300001, &script::add_path_delimiter},
    {"AddPaths", 0x300002, &script::add_paths},
    {"ApplyDefaultPath", 0x300003, &script::apply_default_path},
    {"CatPaths", 0x300004, &script::cat_paths},
    {"ClipFileExtension", 0x300005, &script::clip_file_extension},
    {"ClipIDReference", 0x300006, &script::clip_id_reference},
    {"ClipQueryOrID", 0x300007, &script::clip_query_or_id},
    {"ClipURIFilename", 0x300008, &script::clip_uri_filename},
    {"ClipURIPath", 0x300009, &script::clip_uri_path},
    {"ClipURIAuthority", 0x30000A, &script::clip_uri_authority},
    {"CollapsePath", 0x300011, &script::collapse_path},
    {"CreateRelativePath", 0x300012, &script::create_relative_path},
    {"DecodeURI", 0x300013, &script::decode_uri},
    {"EncodeURIComponent", 0x300014, &script::encode_uri_component},
    {"GetAdjustURLFilename", 0x300015, &script::get_adjust_url_filename},
    {"GetApplicationDataFolder", 0x300016, &script::get_application_data_folder},
    {"GetApplicationDataCommonFolder", 0x300017, &script::get_application_data_common_folder},
    {"GetApplicationDataLocalFolder", 0x300018, &script::get_application_data_local_folder},
    {"GetApplicationExecuteFolder", 0x300019, &script::get_application_execute_folder},
    {"ExpandEnvironmentalStrings", 0x30001A, &script::expand_environmental_strings},
    {"GetApplicationFilename", 0x300021, &script::get_application_filename},
    {"GetApplicationSettingsName", 0x300022, &script::get_application_settings_name},
    {"GetDesktopFolder", 0x300023, &script::get_desktop_folder},
    {"GetDrive", 0x300024, &script::get_drive},
    {"GetExtension", 0x300025, &script::get_extension},
    {"GetFilename", 0x300026, &script::get_filename},
    {"GetIDReference", 0x300027, &script::get_id_reference},
    {"GetFilePath", 0x300028, &script::get_file_path},
    {"GetPathConnector", 0x300029, &script::get_path_connector},
    {"GetProgramFilesFolder", 0x300031, &script::get_program_files_folder},
    {"GetQueryParameter", 0x300032, &script::get_query_parameter},
    {"GetSystemFolder", 0x300033, &script::get_system_folder},
    {"GetTempFileFolder", 0x300034, &script::get_temp_file_folder},
    {"GetUNC", 0x300035, &script::get_unc},
    {"GetURIAuthority", 0x300036, &script::get_uri_authority},
    {"GetURIComponents", 0x300037, &script::get_uri_components},
    {"GetURIHost", 0x300038, &script::get_uri_host},
    {"GetURIName", 0x300039, &script::get_uri_name},
    {"GetURIQuery", 0x30003A, &script::get_uri_query},
    {"GetURIPath", 0x300041, &script::get_uri_path},
    {"GetURISchemeString", 0x300042, &script::get_uri_scheme_string},
    {"GetURISchemeType", 0x300043, &script::get_uri_scheme_type},
    {"IsFilenameValid", 0x300044, &script::is_filename_valid},
    {"IsInTempFolder", 0x300045, &script::is_in_temp_folder},
    {"IsPath", 0x300046, &script::is_path},
    {"IsPathDrive", 0x300047, &script::is_path_drive},
    {"IsPathQualified", 0x300048, &script::is_path_root},
    {"IsPathUNC", 0x300049, &script::is_path_unc},
    {"IsPathQualifiedWeb", 0x300051, &script::is_path_qualified_web},
    {"IsPathQualifiedWindows", 0x300052, &script::is_path_windows_root},
    {"IsPathTopLevel", 0x300053, &script::is_path_windows_root_top},
    {"IsSamePath", 0x300054, &script::is_same_path},
    {"HasURIScheme", 0x300055, &script::has_uri_scheme},
    {"MakePathRelative", 0x300056, &script::make_path_relative},
    {"PathLevelUp", 0x300057, &script::path_level_up},
    {"PathToMSDelimiters", 0x300058, &script::path_to_ms_delimiters},
    {"PathToURIDelimiters", 0x300059, &script::path_to_uri_delimiters},
    {"QualifyURL", 0x300061, &script::qualify_url},
    {"URIArrayToQuery", 0x300062, &script::uri_array_to_query},
    {"URIQueryToArray", 0x300063, &script::uri_query_to_array},
    {"ANSITextToXML", 0x300111, NOT_BUILT},  // ansi_text_to_xml
    {"DecodeFile", 0x300112, NOT_BUILT},  // decode_file
    {"DecodeString", 0x300113, NOT_BUILT},  // decode_string
    {"EncodeFile", 0x300114, NOT_BUILT},  // encode_file
    {"EncodeString", 0x300115, NOT_BUILT},  // encode_string
    {"XMLTextToANSI", 0x300116, NOT_BUILT},  // xml_text_to_ansi
    {"XMLTextToUTF", 0x300117, NOT_BUILT},  // xml_text_to_utf
    {"CopyFile", 0x300121, NOT_BUILT},  // copy_file
    {"CompressFile", 0x300131, NOT_BUILT},  // compress_file
    {"DecompressFile", 0x300132, NOT_BUILT},  // decompress_file
    {"RunLengthDecode", 0x300133, NOT_BUILT},  // run_length_decode
    {"RunLengthEncode", 0x300134, NOT_BUILT},  // run_length_encode
    {"ZipAddFile", 0x300141, NOT_BUILT},  // zip_add_file
    {"ZipCreate", 0x300142, NOT_BUILT},  // zip_create
    {"ZipEnumerateEntries", 0x300143, NOT_BUILT},  // zip_enumerate_entries
    {"ZipEnumerateFiles", 0x300144, NOT_BUILT},  // zip_enumerate_files
    {"ZipEnumerateFolders", 0x300145, NOT_BUILT},  // zip_enumerate_folders
    {"ZipExtractFile", 0x300146, NOT_BUILT},  // zip_extract_file
    {"ZipFindEntry", 0x300147, NOT_BUILT},  // zip_find_entry
    {"ZipGetEntryProps", 0x300148, NOT_BUILT},  // zip_get_entry_props
    {"ZipGetEntryCompressionType", 0x300149, NOT_BUILT},  // zip_get_entry_compression_type
    {"ZipGetEntryCount", 0x30014A, NOT_BUILT},  // zip_get_entry_count
    {"ZipExtractToString", 0x30014B, NOT_BUILT},  // zip_extract_to_string
    {"ZipExtractToFolder", 0x30014C, NOT_BUILT},  // zip_extract_to_folder
    {"ZipGetEntryName", 0x300151, NOT_BUILT},  // zip_get_entry_name
    {"ZipGetEntrySize", 0x300152, NOT_BUILT},  // zip_get_entry_size
    {"ZipGetFolderCount", 0x300153, NOT_BUILT},  // zip_get_folder_count
    {"ZipOpen", 0x300154, NOT_BUILT},  // zip_open
    {"ZipWrite", 0x300155, NOT_BUILT},  // zip_write
    {"CanAccessFile", 0x300201, &script::can_access_file},
    {"CloseFile", 0x300202, &script::close_file},
    {"CreateFile", 0x300203, &script::create_file},
    {"CreateFolder", 0x300204, &script::create_folder},
    {"CreateFolders", 0x300205, &script::create_folders},
    {"CreateMappedTextFile", 0x300206, NOT_BUILT},  // create_mapped_text_file
    {"CreateMappedTextString", 0x300207, NOT_BUILT},  // create_mapped_text_string
    {"DeleteFile", 0x300208, &script::delete_file},
    {"DeleteFolder", 0x300209, &script::delete_folder},
    {"BufferToFile", 0x30020A, &script::buffer_to_file},
    {"FileProcessingGetHook", 0x30020B, &script::file_processing_get_hook},
    {"FileProcessingSetHook", 0x30020C, &script::file_processing_set_hook},
    {"DeleteLine", 0x300211, NOT_BUILT},  // delete_line
    {"DoesFileExist", 0x300212, &script::does_file_exist},
    {"DoesPathExist", 0x300213, &script::does_path_exist},
    {"EnumerateFiles", 0x300214, &script::enumerate_files},
    {"EnumerateFolderDetails", 0x300215, &script::enumerate_folder_details},
    {"EnumerateFolders", 0x300216, &script::enumerate_folders},
    {"FileToString", 0x300217, &script::file_to_string},
    {"GetAbsoluteFilePosition", 0x300218, NOT_BUILT},  // get_absolute_file_position
    {"GetAbsoluteMapPosition", 0x300219, NOT_BUILT},  // answered at once by the dispatcher
    {"GetCorrectedFilename", 0x30021A, &script::get_corrected_filename},
    {"FileToBuffer", 0x30021B, &script::file_to_buffer},
    {"EnumerateOpenFiles", 0x30021C, &script::enumerate_open_files},
    {"EnumeratePlaces", 0x30021D, &script::enumerate_places},
    {"EnumerateShares", 0x30021E, &script::enumerate_shares},
    {"GetEditActions", 0x300221, NOT_BUILT},  // no handler: answered as an unknown code
    {"GetFileXYPosition", 0x300222, NOT_BUILT},  // answered at once by the dispatcher
    {"GetFileAttributeBits", 0x300223, &script::get_file_attribute_bits},
    {"GetFileAttributeString", 0x300224, &script::get_file_attribute_string},
    {"GetFileCreateTime", 0x300225, &script::get_file_create_time},
    {"GetFileCreateTimeString", 0x300226, &script::get_file_create_time_string},
    {"GetFileModifiedTime", 0x300227, &script::get_file_modified_time},
    {"GetFileModifiedTimeString", 0x300228, &script::get_file_modified_time_string},
    {"GetFileOpenStatus", 0x300229, &script::get_file_open_status},
    {"GetFileLockMetaData", 0x30022A, &script::get_file_lock_meta_data},
    {"GetFilePosition", 0x300231, &script::get_file_position},
    {"GetFileSize", 0x300232, &script::get_file_size},
    {"GetFirstFile", 0x300233, &script::get_first_file},
    {"GetLineCount", 0x300234, NOT_BUILT},  // get_line_count
    {"GetLineSize", 0x300235, NOT_BUILT},  // get_line_size
    {"GetLongFilename", 0x300236, &script::get_long_filename},
    {"GetNextFile", 0x300237, &script::get_next_file},
    {"GetMappedTextEncoding", 0x300238, NOT_BUILT},  // get_mapped_text_encoding
    {"GetMappedTextEncodingString", 0x300239, NOT_BUILT},  // get_mapped_text_encoding_string
    {"GetLongPathName", 0x30023C, &script::get_long_path_name},
    {"GetMappedTextFilename", 0x300241, NOT_BUILT},  // get_mapped_text_filename
    {"GetShortFilename", 0x300243, &script::get_short_filename},
    {"GetTempFile", 0x300244, &script::get_temp_file},
    {"GetVolumeFreeSpace", 0x300245, &script::get_volume_free_space},
    {"GetVolumeLabel", 0x300246, &script::get_volume_label},
    {"GetVolumeSerialNumber", 0x300247, &script::get_volume_serial_number},
    {"GetVolumeSize", 0x300248, &script::get_volume_size},
    {"GetVolumeType", 0x300249, &script::get_volume_type},
    {"GetMappedTextFileType", 0x30024A, NOT_BUILT},  // get_mapped_text_file_type
    {"GetShortPathName", 0x30024B, &script::get_short_path_name},
    {"GetUNCLabel", 0x300251, &script::get_unc_label},
    {"GetUNCLabelOnly", 0x300252, &script::get_unc_label_only},
    {"GetWorkingDirectory", 0x300253, &script::get_working_directory},
    {"GetWorkingFolder", 0x300253, &script::get_working_directory},
    {"InsertLine", 0x300254, NOT_BUILT},  // insert_line
    {"IsBlankLine", 0x300255, NOT_BUILT},  // is_blank_line
    {"IsFile", 0x300256, &script::is_file},
    {"IsFolder", 0x300257, &script::is_folder},
    {"GetUNCShareName", 0x30025A, &script::get_unc_share_name},
    {"MappedTextExport", 0x300264, NOT_BUILT},  // mapped_text_export
    {"MappedTextGetEditWindow", 0x300265, NOT_BUILT},  // mapped_text_get_edit_window
    {"MappedTextSave", 0x300272, NOT_BUILT},  // mapped_text_save
    {"MappedTextToString", 0x300273, NOT_BUILT},  // mapped_text_to_string
    {"MoveToNonBlankLine", 0x300274, NOT_BUILT},  // move_to_non_blank_line
    {"NativeToRealized", 0x300275, NOT_BUILT},  // native_to_realized
    {"OpenFile", 0x300276, &script::open_file},
    {"OpenMappedTextFile", 0x300277, NOT_BUILT},  // open_mapped_text_file
    {"PathToUNC", 0x300278, &script::path_to_unc},
    {"QueryOverwrite", 0x300279, &script::query_overwrite},
    {"QueryReadOnlyOverwrite", 0x300281, &script::query_read_only_overwrite},
    {"ReadBlock", 0x300282, &script::read_block},
    {"ReadLine", 0x300283, &script::read_line},
    {"ReadSegment", 0x300284, NOT_BUILT},  // read_segment
    {"RealizedToNative", 0x300285, NOT_BUILT},  // realized_to_native
    {"RecycleFile", 0x300286, &script::recycle_file},
    {"RenameFile", 0x300287, &script::rename_file},
    {"ReplaceLine", 0x300288, NOT_BUILT},  // replace_line
    {"ReportFileError", 0x300289, &script::report_file_error},
    {"ReportFileOpenStatus", 0x300291, &script::report_file_open_status},
    {"SetFilePosition", 0x300295, &script::set_file_position},
    {"SetFilePositionAtEnd", 0x300296, &script::set_file_position_at_end},
    {"SetFileTime", 0x300297, &script::set_file_time},
    {"TruncateFilePosition", 0x3002A1, &script::truncate_file_position},
    {"VariableToFile", 0x3002A2, &script::variable_to_file},
    {"WriteBlock", 0x3002A3, &script::write_block},
    {"WriteLine", 0x3002A4, &script::write_line},
    {"WriteSegment", 0x3002A5, NOT_BUILT},  // write_segment
    {"SetWorkingDirectory", 0x3002A8, &script::set_working_directory},
    {"SetWorkingFolder", 0x3002A8, &script::set_working_directory},
    {"StringToFile", 0x3002A9, &script::string_to_file},
    {"AttachFileCloud", 0x3002B1, &script::attach_file_cloud},
    {"DoesVolumeSupportHidden", 0x3002B2, &script::does_volume_support_hidden},
    {"DoesVolumeSupportRecycling", 0x3002B3, &script::does_volume_support_recycling},
    {"DoesVolumeSupportWriting", 0x3002B4, &script::does_volume_support_writing},
    {"EnumerateFileClouds", 0x3002B5, &script::enumerate_file_clouds},
    {"GetFileCloudCount", 0x3002B6, &script::get_file_cloud_count},
    {"GetFileCloudProperties", 0x3002B7, &script::get_file_cloud_properties},
    {"GetFileCloudRoot", 0x3002B8, &script::get_file_cloud_root},
    {"GetMaxFileClouds", 0x3002B9, &script::get_max_file_clouds},
    {"IsFileCloudEnabled", 0x3002C1, &script::is_file_cloud_enabled},
    {"ReleaseFileCloud", 0x3002C2, &script::release_file_cloud},
    {"SetFileCloudProperties", 0x3002C3, &script::set_file_cloud_properties},
    {"ContentTypeToFileType", 0x300301, &script::content_type_to_file_type},
    {"GetFileTypeCode", 0x300302, &script::get_file_type_code},
    {"GetFileTypeString", 0x300303, &script::get_file_type_string},
    {"GetFileTypeData", 0x300304, &script::get_file_type_data},
    {"FileTypeCodeToString", 0x300305, &script::file_type_code_to_string},
    {"FileTypeStringToCode", 0x300306, &script::file_type_string_to_code},
    {"FileTypeToContentType", 0x300307, &script::file_type_to_content_type},
    {"GetCaretXPosition", 0x300401, NOT_BUILT},  // get_caret_x_position
    {"GetCaretYPosition", 0x300402, NOT_BUILT},  // get_caret_y_position
    {"GetEditObjectChangeCount", 0x300403, NOT_BUILT},  // get_edit_object_change_count
    {"GetEditObjectElapsedTime", 0x300404, NOT_BUILT},  // get_edit_object_elapsed_time
    {"GetEditObjectFilename", 0x300405, NOT_BUILT},  // get_edit_object_filename
    {"GetEditObjectFileType", 0x300406, NOT_BUILT},  // get_edit_object_file_type
    {"GetEditObjectName", 0x300407, NOT_BUILT},  // get_edit_object_name
    {"GetEditObjectType", 0x300408, NOT_BUILT},  // get_edit_object_type
    {"GetEditObjectWindow", 0x300409, NOT_BUILT},  // get_edit_object_window
    {"GetLastXPosition", 0x300411, NOT_BUILT},  // get_last_x_position
    {"GetLastYPosition", 0x300412, NOT_BUILT},  // get_last_y_position
    {"GetSelectClue", 0x300413, NOT_BUILT},  // get_select_clue
    {"GetSelectCount", 0x300414, NOT_BUILT},  // get_select_count
    {"GetSelectMode", 0x300415, NOT_BUILT},  // get_select_mode
    {"GetSelectEndXPosition", 0x300416, NOT_BUILT},  // get_select_end_x_position
    {"GetSelectEndYPosition", 0x300417, NOT_BUILT},  // get_select_end_y_position
    {"GetSelectStartXPosition", 0x300418, NOT_BUILT},  // get_select_start_x_position
    {"GetSelectStartYPosition", 0x300419, NOT_BUILT},  // get_select_start_y_position
    {"SetCaretPosition", 0x300421, NOT_BUILT},  // set_caret_position
    {"SetSelectArea", 0x300422, NOT_BUILT},  // set_select_area
    {"SetSelectClue", 0x300423, NOT_BUILT},  // set_select_clue
    {"SetSelectMode", 0x300424, NOT_BUILT},  // set_select_mode
    {"UpdateEditWindow", 0x300425, NOT_BUILT},  // update_edit_window
};
// clang-format on

// Answered with success at once: two named codes kept for old scripts and
// codes that no name reaches.
const uint32_t silent_codes[] = {0x300219, 0x300222, 0x300242, 0x300258, 0x300259, 0x300261, 0x300262,
                                 0x300263, 0x300266, 0x300267, 0x300268, 0x300269, 0x300271, 0x300292,
                                 0x300293, 0x300294};

}  // namespace

namespace sl_files {

const sl_file_function_s* table(int* count) {
  if (count != nullptr) *count = static_cast<int>(std::size(rows));
  return rows;
}

const sl_file_function_s* find(uint32_t code) {
  const sl_file_function_s* end = rows + std::size(rows);
  const sl_file_function_s* row =
      std::lower_bound(rows, end, code, [](const sl_file_function_s& r, uint32_t c) { return r.code < c; });
  return row != end && row->code == code ? row : nullptr;
}

bool is_silent_code(uint32_t code) {
  return std::find(std::begin(silent_codes), std::end(silent_codes), code) != std::end(silent_codes);
}

}  // namespace sl_files
