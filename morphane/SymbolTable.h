// The lookup shared by the symbol tables: a read-only array of (value, name) rows searched for
// the whole value; a value no row holds gives the caller's default name.
#pragma once

#include <cstddef>

template <typename Row, size_t N, typename Value>
const char *lookupName(const Row (&table)[N], Value value, const char *defaultName)
{
    for (const Row &row : table)
        if (row.value == value)
            return row.name;
    return defaultName;
}
