// The letter-to-sound rules: the letter passes and stress over the working
// word, then whole rule runs over small speak.m tables.

#include <gtest/gtest.h>

#include "pronounce/letter_to_sound_word.h"
#include "pronounce/pronunciation_fixture.h"

namespace {

// The working word after the passes and stress: its text and its marks as
// digits.
struct aMarkedWord {
  std::string text;
  std::string marks;
};

aMarkedWord Marked(const std::string& word) {
  aLetterToSoundWord w;
  EXPECT_TRUE(w.load(word));
  MarkLetters(w, StripPluralSuffix(w));
  aMarkedWord marked{std::string(w.text()), ""};
  for (int k = 0; k < w.length; ++k) marked.marks += static_cast<char>('0' + w.mark(k));
  return marked;
}

TEST(LetterPassesTest, MarksAndStressOfTheWorkingWord) {
  const struct {
    const char* word;
    const char* text;
    const char* marks;
  } cases[] = {
      {"smith", "smith", "00300"},
      {"make", "mAke|", "03000"},        // a long vowel before a final e
      {"nation", "nAtion", "030010"},    // -ion: the vowel before is long and stressed
      {"box", "box", "030"},
      {"cats", "cats", "0300"},          // the plural s comes back after the passes
      {"flies", "flYs", "0030"},         // -ies becomes -y and the s returns
      {"pie", "pY", "03"},
      {"rose", "rOSe|", "03000"},        // s between vowels is voiced
      {"the", "thE", "003"},
      {"my", "mY", "03"},
      {"walking", "walk|ing", "03000100"},
      {"graphic", "graph|ic", "00300010"},
      {"fatal", "fAtal", "03010"},       // an open syllable before -al
      {"bathe", "bATHe|", "030000"},
      {"boat", "boat", "0030"},          // the digraph's second letter is the nucleus
      {"quit", "quit", "0030"},
  };
  for (const auto& c : cases) {
    const aMarkedWord marked = Marked(c.word);
    EXPECT_EQ(marked.text, c.text) << c.word;
    EXPECT_EQ(marked.marks, c.marks) << c.word;
  }
}

TEST(LetterPassesTest, SplitPairsFoldCaseAndSkipNonLetters) {
  const struct {
    char first;
    char second;
    bool splits;
  } cases[] = {
      {'b', 'c', true}, {'b', 'l', false}, {'B', 'C', true}, {'a', 'b', false}, {'o', 'q', true},
      {'o', 'r', false}, {'s', 't', false}, {'t', 't', true}, {'t', 'h', false}, {'x', 'u', true},
      {'q', 'i', true}, {'b', '|', false}, {'#', 'b', false}, {'\xE9', 'b', false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsSplitPair(c.first, c.second), c.splits) << c.first << c.second;
}

TEST(LetterPassesTest, SpellingsTheLexiconReadsOneWayAreRewritten) {
  const struct {
    const char* word;
    const char* rewritten;
  } cases[] = {
      {"kharkiv", "karkiv"}, {"bhutto", "butto"}, {"dhaka", "daka"},
      {"khmer", "khmer"},    // no vowel after the h
      {"ghent", "ghent"},    // without its h the g would turn soft
      {"psalm", "salm"},     {"pneuma", "neuma"}, {"ptolemy", "tolemy"},
      {"pst", "pst"},        {"spa", "spa"},
      {"lyft", "lift"},      {"gym", "gim"},     {"nyx", "nix"},    {"zyskowski", "ziskowski"},
      {"cycle", "cycle"},    // a consonant and l before a vowel: the syllable is open
      {"hydra", "hydra"},    {"python", "python"},
      {"martyr", "martyr"},  // not the first vowel
      {"yst", "yst"},        // no consonant before it
      {"sky", "sky"},        // nothing after it
  };
  for (const auto& c : cases) {
    aLetterToSoundWord w;
    ASSERT_TRUE(w.load(c.word));
    RewritePlainSpellings(w);
    EXPECT_EQ(w.text(), c.rewritten) << c.word;
  }
}

TEST(LetterPassesTest, SoundSequencesNoWordHasAreMadePlain) {
  const struct {
    const char* spelling;
    const char* said;
    const char* repaired;
  } cases[] = {
      {"savvy", "savvE", "savE"},      {"bukk", "b\"ukk", "b\"uk"},   {"kka", "k ka", "k a"},  // a consonant twice
      {"wii", "wiE", "wE"},            {"wii", "wi\"E", "w\"E"},      {"miyo", "mi 'EO", "m 'EO"},  // ih before iy
      {"word", "EE", "EE"},            {"word", "aa", "aa"},          {"word", "ii", "ii"},  // vowels otherwise stay
      {"benches", "b\"enCz", "b\"enCiz"},  {"Ledges$C", "l\"eJz", "l\"eJiz"},  {"fizzes", "f\"izz", "f\"iziz"},
      {"bashed", "b\"aSd", "b\"aSt"},      {"fixed", "f\"iksd", "f\"ikst"},
      {"benchs", "b\"enCz", "b\"enCz"},    // no "-es"
      {"es", "Cz", "Cz"},                  // no stem before it
      {"bashed", "b\"aSed", "b\"aS&d"},    // the ending said as a syllable, reduced
      {"bagged", "b\"agd", "b\"agd"},      // voiced
      {"fiverr", "f\"ivRr", "f\"ivR"},      {"fiver", "f\"ivRr", "f\"ivRr"},
      // An unstressed ae or eh one consonant after a stressed one is a schwa;
      // later marks and placeholders count for nothing.
      {"catapult", "k\"atap&lt", "k\"at&p&lt"},  {"appetizer", "\"apetIzR", "\"ap&tIzR"},
      {"celebrate", "\"se\"leb\"rA t", "\"se\"l&b\"rA t"},  {"hatchet", "h\"aCet", "h\"aC&t"},
      {"catnap", "k\"atnap", "k\"atnap"},       // two consonants
      {"bilat", "b\"ilat", "b\"ilat"},          // stressed ih
      // Spellings with endings the stress table does not list (ferreroh),
      // so that only the reduction shows.
      {"ferreroh", "f\"ererO", "f\"ererO"},      // the last but one of a word ending in a vowel
      {"elektrah", "\"elektr&", "\"elektr&"},     {"cezanh", "s&z\"an", "s&z\"an"},  // no stress before
      {"amap", "\"amap\"a", "\"amap\"a"},
      // An ae one consonant before the stressed vowel is a schwa.
      {"magenta", "ma\"Jent&", "m&\"Jent&"},  {"adobo", "a \"dObO", "& \"dObO"},
      {"alpaca", "al\"pak&", "al\"pak&"},     // two consonants
      {"dekoh", "de\"kO", "de\"kO"},          // eh
      // i, one consonant and a final o: the i as in "casino".
      {"nino", "n\"InO", "n\"EnO"},  {"Tito$C", "t\"I tO", "t\"E tO"},
      {"leino", "l\"InO", "l\"InO"},  {"typo", "t\"IpO", "t\"IpO"},  {"libro", "l\"IbrO", "l\"IbrO"},
      // A final -ette stressed, the vowel before it reduced.
      {"gazette", "g\"az&t", "g&z\"et"},  {"Godette$C", "g\"odet", "g&d\"et"},  {"chelette", "C\"el&t", "Sil\"et"},
      {"barrette", "b&r\"et", "b&r\"et"},  // stressed already
      {"ette", "\"et", "\"et"},           {"gazettes", "g\"az&ts", "g\"az&ts"},
      // A final -ee after b, f, g, l, p or t gives its stress to the first vowel.
      {"buzbee", "b^z\"bE", "\"b^zbE"},  {"Griffee$C", "grif\"E", "\"grifE"},  {"galilee", "g&lil\"E", "\"galilE"},
      {"jubilee", "J\"Ubil\"E", "J\"Ubil\"E"},  // the first mark stresses another vowel
      {"mcfee", "m&k\"fE", "m&k\"fE"},  // mc is a syllable of its own
      {"dundee", "d^n\"dE", "d^n\"dE"},  {"decree", "dE\"krE", "dE\"krE"},  // not after d or r
      {"portee", "\"p>rtE", "\"p>rtE"},  // stressed first already
      {"flee", "fl\"E", "fl\"E"},        {"bee", "\"bE", "\"bE"},  // no vowel before
      {"pottees", "p&t\"Ez", "p&t\"Ez"},  // not final
      // A stressed schwa spelt a, e or o, or a stressed ih spelt e, is the
      // letter's short vowel.
      {"band", "b\"&nd", "b\"and"},  {"Tent$C", "t\"^nt", "t\"ent"},  {"conch", "k\"^nC", "k\"onC"},
      {"expert", "\"ikspRt", "\"ekspRt"},
      {"sphere", "sf\"ir", "sf\"ir"},  {"exhort", "\"igz>rt", "\"igz>rt"},  // before r, ex before h
      // Three vowels stressed on the last, a mute e or an open syllable
      // before the last consonant: the first is stressed.
      {"germinate", "JRm&n\"At", "\"JRm&nAt"},  {"anemone", "&nim\"On", "\"animOn"},  {"latourette", "l&tUr\"et", "\"latUret"},
      {"kangaroo", "kaNg&r\"U", "kaNg&r\"U"},  // no consonant after the last vowel
      {"umbrella", "^mbr\"el&", "^mbr\"el&"},  // the last not stressed
      {"interval", "intR\"val", "intR\"val"},  // a closed syllable before it
      // Three vowels in -tion stressed on the first: the second is stressed.
      {"constrictions", "k\"onstrikS&nz", "k&nstr\"ikS&nz"},  {"abstraction", "\"abstrakS&n", "abstr\"akS&n"},
      {"fiction", "f\"ikS&n", "f\"ikS&n"},  // two vowels
      {"champion", "C\"ampE&n", "C\"ampE&n"},  // no t, s, c or x before it
      // A final -il or -yl after one consonant, unstressed, is a schwa.
      {"civil", "s\"ivil", "s\"iv&l"},  {"Sibyl$C", "s\"ibil", "s\"ib&l"},  {"fossil", "f\"osil", "f\"os&l"},
      {"anctil", "\"aNktil", "\"aNktil"},  // two consonants
      {"refil", "r&f\"il", "r&f\"il"},     // stressed
      // Name endings that put the stress on one vowel.
      {"kopetski", "k\"op&tskE", "k&p\"etskE"},  {"Tillotson$C", "til\"ots&n", "\"til&ts&n"},  {"salay", "s&l\"A", "\"salA"},
      {"kristensen", "krist\"ens&n", "\"krist&ns&n"},  {"galarneau", "g&lorn\"O", "\"galornO"},
      {"ski", "sk\"E", "sk\"E"},  {"bronson", "br\"ons&n", "br\"ons&n"},  // stressed as the lexicon does
      // The lexicon's stress for a listed ending among words of as many vowels.
      {"vladeck", "vl&d\"ek", "\"vladek"},  {"Harbeck$C", "h>rb\"ek", "\"h>rbek"},
      {"harbeck", "\"h>rbek", "\"h>rbek"},  // stressed there already
      {"vladux", "vl&d\"^ks", "vl&d\"^ks"},  // no listed ending
      {"kathleen", "kaTl\"En", "kaTl\"En"},  // "-een" splits, so "-en" does not apply
      // Stressed late before a learned ending: two vowels earlier said full, the
      // one between reduced; the main stress moves there only before -ary, -ous.
      {"hereditary", "hRed&t\"erE", "hR\"ed&terE"},
      {"calibration", "k&lIbr\"AS&n", "kal&br\"AS&n"},  {"Systematics$C", "sistem\"atiks", "sist&m\"atiks"},
      {"convocation", "k&nv&k\"AS&n", "konv&k\"AS&n"},  {"philanthropic", "filanTr\"opik", "fil&nTr\"opik"},
      {"vacillation", "v&sil\"AS&n", "vasil\"AS&n"},    // an i said "ih" stays
      {"notifications", "nOt&f&k\"AS&nz", "nOt&f&k\"AS&nz"},  // "-ification": three earlier
      {"exhilaration", "igzil\"RAS&n", "igzil\"RAS&n"},  // a stressed "R"
      // Five vowels or more stressed on a first "de", "e" or "re": the second is stressed, the first "ih".
      {"elimination", "\"elim&nAS&n", "il\"im&nAS&n"},  {"Deliberations$C", "d\"elibRAS&nz", "dil\"ibRAS&nz"},
      {"elevation", "\"el&vAS&n", "\"el&vAS&n"},  // four vowels
      {"eastimination", "\"Estim&nAS&n", "\"Estim&nAS&n"},  // two vowel letters
      {"rotation", "rOt\"AS&n", "rOt\"AS&n"},  {"alabama", "&l&b\"om&", "&l&b\"om&"},  // one vowel before; no such ending
      // Three vowels ending in a consonant, a light middle stressed short: the
      // first is stressed, the middle reduced, an e to "ih".
      {"abacus", "&b\"ak&s", "\"ab&k&s"},  {"Polhemus$C", "pOlh\"em&s", "\"pOlhim&s"},
      {"stefanik", "stif\"anik", "stif\"anik"},  {"prismatic", "prism\"atik", "prism\"atik"},  // before -ik, -ic
      {"adena", "&d\"en&", "&d\"en&"},        // ends in a vowel
      {"calendar", "k&l\"endR", "k&l\"endR"},  // two consonants after the middle
      {"Hanover$C", "h&n\"OvR", "\"hanOvR"},  // a long middle before "-er" is kept
      {"amateur", "&m\"AtR", "&m\"AtR"},      // a long middle elsewhere
      // Two vowels, a final short a, e or o before "t" or "ll" stressed: the first
      // is stressed, the last reduced, an e to "ih".
      {"barnet", "born\"et", "\"bornit"},  {"Harlot$C", "horl\"ot", "\"horl&t"},  {"udall", "yUd\">l", "\"yUd&l"},
      {"muskrat", "m^skr\"at", "m^skr\"at"},  // three consonants between: two words
      {"robot", "rOb\"ot", "rOb\"ot"},        // "-bot"
      {"discreet", "diskr\"Et", "diskr\"Et"},  // a long vowel
      // An "ae" one consonant before a stress the repairs moved is a schwa.
      {"pathetic", "p\"aTetik", "p&T\"etik"},  {"Kabuki$C", "k\"abUkE", "k&b\"UkE"},
      // Two vowels after a first a and a syllable's first consonants, the a
      // stressed: the second is stressed, the a a schwa.
      {"ashore", "\"aS>r", "&S\">r"},  {"Attack$C", "\"atak", "&t\"ak"},  {"adrift", "\"adrift", "&dr\"ift"},
      {"album", "\"alb&m", "\"alb&m"},     // two consonants that open no syllable
      {"accept", "\"aksept", "\"aksept"},  // "cc"
      {"anna", "\"an&", "\"an&"},          // ends in a vowel
      {"axid", "\"aksid", "\"aksid"},      // x
      {"alling", "\"aliN", "\"aliN"},      // "-ing"
      // A stressed first o before two consonant letters is short.
      {"dokken", "d\"Ok&n", "d\"ok&n"},  {"Pozner$C", "p\"OznR", "p\"oznR"},
      {"bolster", "b\"OlstR", "b\"OlstR"},  {"bohlen", "b\"Ol&n", "b\"Ol&n"},  // before l or h
      {"postal", "p\"Ost&l", "p\"Ost&l"},  {"koble", "k\"Ob&l", "k\"Ob&l"},  // "st", a final "-le"
      {"hoben", "h\"Ob&n", "h\"Ob&n"},  // one consonant
      // A final -le after a vowel letter adds no schwa.
      {"coile", "k\"Y&l", "k\"Yl"},  {"Misrule$C", "misr\"U &l", "misr\"U l"},  {"sayle", "s\"A^l ", "s\"Al "},
      {"hunkele", "h\"^Nk&l", "h\"^Nk&l"},  {"bohle", "b\"O&l", "b\"O&l"},  // a consonant letter before the l
      {"yule", "&l", "&l"},  // no vowel before the schwa
      {"bun", "b\"^n", "b\"^n"},     // u
      {"love", "l\"^v", "l\"^v"},    {"mother", "m\"^DR", "m\"^DR"},  {"comes", "k\"^mz", "k\"^mz"},
      {"bessell", "b&s\"&l", "b&s\"&l"},  // an e after the first vowel
      {"bandana", "b\"&nd&", "b\"&nd&"},  // vowels and letters do not match
      // Consonants the lexicon says otherwise.
      // A final "re" after a stop, f or v is a syllable.
      {"fibre", "f\"Ibr", "f\"IbR"},  {"Spectre$C", "sp\"ektr", "sp\"ektR"},  {"cambre", "k\"amb r", "k\"amb R"},
      {"wire", "w\"Ir", "w\"Ir"},      // after a vowel
      {"lyre", "l\"Ir", "l\"Ir"},      {"acre", "\"Akr", "\"AkR"},
      {"fibres", "f\"Ibrz", "f\"IbRz"},  {"Despres$C", "d\"esprz", "d\"espRz"},
      {"fibrez", "f\"Ibrz", "f\"Ibrz"},  // not "-res"
      {"fibrest", "f\"Ibrst", "f\"Ibrst"},  // not final
      {"re", "r", "r"},
      // "-sia", "-sian" after a vowel but o: "zh" and one schwa.
      {"asia", "\"AsE&", "\"AZ&"},  {"Caucasian$C", "k>k\"AsE^n", "k>k\"AZ^n"},  {"asians", "\"AzE^nz", "\"AZ^nz"},
      {"asias", "\"AsE^z", "\"AZ^z"},
      {"tunisia", "tUn\"i s\"E^", "tUn\"i Z\"^"},  // a mark on the iy stays for the syllable
      {"nicosia", "nik\"OsE^", "nik\"OsE^"},        // after o
      {"persia", "p\"RsE^", "p\"RsE^"},              // after a consonant
      {"asia", "\"AsE", "\"AsE"},     {"asian", "\"AsEn", "\"AsEn"},  // no schwa
      {"sia", "sE^", "sE^"},
      // A final "-cki" after a vowel in a name of six letters or more.
      {"bielecki", "bE\"lekE", "bE\"letskE"},  {"Bernacki$C", "bR\"nakE", "bR\"notskE"},
      {"potocki", "pO\"tokE", "pO\"tOtskE"},   {"sobecki", "sO\"bek E", "sO\"betsk E"},
      {"nicki", "n\"ikE", "n\"ikE"},           // shorter
      {"boyncki", "b\"YnkE", "b\"YnkE"},       // after a consonant
      {"bielecky", "bE\"lekE", "bE\"lekE"},    {"bielecki", "bE\"lekI", "bE\"lekI"},
      // A final "-wicz" after a vowel: a schwa, v, and the stress before it.
      {"markiewicz", "m\"orkEwiC", "m\"ork&viC"},  {"mazurkiewicz", "mazRk\"EwiC", "maz\"Rk&viC"},
      {"Urbanowicz$C", "Rb^n\"OiC", "Rb\"^n&viC"},  {"jurewicz", "J\"urwiC", "J\"ur&viC"},
      {"kucewicz", "kyUswiC", "kyUs&viC"},           // no stress mark to move
      {"sienkwicz", "s\"EnkwiC", "s\"EnkwiC"},     // after a consonant letter
      {"markiewicz", "m\"orkEwis", "m\"orkEwis"},  {"wicz", "wiC", "wiC"},
      // A final "-ewski": "eh f" for the rules' "uw" or "w".
      {"olszewski", "OlS\"UskE", "OlS\"efskE"},  {"wisniewski", "wisn\"EwskE", "wisn\"EefskE"},
      {"olszewski", "OlS\"UskI", "OlS\"UskI"},  {"ewski", "UskE", "UskE"},
      // A final "gn" after a vowel: the g silent, "ign" as "ay n".
      {"invisalign", "inv\"is&lign", "inv\"is&lIn"},  {"reign", "r\"Agn", "r\"An"},
      {"foreign", "f\">rign", "f\">rin"},           // "eign": the vowel stays
      {"signs", "s\"ignz", "s\"ignz"},              {"gn", "gn", "gn"},
      // Final letters the lexicon leaves silent; marks between the sounds stay.
      {"calais", "k&l\"Az", "k&l\"A"},      {"Servais$C", "sRv\"As", "sRv\"A"},   {"artois", "ort\"Yz", "ort\"wo"},
      {"courtois", "k>rt\"wos", "k>rt\"wo"},  {"boudreaux", "b\"Udr>ks", "b\"UdrO"}, {"leleux", "l\"el^k s", "l\"el O"},
      {"arseneault", "\"orsinOlt", "\"orsinO"},
      {"salk", "s\"alk", "s\">k"},          {"sidewalks", "s\"Idwo lks", "s\"Idw >ks"},
      {"dais", "d\"Az", "d\"Az"},           // four letters
      {"calais", "k&l\"Ez", "k&l\"Ez"},     // not the sounds the row repairs
      {"flax", "fl\"aks", "fl\"aks"},       {"alk", "alk", "alk"},
      // No y between r and uw.
      {"cruse", "kry\"Uz", "kr\"Uz"},  {"runion", "ryUny&n", "rUny&n"},
      {"mural", "my\"ur&l", "my\"ur&l"},  {"roya", "r\"Oy&", "r\"Oy&"},  // after another sound, before another vowel
      // Pairs of sounds the lexicon hardly has, over marks.
      {"gordji", "g\">rdJE", "g\">rJE"},  {"djerba", "d\"JRb&", "J\"Rb&"},  {"sjogren", "s\"JOgren", "S\"Ogren"},
      {"cor", "k\">R", "k\">r"},          {"nouvel", "n\"Wv&l", "n\"Uv&l"},       {"hedge", "h\"eJ", "h\"eJ"},
      {"d", "d", "d"},
      {"lehtinen", "l\"ehtin&n", "l\"etin&n"},  {"pohjola", "pOh\"JOl&", "pO\"JOl&"},  {"hjort", "hJ\">rt", "J\">rt"},
      {"ahoy", "&h\"Y", "&h\"Y"},  {"mayhew", "m\"AhyU", "m\"AhyU"},  {"rohwer", "r\"OhwR", "r\"OhwR"},  // before a vowel, y or w
      // A final "-owiak": "aw" for the rules' "ow".
      {"janowiak", "J^n\"OEak", "J^n\"WEak"},      {"janowiak", "J^n\"OEok", "J^n\"OEok"},
      // One syllable closed by "se" after a long vowel: the s voiced.
      {"brose", "br\"Os", "br\"Oz"},  {"Freese$C", "fr\"Es", "fr\"Ez"},  {"blase", "bl\"As", "bl\"Az"},
      {"house", "h\"Ws", "h\"Ws"},    {"muse", "my\"Us", "my\"Us"},    // ou, u: said s as often
      {"dextrose", "d\"ekstrOs", "d\"ekstrOs"},  {"lapse", "l\"aps", "l\"aps"},  // two syllables; a consonant
      {"hayse", "h\"As", "h\"Az"},
      // One s between ai, ea or oi and a vowel letter: z.
      {"weasel", "w\"Es&l", "w\"Ez&l"},  {"Raisor$C", "r\"AsR", "r\"AzR"},  {"poison", "p\"Ys&n", "p\"Yz&n"},
      {"grayson", "gr\"As&n", "gr\"As&n"},  {"measles", "m\"Es&lz", "m\"Es&lz"},  // ay; not before a vowel letter
      {"poisonweasel", "p\"Ys&nwEs&l", "p\"Ys&nwEs&l"},  // two such
      // ch between a single vowel letter and a consonant letter: k.
      {"buchman", "b\"^Cm&n", "b\"^km&n"},  {"Drachma$C", "dr\"aCm&", "dr\"akm&"},
      {"richmond", "r\"iCm&nd", "r\"iCm&nd"},  {"beachler", "b\"EClR", "b\"EClR"},  // rich; a vowel pair
      {"enrichment", "enr\"iCm&nt", "enr\"iCm&nt"},  {"chechnya", "C\"eCnE&", "C\"eCnE&"},  // -ment; two ch
      {"rachford", "r\"aCfRd", "r\"aCfRd"},  // before f
      // The ch of a name with a French ending: sh.
      {"michelle", "miC\"el", "miS\"el"},  {"Chalifoux$C", "C\"alifU", "S\"alifU"},
      {"hatchette", "h&C\"et", "h&C\"et"},  {"chechelle", "C&C\"el", "C&C\"el"},  // tch; two ch
      {"michel", "\"miCel", "\"miCel"},     // no such ending
      // An unstressed final -born or -fort: "er".
      {"welborn", "w\"elb>rn", "w\"elbRn"},  {"lefort", "l\"ef>rt", "l\"efRt"},
      {"lefort", "l&f\">rt", "l&f\">rt"},  {"unborn", "\"^nb>rn", "\"^nb>rn"},  // stressed; the word born
      // One syllable ending in ir or irr said "ih r": "er".
      {"sir", "s\"i r", "s\"R "},  {"Dirr$C", "d\"ir", "d\"R"},
      {"tapir", "t\"Ap&ir", "t\"Ap&ir"},  {"sire", "s\"Ir", "s\"Ir"},  // two syllables; not final
      // A final l after a consonant letter: a schwa before it.
      {"heinl", "h\"Inl", "h\"In&l"},  {"Wenzl$C", "w\"enzl", "w\"enz&l"},
      {"pfohl", "f\"Ol", "f\"Ol"},  {"brandl", "br\"and&l", "br\"and&l"},  {"karl", "k\"orl", "k\"orl"},  // h; said; r
      // A first ce of a name of three syllables or more ending in i or o: ch.
      {"cellini", "s&l\"EnE", "C&l\"EnE"},  {"Centeno$C", "sent\"enO", "Cent\"enO"},
      {"celso", "s\"elsO", "s\"elsO"},  {"celina", "s&l\"En&", "s&l\"En&"},  // two syllables; a
      {"cicero", "sis\"erO", "sis\"erO"},  // ci
      // ggi before a, o, u or at the end: jh.
      {"pileggi", "pil\"egE", "pil\"eJE"},  {"Reggio$C", "r\"egEO", "r\"eJEO"},
      {"biggie", "b\"igE", "b\"igE"},  {"goggio", "g\"ogEO", "g\"ogEO"},  // before e; another g
      // One syllable spelt "ar" and said "er": a stressed "aa r".
      {"char", "CR", "C\"or"},  {"lard", "l\"Rd", "l\"ord"},  {"yard", "yRd", "y\"ord"},  {"bars", "bRz", "b\"orz"},
      {"war", "wR", "wR"},        {"pearl", "p\"Rl", "p\"Rl"},  {"cigar", "s&g\"R", "s&g\"R"},  // w; ea; two vowels
      {"", "", ""},
  };
  for (const auto& c : cases) {
    std::string said = c.said;
    RepairRuleSounds(said, c.spelling);
    ReduceBeforeAMovedStress(said);
    RepairRuleConsonants(said, c.spelling);
    EXPECT_EQ(said, c.repaired) << c.spelling << " " << c.said;
  }
}

class LetterToSoundTest : public aPronunciationFixture {
 protected:
  // The rules' answer in the American alphabet; "-" when they give none.
  std::string rules(const std::string& word, bool removeDollarSuffix = false) {
    std::string out = "stale";
    if (!pronunciation().applyLetterToSoundRules(word, out, removeDollarSuffix)) {
      EXPECT_EQ(out, "") << word;
      return "-";
    }
    return out;
  }
};

TEST_F(LetterToSoundTest, RulesConsumeTheMarkedWord) {
  aSpeakMEntryList table = theSmithTable;
  table.insert(table.end(), {{"%b", "\x1D"},
                             {"%o", "\x06"},
                             {"%x", "\x2E\x80s"},  // k, then the s is matched again
                             {"%a", "\x05"},
                             {"%t", "\x21"},
                             {"*a", "\x10"},
                             {"*i", "\x0E"},
                             {"bu", "\x1D\x0B"},
                             {"cat", "\x2E\x05\x21"},
                             {"dog", "\x1E\x09\x1F"},
                             {"fly", "\x36\x13\x0E"},
                             {"smith", "\x29\x16\x03\x22\x28"}});
  start(table);
  const struct {
    const char* word;
    bool removeDollarSuffix;
    const char* pronunciation;
  } cases[] = {
      {"smith", false, "sm\"iT"},
      {"Smith", false, "sm\"iT"},          // found whole
      {"smith$C", true, "sm\"iT"},
      {"smith$c", true, "sm\"iT"},         // the marker after lower-casing
      {"smith$C", false, "-"},             // "$" has no rule
      {"box", false, "b\"oks"},
      {"mat", false, "m\"at"},
      {"smiq", false, "-"},                // a rule at the start, none later on
      {"dogs", false, "d>gz"},
      {"dog's", false, "d>gz"},
      {"cats", false, "kats"},
      {"flies", false, "flIz"},
      {"bus", false, "-"},                 // keeps its s: "bu" is not tried
      {"TAT", false, "tE-*-A-*-tE"},       // capitals not found whole are spelled
      {"I", false, "I"},
      {"s", false, "es"},
      {"pst", false, "pE-*-es-*-tE"},
      {"p-t", false, "-"},                 // no vowel and not all letters
  };
  for (const auto& c : cases) EXPECT_EQ(rules(c.word, c.removeDollarSuffix), c.pronunciation) << c.word;
}

TEST_F(LetterToSoundTest, NewWordsAreRewrittenBeforeTheRulesAndRepairedAfter) {
  start({{"%", ""},         {"%#", ""},         {"%a", "\x05"},     {"%e", "\x04"}, {"%f", "\x36"}, {"%h", "\x2B"},
         {"%i", "\x03"},    {"%ii", "\x03\x02"}, {"%k", "\x2E"},     {"%l", "\x13"}, {"%m", "\x16"}, {"%n", "\x17"},
         {"%q", "\x2E"},    {"%t", "\x21"},     {"%w", "\x14"},     {"%y", "\x02"}});
  EXPECT_EQ(rules("khan"), "k\"an");
  EXPECT_EQ(rules("lyft"), "l\"ift");
  EXPECT_EQ(rules("wii"), "w\"E");
  EXPECT_EQ(rules("aqqa"), "\"ak&");  // one k, then the a after the stressed one is a schwa
  EXPECT_EQ(rules("kattak"), "k\"at&k");
  // A y between a consonant and a vowel after the first vowel is a consonant.
  EXPECT_EQ(rules("kenya"), "k\"enya");
  EXPECT_EQ(rules("ayat"), "a\"Eat");  // a vowel before it
  // A first-vowel y in an open syllable is said as in "cycle".
  EXPECT_EQ(rules("wyman"), "w\"Iman");
  EXPECT_EQ(rules("wymman"), "w\"iman");  // closed: as in "gym"
  // A name of Italian look, read by its origin last.
  EXPECT_EQ(rules("kamini"), "k&m\"Eni");  // the stressed i as in "machine"
}

TEST_F(LetterToSoundTest, AnAnswerLeftWithoutAStressIsStressedOnItsFirstVowel) {
  // The stress falls on the first y, which its rule says as a consonant.
  start({{"%", ""}, {"%#", ""}, {"%a", "\x05"}, {"%t", "\x21"}, {"%y", "\x15"}});
  EXPECT_EQ(rules("yat"), "y\"at");
  EXPECT_EQ(rules("yatt"), "y\"at");
  EXPECT_EQ(rules("tatyat"), "t\"atyat");  // stressed already
}

TEST_F(LetterToSoundTest, AFirstUInAnOpenSyllableAtTheStartOrAfterAKSoundIsSaidYU) {
  // "cu" is read by one rule, so the y goes before the u's sound, not the k's
  // (an open u is marked U).
  start({{"%", ""},      {"%#", ""},      {"%a", "\x05"}, {"%c", "\x2E"}, {"%cu", "\x2E\x08"}, {"%cU", "\x2E\x08"},
         {"%k", "\x2E"}, {"%m", "\x16"}, {"%n", "\x17"}, {"%t", "\x21"}, {"%u", "\x08"},       {"%U", "\x08"},
         {"%e", ""},     {"%e|", ""},    {"%|", ""}});
  const struct {
    const char* word;
    const char* pronunciation;
  } cases[] = {
      {"utan", "y\"Utan"},
      {"kuta", "ky\"Uta"},
      {"cuta", "ky\"Uta"},
      {"utta", "\"Uta"},      // closed
      {"ut", "\"Ut"},         // closed at the end
      {"muta", "m\"Uta"},     // not after a k sound
      {"akuta", "&k\"Uta"},  // not the first vowel
      // One syllable closed by a silent e, after b, f, g, h or m.
      {"mute", "my\"Ut"},
      {"nute", "n\"Ut"},     // not after n
      {"amute", "&m\"Ut"},   // not the first letters
  };
  for (const auto& c : cases) EXPECT_EQ(rules(c.word), c.pronunciation) << c.word;
}

TEST_F(LetterToSoundTest, ThePlaceholderFollowsTheStressedLetterOfAGroup) {
  start({{"%", ""}, {"%#", ""}, {"%ae", "\x02\x04"}, {"%c", "\x2E"}, {"%i", "\x03"}, {"%t", "\x21"}, {"%|", ""}});
  // "aet": the stress is on the e, the last letter of the group "ae".
  EXPECT_EQ(rules("aet"), "E\"et");
  // "aeic" (marked "ae|ic"): the -ic stress falls on the a, the group's
  // first letter, so the placeholder follows the group's first sound.
  EXPECT_EQ(rules("aeic"), "\"Eeik");
}

TEST_F(LetterToSoundTest, PushedBackLettersKeepTheirStress) {
  start({{"%", ""}, {"%#", ""}, {"%b", "\x1D"}, {"%o", "\x80O"}, {"%O", "\x0A"}, {"%x", "\x2E\x29"}});
  EXPECT_EQ(rules("box"), "b\"Oks");
}

TEST_F(LetterToSoundTest, AStressMarkInARuleTurnsPlaceholdersIntoBlanks) {
  start({{"%", ""}, {"%#", ""}, {"%b", "\x1D"}, {"%o", "\x06"}, {"%x", "\x22\x2E\x29"}});
  // The placeholder after "o" becomes a blank; the rule's own mark moves
  // in front of it.
  EXPECT_EQ(rules("box"), "bo\" ks");
}

TEST_F(LetterToSoundTest, AnEmptyTableHasNoRulesAndNoLetterNames) {
  start({});
  EXPECT_EQ(rules("smith"), "-");
  EXPECT_EQ(rules("pst"), "-*--*-");  // spelled: the separators alone
}

TEST_F(LetterToSoundTest, RuleSetsThatNeverFinishGiveNothing) {
  const aSpeakMEntryList tables[] = {
      {{"%", ""}, {"%#", ""}, {"%a", "\x05"}, {"%x", "\x80x"}},    // never advances
      {{"%", ""}, {"%#", ""}, {"%a", "\x05"}, {"%x", "\x80xx"}},   // pushes back more than it eats
  };
  for (const auto& table : tables) {
    start(table);
    EXPECT_EQ(rules("ax"), "-");
  }
}

TEST_F(LetterToSoundTest, WordsTooLongForTheWorkingBufferGiveNothing) {
  start({{"%", ""}, {"%#", ""}, {"%a", "\x05"}, {"%d", "\x1E"}, {"%e", "\x04"}, {"%|", ""}});
  EXPECT_NE(rules(std::string(489, 'a')), "-");
  EXPECT_EQ(rules(std::string(491, 'a')), "-");
  // Fits as given, but not with the boundary the "-ed" suffix inserts.
  EXPECT_NE(rules(std::string(487, 'a') + "ed"), "-");
  EXPECT_EQ(rules(std::string(488, 'a') + "ed"), "-");
}

TEST_F(LetterToSoundTest, BritishResultsStayInLetterToSoundCodes) {
  start(theSmithTable, "", true);
  EXPECT_EQ(rules("smith"), "\x29\x16\x03\x22\x28");
  EXPECT_EQ(rules("pst"), "\x2C\x02-*-\x04\x29-*-\x21\x02");
}

}  // namespace
