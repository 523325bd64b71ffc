// SPDX-License-Identifier: MIT
#pragma once

// The error every phrase-file operation raises, for the code outside the store: it comes from
// the store's file access.
#include "store/file/FileError.h"
