// SPDX-License-Identifier: MIT
#pragma once

// Windows-1251 and Unicode, for the code outside the store: the tables are part of the phrase
// file format.
#include "store/format/Cp1251.h"
