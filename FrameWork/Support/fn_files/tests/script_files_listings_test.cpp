// The open-file listing while another thread opens and closes file objects:
// every row is read while the object is alive, so each row names the file
// that thread works on and nothing is read after it is gone.
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "FrameWork/Support/files/file_object.h"
#include "FrameWork/Support/fn_general/tests/script_functions_fixture.h"

namespace {

using OpenFileListing = functions_test;

TEST_F(OpenFileListing, RowsStayWholeWhileAnotherThreadClosesFiles) {
  const std::string name = ::testing::TempDir() + "cadrel_open_file_listing.txt";
  std::FILE* seed = std::fopen(name.c_str(), "wb");
  ASSERT_NE(seed, nullptr);
  std::fputs("x", seed);
  std::fclose(seed);

  std::atomic<bool> stop{false};
  std::thread churn([&] {
    while (!stop) {
      file_object file;
      int code = 0;
      file.open(name.c_str(), 0, &code, nullptr);
    }
  });
  for (int i = 0; i < 300; ++i) {
    start().integer(1);
    int result = s.file_group_dispatch(0x30021C, call.get());
    EXPECT_EQ(result, 0);
    if (result != 0) break;
    std::string table = cluster();
    if (table.find("file_name") == std::string::npos) continue;
    EXPECT_NE(table.find("cadrel_open_file_listing.txt"), std::string::npos) << table;
  }
  stop = true;
  churn.join();
  std::remove(name.c_str());
}

}  // namespace
