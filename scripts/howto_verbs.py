#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes content/words/14b-howto-verbs.src: «как/что/где/куда» with the everyday verbs of
content/verbs/*.txt, answered as a question of how, what or where to do something.

A key that an earlier record's key would always find first, or that would hide a later key, is
left out, so that the records it writes never shadow the ones written by hand. Run it again
after changing the verb lists or the keys of content/words."""
import glob
import os

from base_words import read_lines, upper

OUT = '14b-howto-verbs.src'
# Verbs whose «как X» is mostly not a question of how («как есть», «как жить дальше»).
SKIP = {'жить', 'есть', 'быть', 'стать', 'прожить', 'выжить', 'дать', 'деть', 'делать'}
QUESTIONS = [
    ('how', ['КАК МНЕ', 'КАК БЫ', 'КАК БЫСТРО', 'КАК ЛУЧШЕ', 'КАК МОЖНО', 'КАК'],
     'Я бы нашла толковую инструкцию и спросила того, кто уже так делал. А что у тебя за случай?'),
    ('what', ['ЧТО МНЕ', 'ЧТО БЫ', 'ЧЕГО БЫ', 'ЧТО'],
     'Смотря для чего и для кого. Расскажи подробнее — вместе подберём!'),
    ('where', ['ГДЕ МНЕ', 'КУДА МНЕ', 'ГДЕ БЫ', 'КУДА БЫ', 'ГДЕ МОЖНО', 'КУДА МОЖНО', 'ГДЕ', 'КУДА'],
     'Я бы спросила у знакомых и поискала отзывы в интернете. А что именно нужно?'),
]


def source_keys(content):
    before, after = [], []
    for path in sorted(glob.glob(os.path.join(content, 'words', '*.src'))):
        name = os.path.basename(path)
        if name == OUT:
            continue
        keys = before if name < OUT else after
        for line in read_lines(path):
            for key in line.partition('=>')[0].split('|'):
                key = upper(key.strip().lstrip('~@=').strip('"'))
                if key:
                    keys.extend(dict.fromkeys([key, key.replace('Ё', 'Е')]))
    return before, after


def main():
    content = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'content')
    before, after = source_keys(content)
    chosen = []
    lines = ['# Written by scripts/howto_verbs.py from content/verbs/: asked how, what or where to do',
             '# something; the question is answered before the topic the rest of the phrase names.']
    for name, prefixes, answer in QUESTIONS:
        with open(os.path.join(content, 'verbs', name + '.txt'), encoding='utf-8') as f:
            verbs = [v.strip() for v in f if v.strip() and v.strip() not in SKIP]
        keys = []
        for verb in verbs:
            for prefix in prefixes:
                key = prefix + ' ' + upper(verb)
                for k in dict.fromkeys([key, key.replace('Ё', 'Е')]):
                    if any(b in k for b in before + chosen) or any(k in a for a in after):
                        continue
                    keys.append(k)
                    chosen.append(k)
        lines.append(' | '.join('=' + k for k in keys) + ' => ' + answer)
    with open(os.path.join(content, 'words', OUT), 'w', encoding='utf-8') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
