/* Stand-in for the compile check: the locale.library calls of generated programs. */
#ifndef PROTO_LOCALE_H
#define PROTO_LOCALE_H

#include <libraries/locale.h>

struct Catalog *OpenCatalog(const struct Locale *locale, CONST_STRPTR name, Tag tag1, ...);
void            CloseCatalog(struct Catalog *catalog);
CONST_STRPTR    GetCatalogStr(const struct Catalog *catalog, ULONG stringNum,
                              CONST_STRPTR defaultString);

#endif
