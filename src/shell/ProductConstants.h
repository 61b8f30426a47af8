#pragma once
// The product's own addresses and names. Each can be replaced at build time with a compile
// definition of the same name (e.g. -DZERAV_DEFAULT_LOGIN_ADDRESS="\"https://...\"").

// Where the login web service is when the launcher names the billing partner instead of an address.
#ifndef ZERAV_DEFAULT_LOGIN_ADDRESS
#define ZERAV_DEFAULT_LOGIN_ADDRESS "https://login.zerav.example"
#endif

// The information site: a launcher address equal to it marks the player as coming from there.
#ifndef ZERAV_INFO_SITE_ADDRESS
#define ZERAV_INFO_SITE_ADDRESS "https://guide.zerav.example"
#endif

// The consignment market's sale site (the information site's market pages are used otherwise).
#ifndef ZERAV_SALE_SITE_ADDRESS
#define ZERAV_SALE_SITE_ADDRESS "https://market.zerav.example"
#endif

// The launcher's first token for players of the billing partner (compared ignoring case).
#ifndef ZERAV_PARTNER_KEYWORD
#define ZERAV_PARTNER_KEYWORD "ZVPARTNER"
#endif

// The error reporter program, in the program folder; started with the report of an engine error.
#ifndef ZERAV_ERROR_REPORTER_NAME
#define ZERAV_ERROR_REPORTER_NAME "zerav-crash-reporter"
#endif

inline constexpr const char* kDefaultLoginAddress = ZERAV_DEFAULT_LOGIN_ADDRESS;
inline constexpr const char* kInfoSiteAddress = ZERAV_INFO_SITE_ADDRESS;
inline constexpr const char* kSaleSiteAddress = ZERAV_SALE_SITE_ADDRESS;
inline constexpr const char* kPartnerKeyword = ZERAV_PARTNER_KEYWORD;
inline constexpr const char* kErrorReporterName = ZERAV_ERROR_REPORTER_NAME;
