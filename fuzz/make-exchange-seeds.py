#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the seeds of the exchange fuzzer into fuzz/exchange-corpus.

Each seed is encoded as ExchangeFuzzer.cpp reads its input through libFuzzer's
FuzzedDataProvider: strings from the front (a backslash doubled, a backslash and any other
byte ending one), the integers from the back (one byte each here), the chance bytes between.
Run it again after changing the seeds below; the seeds are committed.
"""
from pathlib import Path

FILES = ["Words.Dat", "W1.Dat", "W2.Dat", "Povtor.Dat", "X.Dat", "BigString.Dat", "Pause.Dat",
         "Log.Quelta"]
MISSING, RAW, WRITTEN, PLAIN = range(4)


def cp(text):
    return text.encode("cp1251")


def string(data):
    return data.replace(b"\\", b"\\\\") + b"\\\x00"


def seed(files, phrases, chance=b"\x00\x01\x02\x03"):
    """files: name -> (form, bytes), the form's text (lines joined by LF for WRITTEN/PLAIN)."""
    front, back = b"", []
    for name in FILES:
        form, text = files.get(name, (WRITTEN, cp("Заголовок.")))
        back.append(form)
        if form != MISSING:
            front += string(text)
    back.append(len(phrases))
    for phrase in phrases:
        front += string(cp(phrase))
    return front + chance + bytes(reversed(back))


def lines(*texts):
    return cp("\n".join(texts))


SEEDS = {
    "talk": seed({"Words.Dat": (WRITTEN, lines("Ключи.", "ПРИВЕТ^Привет!;Здравствуй.;",
                                               "КАК ДЕЛА^Хорошо.;")),
                  "W1.Dat": (WRITTEN, lines("Хороший вопрос.", "Не знаю.")),
                  "W2.Dat": (WRITTEN, lines("Интересно.", "Понятно."))},
                 ["привет", "как дела?", "ну ладно"]),
    # The second phrase answers a reply that is a key: the record gains it and moves to the end.
    "answer-step": seed({"Words.Dat": (WRITTEN, lines("Ключи.", "А^", "Б^Да.;")),
                         "W2.Dat": (WRITTEN, lines("А"))},
                        ["икс", "игрек", "зет"]),
    "empty-files": seed({"Words.Dat": (RAW, b""), "W2.Dat": (RAW, b""),
                         "Log.Quelta": (RAW, b"")},
                        ["привет", "щщ странный файл", "ещё"]),
    "plain-and-foreign": seed({"Words.Dat": (PLAIN, lines("Ключи", "ПОКА^Пока!;")),
                               "W2.Dat": (RAW, b"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
                                               b"\\f0 \\'cd\\'f3\\par \\'e4\\'e0\\par}"),
                               "Pause.Dat": (PLAIN, lines("Ты здесь?"))},
                              ["да", "пока"]),
    "missing-and-refused": seed({"W1.Dat": (MISSING, b""), "X.Dat": (MISSING, b"")},
                                ["что?", "раз\x1bдва", "ты дура"]),
    "long-phrase": seed({}, ["очень " * 30, "очень " * 30]),
}

if __name__ == "__main__":
    folder = Path(__file__).resolve().parent / "exchange-corpus"
    folder.mkdir(exist_ok=True)
    for name, data in SEEDS.items():
        (folder / name).write_bytes(data)
