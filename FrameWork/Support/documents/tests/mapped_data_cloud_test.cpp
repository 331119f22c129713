// Saving a document opened from a cloud name: the text is written to a
// local output that replaces the cloud file's local copy and is sent to the
// servlet (the files library's test servlet on 127.0.0.1).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "FrameWork/Support/core/app_record.h"
#include "FrameWork/Support/core/result_codes.h"
#include "FrameWork/Support/documents/tests/mapped_data_model.h"
#include "FrameWork/Support/files/cloud.h"
#include "FrameWork/Support/files/tests/local_test_server.h"
#include "FrameWork/Support/core/tests/test_files.h"

using test_files::read_file;

namespace {

namespace fs = std::filesystem;

class document_servlet : public local_test_server {
 public:
  document_servlet() : local_test_server("cloud", "documents") {
    start("python3", "cloud_test_servlet.py", {"--folder", folder.string()});
  }
  fs::path files() const { return folder / "files"; }
};

TEST(MappedDataCloud, SavingACloudFileSendsTheNewText) {
  document_servlet servlet;
  ASSERT_TRUE(servlet.ready());
  if (!support::app()->tmp_base[0]) std::strcpy(support::app()->tmp_base, "qvx");
  const std::string params = "CloudName: Archive; ServerDomain: 127.0.0.1; UseSecureLink: 0; PortOverride: " +
                             std::to_string(servlet.port) + "; UserID: alice; UserPW: secret; Key: K1";
  const int connection = file_cloud::connection_add_from_parameters(params.c_str(), "Test");
  ASSERT_GE(connection, 0);
  fs::create_directories(servlet.files());
  std::ofstream(servlet.files() / "doc.txt", std::ios::binary) << "first\r\nsecond\r\n";
  {
    mapped_data md;
    md_map_control_s request{};
    std::snprintf(request.file_name, sizeof request.file_name, "vfc://Archive/doc.txt");
    request.map_flags = MD_MAP_SILENT | MD_MAP_UNDO;
    ASSERT_EQ(md.map_file(&request), 0) << std::hex << request.result;
    ASSERT_EQ(md_model::read_all(&md), (md_model::lines{"first", "second", ""}));
    md_segment_s segment{};
    segment.region = {0, 1, 6, 1};
    segment.text = const_cast<char*>("changed\r\nmore");
    ASSERT_EQ(md.write_segment(&segment), 0);
    ASSERT_EQ(md.save(nullptr, MD_SAVE_SILENT, nullptr), 0);
    EXPECT_EQ(read_file(servlet.files() / "doc.txt"), "first\r\nchanged\r\nmore\r\n");
    EXPECT_EQ(md.edits_since_save, 0u);
    // The document reads from the saved text and saves again.
    EXPECT_EQ(md_model::read_all(&md), (md_model::lines{"first", "changed", "more", ""}));
    segment.region = {0, 0, 5, 0};
    segment.text = const_cast<char*>("1st");
    ASSERT_EQ(md.write_segment(&segment), 0);
    ASSERT_EQ(md.save(nullptr, MD_SAVE_SILENT, nullptr), 0);
    EXPECT_EQ(read_file(servlet.files() / "doc.txt"), "1st\r\nchanged\r\nmore\r\n");
    // No backup or working output is left beside the cloud file.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(servlet.files())) files += entry.is_regular_file();
    EXPECT_EQ(files, 1);
  }
  file_cloud::connection_release(connection);
}

}  // namespace
