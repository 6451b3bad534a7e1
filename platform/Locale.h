// Locale stand-in: catalogs. English is built in; no translated catalogs are installed on this
// host, so every lookup gives the caller's default text.
#pragma once

struct Catalog;

Catalog    *OpenCatalog(const char *name, const char *builtInLanguage);
const char *GetCatalogStr(const Catalog *catalog, long id, const char *defaultText);
void        CloseCatalog(Catalog *catalog);
