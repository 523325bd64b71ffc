#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Builds the lines of the shipped Words.Dat from content/ (UTF-8, one line each).

content/words/*.src hold the records by topic, in the order the lookup tries them. A source line
is `KEY | KEY2 | "KEY WITH A SPACE " => First answer.; Second answer!`. A key with Ё also gets its
spelling with Е unless written `=KEY`; «НЕ X» also gets «МНЕ НЕ X», which the scan never finds by
«НЕ X» (the «НЕ» of «МНЕ» breaks its start). Around the records go the guards:

- reviewed guards (content/guards/reviewed.tsv), set phrases (content/guards/phrases.tsv) and
  the other senses of a key (content/guards/senses.tsv), longer strings just before a key, so
  that it does not answer inside the words or the senses they pick out;
- for a key that ends in a space or a mark, every letter that ends a word before it, and for a
  key of several words that ends in a word of one or two letters, every letter that goes on with
  it, read from the word forms of the Russian spelling dictionary (--forms);
- for a key written `@KEY`, a word said alone («ок», «ага», «да»), a guard for every letter before
  and after it, so that it answers only where no letter touches it;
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
GUARD_ANSWERS = ['Понимаю. Расскажи чуть подробнее?', 'Вот как. И что ты об этом думаешь?']
# Words that begin a key as words of their own; "НЕ" has its own guards (with_positive_guards).
# (Single letters are left out: nearly every word ends in one of them.)
SHORT_WORDS = {'Я', 'ТЫ', 'ВЫ', 'МЫ', 'ОН', 'ОНА', 'ОНИ', 'ДА', 'НЕТ', 'НА', 'ПО', 'ЗА', 'ИЗ',
               'ОТ', 'ДО', 'КАК', 'ЧТО', 'КТО', 'ГДЕ', 'МНЕ', 'МЕНЯ', 'ТЕБЕ', 'ТЕБЯ', 'МОЙ', 'МОЯ',
               'МОЁ', 'ТВОЙ', 'ТВОЯ', 'ЕСТЬ', 'ЭТО', 'ВСЁ', 'УЖЕ', 'ЕЩЁ', 'НУ', 'ВОТ', 'ТУТ', 'ТАМ',
               'КОГДА', 'ПОКА', 'ЕСЛИ'}
# Of the letters that end a word before a short word, those of at least this share of the
# dictionary's forms: the common endings («котлеты», «работы»), not every rare word.
COMMON_SHARE = 0.03
# The letters before «НЕ» that end the commonest words («мне», «на телефоне», «в стране», «жене»):
# «…Х НЕ X» there says X itself.
POSITIVE_LETTERS = 'МОИАЕ'
HOWTO_VERBS = '14b-howto-verbs.src'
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
        if part.startswith('@'):
            part = '~' + part[1:]  # a word alone adds nothing where an earlier record has it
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


def alone_keys(content):
    """The keys written `@KEY`: words that answer only when said alone."""
    alone = set()
    for path in glob.glob(os.path.join(content, 'words', '*.src')):
        for line in read_lines(path):
            for part in line.partition('=>')[0].split('|'):
                part = part.strip()
                if part.startswith('@'):
                    alone.add(upper(part[1:].lstrip('=').strip('"')))
    return alone


def read_lines(path):
    with open(path, encoding='utf-8') as f:
        return [l.rstrip('\n') for l in f if l.strip() and not l.startswith('#')]


def load_guards(content):
    guards = {}
    for name in ('reviewed.tsv', 'phrases.tsv', 'senses.tsv'):
        for line in read_lines(os.path.join(content, 'guards', name)):
            key, _, strings = line.partition('\t')
            guards.setdefault(key, []).extend(s.replace('_', ' ') for s in strings.split())
    return guards


def word_forms(forms_path):
    """The word forms of the dictionary list, upper-cased, one by one."""
    with open(forms_path, encoding='utf-8') as f:
        for line in f:
            for form in line.split():
                yield upper(form)


def dictionary_letters(forms_path, stems, at_end):
    """For each stem, the letters before it at the end of a word form (at_end), or after it at
    the start of a longer one."""
    found = {s: set() for s in stems}
    lengths = sorted({len(s) for s in stems})
    for w in word_forms(forms_path):
        for n in lengths:
            if len(w) <= n:
                continue
            if at_end and w[-n:] in found:
                found[w[-n:]].add(w[-n - 1])
            elif not at_end and w[:n] in found:
                found[w[:n]].add(w[n])
    return found


def common_letters_before(forms_path, words):
    """For each word, the letters that end a longer word form just before it, in at least
    COMMON_SHARE of the forms that end in it."""
    counts = {w: {} for w in words}
    lengths = sorted({len(w) for w in words})
    for form in word_forms(forms_path):
        for n in lengths:
            if len(form) > n and form[-n:] in counts:
                letters = counts[form[-n:]]
                letters[form[-n - 1]] = letters.get(form[-n - 1], 0) + 1
    return {w: {l for l, n in c.items() if n >= COMMON_SHARE * sum(c.values())}
            for w, c in counts.items()}


def doubled_letters_before(forms_path, keys):
    """For each key, the letters that stand twice just before it in a word form («АННОЙ»): the
    scan starts a string again only after the letter that broke it, so «НОЙ» is not found in
    «ННОЙ» and such a word needs a guard of its own."""
    found = {k: set() for k in keys}
    by_first = {}
    for k in keys:
        by_first.setdefault(k[0], []).append(k)
    for form in word_forms(forms_path):
        for i in range(len(form) - 2):
            if form[i] == form[i + 1] and form[i] in LETTERS:
                for k in by_first.get(form[i + 2], ()):
                    if form.startswith(k, i + 2):
                        found[k].add(form[i])
    return found


def record(key, answers):
    return key + '^' + ''.join(a + ';' for a in answers)


# The guards of the last build_lines that answer as a later record does: made here all the same.
borrowed = set()


def holds_key(text, keys, own):
    """Whether a shorter string of text is one of keys but not of own, the keys of the guard's own
    record: a guard that holds an earlier key is never reached."""
    return any(text[a:b] in keys and text[a:b] not in own for a in range(len(text))
               for b in range(a + 1, len(text) + 1) if b - a < len(text))


def source_answers(content):
    """Each key of content/words with the answers of its first record."""
    answers = {}
    for path in sorted(glob.glob(os.path.join(content, 'words', '*.src'))):
        for line in read_lines(path):
            key_text, _, answer_text = line.partition('=>')
            for key in parse_keys(key_text):
                answers.setdefault(key.lstrip('~'),
                                   [a.strip() for a in answer_text.split(';') if a.strip()])
    return answers


def build_lines(content, guards, kept_contexts, dead, later_answers):
    borrowed.clear()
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
                    # only where no earlier key has it, or finds it first
                    key = key[1:]
                    if key in seen or any(k in key for k in seen):
                        continue
                if seen.get(key, '').startswith('guard of '):
                    continue  # a guard of an earlier record answers it already, as this one would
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
                        if v in seen or v in dead or v in guard_keys or holds_key(v, seen, kept):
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
                # a guard that is the key of a later record answers as that record does
                lines.append(record(g, later_answers.get(g, GUARD_ANSWERS)))
                if g in later_answers:
                    borrowed.add(g)
            lines.extend(record(key, answers) for key in kept)
    return lines, problems


def with_positive_guards(lines, dead):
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
            for letter in POSITIVE_LETTERS:
                g = letter + key
                if g in all_keys or g in dead:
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
    later_answers = source_answers(content)
    first, _ = build_lines(content, guards, kept_contexts, dead, later_answers)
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
    alone = alone_keys(content)
    doubled = doubled_letters_before(forms, alone)
    for key in alone:
        guards.setdefault(key, []).extend(
            [letter + key for letter in sorted(LETTERS)] + [key + letter for letter in sorted(LETTERS)]
            + [letter + letter + key for letter in sorted(doubled[key])])
    # a key that begins with a short word of its own: a letter before it makes it the end of
    # another word («котлеты кто-то» holds ТЫ КТО)
    generated = set()
    for line in read_lines(os.path.join(content, 'words', HOWTO_VERBS)):
        generated.update(parse_keys(line.partition('=>')[0]))
    heads = {key: key.split(' ')[0] for key in keys
             if ' ' in key and key.split(' ')[0] in SHORT_WORDS and key not in generated}
    ends = common_letters_before(forms, set(heads.values()))
    for key, head in heads.items():
        guards.setdefault(key, []).extend(sorted(letter + key for letter in ends[head]))
    after = dictionary_letters(forms, set(short_tails.values()), at_end=False)
    for key, word in short_tails.items():
        guards.setdefault(key, []).extend(sorted(key + letter for letter in after[word]))
    lines, problems = build_lines(content, guards, kept_contexts, dead, later_answers)
    special = set(GUARD_ANSWERS + NEGATION_ANSWERS)
    made = [l.partition('^')[0] for l in lines[1:]
            if l.partition('^')[2].split(';')[0] in special or l.partition('^')[0] in borrowed]
    lines, positives = with_positive_guards(lines, dead)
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
