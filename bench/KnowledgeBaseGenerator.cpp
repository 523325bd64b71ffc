// SPDX-License-Identifier: MIT
#include "KnowledgeBaseGenerator.h"

#include "store/PhraseFile.h"

#include <random>

namespace quelta::bench {

using quelta::store::phraseFilePath;
using quelta::store::savePhraseFile;

namespace fs = std::filesystem;

namespace {

// Windows-1251 lower-case letters; upper case is 0x20 below.
constexpr char consonants[] = "\xE1\xE2\xE3\xE4\xE6\xE7\xEA\xEB\xEC\xED\xEF\xF0\xF1\xF2\xF4\xF5"
                              "\xF6\xF7\xF8";             // бвгджзклмнпрстфхцчш
constexpr char vowels[] = "\xE0\xE5\xE8\xEE\xF3\xFB\xFF"; // аеиоуыя

// Only meant for Windows-1251 lower-case letters, 0xE0 to 0xFF, which it maps to upper case, 0xC0
// to 0xDF. For example, 0xE0 becomes 0xC0.
char upper(char c) {
    return static_cast<char>(static_cast<unsigned char>(c) - 0x20);
}

// Every draw goes through below, so a seed always yields the same words. Moving or adding a draw
// changes every line generated after it.
class Words {
public:
    explicit Words(uint32_t seed) : random_(seed) {}

    // Below n, the same on every platform (unlike the standard distributions).
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(random_() % n); }

    // One to three consonant-vowel syllables, so a word is 2 to 6 bytes.
    std::string word() {
        std::string w;
        const uint32_t syllables = 1 + below(3);
        for (uint32_t i = 0; i < syllables; ++i) {
            // The minus one leaves out the string's terminating null, so 19 consonants and 7
            // vowels can be drawn.
            w += consonants[below(sizeof consonants - 1)];
            w += vowels[below(sizeof vowels - 1)];
        }
        return w;
    }

    // Always makes at least one word, even when `words` is 0, and only the first letter is
    // capitalised.
    std::string phrase(uint32_t words) {
        std::string p = word();
        p[0] = upper(p[0]);
        for (uint32_t i = 1; i < words; ++i) {
            p += ' ';
            p += word();
        }
        return p;
    }

private:
    std::mt19937 random_;
};

// A word made of the digits of `n` in base 19, written as consonants, so that keys differ.
std::string numberWord(int n) {
    // The do-while gives 0 one syllable too. The digits come out least significant first; for
    // example, 20 gives consonant 1, then consonant 1 again.
    std::string w;
    do {
        w += upper(consonants[n % 19]);
        w += upper(vowels[n % 7]);
        n /= 19;
    } while (n > 0);
    return w;
}

void writePhraseFile(const fs::path& dir, const std::string& name,
                     const std::vector<std::string>& lines) {
    savePhraseFile(phraseFilePath(name), lines, dir);
}

} // namespace

namespace {

// The records of a generated knowledge base: keys made distinct by a number word and many
// answers, or short ones as people teach them.
enum class RecordShape { Numbered, Taught };

// The records come after the header line, hence the reserve of records + 1.
std::vector<std::string> generateLines(int records, uint32_t seed, RecordShape shape) {
    const bool taught = shape == RecordShape::Taught;
    Words words(seed);
    const char* const ends[] = {"!", "?", "."};
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(records) + 1);
    lines.emplace_back("\xC1\xE0\xE7\xE0 \xE7\xED\xE0\xED\xE8\xE9"); // База знаний
    for (int i = 0; i < records; ++i) {
        std::string record = words.phrase(1 + words.below(2));
        // Only lower-case letters move up; spaces and the already capitalised first letter stay as
        // they are.
        for (char& c : record)
            if (static_cast<unsigned char>(c) >= 0xE0)
                c = upper(c);
        // Numbered keys end in " <number word>." and so never repeat; taught keys end in "!", "?"
        // or "." and may repeat.
        record += taught ? std::string(ends[words.below(3)]) : " " + numberWord(i) + ".";
        record += "^";
        // Taught records get 1 to 3 answers, numbered ones 2 to 8.
        const uint32_t answers = taught ? 1 + words.below(3) : 2 + words.below(7);
        for (uint32_t a = 0; a < answers; ++a)
            record += words.phrase(2 + words.below(5)) + ends[words.below(3)] + ";";
        lines.push_back(std::move(record));
    }
    return lines;
}

} // namespace

std::vector<std::string> generateKnowledgeBaseLines(int records, uint32_t seed) {
    return generateLines(records, seed, RecordShape::Numbered);
}

std::vector<std::string> generateTaughtKnowledgeBaseLines(int records, uint32_t seed) {
    return generateLines(records, seed, RecordShape::Taught);
}

fs::path writeKnowledgeBase(const fs::path& dir, int records) {
    fs::create_directories(dir / "Base");
    writePhraseFile(dir, "Words.Dat", generateKnowledgeBaseLines(records));

    // A fixed seed, so the small files are the same whatever `records` is.
    Words words(7);
    const auto fewLines = [&words](int count) {
        std::vector<std::string> lines{"\xD1\xEF\xE8\xF1\xEE\xEA"}; // Список
        for (int i = 0; i < count; ++i)
            lines.push_back(words.phrase(2 + words.below(4)) + (i % 2 ? "?" : "."));
        return lines;
    };
    for (const char* name :
         {"W1.Dat", "W2.Dat", "Povtor.Dat", "X.Dat", "BigString.Dat", "Pause.Dat"})
        writePhraseFile(dir, name, fewLines(5));
    writePhraseFile(dir, "Log.Quelta", {""});
    return dir / phraseFilePath("Words.Dat");
}

} // namespace quelta::bench
