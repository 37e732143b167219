#pragma once

#include <string>
#include <vector>

#include "support/catalog_writer.h"

// The catalog archive of the sample installation (examples/sample-install/flight/flightdata.cat):
// the game's stock sound list among a few other data files.
namespace sample_catalog {

// The stock sound list as the game ships it, CR LF line ends.
std::string StockSoundList();
// The members in directory order; the sound list is stored as SoundList.ini.
std::vector<testing_support::CatalogMember> Members();
// The whole archive file.
std::string Archive();

}  // namespace sample_catalog
