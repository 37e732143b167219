#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/command_line.h"
#include "app/sound_setup_app.h"
#include "paths/install_root.h"
#include "support/temp_dir.h"

// The run that the command line asks for, on the installation in root, with what it printed.
namespace testing_support {

struct CommandLineResult {
  int exitCode;
  std::string out;
  std::string err;
};

inline CommandLineResult RunCommandLine(const std::filesystem::path& root, RunOptions options) {
  SetInstallRoot(ProductPath(root) + "\\");
  CSoundSetupApp app;
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int exitCode = app.RunFromCommandLine(options);
  CommandLineResult result{exitCode, testing::internal::GetCapturedStdout(),
                           testing::internal::GetCapturedStderr()};
  SetInstallRoot("");
  return result;
}

}  // namespace testing_support
