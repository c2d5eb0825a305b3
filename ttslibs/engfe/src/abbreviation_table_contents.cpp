// The abbreviations the front end knows. The entries join here with their
// pattern tables; until then every bucket is empty and nothing is expanded.

#include "engfe/abbreviation_tables.h"

const anAbbreviationEntry* const AbbreviationsTable[abbreviationBucketCount] = {};
