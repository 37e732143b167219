// The code page Wine gives a program in each locale: each expectation was read off Wine's own
// GetACP() in that locale.
#include "posix/locale_code_page.h"

#include <gtest/gtest.h>

namespace {

// The cases cover each part of a name: ja_JP.eucJP gives the same page as ja_JP.UTF-8 because the
// charset is dropped, and de_DE@euro is looked up as plain de-DE.
TEST(LocaleCodePage, IsWindowsChoiceForTheLocaleName) {
  struct Case {
    const char* locale;
    unsigned codePage;
  };
  // Territory and script can change the answer: "sr" alone gives 1250, sr_RS.UTF-8@latin becomes
  // sr-Latn-RS and also gives 1250, but sr_RS.UTF-8 becomes sr-RS, which is not found and gives
  // 1252.
  const Case cases[] = {
      {"ja_JP.UTF-8", 932},
      {"ja", 932},
      {"ja_JP.eucJP", 932},
      {"zh_CN.UTF-8", 936},
      {"zh_SG.UTF-8", 936},
      {"zh.UTF-8", 936},
      {"zh_TW.UTF-8", 950},
      {"zh_HK.UTF-8", 950},
      {"zh_MO.UTF-8", 950},
      {"ko_KR.UTF-8", 949},
      {"ru_RU.UTF-8", 1251},
      {"ru", 1251},
      {"uk_UA.UTF-8", 1251},
      {"be_BY.UTF-8", 1251},
      {"bg_BG.UTF-8", 1251},
      {"mk_MK.UTF-8", 1251},
      {"sr", 1250},
      {"sr_RS.UTF-8@latin", 1250},
      {"uz_UZ.UTF-8@cyrillic", 1251},
      {"sr_RS.UTF-8@cyrillic", 1251},
      {"uz_UZ.UTF-8@latin", 1254},
      {"az_AZ.UTF-8@cyrillic", 1251},
      {"tt_RU.UTF-8@iqtelif", 1251},  // a modifier that names no script is passed over
      {"be_BY.UTF-8@latin", 1252},
      {"pl_PL.UTF-8", 1250},
      {"cs_CZ.UTF-8", 1250},
      {"hu_HU.UTF-8", 1250},
      {"hr_HR.UTF-8", 1250},
      {"sq_AL.UTF-8", 1250},
      {"el_GR.UTF-8", 1253},
      {"tr_TR.UTF-8", 1254},
      {"az", 1254},
      {"he_IL.UTF-8", 1255},
      {"ar_EG.UTF-8", 1256},
      {"fa_IR.UTF-8", 1256},
      {"ur_PK.UTF-8", 1256},
      {"et_EE.UTF-8", 1257},
      {"lv_LV.UTF-8", 1257},
      {"lt_LT.UTF-8", 1257},
      {"vi_VN.UTF-8", 1258},
      {"th_TH.UTF-8", 874},
      {"kk_KZ.UTF-8", 65001},
      {"hi_IN.UTF-8", 65001},
      {"ka_GE.UTF-8", 65001},
      {"en_US.UTF-8", 1252},
      {"de_DE@euro", 1252},
      {"fr_FR.ISO-8859-1", 1252},
      {"C", 1252},
      {"C.UTF-8", 1252},
      {"POSIX", 1252},
      {"", 1252},
      {"xx_YY.UTF-8", 1252},
      // Pairs Windows has no locale identifier for fall back to 1252, as under Wine.
      {"sr_RS.UTF-8", 1252},
      {"az_AZ.UTF-8", 1252},
      {"ru_UA.UTF-8", 1252},
      {"uz_UZ.UTF-8", 1252},
  };
  for (const Case& c : cases) {
    // The locale is printed on failure, since many cases expect the same number and the values
    // alone would not tell which one broke.
    EXPECT_EQ(platform::posix::CodePageOfLocale(c.locale), c.codePage) << c.locale;
  }
}

// Passes the variables and the installed flag as arguments, so no case depends on the locales of
// the machine or changes its environment.
TEST(LocaleCodePage, NameComesFromTheEnvironmentAsWineReadsIt) {
  struct Case {
    const char* lcAll;
    const char* lcCtype;
    const char* lang;
    bool installed;
    const char* name;
  };
  // "C" is the subtle value. Set in LC_ALL it wins over LANG and comes back as "C", as LC_ALL
  // stands; "POSIX" from LANG alone is discarded, and with LC_ALL unset the name is empty. In the
  // uninstalled cases LC_CTYPE and LANG have no effect, even when LC_ALL is empty.
  const Case cases[] = {
      {"ru_RU.UTF-8", "ja_JP.UTF-8", "de_DE.UTF-8", true, "ru_RU.UTF-8"},
      {"", "ja_JP.UTF-8", "de_DE.UTF-8", true, "ja_JP.UTF-8"},
      {nullptr, nullptr, "de_DE.UTF-8", true, "de_DE.UTF-8"},
      {nullptr, nullptr, nullptr, true, ""},
      {"C", nullptr, "ru_RU.UTF-8", true, "C"},
      {nullptr, nullptr, "POSIX", true, ""},
      // A locale the C library cannot set leaves only LC_ALL, as it stands.
      {"ru_RU.UTF-8", "ja_JP.UTF-8", nullptr, false, "ru_RU.UTF-8"},
      {"", "ru_RU.UTF-8", "ja_JP.UTF-8", false, ""},
      {nullptr, nullptr, "ja_JP.UTF-8", false, ""},
  };
  for (const Case& c : cases) {
    // A null text must not be streamed, so the message shows "-" for an unset variable, which also
    // sets it apart from an empty one.
    EXPECT_EQ(platform::posix::WineLocaleName(c.lcAll, c.lcCtype, c.lang, c.installed), c.name)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcCtype ? c.lcCtype : "-") << " "
        << (c.lang ? c.lang : "-") << " " << c.installed;
  }
}

}  // namespace
