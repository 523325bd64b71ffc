// SPDX-License-Identifier: MIT
#pragma once

class QLineEdit;

// Gives a line edit the rules of the input line: at most as many characters as a phrase may
// have, and only those a phrase file can store (see Cp1251Validator).
void applyInputLineRules(QLineEdit* line);
