// GeneratorOutputs: the files a generation run would write, known from the description's
// project group alone, so that a build system can ask for them without running the generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The output source (pFName), then with makeFlag 1 the make file and with localeFlag 1 the
// catalog description, named as cwright() names them. Returns 0, or the code cwright() would
// return for a description it cannot read (9 not opened, 4 no project group, 5 an item
// missing), with the same messages on standard error.
// With outputDir the names are those of cwright() with the same folder: in it, or refused.
int32_t generatorOutputNames(char *iniFile, int16_t makeFlag, int16_t localeFlag,
                             std::vector<std::string> *names, const char *outputDir = nullptr);
