// The front end's compiled-in abbreviation table as lines, for checks that
// read every entry the way a text would hold it.
#pragma once

#include <ostream>

// One line an entry, in the table's bucket order:
//     key TAB expansion TAB group TAB case TAB where TAB other expansions
// "group" numbers the entry's pattern table (entries sharing one read in
// the same contexts); "case" is "any" when a pattern takes the key in lower
// case in ordinary text wherever it stands, "capital" when with a capital, "capitals" when only in
// capitals, "mode" when
// only in a number mode or case-blind input; "where" is "anywhere" when a
// pattern with no word around it but the period takes the key with a
// capital, else "context"; "other expansions" are the words the patterns put
// in the entry's place besides its own expansion, joined by "|".
void ListAbbreviations(std::ostream &Out);
