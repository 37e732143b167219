/*
 * Checks that the archive kept in the source tree equals the generator's output byte for byte, so
 * a change to the sample data needs a regenerated file.
 */
#include "tools/sample_catalog.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

// Regenerate with: make_catalog examples/sample-install/flight/flightdata.cat
TEST(SampleCatalog, CommittedArchiveIsWhatTheGeneratorWrites) {
  const std::string committed =
      testing_support::ReadBytes(std::filesystem::path(SOUNDSETUP_SOURCE_DIR) /
                                 "examples/sample-install/flight/flightdata.cat");
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both binary archives.
  EXPECT_TRUE(committed == sample_catalog::Archive())
      << "examples/sample-install/flight/flightdata.cat is out of date";
}

}  // namespace
