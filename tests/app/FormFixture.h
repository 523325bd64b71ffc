#pragma once

#include "QtPrinters.h"
#include "app/Unit1.h"
#include "engine/Random.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quelta::apptest {

using quelta::engine::Random;

// Draws chosen by the test: `pick(n)` answers "a random number below n"; 0 unless told.
class ScriptedRandom : public Random {
public:
    void reseed() override {}
    int below(int n) override { return n <= 0 ? 0 : pick(n); }
    std::function<int(int)> pick = [](int) {
        return 0;
    };
};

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
    void writeBaseFile(const std::string& name, const QStringList& lines) const;
    void removeBaseFile(const std::string& name) const;
    // The lines of a phrase file, as UTF-8.
    QStringList readBaseFile(const std::string& name) const;

    // Sends each character as one key press, as a keyboard whose layout has it would.
    static void pressKeys(QWidget* widget, const QString& text);
    // Types into the input line as keys, then lets the input controls follow it.
    void type(const QString& text);
    // Types the phrase and clicks the Say button.
    void say(const QString& text);
    // Shows the window and makes it the active one, so that shortcuts reach it.
    void showActive();

    std::vector<ViewLine> viewLines() const;
    QString statusText(int panel) const;

    std::filesystem::path dir;
    ScriptedRandom random;
    std::vector<ShownError> errors;
    std::unique_ptr<TForm1> form;
    bool createInSetUp = true;
};

} // namespace quelta::apptest
