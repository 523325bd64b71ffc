// SPDX-License-Identifier: MIT
#pragma once

#include "QtPrinters.h"
#include "app/Unit1.h"
#include "tests/support/ScriptedRandom.h"
#include "tests/support/TempBase.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::apptest {

using quelta::test::ScriptedRandom;

// One error box as the user would have seen it.
struct ShownError {
    QString title;
    QString text;
};

// One line of the visible conversation view.
struct ViewLine {
    QString text;
    QColor color;
};

// A temporary working folder with a small Base, and the window built on it with scripted
// draws and an error box that records instead of blocking. Timers are stopped after the start
// so that each test runs the handlers it means, in its own order.
class FormFixture : public testing::Test {
protected:
    FormFixture();
    ~FormFixture() override;

    // Builds the window (by default once per test, in SetUp).
    void SetUp() override;
    void createForm();
    void stopTimers();

    // Writes the lines (UTF-8) as a plain-text phrase file in Windows-1251.
    void writeBaseFile(std::string_view name, const QStringList& lines) const;
    void removeBaseFile(std::string_view name) const;
    // The lines of a phrase file, as UTF-8.
    QStringList readBaseFile(std::string_view name) const;

    // Sends each character as one key press, as a keyboard whose layout has it would.
    static void pressKeys(QWidget* widget, const QString& text);
    // Types into the input line as keys, then lets the input controls follow it.
    void type(const QString& text);
    // Types the phrase and clicks the Say button; the exchange takes exactly `draws`.
    void say(const QString& text, const std::vector<int>& draws);
    // Shows the window and makes it the active one, so that shortcuts reach it.
    void showActive();

    std::vector<ViewLine> viewLines() const;
    QString statusText(int panel) const;

    test::TempBase base{"quelta-app"};
    const std::filesystem::path dir = base.dir;
    ScriptedRandom random;
    std::vector<ShownError> errors;
    std::unique_ptr<TForm1> form;
    bool createInSetUp = true;
};

} // namespace quelta::apptest
