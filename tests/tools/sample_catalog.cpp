/*
 * Builds the sample catalog in memory from constants, so each call gives the same bytes. The
 * helpers at the top produce the text of the settings files and the raw palette, Members pairs
 * each content with its stored name, and Archive hands them with a header to WriteCatalog. A
 * change to any value here changes the archive.
 */
#include "tools/sample_catalog.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace sample_catalog {
namespace {

// One row of the stock list. The values are kept as text because they are written out exactly as
// they stand; a number would lose the form of "3000.00".
struct StockSound {
  const char* name;
  const char* priority;
  const char* looped;
  const char* numBuffers;
  const char* maxDist;
  const char* minDist;
  const char* insideCone;
  const char* outsideCone;
  const char* coneOutsideVolume;
};

// Weapon and explosion sounds play once and are heard from afar; wind and alarms loop in the
// cockpit and come from every direction.
constexpr StockSound kStockSounds[] = {
    {"Gun_Vulcan20mm.wav", "HIGH", "TRUE", "2", "3000.00", "100.00", "360", "360", "1"},
    {"Gun_Cannon30mm.wav", "HIGH", "TRUE", "2", "3000.00", "100.00", "360", "360", "1"},
    {"Missile_Launch.wav", "HIGH", "FALSE", "4", "4000.00", "200.00", "360", "360", "1"},
    {"Rocket_Salvo.wav", "NORMAL", "FALSE", "4", "3500.00", "150.00", "360", "360", "1"},
    {"Bomb_Release.wav", "NORMAL", "FALSE", "2", "1000.00", "50.00", "360", "360", "1"},
    {"Explosion_Large.wav", "HIGH", "FALSE", "4", "8000.00", "500.00", "360", "360", "1"},
    {"Wind_Cockpit.wav", "LOW", "TRUE", "1", "100.00", "10.00", "360", "360", "1"},
    {"Alarm_Stall.wav", "HIGH", "TRUE", "1", "50.00", "5.00", "360", "360", "1"},
    {"Alarm_MissileLock.wav", "HIGH", "TRUE", "1", "50.00", "5.00", "360", "360", "1"},
    {"Alarm_LowFuel.wav", "NORMAL", "TRUE", "1", "50.00", "5.00", "360", "360", "1"},
};

// Ends every line with CR LF; an empty text gives the blank line that closes a section.
std::string Line(const std::string& text) { return text + "\r\n"; }

std::string Entry(const char* key, const char* value) {
  return Line(std::string(key) + "=" + value);
}

std::string TheaterSettings() {
  return Line("[Theater]") + Entry("Name", "Northern Coast") + Entry("Map", "terrain\\coast.map") +
         Entry("Season", "Winter") + Entry("StartTime", "06:30") + Line("") + Line("[Weather]") +
         Entry("Clouds", "Broken") + Entry("CloudBase", "3500") + Entry("Visibility", "25000") +
         Entry("WindHeading", "270") + Entry("WindSpeed", "12") + Line("");
}

std::string WeaponsList() {
  return Line("; Stores that the armourers can load, with their weight in kilograms") +
         Line("[Weapons]") + Entry("Weapon001", "AIM-9M,86") + Entry("Weapon002", "AIM-120B,152") +
         Entry("Weapon003", "Mk-82,241") + Entry("Weapon004", "GBU-12,277") +
         Entry("Weapon005", "LAU-68,286") + Entry("Weapon006", "Tank370,1200") + Line("");
}

// The cockpit's 256-colour palette, red, green and blue bytes per colour: a dark-to-light ramp of
// instrument greys, then amber and green shades for the displays.
std::string CockpitPalette() {
  // Ends up 768 bytes long, three for each of 256 colours, with no header.
  std::string palette;
  for (unsigned colour = 0; colour < 256; ++colour) {
    std::uint8_t red;
    std::uint8_t green;
    std::uint8_t blue;
    if (colour < 128) {
      // The greys run from 0 to 254 in steps of two, the last at colour 127.
      red = green = blue = static_cast<std::uint8_t>(colour * 2);
    } else if (colour < 192) {
      // Colour 128 gives red 128 and green 64, colour 191 gives 254 and 190, so the sums stay
      // within a byte.
      red = static_cast<std::uint8_t>(128 + (colour - 128) * 2);
      green = static_cast<std::uint8_t>(64 + (colour - 128) * 2);
      blue = 0;
    } else {
      red = 0;
      // Steps of three still fit a byte: colour 255 gives green 64 + 63 * 3 = 253 and blue 63 / 2
      // = 31.
      green = static_cast<std::uint8_t>(64 + (colour - 192) * 3);
      blue = static_cast<std::uint8_t>((colour - 192) / 2);
    }
    // The cast makes each component one raw byte, zero bytes included, so the palette has to be
    // handled by its size and not as a C string.
    palette += static_cast<char>(red);
    palette += static_cast<char>(green);
    palette += static_cast<char>(blue);
  }
  return palette;
}

}  // namespace

std::string StockSoundList() {
  std::string text = Line("[SoundList]");
  std::size_t index = 1;
  for (const StockSound& sound : kStockSounds) {
    char key[32];
    // Numbers start at 1 and are padded to three digits, so the ten sounds run from SoundFile001
    // to SoundFile010.
    std::snprintf(key, sizeof key, "SoundFile%03zu", index++);
    text += Entry(key, sound.name);
  }
  text += Line("");
  // A second pass writes one section per sound, headed by the same file name that the list above
  // gives as a value, so both come from one table and cannot disagree.
  for (const StockSound& sound : kStockSounds) {
    text += Line(std::string("[") + sound.name + "]");
    text += Entry("Priority", sound.priority);
    text += Entry("3DSound", "TRUE");
    text += Entry("DopplerEffect", "TRUE");
    text += Entry("Looped", sound.looped);
    text += Entry("NumBuffers", sound.numBuffers);
    text += Entry("MaxDist", sound.maxDist);
    text += Entry("MinDist", sound.minDist);
    text += Entry("InsideConeAngle", sound.insideCone);
    text += Entry("OutsideConeAngle", sound.outsideCone);
    text += Entry("ConeOutsideVolume", sound.coneOutsideVolume);
    text += Line("");
  }
  return text;
}

std::vector<testing_support::CatalogMember> Members() {
  return {
      {"Theater.ini", TheaterSettings()},
      {"SoundList.ini", StockSoundList()},
      {"Weapons.ini", WeaponsList()},
      {"Cockpit.pal", CockpitPalette()},
  };
}

std::string Archive() {
  testing_support::CatalogHeader header;
  header.leading = "FDCATALOG 1.00\r\n";
  header.first = 1;  // format revision
  // Counted from the list itself, so it follows when a member is added; now it is 4. Members
  // builds a fresh but equal list on each call.
  header.second = static_cast<std::uint32_t>(Members().size());
  return testing_support::WriteCatalog(Members(), header);
}

}  // namespace sample_catalog
