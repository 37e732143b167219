/*
 * Maps Windows locale names to their ANSI code pages in a fixed table that LocaleCodePages hands
 * out whole. Searching is left to the caller, and a listed locale is one that differs from 1252,
 * so plain "en" is absent while "en-AE" is present. A language and its longer names have entries
 * of their own, and these can disagree: "sr" gives 1250 but "sr-Cyrl" 1251, and "zh" gives 936 but
 * "zh-HK" 950. Cutting a name down to its language before looking for the full name can therefore
 * give the wrong code page.
 */
#include "code_pages/code_page_tables.h"

namespace platform::code_pages {
namespace {

// Windows' locales with a locale identifier of their own whose ANSI code page is not 1252, as
// Wine's locale data gives them (a locale without its own identifier falls back to 1252). 65001
// stands for the locales that have no ANSI code page. Sorted without regard to case; the Windows
// unit tests check every entry against the system.
constexpr LocaleCodePage kLocales[] = {
    {"am", 65001},          {"am-ET", 65001},      {"ar", 1256},          {"ar-AE", 1256},
    {"ar-BH", 1256},        {"ar-DZ", 1256},       {"ar-EG", 1256},       {"ar-IQ", 1256},
    {"ar-JO", 1256},        {"ar-KW", 1256},       {"ar-LB", 1256},       {"ar-LY", 1256},
    {"ar-MA", 1256},        {"ar-OM", 1256},       {"ar-QA", 1256},       {"ar-SA", 1256},
    {"ar-SY", 1256},        {"ar-TN", 1256},       {"ar-YE", 1256},       {"as", 65001},
    {"as-IN", 65001},       {"az", 1254},          {"az-Cyrl", 1251},     {"az-Cyrl-AZ", 1251},
    {"az-Latn", 1254},      {"az-Latn-AZ", 1254},  {"ba", 1251},          {"ba-RU", 1251},
    {"be", 1251},           {"be-BY", 1251},       {"bg", 1251},          {"bg-BG", 1251},
    {"bn", 65001},          {"bn-BD", 65001},      {"bn-IN", 65001},      {"bo", 65001},
    {"bo-CN", 65001},       {"bs", 1250},          {"bs-Cyrl", 1251},     {"bs-Cyrl-BA", 1251},
    {"bs-Latn", 1250},      {"bs-Latn-BA", 1250},  {"chr", 65001},        {"chr-Cher", 65001},
    {"chr-Cher-US", 65001}, {"cs", 1250},          {"cs-CZ", 1250},       {"dv", 65001},
    {"dv-MV", 65001},       {"dz", 65001},         {"dz-BT", 65001},      {"el", 1253},
    {"el-GR", 1253},        {"en-AE", 65001},      {"et", 1257},          {"et-EE", 1257},
    {"fa", 1256},           {"fa-IR", 1256},       {"gu", 65001},         {"gu-IN", 65001},
    {"he", 1255},           {"he-IL", 1255},       {"hi", 65001},         {"hi-IN", 65001},
    {"hr", 1250},           {"hr-BA", 1250},       {"hr-HR", 1250},       {"hu", 1250},
    {"hu-HU", 1250},        {"hy", 65001},         {"hy-AM", 65001},      {"ii", 65001},
    {"ii-CN", 65001},       {"iu-Cans", 65001},    {"iu-Cans-CA", 65001}, {"ja", 932},
    {"ja-JP", 932},         {"ka", 65001},         {"ka-GE", 65001},      {"kk", 65001},
    {"kk-KZ", 65001},       {"km", 65001},         {"km-KH", 65001},      {"kn", 65001},
    {"kn-IN", 65001},       {"ko", 949},           {"ko-KR", 949},        {"kok", 65001},
    {"kok-IN", 65001},      {"ks-Deva", 65001},    {"ks-Deva-IN", 65001}, {"ku", 1256},
    {"ku-Arab", 1256},      {"ku-Arab-IQ", 1256},  {"ky", 1251},          {"ky-KG", 1251},
    {"lo", 65001},          {"lo-LA", 65001},      {"lt", 1257},          {"lt-LT", 1257},
    {"lv", 1257},           {"lv-LV", 1257},       {"mi", 65001},         {"mi-NZ", 65001},
    {"mk", 1251},           {"mk-MK", 1251},       {"ml", 65001},         {"ml-IN", 65001},
    {"mn", 1251},           {"mn-Cyrl", 1251},     {"mn-MN", 1251},       {"mn-Mong", 65001},
    {"mn-Mong-CN", 65001},  {"mn-Mong-MN", 65001}, {"mni", 65001},        {"mni-Beng", 65001},
    {"mni-IN", 65001},      {"mr", 65001},         {"mr-IN", 65001},      {"mt", 65001},
    {"mt-MT", 65001},       {"my", 65001},         {"my-MM", 65001},      {"ne", 65001},
    {"ne-IN", 65001},       {"ne-NP", 65001},      {"om", 65001},         {"om-ET", 65001},
    {"or", 65001},          {"or-IN", 65001},      {"pa", 65001},         {"pa-Arab", 1256},
    {"pa-Arab-PK", 1256},   {"pa-Guru", 65001},    {"pa-IN", 65001},      {"pl", 1250},
    {"pl-PL", 1250},        {"prs", 1256},         {"prs-AF", 1256},      {"ps", 65001},
    {"ps-AF", 65001},       {"ro", 1250},          {"ro-MD", 1250},       {"ro-RO", 1250},
    {"ru", 1251},           {"ru-MD", 1251},       {"ru-RU", 1251},       {"sa", 65001},
    {"sa-IN", 65001},       {"sah", 1251},         {"sah-RU", 1251},      {"sd", 1256},
    {"sd-Arab", 1256},      {"sd-Arab-PK", 1256},  {"sd-Deva", 65001},    {"sd-Deva-IN", 65001},
    {"si", 65001},          {"si-LK", 65001},      {"sk", 1250},          {"sk-SK", 1250},
    {"sl", 1250},           {"sl-SI", 1250},       {"so", 65001},         {"so-SO", 65001},
    {"sq", 1250},           {"sq-AL", 1250},       {"sr", 1250},          {"sr-Cyrl", 1251},
    {"sr-Cyrl-BA", 1251},   {"sr-Cyrl-ME", 1251},  {"sr-Cyrl-RS", 1251},  {"sr-Latn", 1250},
    {"sr-Latn-BA", 1250},   {"sr-Latn-ME", 1250},  {"sr-Latn-RS", 1250},  {"st", 65001},
    {"st-ZA", 65001},       {"syr", 65001},        {"syr-SY", 65001},     {"ta", 65001},
    {"ta-IN", 65001},       {"ta-LK", 65001},      {"te", 65001},         {"te-IN", 65001},
    {"tg", 1251},           {"tg-Cyrl", 1251},     {"tg-Cyrl-TJ", 1251},  {"th", 874},
    {"th-TH", 874},         {"ti", 65001},         {"ti-ER", 65001},      {"ti-ET", 65001},
    {"tk", 1250},           {"tk-TM", 1250},       {"tr", 1254},          {"tr-TR", 1254},
    {"ts", 65001},          {"ts-ZA", 65001},      {"tt", 1251},          {"tt-RU", 1251},
    {"ug", 1256},           {"ug-CN", 1256},       {"uk", 1251},          {"uk-UA", 1251},
    {"ur", 1256},           {"ur-IN", 1256},       {"ur-PK", 1256},       {"uz", 1254},
    {"uz-Cyrl", 1251},      {"uz-Cyrl-UZ", 1251},  {"uz-Latn", 1254},     {"uz-Latn-UZ", 1254},
    {"ve", 65001},          {"ve-ZA", 65001},      {"vi", 1258},          {"vi-VN", 1258},
    {"yi", 65001},          {"yi-001", 65001},     {"zh", 936},           {"zh-CN", 936},
    {"zh-Hans", 936},       {"zh-Hant", 950},      {"zh-HK", 950},        {"zh-MO", 950},
    {"zh-SG", 936},         {"zh-TW", 950},
};

}  // namespace

// The span views a constant array with static storage, so it and the names in it stay valid for
// the whole run and nobody frees them. Its length comes from the array, so a new entry needs no
// count changed. A new entry does have to keep the order that ignores ASCII case, or a binary
// search could miss names: "zh-Hans" stands before "zh-HK" because a sorts before k, although the
// byte of K is below that of a. The hyphen sorts before letters, which puts "ko-KR" before "kok"
// and "mn-Mong-MN" before "mni".
std::span<const LocaleCodePage> LocaleCodePages() { return kLocales; }

}  // namespace platform::code_pages
