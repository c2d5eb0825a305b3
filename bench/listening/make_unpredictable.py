#!/usr/bin/env python3
"""Writes unpredictable.txt: grammatical sentences whose words do not predict
one another, so a listener cannot mend a poorly heard word from context.

    make_unpredictable.py [--count N] [--seed S]... [--out FILE]

Five structures, taken in turn: an intransitive verb with a prepositional
phrase, adjective-noun-transitive verb, an imperative, a wh-question and a
relative clause. The words come from the lists below (common one- and
two-syllable words). Each seed writes N sentences in turn, none repeating an
earlier one; the same seeds always write the same list, so a seed added
later keeps the sentences of the earlier ones.
"""
import argparse
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))

NOUNS = """
apple arm bag ball bank bed bell bird boat bone book bottle box bread bridge
brother button cake car card chair cheese church clock cloud coat corner
cotton cow cup desk dinner dog door dress drink egg engine eye face farm
father field finger fire fish flag floor flower foot fork garden gate girl
glass glove goat gold grass hair hammer hand hat heart hill horse house island
jacket key kitchen knife lady lake leaf letter line lion market meat milk
money monkey moon morning mother mountain mouth nail neck needle nose ocean
office orange paper pencil parrot pillow pipe plate pocket potato rabbit
river road rock roof room salt sand school season shadow sheep shirt shoe
sister sky snake snow soap sock soldier spoon star stone street sugar summer
table teacher thumb ticket tiger tongue tower train tree truck valley wall
water window winter wire woman wood yellow
""".split()

ADJECTIVES = """
angry bitter black blue bright broken busy cheap clean clever cold common
dark deep dirty dry early empty fair famous fat flat fresh full gentle
golden good great green grey happy hard heavy hollow honest hot huge kind
large late lazy little long loud lucky narrow new nice old pale plain
pretty proud quick quiet rich round rough sad sharp short silent silver
simple slow small smooth soft sour strange strong sudden sweet tall thick
thin tiny warm weak wet white wide wild wise young
""".split()

# Intransitive verbs in the past tense, each with the prepositions that fit it.
INTRANSITIVE = """
jumped:over,under,behind,across walked:through,across,into,past
slept:under,behind,beside,near laughed:at,behind,near,beside
waited:for,behind,near,under danced:around,across,beside,behind
fell:into,under,behind,across ran:through,into,past,around
stood:near,behind,beside,under swam:across,under,through,past
sang:to,near,behind,under flew:over,through,past,across
rolled:into,under,past,across sat:on,near,beside,behind
climbed:over,into,onto,across looked:at,into,behind,through
""".split()

TRANSITIVE_PAST = """
pushed pulled washed opened closed painted carried kicked followed watched
touched dropped caught bought sold found lost broke drank ate cut held
moved turned kept sent took brought built burned cleaned counted covered
filled fixed helped hid lifted liked married mixed packed picked saved
""".split()

TRANSITIVE_BASE = """
push pull wash open close paint carry kick follow watch touch drop catch
buy sell find break drink eat cut hold move turn keep send take bring
build burn clean count cover fill fix help hide lift like mix pack pick
save
""".split()

WH = ["how", "where", "when", "why"]
AUXILIARY = ["does", "did"]
CONJUNCTIONS = ["and", "or"]


def phrase(rng, adjective=False):
    """'the [adjective] noun'."""
    words = ["the"]
    if adjective:
        words.append(rng.choice(ADJECTIVES))
    words.append(rng.choice(NOUNS))
    return words


def intransitive(rng):
    verb, prepositions = rng.choice(INTRANSITIVE).split(":")
    return phrase(rng) + [verb, rng.choice(prepositions.split(","))] + phrase(rng, True), "."


def transitive(rng):
    return phrase(rng, True) + [rng.choice(TRANSITIVE_PAST)] + phrase(rng), "."


def imperative(rng):
    return ([rng.choice(TRANSITIVE_BASE)] + phrase(rng) + [rng.choice(CONJUNCTIONS)]
            + phrase(rng, True)), "."


def question(rng):
    return ([rng.choice(WH), rng.choice(AUXILIARY)] + phrase(rng) + [rng.choice(TRANSITIVE_BASE)]
            + phrase(rng, True)), "?"


def relative(rng):
    return (phrase(rng) + [rng.choice(TRANSITIVE_PAST)] + phrase(rng) + ["that"]
            + [rng.choice(INTRANSITIVE).split(":")[0]]), "."


STRUCTURES = [intransitive, transitive, imperative, question, relative]
# The first seed wrote the first 250 sentences; the second doubled the list
# to narrow the noise band of a change.
SEEDS = [84, 85]


def sentences(count, seeds):
    made = []
    seen = set()
    for seed in seeds:
        rng = random.Random(seed)
        start = len(made)
        while len(made) - start < count:
            words, end = STRUCTURES[(len(made) - start) % len(STRUCTURES)](rng)
            text = " ".join(words)
            if text in seen:
                continue
            seen.add(text)
            made.append(text[0].upper() + text[1:] + end)
    return made


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--count", type=int, default=250, help="sentences per seed")
    parser.add_argument("--seed", type=int, action="append",
                        help="may be repeated (default: %s)" % " ".join(map(str, SEEDS)))
    parser.add_argument("--out", default=os.path.join(HERE, "unpredictable.txt"))
    arguments = parser.parse_args()
    seeds = arguments.seed or SEEDS
    with open(arguments.out, "w") as out:
        out.write("# Written by make_unpredictable.py --count %d%s\n"
                  % (arguments.count, "".join(" --seed %d" % seed for seed in seeds)))
        out.write("".join(line + "\n" for line in sentences(arguments.count, seeds)))


if __name__ == "__main__":
    main()
