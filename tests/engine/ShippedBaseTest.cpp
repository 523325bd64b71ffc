// SPDX-License-Identifier: MIT
// The Base that ships with Quelta, against everyday phrases: each fixture names, for every
// phrase, the key of Words.Dat whose record answers it, reviewed by reading the record's
// answers: a bare key when they fit the phrase, a key after «~» when the record answers but its
// answers do not fit, empty when no record answers. The answer must come from that record
// through the same lookup the window uses, so a change of the Base is seen phrase by phrase.
#include "EngineTestSupport.h"
#include "engine/BuiltInLists.h"
#include "engine/KnowledgeBaseRecord.h"
#include "engine/StageRules.h"
#include "engine/TextForms.h"
#include "store/BaseFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace quelta::engine {
namespace {

struct FixturePhrase {
    std::string phrase; // UTF-8, as typed
    std::string key;    // UTF-8; empty when no record answers it
    bool fits = true;   // whether the record's answers were found to fit the phrase
};

// The rows of a fixture: phrase<TAB>[~]KEY[<TAB>what a fitting reply answers].
std::vector<FixturePhrase> fixturePhrases(const std::string& name) {
    std::ifstream in(std::string(QUELTA_SOURCE_DIR) + "/tests/engine/fixtures/" + name);
    std::vector<FixturePhrase> phrases;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#')
            continue;
        const std::size_t tab = line.find('\t');
        const std::size_t end = tab == std::string::npos ? tab : line.find('\t', tab + 1);
        std::string key = tab == std::string::npos ? "" : line.substr(tab + 1, end - tab - 1);
        const bool fits = !key.starts_with('~');
        if (!fits)
            key.erase(0, 1);
        phrases.push_back({line.substr(0, tab), key, fits});
    }
    return phrases;
}

store::LineList shippedFile(std::string_view name) {
    store::LineList list;
    list.load(store::phraseFilePath(name), QUELTA_SOURCE_DIR);
    return list;
}

// The key of the record that answers `typed` as a first phrase, "" when none does, or the
// insult filter's mark when the phrase never reaches the knowledge base.
std::string answeringKey(const store::LineList& base, const std::string& typed) {
    const std::string InputUpper = matchForm(test::cp(typed));
    if (findInsult(insultList(), InputUpper))
        return "(insult filter)";
    const auto record = findAnsweringRecord(base, InputUpper);
    if (!record)
        return "";
    const std::string& line = base.line(*record);
    return store::cp1251ToUtf8(line.substr(0, *recordKeyLength(line)));
}

struct PhraseSet {
    const char* fixture;
    double leastShare; // of the phrases answered by a record that fits them
};

void PrintTo(const PhraseSet& set, std::ostream* os) {
    *os << set.fixture;
}

class ShippedBasePhrases : public testing::TestWithParam<PhraseSet> {};

// Every phrase is answered exactly as reviewed, by the record named or by none, so that a change
// of the Base that moves a phrase to another record is looked at; enough of them fittingly.
TEST_P(ShippedBasePhrases, everyPhraseIsAnsweredByItsReviewedRecord) {
    const auto phrases = fixturePhrases(GetParam().fixture);
    ASSERT_FALSE(phrases.empty());
    const store::LineList base = shippedFile(store::knowledgeBaseFile);
    std::size_t fitting = 0;
    std::string changed;
    for (const FixturePhrase& row : phrases) {
        const std::string key = answeringKey(base, row.phrase);
        if (key != row.key)
            changed +=
                "  «" + row.phrase + "»: reviewed «" + row.key + "», answered by «" + key + "»\n";
        else if (row.fits && !key.empty())
            ++fitting;
    }
    EXPECT_TRUE(changed.empty()) << changed;
    const double share = static_cast<double>(fitting) / static_cast<double>(phrases.size());
    EXPECT_GE(share, GetParam().leastShare) << fitting << " of " << phrases.size();
    RecordProperty("fittingShare", std::to_string(share));
}

INSTANTIATE_TEST_SUITE_P(Fixtures, ShippedBasePhrases,
                         testing::Values(PhraseSet{"EverydayPhrases.txt", 0.95},
                                         // 2,105 of 2,340, judged again after the answers
                                         // were rewritten
                                         PhraseSet{"DevelopmentPhrases.txt", 0.89},
                                         // first measured at 396 of 475; now 419
                                         PhraseSet{"HeldOutPhrases.txt", 0.88},
                                         // measured once, after the tuning: 352 of 428
                                         PhraseSet{"HeldOutPhrases2.txt", 0.82}),
                         [](const testing::TestParamInfo<PhraseSet>& info) {
                             std::string name = info.param.fixture;
                             return name.substr(0, name.find('.'));
                         });

// Phrases whose words hold a shorter key in another sense, or say the opposite of it, or speak
// of somebody else: each is answered by the record written for it, not by the short key.
TEST(ShippedBase, wordsInAnotherSense_areAnsweredByTheirOwnRecords) {
    const store::LineList base = shippedFile(store::knowledgeBaseFile);
    const std::vector<FixturePhrase> rows = {
        {"мне показалось", "МНЕ ПОКАЗАЛОСЬ"},      // not «показать»
        {"я пока на работе", "Я ПОКА НА РАБОТЕ"},  // «пока» for now, not goodbye
        {"как делать уроки?", "КАК ДЕЛАТЬ УРОКИ"}, // not «как дела»
        {"я не устал", "Я НЕ УСТАЛ"},              // negated
        {"не хочу спать", "НЕ ХОЧУ СПАТЬ"},        // negated
        {"мне совсем не холодно", "НЕ ХОЛОДНО"},   // negated after a word
        {"мне не нравится", "МНЕ НЕ НРАВИТСЯ"},    // «мне» ends in «не»
        {"мама заболела", "МАМА ЗАБОЛЕЛА"},        // somebody else is ill
        {"у меня родился племянник", "РОДИЛСЯ"},   // not «я родился»
        {"привет, как дела?", "КАК ДЕЛА"},         // the question, not the greeting
        {"она очень приветливая", "ПРИВЕТЛИВ"},    // not a greeting
        {"я обедаю", "ОБЕД"},                      // not «беда»
        {"подожди", "ПОДОЖДИ"},                    // not rain
        {"супер", "СУПЕР"},                        // not soup
        {"всё, убегаю", "УБЕГАЮ"},                 // leaving, not running for sport
        {"это нечестно", "НЕЧЕСТНО"},              // not «честно»
        {"мне неинтересно", "НЕИНТЕРЕСНО"},        // not «интересно»
        {"случайно вышло", "СЛУЧАЙ"},              // not tea
        {"на улице дождь, подожди", "ПОДОЖДИ"},    // the earlier record answers
        {"передай привет маме", "ПЕРЕДАЙ ПРИВЕТ"}, // not a greeting
    };
    for (const FixturePhrase& row : rows)
        EXPECT_EQ(answeringKey(base, row.phrase), row.key) << row.phrase;
}

// A short key inside another word, a key of several words across a word's end, a stem after
// «мне» or a noun ending in «-не», a stem said with «не»: none answers from there.
TEST(ShippedBase, keysFoundAcrossOrInsideOtherWords_doNotAnswer) {
    const store::LineList base = shippedFile(store::knowledgeBaseFile);
    const struct {
        const char* phrase;
        const char* trapKey;
    } rows[] = {
        {"мне стыдно", "НЕ СТЫДНО"},                  // «мне» ends in «не»
        {"на телефоне залипла", "НЕ ЗАЛИП"},          // and so does «телефоне»
        {"я не купила хлеб", "КУПИЛ"},                // negated
        {"кофейный автомат опять сломался", "ТОМАТ"}, // inside «автомат»
        {"до дачи сорок километров", "МЕТРО"},        // inside «километров»
        {"извини что долго не отвечал", "И ЧТО"},     // across «извини что»
        {"футболка села после стирки", "ФУТБОЛ"},     // the beginning of «футболка»
        {"как тыкву запечь", "КАК ТЫ"},               // across «как тыкву»
        {"целую неделю болела", "ЦЕЛУЮ"},             // «целую» for «whole»
        {"интернет не работает", "НЕТ "},             // the end of «интернет»
        {"котлеты кто-то съел", "ТЫ КТО"},            // across «котлеты кто»
        {"он ничего не делает по дому", "ЛАЕТ"},      // inside «делает»
        {"у нас урок физики", "ОК"},                  // a word said alone, inside «урок»
        {"в ванной опять течёт", "ОЙ"},               // after a doubled letter, «ванной»
        {"за квартиру плачу половину", "ПЛАЧУ"},      // paying, not crying
        {"утренняя зарядка бодрит", "ЗАРЯДКА"},       // exercise, not a charger
    };
    for (const auto& row : rows) {
        const std::string key = answeringKey(base, row.phrase);
        EXPECT_NE(key, row.trapKey) << row.phrase;
    }
}

// Words said alone, set phrases, and questions of how, what or where to do something: each
// finds the record written for it, not a side word of the phrase.
TEST(ShippedBase, wordsAloneSetPhrasesAndHowToQuestions_findTheirRecords) {
    const store::LineList base = shippedFile(store::knowledgeBaseFile);
    const std::vector<FixturePhrase> rows = {
        {"ок", "ОК"},
        {"ага", "АГА"},
        {"ого", "ОГО"},
        {"ку", "КУ"},
        {"как почистить ноутбук от пыли", "КАК ПОЧИСТИТЬ"},       // not the laptop
        {"сколько км до луны", "СКОЛЬКО КМ"},                     // a fact, not «сколько»
        {"кручусь как белка в колесе", "БЕЛКА В КОЛЕС"},          // not the squirrel
        {"ну спасибо, очень помогла", "НУ СПАСИБО, ОЧЕНЬ ПОМОГ"}, // not thanks
        {"телефон упал в ванну", "УПАЛ В ВАННУ"},                 // not phones in general
    };
    for (const FixturePhrase& row : rows)
        EXPECT_EQ(answeringKey(base, row.phrase), row.key) << row.phrase;
}

// Quelta is «она»: every line she may say speaks of herself in the feminine, and to the user in
// forms that fit a man or a woman, since nothing tells her who is typing.
TEST(ShippedBase, quelta_speaksOfHerselfInTheFeminine_andToAnyUser) {
    const std::vector<std::string> masculine = {
        // of herself
        "Я РАД", "РАД ТЕБЯ", "РАД ПОМОЧЬ", "ВСЕГДА РАД", "Я ЖДАЛ", "Я НЕ ХОТЕЛ", "Я СКУЧАЛ",
        "Я ПОНЯЛ", "ТАК И ПОНЯЛ", "Я УВЕРЕН", "НЕ УВЕРЕН", "Я ГОТОВ", "ВСЕГДА ГОТОВ", "Я УСТАЛ",
        "Я ЗАПУТАЛСЯ", "Я УДИВИЛСЯ", "Я НЕ ГЛУХОЙ", "ЗАПОМНИЛ", "Я ОШИБСЯ", "Я ПРОЧИТАЛ",
        "Я ПОТЕРЯЛ", "Я РОДИЛСЯ", "Я НЕ ДУМАЛ", "Я ТАК И ДУМАЛ", "ОБИДЧИВЫЙ", "Я ВЕЖЛИВ",
        "Я ЕЩЁ МОЛОД", "ВСЕГДА ЗДОРОВ", "ВЫПИЛ БЫ", "БЫ ПОКАЗАЛ", "БЫ ПРОКАТИЛСЯ", "БЫ ПОТАНЦЕВАЛ",
        "Я БЫЛ", "Я НЕ ЗНАЛ", "НЕ ЗНАЛ!", "СОГЛАСЕН", "Я ПРАВ", "Я ИСПУГАЛСЯ",
        // to the user
        "СПРОСИЛ", "ПОЗАВТРАКАЛ", "ТЫ НЕ ОДИН", "ТЫ САМ", "А САМ", "ТЫ БЫЛ", "ТЫ ПРОПАЛ",
        "ТЫ УСНУЛ", "МЕНЯ ЗАБЫЛ", "ЗАДУМАЛСЯ", "ТЫ ЗАНЯТ", "ТЫ ЭТО УЖЕ ГОВОРИЛ", "ТЫ МЕНЯ УДИВИЛ",
        "ТЫ ВЕРНУЛСЯ", "ЕЛКУ УЖЕ НАРЯДИЛ", "ЁЛКУ УЖЕ НАРЯДИЛ", "ЧТО КУПИЛ"};
    const auto isLetter = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0xC0 || byte == 0xA8 || byte == 0xB8;
    };
    std::string found;
    const auto check = [&](std::string_view file, const std::string& line) {
        const std::string upper = UpperCyrillic(line);
        for (const std::string& form : masculine) {
            const std::string word = test::cp(form);
            for (std::size_t at = upper.find(word); at != std::string::npos;
                 at = upper.find(word, at + 1)) {
                const std::size_t end = at + word.size();
                if ((at == 0 || !isLetter(upper[at - 1])) &&
                    (end == upper.size() || !isLetter(upper[end])))
                    found += std::string(file) + ": «" + store::cp1251ToUtf8(line) + "» says «" +
                             form + "»\n";
            }
        }
    };
    const store::LineList base = shippedFile(store::knowledgeBaseFile);
    for (int i = 1; i < base.count(); ++i) {
        const std::string& record = base.line(i);
        for (const std::string& answer : recordReplies(record, *recordKeyLength(record)))
            check(store::knowledgeBaseFile, answer);
    }
    check(store::knowledgeBaseFile, base.line(0));
    for (std::string_view name :
         {store::questionListFile, store::otherListFile, store::repeatAnswersFile,
          store::insultAnswersFile, store::idleRemarksFile, store::longPhraseAnswersFile}) {
        const store::LineList list = shippedFile(name);
        for (const std::string& line : list.lines())
            check(name, line);
    }
    EXPECT_TRUE(found.empty()) << found;
}

// Quelta is addressed in the feminine as often as not: the forms users type find her records.
TEST(ShippedBase, feminineAddressForms_findQueltasRecords) {
    const store::LineList base = shippedFile(store::knowledgeBaseFile);
    for (const char* phrase : {"ты умная?", "как сама?", "соскучилась?", "ты где была?",
                               "ты обиделась?", "ты устала?", "ты настоящая?", "ты классная",
                               "ты милая", "скучала по мне?", "ты кто такая?", "ты спишь?"}) {
        const std::string key = answeringKey(base, phrase);
        EXPECT_FALSE(key.empty()) << phrase;
    }
}

} // namespace
} // namespace quelta::engine
