#!/usr/bin/env python3
"""How well a recogniser understands the default channel, beside Flite kal16.

    listen.py [--tts PATH] [--sentences FILE]... [--keep DIR] [--show]
              [--only ENGINE] [--jobs N] [--against DIR] [--setup-dir DIR]
              [--rate HZ]

Speaks every sentence of the sentence lists (by default the everyday tuning
set sentences.txt and the unpredictable sentences unpredictable.txt beside
this script) through the engine's default 16 kHz channel and through
"flite -voice kal16", transcribes each WAV with pocketsphinx (en-us model)
and prints the word error rate of both in the same run, list by list.
Installs pocketsphinx, pocketsphinx-en-us and flite with apt when they are
missing. Works on cores 2-7 with at most three processes at a time (--jobs,
at most four). --keep DIR keeps the WAV files and transcripts; --show prints
every sentence whose transcript differs from the reference; --against DIR
compares with a run kept in DIR, sentence by sentence, and gives the noise
band of the difference; --setup-dir DIR has the engine read its set-up
files from DIR (a trial channel file beside the built ones). --rate 8000
or 11025 speaks our side through that rate's default channel instead (the
recogniser hears it resampled to 16 kHz).

Not a test: the figures are a listening measure for tuning the voice.
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "scripts"))
import speak  # noqa: E402

RATE = 16000
# The default channel of each rate the engine offers.
SETUP_FILES = {8000: "xengusg.08m.chn", 11025: "xengusg.11m.chn", 16000: "xengusg.16m.chn"}
MODEL = "/usr/share/pocketsphinx/model/en-us"
PACKAGES = {"pocketsphinx": "pocketsphinx_continuous", "pocketsphinx-en-us": MODEL, "flite": "flite"}
JOBS = 3
# The everyday tuning set and the unpredictable sentences.
SETS = ["sentences.txt", "unpredictable.txt"]

ONES = ["zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
        "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen",
        "nineteen"]
TENS = ["", "", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety"]


def install_missing():
    missing = [package for package, path in PACKAGES.items()
               if not (shutil.which(path) or os.path.exists(path))]
    if missing:
        print("installing " + " ".join(missing), flush=True)
        prefix = [] if os.geteuid() == 0 else ["sudo"]
        subprocess.run(prefix + ["apt-get", "install", "-y"] + missing, check=True,
                       stdout=subprocess.DEVNULL)


def spelt(number):
    """A whole number below a million as words, the way both engines read it."""
    if number < 20:
        return ONES[number]
    if number < 100:
        return TENS[number // 10] + ("" if number % 10 == 0 else " " + ONES[number % 10])
    if number < 1000:
        rest = number % 100
        return ONES[number // 100] + " hundred" + ("" if rest == 0 else " " + spelt(rest))
    rest = number % 1000
    return spelt(number // 1000) + " thousand" + ("" if rest == 0 else " " + spelt(rest))


def words(text):
    """Lower-case words without punctuation; digits spelt out."""
    text = re.sub(r"\d+", lambda match: " " + spelt(int(match.group())) + " ", text.lower())
    text = re.sub(r"[^a-z' ]+", " ", text.replace("-", " "))
    return [word.strip("'") for word in text.split() if word.strip("'")]


def errors(reference, heard):
    """Word-level edit distance."""
    row = list(range(len(heard) + 1))
    for i, word in enumerate(reference, 1):
        previous, row[0] = row[0], i
        for j, other in enumerate(heard, 1):
            previous, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, previous + (word != other))
    return row[-1]


def as_16k_mono(path):
    """The path of the file as 16-bit mono at 16 kHz, as the model needs."""
    with wave.open(path, "rb") as audio:
        if audio.getframerate() == RATE and audio.getnchannels() == 1 and audio.getsampwidth() == 2:
            return path
    converted = path[:-4] + ".16k.wav"
    subprocess.run(["sox", path, "-r", str(RATE), "-c", "1", "-b", "16", converted], check=True)
    return converted


def transcribe(folder, names):
    """Transcripts of folder/NAME.wav for each name, one recogniser process for all."""
    listing = os.path.join(folder, names[0] + ".ctl")
    found = os.path.join(folder, names[0] + ".hyp")
    with open(listing, "w") as out:
        out.write("".join(name + "\n" for name in names))
    subprocess.run(
        ["pocketsphinx_batch", "-adcin", "yes", "-adchdr", "44", "-cepdir", folder, "-cepext", ".wav",
         "-ctl", listing, "-hyp", found, "-hmm", MODEL + "/en-us", "-lm", MODEL + "/en-us.lm.bin",
         "-dict", MODEL + "/cmudict-en-us.dict", "-logfn", os.devnull],
        check=True, stdout=subprocess.DEVNULL)
    heard = {}
    with open(found) as lines:
        for line in lines:
            match = re.match(r"(.*) \((\S+) [-\d]+\)$", line.rstrip("\n"))
            if match:
                heard[match.group(2)] = match.group(1)
    return {name: heard.get(name, "") for name in names}


SETUP_DIR = []  # the engine's own channel folder unless --setup-dir


def ours(tts, text, path, rate=RATE):
    # The front end's notes on rare tag sequences would bury the figures.
    audio = speak.speak(tts, SETUP_DIR[0] if SETUP_DIR else "", SETUP_FILES[rate], rate, text,
                        messages=subprocess.DEVNULL)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(audio)


def flite(_, text, path, rate=RATE):
    subprocess.run(["flite", "-voice", "kal16", "-t", text, "-o", path], check=True)


ENGINES = {"ours": ours, "flite": flite}


def job(tts, rate, folder, engine, name, text):
    """Speaks one sentence; the name of its 16 kHz mono WAV file."""
    path = os.path.join(folder, name + ".wav")
    ENGINES[engine](tts, text, path, rate)
    if as_16k_mono(path) != path:
        os.replace(as_16k_mono(path), path)
    return name


def kept_transcripts(folder):
    with open(os.path.join(folder, "transcripts.txt")) as lines:
        return dict(line.rstrip("\n").split("\t", 1) for line in lines if "\t" in line)


def paired_difference(label, engine, sentences, heard, folder):
    """The change in errors against an earlier run's transcripts, with twice
    the standard error of the per-sentence differences: the noise band."""
    before = kept_transcripts(folder)
    differences = []
    for index, text in enumerate(sentences):
        name = "%s-%s-%03d" % (engine, label, index)
        if name not in before:
            return "%-13s %-5s no earlier transcripts in %s" % (label, engine, folder)
        reference = words(text)
        differences.append(errors(reference, words(heard[name])) - errors(reference, words(before[name])))
    count = len(differences)
    mean = sum(differences) / count
    spread = (sum((d - mean) ** 2 for d in differences) / max(count - 1, 1)) ** 0.5
    return "%-13s %-5s %+d errors against %s (noise band +-%.0f)" % (
        label, engine, sum(differences), folder, 2.0 * spread * count ** 0.5)


def read_sentences(path):
    with open(path, encoding="latin-1") as listing:
        return [line.strip() for line in listing if line.strip() and not line.startswith("#")]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tts", default=os.path.join(ROOT, "build", "rel", "bin", "tts"))
    parser.add_argument("--sentences", action="append",
                        help="a sentence list (may be repeated; default: %s)" % " and ".join(SETS))
    parser.add_argument("--keep")
    parser.add_argument("--show", action="store_true")
    parser.add_argument("--only", choices=sorted(ENGINES), help="one engine alone, for quick A/B runs")
    parser.add_argument("--jobs", type=int, default=JOBS, choices=range(1, 5))
    parser.add_argument("--against", metavar="DIR",
                        help="a folder kept by an earlier run: per-sentence paired difference with it")
    parser.add_argument("--setup-dir", metavar="DIR",
                        help="where the engine finds the channel files (default: its own channel folder)")
    parser.add_argument("--rate", type=int, default=RATE, choices=sorted(SETUP_FILES),
                        help="our channel's rate (flite keeps its own 16 kHz)")
    arguments = parser.parse_args()
    if arguments.setup_dir:
        SETUP_DIR.append(os.path.abspath(arguments.setup_dir))
    if not os.access(arguments.tts, os.X_OK):
        sys.exit("no engine at %s (build the tts and engine_data targets, or give --tts)" % arguments.tts)
    install_missing()
    # Cores 0 and 1 stay free for timing runs; the children inherit this.
    available = os.sched_getaffinity(0) & set(range(2, 8))
    if available:
        os.sched_setaffinity(0, available)
    paths = arguments.sentences or [os.path.join(HERE, name) for name in SETS]
    sets = [(os.path.splitext(os.path.basename(path))[0], read_sentences(path)) for path in paths]
    engines = [arguments.only] if arguments.only else list(ENGINES)
    folder = arguments.keep or tempfile.mkdtemp(prefix="listen-")
    os.makedirs(folder, exist_ok=True)
    jobs = arguments.jobs
    heard = {}
    items = [(engine, "%s-%s-%03d" % (engine, label, index), text)
             for label, sentences in sets for index, text in enumerate(sentences) for engine in engines]
    try:
        with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
            names = list(pool.map(lambda item: job(os.path.abspath(arguments.tts), arguments.rate, folder, *item), items))
            for part in pool.map(lambda share: transcribe(folder, share),
                                 [names[start::jobs] for start in range(min(jobs, len(names)))]):
                heard.update(part)
    finally:
        if not arguments.keep:
            shutil.rmtree(folder, ignore_errors=True)
    for label, sentences in sets:
        total = sum(len(words(text)) for text in sentences)
        for engine in engines:
            wrong = 0
            for index, text in enumerate(sentences):
                name = "%s-%s-%03d" % (engine, label, index)
                reference = words(text)
                count = errors(reference, words(heard[name]))
                wrong += count
                if arguments.show and count:
                    print("%-5s %3d  %s\n           heard: %s" % (engine, index + 1, " ".join(reference),
                                                                   heard[name]))
            print("%-13s %-5s WER %5.1f %%  (%d errors in %d words)"
                  % (label, engine, 100.0 * wrong / total, wrong, total))
            if arguments.against:
                print(paired_difference(label, engine, sentences, heard, arguments.against))
    if arguments.keep:
        with open(os.path.join(folder, "transcripts.txt"), "w") as out:
            for name, transcript in sorted(heard.items()):
                out.write("%s\t%s\n" % (name, transcript))
    return 0


if __name__ == "__main__":
    sys.exit(main())
