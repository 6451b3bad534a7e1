/* Stand-in for the compile check: catalogs. */
#ifndef LIBRARIES_LOCALE_H
#define LIBRARIES_LOCALE_H

#include <utility/tagitem.h>

struct Catalog;
struct Locale;

#define OC_TagBase          (TAG_USER + 0x90000)
#define OC_BuiltInLanguage  (OC_TagBase + 1)

#endif
