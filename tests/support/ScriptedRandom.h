// SPDX-License-Identifier: MIT
#pragma once

#include "engine/Random.h"

#include <deque>
#include <initializer_list>
#include <vector>

namespace quelta::test {

// Thrown by ScriptedRandom at a draw it was not told about, after the failure is recorded, so
// that a loop of draws cannot spin on. Deliberately no std::exception: nothing that catches
// the program's own errors by type takes it for one.
struct UnscriptedDraw {};

// Hands out exactly the draws a test scripts, in order, and counts the reseeds. A draw that
// was not scripted fails the test and ends it (UnscriptedDraw); a scripted draw out of range
// fails it too. A draw below n <= 0 is no draw: it gives 0 and takes nothing from the script.
class ScriptedRandom : public engine::Random {
public:
    void script(const std::vector<int>& draws);
    // The same draw `times` times over.
    void scriptRepeated(int draw, int times);
    void reseed() override { ++reseeds; }
    int below(int n) override;
    bool allDrawn() const { return draws_.empty(); }

    int reseeds = 0;
    std::vector<int> asked; // the n of every draw, in order

private:
    std::deque<int> draws_;
};

} // namespace quelta::test
