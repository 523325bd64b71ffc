#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Builds the lines of the shipped Words.Dat from content/ (UTF-8, one line each).

content/words/*.src hold the records by topic, in the order the lookup tries them. A source line
is `KEY | KEY2 | "KEY WITH A SPACE " => First answer.; Second answer!`. A key with Ё also gets its
spelling with Е unless written `=KEY`; «НЕ X» also gets «МНЕ НЕ X», which the scan never finds by
«НЕ X» (the «НЕ» of «МНЕ» breaks its start). Around the records go the guards:

- reviewed guards (content/guards/reviewed.tsv) and set phrases (content/guards/phrases.tsv),
  longer strings just before a key, so that it does not answer inside the words they pick out;
- for a key that ends in a space or a mark, every letter that ends a word before it, and for a
  key of several words that ends in a word of one or two letters, every letter that goes on with
  it, read from the word forms of the Russian spelling dictionary (--forms);
- «НЕ X» for a stem of the topics people say with «не» as often as without, with a reply that
  fits the negation, unless a record of its own answers it;
- before every «НЕ X», «МНЕ X», «…ОНЕ X» and «…ИНЕ X», which say X itself («мне стыдно», «на
  телефоне залипла»), answered as X would be.

Guards that never answer, or hide a key after them, are listed in --dead and left out; the
caller finds them with «quelta-base check» among the keys made here (--made) and runs this
again.
"""
import argparse
import glob
import os
import re
import sys

LOWER = 'абвгдежзийклмнопрстуфхцчшщъыьэюя'
UPPER = 'АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ'
LETTERS = set(UPPER + 'Ё')
HEADER = 'Я многое знаю, но ещё больше хочу узнать от тебя.'
# Sections whose stems are things people do, feel or have, said with «не» as often as without.
NEGATABLE = {'12', '14', '15', '20', '30', '31', '32', '33', '34', '35', '38', '39', '40', '41',
             '45', '47'}
NEGATION_ANSWERS = ['Вот как. А почему так?', 'Понимаю. Расскажи подробнее?']
GUARD_ANSWERS = ['Хм, надо подумать. А ты как считаешь?', 'Интересно! А ты что об этом думаешь?',
                 'Любопытно. Расскажи, что ты имеешь в виду?']
_upper = str.maketrans(LOWER + 'ё', UPPER + 'Ё')


def upper(text):
    return text.translate(_upper)


def _step(word, run, c):
    return run + 1 if c == word[run] else 0


def scan(text, word):
    """The phrase scan: a run of matching characters that starts again from nothing."""
    run = 0
    for c in text:
        run = _step(word, run, c)
        if run == len(word):
            return True
    return False


def always_first(earlier, later):
    """Whether the scan finds `earlier` in every text in which it finds `later`."""
    alphabet = list(dict.fromkeys(earlier + later)) + ['\0']
    seen = {(0, 0)}
    pending = [(0, 0)]
    while pending:
        a0, b0 = pending.pop()
        for c in alphabet:
            a = _step(earlier, a0, c)
            if a == len(earlier):
                continue
            b = _step(later, b0, c)
            if b == len(later):
                return False
            if (a, b) not in seen:
                seen.add((a, b))
                pending.append((a, b))
    return True


def parse_keys(text):
    keys = []
    for part in text.split('|'):
        part = part.strip()
        plain = part.startswith('=')
        if plain:
            part = part[1:]
        if part.startswith('"') and part.endswith('"'):
            part = part[1:-1]
        if not part:
            continue
        key = upper(part)
        if key.startswith('НЕ ') and not plain:
            keys.append('~МНЕ ' + key)  # only where no record has it already
        keys.append(key)
        if not plain and 'Ё' in key:
            keys.append(key.replace('Ё', 'Е'))
    return keys


def read_lines(path):
    with open(path, encoding='utf-8') as f:
        return [l.rstrip('\n') for l in f if l.strip() and not l.startswith('#')]


def load_guards(content):
    guards = {}
    for name in ('reviewed.tsv', 'phrases.tsv'):
        for line in read_lines(os.path.join(content, 'guards', name)):
            key, _, strings = line.partition('\t')
            guards.setdefault(key, []).extend(s.replace('_', ' ') for s in strings.split())
    return guards


def dictionary_letters(forms_path, stems, at_end):
    """For each stem, the letters before it at the end of a word form (at_end), or after it at
    the start of a longer one."""
    found = {s: set() for s in stems}
    lengths = sorted({len(s) for s in stems})
    with open(forms_path, encoding='utf-8') as f:
        for word in f:
            for w in word.split():
                w = upper(w)
                for n in lengths:
                    if len(w) <= n:
                        continue
                    if at_end and w[-n:] in found:
                        found[w[-n:]].add(w[-n - 1])
                    elif not at_end and w[:n] in found:
                        found[w[:n]].add(w[n])
    return found


def record(key, answers):
    return key + '^' + ''.join(a + ';' for a in answers)


def build_lines(content, guards, kept_contexts, dead):
    lines = [HEADER]
    seen = {}
    problems = []
    for path in sorted(glob.glob(os.path.join(content, 'words', '*.src'))):
        name = os.path.basename(path)
        with open(path, encoding='utf-8') as f:
            raw_lines = list(enumerate(f, 1))
        for number, raw in raw_lines:
            raw = raw.rstrip('\n')
            if not raw.strip() or raw.lstrip().startswith('#'):
                continue
            where = f'{name}:{number}'
            if '=>' not in raw:
                problems.append(f'{where}: no "=>"')
                continue
            key_text, _, answer_text = raw.partition('=>')
            keys = parse_keys(key_text)
            answers = [a.strip() for a in answer_text.split(';') if a.strip()]
            if not keys or not answers:
                problems.append(f'{where}: no key or no answer')
                continue
            for a in answers:
                if '^' in a or a[-1] not in '.!?)':
                    problems.append(f'{where}: answer with "^" or without a final mark: {a}')
                try:
                    a.encode('cp1251')
                except UnicodeEncodeError:
                    problems.append(f'{where}: Windows-1251 cannot write {a}')
            kept = []
            for key in keys:
                if key.startswith('~'):
                    key = key[1:]
                    if key in seen:
                        continue
                if key in seen:
                    problems.append(f'{where}: the key {key} again (first {seen[key]})')
                seen[key] = where
                # a key that a key of the same line always finds first adds nothing
                if any(scan(key, k) and always_first(k, key) for k in kept):
                    continue
                kept.append(key)
            guard_keys = []
            for key in kept:
                for g in guards.get(key, []):
                    for v in dict.fromkeys([g, g.replace('Ё', 'Е')]):
                        if v in seen or v in dead or v in guard_keys:
                            continue
                        # the spelling with Е must not block what was reviewed as the key's own
                        # word, nor may a guard hide another key of its record
                        if (v != g and v in kept_contexts) or any(v in k for k in kept):
                            continue
                        guard_keys.append(v)
            negations = []
            negation_line = any(k.startswith(('НЕ ', 'МНЕ НЕ ')) for k in keys)
            if name[:2] in NEGATABLE and not negation_line:
                for key in kept:
                    if re.fullmatch('[А-ЯЁ]{4,}', key) and not key.startswith('НЕ'):
                        for v in ('НЕ ' + key, 'МНЕ НЕ ' + key):
                            if v not in seen and v not in dead and v not in negations + guard_keys:
                                negations.append(v)
            for g in negations:
                seen[g] = 'negation of ' + where
                lines.append(record(g, NEGATION_ANSWERS))
            for g in guard_keys:
                seen[g] = 'guard of ' + where
                lines.append(record(g, GUARD_ANSWERS))
            lines.extend(record(key, answers) for key in kept)
    return lines, problems


def with_positive_guards(lines):
    special = set(GUARD_ANSWERS + NEGATION_ANSWERS)
    first_index = {}
    for i, line in enumerate(lines[1:], 1):
        key, _, answers = line.partition('^')
        if key.startswith(('НЕ ', 'МНЕ НЕ ')) or answers.split(';')[0] in special:
            continue
        first_index.setdefault(key, i)
    all_keys = {line.partition('^')[0] for line in lines[1:]}

    def answering(text):
        found = [first_index.get(text[a:b]) for a in range(len(text))
                 for b in range(a + 1, len(text) + 1)]
        found = [i for i in found if i is not None]
        return min(found) if found else None

    out = [lines[0]]
    made = []
    for line in lines[1:]:
        key = line.partition('^')[0]
        if key.startswith('НЕ ') and len(key) > 3 and key[3] in LETTERS:
            for letter in 'МОИ':
                g = letter + key
                if g in all_keys:
                    continue
                all_keys.add(g)
                made.append(g)
                i = answering(g)
                out.append(g + '^' + (lines[i].partition('^')[2] if i
                                      else ''.join(a + ';' for a in GUARD_ANSWERS)))
        out.append(line)
    return out, made


def build(content, forms, dead):
    guards = load_guards(content)
    kept_contexts = set(read_lines(os.path.join(content, 'guards', 'kept.txt')))
    first, _ = build_lines(content, guards, kept_contexts, dead)
    keys = [line.partition('^')[0] for line in first[1:]]
    whole_words = {}
    short_tails = {}
    for key in keys:
        stem = key.rstrip(' .,!?)(')
        if stem != key and stem and stem[0] in LETTERS and stem[-1] in LETTERS:
            whole_words[key] = stem
        tail = re.fullmatch(r'.* ([А-ЯЁ]{1,2})', key)
        if tail:
            short_tails[key] = tail.group(1)
    before = dictionary_letters(forms, set(whole_words.values()), at_end=True)
    for key, stem in whole_words.items():
        guards.setdefault(key, []).extend(sorted(letter + key for letter in before[stem]))
    after = dictionary_letters(forms, set(short_tails.values()), at_end=False)
    for key, word in short_tails.items():
        guards.setdefault(key, []).extend(sorted(key + letter for letter in after[word]))
    lines, problems = build_lines(content, guards, kept_contexts, dead)
    special = set(GUARD_ANSWERS + NEGATION_ANSWERS)
    made = [l.partition('^')[0] for l in lines[1:] if l.partition('^')[2].split(';')[0] in special]
    lines, positives = with_positive_guards(lines)
    return lines, made + positives, problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--content', required=True)
    parser.add_argument('--forms', required=True, help='word forms, UTF-8, white space between')
    parser.add_argument('--dead', help='guards to leave out, one a line')
    parser.add_argument('--out', required=True)
    parser.add_argument('--made', help='where to list the keys made here, one a line')
    args = parser.parse_args()
    dead = set()
    if args.dead and os.path.exists(args.dead):
        with open(args.dead, encoding='utf-8') as f:
            dead = {l.rstrip('\n') for l in f if l.strip()}
    lines, made, problems = build(args.content, args.forms, dead)
    if args.made:
        with open(args.made, 'w', encoding='utf-8') as f:
            f.write(''.join(k + '\n' for k in made))
    for p in problems:
        print('base_words: ' + p, file=sys.stderr)
    with open(args.out, 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
