// SPDX-License-Identifier: MIT
#pragma once

// Makes Qt's own texts Russian, as the rest of the window is: the standard buttons of message
// boxes («Да», «Нет», «OK»), the input line's context menu and Qt's dialogs, from the
// translations Qt ships (qtbase_ru in Qt's translations folder). Call it once the application
// exists. Returns false when the translations are not installed; Qt then speaks English.
bool installRussianQtTranslations();
