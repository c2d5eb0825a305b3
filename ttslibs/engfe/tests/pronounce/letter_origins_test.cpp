// Names read by the look of their origin after the letter rules: which
// words are taken for such names, and what changes in their vowels and
// stress.

#include <gtest/gtest.h>

#include "pronounce/letter_to_sound_word.h"

namespace {

TEST(ReadByOriginTest, NamesOfRomanceOrJapaneseLookAreStressedBeforeTheLastAndTheirVowelsRead) {
  const struct {
    const char* spelling;
    const char* said;  // the rules' answer
    const char* read;
  } cases[] = {
      // The stress moves to the syllable before the last; a and i as the lexicon reads them there.
      {"albini", "\"albinE", "olb\"EnE"},
      {"Adinolfi$C", "&d\"inOlfE", "odEn\"OlfE"},  // a name; an open first a two before the stress is full
      {"zamorano", "z&m>r\"onO", "zom>r\"onO"},
      {"capelli", "kap\"elE", "k&p\"elE"},       // right before it, reduced
      {"casola", "k&s\"Ol&", "k&s\"Ol&"},         // the rules' schwa kept
      {"madruga", "madr\"Ug&", "madr\"Ug&"},      // not before two consonants
      {"petitto", "pet\"itO", "pet\"EtO"},        // a stressed i before tt, zz, cc
      {"polizzi", "pOl\"izE", "pOl\"EzE"},
      {"pizzo", "p\"izO", "p\"izO"},              // not a first one
      {"pizzolato", "pEzOl\"otO", "pEtsOl\"otO"},  // a zz before a syllable not the last as "ts"
      {"mazzone", "m&z\"On", "mots\"OnE"},         // its e said
      {"marchetti", "morC\"etE", "mork\"etE"},      // a ch before e or i after r or c as "k"
      {"rochella", "r&C\"el&", "rOC\"el&"},         // not after a vowel
      {"bruschetta", "br^SC\"et&", "brUSC\"et&"},   // nor after s
      {"camilla", "k&m\"il&", "k&m\"il&"},        // nor before ll
      {"sindoni", "sind\"OnE", "sEnd\"OnE"},       // a first i closed before the stress
      {"mistretta", "mistr\"et&", "mistr\"et&"},   // not before s
      {"militello", "milEt\"elO", "mElEt\"elO"},   // or open two before it
      {"milardo", "mil\"ordO", "mil\"ordO"},       // not right before it
      {"dimarzo", "dim\"orzO", "dim\"orzO"},       // nor di-
      {"desanti", "des\"ontE", "dis\"ontE"},       // an unstressed de- as "dih"
      {"delucchi", "del\"UkE", "del\"UkE"},        // not del-
      {"alfredo", "alfr\"edO", "olfr\"AdO"},       // a stressed e in -edo as in "day"
      {"castellucci", "k\"ast&lUCE", "kost&l\"UCE"},  // a closed u stressed, the unstressed e kept
      {"lumbo", "l\"^mbO", "l\"^mbO"},              // but not a first one stressed
      {"nuzzo", "n\"^zO", "n\"UzO"},                // unless before a doubled consonant
      {"motto", "m\"OtO", "m\"otO"},                // a first o so stressed as in "cot"
      {"rosso", "r\"OsO", "r\"OsO"},                // not before ss
      {"cotto", "k\"OtO", "k\"OtO"},                // nor after a first c
      {"takashima", "t&k\"aSEm&", "tokoS\"Em&"},     // sh closes the syllable
      {"lamberti", "l&mb\"RtE", "lomb\"ertE"},       // a stressed e keeps its sound before r
      {"bernardo", "bRn\"ordO", "bRn\"ordO"},        // other vowels before r are left
      {"mazzoni", "m\"az&nE", "mots\"OnE"},
      // German names in -eke, -ecke, -eker: the e before the k as in "pick",
      // the stress a syllable earlier where the rules put it on that e.
      {"goedecke", "gOd\"ek", "g\"Odik"},
      {"reinecke", "r\"Inek", "r\"Inik"},
      {"henneke", "\"henE k", "\"heni k"},  // a space before the k
      {"redeker", "r\"EdEkR", "r\"EdikR"},
      {"honecker", "h\"OnekR", "h\"OnekR"},  // not -ecker
      {"kawamoto", "k&wom\"OtO", "kowom\"OtO"},  // a w before a, after a vowel
      {"kawena", "kaw\"en&", "kaw\"en&"},         // but no other w
      {"ferranti", "fer\"antE", "fer\"antE"},       // a stressed a before nt, ll, st as in "cat"
      {"morando", "m>r\"andO", "m>r\"ondO"},         // but before nd "o"
      {"biasi", "bI\"osE", "bE\"osE"},               // an i before a vowel
      {"viana", "vE\"on&", "vE\"an&"},               // -iana as in "Diana"
      {"cibro", "s\"ibrO", "s\"ibrO"},               // a stressed i before br is closed
      {"tabrini", "t&br\"inE", "t&br\"EnE"},          // an unstressed a before br is open
      {"sofa", "s\"Of&", "s\"Of&"},                   // read alike
      {"scaletta", "sk&l\"et&", "sk&l\"et&"},
      // A c softened by e or i inside the name is said as in "cello".
      {"barcelo", "b>rs\"elO", "b>rC\"elO"},
      {"annunciata", "&n^nS\"ot&", "onUnC\"ot&"},  // the i only softens it; a closed u
      {"crescenzi", "kr&s\"enzE", "kr&s\"enzE"},    // not after s
      {"cellini", "s&l\"EnE", "C&l\"EnE"},          // at the start too in names in -i
      {"cepeda", "s&p\"Ed&", "s&p\"Ed&"},          // but not in others (Spanish)
      // An i that only softens c or g: its vowel goes, the consonant is soft.
      {"giordano", "g\"I>rdonO", "J>rd\"onO"},
      {"cacciola", "k\"asEOl&", "koC\"Ol&"},
      {"sciandra", "s\"Iandr&", "S\"andr&"},
      {"Ciano", "C\"EonO", "C\"onO"},
      {"Giusti$C", "g\"I^stEE", "g\"I^stEE"},  // the vowels do not match one for one
      // Marks before the stressed vowel go, later ones stay.
      {"bonomini", "\"bon\"Om in\"E", "bOnOm \"En\"E"},
      // -ica is stressed a syllable earlier, its i kept; the rules' stress goes.
      {"kubica", "kyUb\"ik&", "ky\"Ubik&"},
      {"kubico", "kyUb\"ikO", "kyUb\"EkO"},
      // -ante, and -one after an i or two consonants: the final e is said.
      {"martone", "mort\"On", "mort\"OnE"},
      {"mangione", "manJE\"On", "monJ\"OnE"},
      {"escalante", "esk\"al&nt", "eskol\"ontE"},
      {"marrone", "m\"orOnE", "m\"orOnE"},  // the vowels do not match one for one: left alone
      // Two syllables in a, one consonant, -one: the e silent, the o stressed.
      {"pavone", "p\"avOn", "p&v\"On"},
      {"Scavone$C", "sk\"avOn", "sk&v\"On"},
      {"mahone", "m\"ahOn", "m\"ahOn"},  // not after h
      {"pedone", "p\"edOn", "p\"edOn"},  // nor another vowel
      {"millstone", "milst\"On", "milst\"On"},
      {"avallone", "&v\"al&n", "&v\"al&n"},
      {"mcelhone", "m\"ak&lhOn", "m\"ak&lhOn"},
      {"milone", "mil\"On", "mil\"On"},
      {"brione", "br\"IOn", "brE\"OnE"},  // -ione
      // -ez names of three syllables or more.
      {"martinez", "m\"ortinez", "mort\"Enez"},
      {"hernandez", "hRn\"andez", "hRn\"andez"},  // -andez as in "cat"
      {"gamez", "g\"am&z", "g\"am&z"},           // not of two
      // The plural of such a word in -a, of three syllables or more.
      {"gorditas", "g>rd\"it&z", "g>rd\"Et&z"},
      {"mojitos", "mOJ\"itOz", "mOJ\"itOz"},  // not in -os
      {"lamas", "l\"am&z", "l\"am&z"},       // nor of two syllables
      // Not taken for such names.
      {"gotha", "g\"OT&", "g\"OT&"},           {"kowalski", "k&w\"olskE", "k&w\"olskE"},
      {"studio", "st\"UdEO", "st\"UdEO"},      {"mafia", "m\"ofE&", "m\"ofE&"},
      {"jacko", "J\"akO", "J\"akO"},           {"taxi", "t\"aksE", "t\"aksE"},
      {"bakeo", "b\"AkEO", "b\"AkEO"},         // a vowel before the final one
      {"amo", "\"amO", "\"amO"},               {"brno", "b&rn\"O", "b&rn\"O"},  // too short, one vowel
      {"tequila", "t&k\"El&", "t&k\"El&"},     {"deniro2", "d&n\"irO", "d&n\"irO"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    std::string said = c.said;
    ReadByOrigin(said, c.spelling);
    EXPECT_EQ(said, c.read) << c.spelling << " " << c.said;
  }
}

TEST(ReadSlavicVowelsTest, PolishNamesHaveTheirVowelsBeforeTheStressReducedAndDzJSaidAsThatSpelling) {
  const struct {
    const char* spelling;
    const char* said;  // the rules' answer
    const char* read;
  } cases[] = {
      // An "ow" before the stress is reduced; not a stressed one, nor one that begins the word.
      {"kotarski", "kOt\"orskE", "k&t\"orskE"},
      {"potocki", "pOt\"OtskE", "p&t\"OtskE"},
      {"Kozikowski$C", "kOzik\">fskE", "k&zik\">fskE"},  // a name
      {"olkowski", "Olk\">fskE", "Olk\">fskE"},
      {"tomaszewski", "t&maS\"efskE", "t&m&S\"efskE"},  // an "ae" as well
      {"adamowski", "ad&m\">fskE", "ad&m\">fskE"},
      // An "ao r" or "aa r" before a consonant and the stress is "er".
      {"borkowski", "b>rk\">fskE", "bRk\">fskE"},
      {"garczynski", "gorC\"inskE", "gRC\"inskE"},
      {"korenski", "k>r\"enskE", "k>r\"enskE"},  // not before the stressed vowel
      {"borkortski", "b>rk>rt\"OskE", "bRkRt\"OskE"},  // the stressed "ow" kept after two
      {"kotski", "kOtskE", "kOtskE"},                  // no stress mark: left alone
      // A stressed a before "s k" or "l s k" is "aa"; not before other sounds.
      {"domzalski", "d&mz\"alskE", "d&mz\"olskE"},
      {"laskowska", "l\"ask>fsk&", "l\"osk>fsk&"},
      {"kubacka", "k&b\"atsk&", "k&b\"atsk&"},
      {"zabinski", "z&b\"inskE", "z&b\"inskE"},
      {"slaski", "s\"laskE", "s\"loskE"},  // the mark inside the first consonants
      // A stressed a before the sh of sz or the ch of cz is "aa", whatever the ending.
      {"blaszak", "b\"la S&k", "b\"lo S&k"},
      {"kaczor", "k\"aCR", "k\"oCR"},
      {"kotacz", "kOt\"aC", "kOt\"oC"},  // nothing else of such names read
      {"machek", "m\"aCek", "m\"aCek"},  // a ch
      {"kasza", "k&S\"a", "k&S\"a"},     // an a after the sh
      // A dz is "jh", and then a j is left.
      {"niedzielski", "nEdz\"ElskE", "nEJ\"ElskE"},
      {"jagodzinski", "J&godz\"inskE", "J&goJ\"inskE"},
      // Without dz, the j of -ski and -cki is "y", not of -wicz.
      {"trojanowski", "trOJ&n\">fskE", "tr&y&n\">fskE"},
      {"jurkowski", "JRk\">fskE", "yRk\">fskE"},
      {"jurewicz", "J\"ur&viC", "J\"ur&viC"},
      // A first w before a vowel is "v"; not one before a consonant, nor one inside.
      {"wisinski", "wis\"inskE", "vis\"inskE"},
      {"Winnicki$C", "w&n\"itskE", "v&n\"itskE"},
      {"wrobelski", "rOb\"elskE", "r&b\"elskE"},
      {"zawacki", "z&w\"otskE", "z&w\"otskE"},
      // A ch is "h" when the rules said each ch "ch", and no other letters so.
      {"pacholski", "p&C\"OlskE", "p&h\"OlskE"},
      {"wachowski", "w&C\">fskE", "v&h\">fskE"},
      {"chichowski", "CEC\">fskE", "hEh\">fskE"},
      {"chlebowski", "hl&b\">fskE", "hl&b\">fskE"},
      {"kochanczyk", "kOC\"anCik", "k&C\"anCik"},  // not with cz
      {"rachelski", "r&C\"elSkE", "r&h\"elSkE"},
      {"chekski", "C\"ekskE", "h\"ekskE"},
      {"cechski", "sekC\"EskE", "sekh\"EskE"},
      {"czechski", "Cek\"EskE", "Cek\"EskE"},
      {"cicholski", "CiC\"OlskE", "CiC\"OlskE"},  // a C said for other letters too
      // A final -czak is "ch ae k".
      {"franczak", "fr\"anC&k", "fr\"anCak"},
      {"szymczak", "S\"im&C^k", "S\"im&Cak"},
      {"kiszczak", "k\"iSk&k", "k\"iSk&k"},  // not when the rules said no ch
      {"grzeszak", "grz\"eS&k", "grz\"eS&k"},  // nor -szak
      // Other endings are left alone.
      {"wilson", "w\"ils&n", "w\"ils&n"},
      {"kotaro", "kOt\"orO", "kOt\"orO"},
      {"borkow", "b>rk\"W", "b>rk\"W"},
      {"ski", "sk\"E", "sk\"E"},  // too short
      {"", "", ""},
  };
  for (const auto& c : cases) {
    std::string said = c.said;
    ReadSlavicVowels(said, c.spelling);
    EXPECT_EQ(said, c.read) << c.spelling << " " << c.said;
  }
}

}  // namespace
