// Ordinary Italian prose through the finite-state front end on the
// generated kit: the cost of a word, lexicon words and letter rules, a
// few numbers and dates as everyday text has them.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "cppbase/message_list.h"
#include "../tests/italian_channel.h"

namespace {

// The pieces join into one string, so the blank ending each piece keeps its last word apart from
// the next. The text is Latin-1, and the blank after "\xF2" also ends that escape.
const char* const prose =
    "La mattina il paese si sveglia presto. Il fornaio apre la bottega alle sei e mezza, quando le strade sono "
    "ancora vuote e l'aria sa di pane caldo. Poco dopo arrivano i primi clienti: un anziano signore che compra "
    "sempre due panini, una maestra che corre verso la scuola, qualche operaio diretto al cantiere vicino al "
    "fiume. Nel 1998 la piazza fu rifatta con pietre chiare, e da allora ogni domenica ospita un piccolo "
    "mercato. I contadini portano verdura, formaggi e miele; i bambini giocano intorno alla fontana mentre i "
    "genitori chiacchierano. D'estate arrivano molti turisti, attratti dalle colline e dai vigneti che "
    "circondano il borgo. Il comune conta circa 3.500 abitanti, ma in agosto la popolazione quasi raddoppia. "
    "La biblioteca, aperta tre giorni alla settimana, custodisce libri antichi e fotografie della vecchia "
    "ferrovia, chiusa il 15 marzo 1967. Gli anziani ricordano ancora il fischio del treno che attraversava la "
    "valle. Oggi una pista ciclabile segue il tracciato dei binari e porta fino al lago, dove si pu\xF2 "
    "noleggiare una barca o semplicemente sedersi all'ombra degli alberi. La sera, dopo cena, molti tornano in "
    "piazza per un gelato o una passeggiata. Le luci si accendono una dopo l'altra, le campane suonano le "
    "nove e il paese, lentamente, si prepara a dormire.";

// Counts the places where a word starts, so a run of blanks adds nothing and an empty text gives
// 0: "a  b" gives 2.
std::size_t WordCount(const std::string& Text) {
  std::size_t words = 0;
  bool inWord = false;
  for (const char c : Text) {
    // Only the space separates words; a tab or line break would count as part of one. "l'aria" and
    // "3.500" are one word each.
    const bool blank = c == ' ';
    if (!blank && !inWord) ++words;
    inWord = !blank;
  }
  return words;
}

// One pass over the prose a iteration; items are the text's words.
void BM_ItalianProse(benchmark::State& state) {
  // Checked before the channel is built, so a build without the lexicon reports why instead of
  // timing a set-up that cannot work.
  if (!std::filesystem::exists(TTS_ITALIAN_KIT_DIR "/litaits.s2l.fsm")) {
    state.SkipWithError("no Italian kit: the public Italian lexicon was not installed at build time");
    return;
  }
  // Built outside the timed loop, so loading the kit is not part of the cost of a word.
  anItalianChannel channel(TTS_ITALIAN_KIT_DIR);
  if (channel.block == nullptr) {
    state.SkipWithError("set-up failed");
    return;
  }
  const std::string text = prose;
  for (auto _ : state) {
    // A new list for each pass keeps messages from piling up across iterations; making it is timed
    // too.
    aMessageList messages{true};
    benchmark::DoNotOptimize(channel.say(text, messages));
  }
  // The total covers all passes, so the reported item rate is words per second.
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * WordCount(text)));
}
BENCHMARK(BM_ItalianProse)->Unit(benchmark::kMillisecond);

}  // namespace
