/*
 * Opening yields a null catalog, which lookup and closing both ignore.
 */
#include "Locale.h"

Catalog *OpenCatalog(const char *, const char *) { return nullptr; }

const char *GetCatalogStr(const Catalog *, long, const char *defaultText) { return defaultText; }

void CloseCatalog(Catalog *) {}
