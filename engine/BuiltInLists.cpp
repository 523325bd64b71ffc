// SPDX-License-Identifier: MIT
#include "BuiltInLists.h"

#include <array>
#include <string>
#include <vector>

namespace quelta::engine {

using store::LineList;

LineList insultList() {
    // Words marked · end in a space.
    return LineList{
        "",
        "\xC1\xCB\xDF ",                                     // БЛЯ·
        "\xC1\xCB\xDF,",                                     // БЛЯ,
        "\xC1\xCB\xDF.",                                     // БЛЯ.
        "\xC1\xCB\xDF!",                                     // БЛЯ!
        "\xC1\xCB\xDF?",                                     // БЛЯ?
        "\xC1\xCB\xDF\xC4\xC8",                              // БЛЯДИ
        "\xC1\xCB\xDF\xC4\xDC",                              // БЛЯДЬ
        "\xC1\xCE\xCB\xC2\xC0\xCD",                          // БОЛВАН
        "\xC2\xDB\xD0\xCE\xC4\xCA",                          // ВЫРОДК
        "\xC2\xDB\xD0\xCE\xC4\xCE\xCA",                      // ВЫРОДОК
        "\xC3\xC0\xC4 ",                                     // ГАД·
        "\xC3\xC0\xC4,",                                     // ГАД,
        "\xC3\xC0\xC4.",                                     // ГАД.
        "\xC3\xC0\xC4!",                                     // ГАД!
        "\xC3\xC0\xC4\xC8\xCD",                              // ГАДИН
        "\xC6\xC5\xD0\xD2\xC2\xC0 \xC0\xC1\xCE\xD0\xD2\xC0", // ЖЕРТВА АБОРТА
        "\xC5\xC1\xC0\xD2\xDC",                              // ЕБАТЬ
        "\xC5\xC1\xCB\xC0\xCD",                              // ЕБЛАН
        "\xC5\xC1\xCB\xCE",                                  // ЕБЛО
        "\xC4\xC5\xC1\xC8\xCB",                              // ДЕБИЛ
        "\xC4\xD3\xD0\xC0",                                  // ДУРА
        "\xC4\xD3\xD0\xCE\xC9",                              // ДУРОЙ
        "\xC4\xD3\xD0\xCE\xD7",                              // ДУРОЧ
        "\xC4\xD3\xD0\xDB",                                  // ДУРЫ
        "\xCC\xC0\xCD\xC4\xC0",                              // МАНДА
        "\xCC\xC0\xCD\xC4\xDE",                              // МАНДЮ
        "\xCC\xD0\xC0\xC7\xDC",                              // МРАЗЬ
        "\xCC\xD3\xC4\xC0\xCA",                              // МУДАК
        "\xCC\xD3\xC4\xC8\xCB",                              // МУДИЛ
        "\xCC\xD3\xC4\xC0\xC7\xC2\xCE\xCD",                  // МУДАЗВОН
        "\xCC\xD3\xC4\xCE\xC7\xC2\xCE\xCD",                  // МУДОЗВОН
        "\xCC\xD3\xD0\xCB\xCE",                              // МУРЛО
        "\xCD\xC5\xC4\xCE\xCD\xCE\xD1\xCA",                  // НЕДОНОСК
        "\xCD\xC5\xC4\xCE\xCD\xCE\xD1\xCE\xCA",              // НЕДОНОСОК
        "\xCD\xC5\xC4\xCE\xD3\xCC",                          // НЕДОУМ
        "\xCF\xC0\xC4\xCB",                                  // ПАДЛ
        "\xCF\xCE\xC4\xCB",                                  // ПОДЛ
        "\xCF\xC8\xC7\xC4",                                  // ПИЗД
        "\xCF\xCE\xC4\xCE\xCD",                              // ПОДОН
        "\xCF\xD0\xC8\xC4\xD3\xD0\xCE\xCA",                  // ПРИДУРОК
        "\xD1\xD3\xCA\xC0",                                  // СУКА
        "\xD1\xD3\xCA\xC8",                                  // СУКИ
        "\xD1\xD3\xCA\xD3",                                  // СУКУ
        "\xD1\xD3\xD7\xCA\xC0",                              // СУЧКА
        "\xD1\xD3\xD7\xCA\xC8",                              // СУЧКИ
        "\xD1\xD3\xD7\xCE\xCA",                              // СУЧОК
        "\xD2\xC5\xC1\xDF \xD1\xCE\xD2\xD0\xD3",             // ТЕБЯ СОТРУ
        "\xD2\xD0\xC0\xD5\xC0\xD2\xDC",                      // ТРАХАТЬ
        "\xD2\xD0\xC0\xD5\xCD\xD3\xD2",                      // ТРАХНУТ
        "\xD3\xC1\xCB\xDE\xC4",                              // УБЛЮД
        "\xD3\xA8\xC1\xC8\xD9",                              // УЁБИЩ
        "\xD3\xCF\xDB\xD0",                                  // УПЫР
        "\xD3\xD0\xCE\xC4",                                  // УРОД
        "\xD5\xC5\xD0 ",                                     // ХЕР·
        "\xD5\xC5\xD0,",                                     // ХЕР,
        "\xD5\xC5\xD0.",                                     // ХЕР.
        "\xD5\xC5\xD0!",                                     // ХЕР!
        "\xD5\xC5\xD0?",                                     // ХЕР?
        "\xD5\xD3\xC8",                                      // ХУИ
        "\xD5\xD3\xC9",                                      // ХУЙ
        "\xD7\xD3\xD0\xCA",                                  // ЧУРК
        "\xDF \xD1\xCE\xD2\xD0\xD3",                         // Я СОТРУ
    };
}

LineList farewellList() {
    // The size 13 fixes how many phrases each block holds, and so every line number of the two
    // later blocks; a static constexpr array of literal pointers needs no work at run time.
    static constexpr std::array<const char*, 13> farewells{
        "\xC0\xCB\xCE\xD5\xC0",                      // АЛОХА
        "\xC2\xD1\xA8 \xCF\xCE\xCA\xC0",             // ВСЁ ПОКА
        "\xC4\xCE \xC7\xC0\xC2\xD2\xD0\xC0",         // ДО ЗАВТРА
        "\xC4\xCE \xD1\xC2\xC8\xC4\xC0\xCD\xC8\xDF", // ДО СВИДАНИЯ
        "\xC4\xCE \xD1\xCA\xCE\xD0\xCE\xC3\xCE",     // ДО СКОРОГО
        "\xC4\xCE\xD1\xC2\xC8\xC4\xC0\xCD\xC8\xC5",  // ДОСВИДАНИЕ
        "\xCB\xC0\xC4\xCD\xCE, \xCF\xCE\xCA\xC0",    // ЛАДНО, ПОКА
        "\xCD\xD3 \xC4\xC0\xC2\xC0\xC9",             // НУ ДАВАЙ
        "\xCD\xD3 \xCF\xCE\xCA\xC0",                 // НУ ПОКА
        "\xCF\xCE\xCA\xC0",                          // ПОКА
        "\xCF\xCE\xCA\xC0-\xCF\xCE\xCA\xC0",         // ПОКА-ПОКА
        "\xCF\xCE\xCA\xC5\xC4\xCE\xC2\xC0",          // ПОКЕДОВА
        "\xCF\xD0\xCE\xD9\xC0\xC9",                  // ПРОЩАЙ
    };
    std::vector<std::string> lines{""};
    for (const char* ending : {"", ".", "!"})
        for (const char* farewell : farewells)
            lines.push_back(std::string(farewell) + ending);
    return LineList(std::move(lines));
}

} // namespace quelta::engine
