// SPDX-License-Identifier: MIT
#include "InputLineRules.h"

#include "Cp1251Validator.h"
#include "engine/Teach.h"

#include <QLineEdit>

void applyInputLineRules(QLineEdit* line) {
    // The validator is parented to the line, which deletes it along with itself.
    line->setMaxLength(static_cast<int>(quelta::engine::inputLineLimit));
    line->setValidator(new Cp1251Validator(line));
}
