// SPDX-License-Identifier: MIT
#pragma once

#include "ConversationView.h"
#include "Random.h"
#include "ReplyOrigin.h"
#include "store/BaseLock.h"
#include "store/LineList.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quelta::engine {

// What one exchange leaves for the next, and what the idle remarks count.
struct ConversationState {
    std::string InputUpper;
    std::string LastReply;
    ReplyOrigin LastReplyOrigin; // where LastReply was drawn from
    std::string PrevReply;
    std::string PrevReplyUpper;
    std::int32_t IdleTicks = 0;
    std::uint8_t UserColor = 0;
    std::uint8_t CpuColor = 0;
};

// What the window must do after an exchange.
struct ExchangeOutcome {
    bool shown = false;         // the exchange reached the view; the input line is to be cleared
    bool startFarewell = false; // the phrase was a farewell: start the closing animation
};

// The whole dialogue without a window: conversation state, every line list, the reply
// pipeline, learning and idle remarks. All text is Windows-1251. Phrase files are read from
// and written to "Base" under `workDir`. File failures leave as FileError.
//
// Each operation that touches the phrase files holds the Base's lock for its whole sequence of
// loads and saves (an exchange and the log block alone, the start-up load shared with other
// readers), so that two programs on one Base never lose each other's learning. A Base held
// by another program for longer than `lockWait` fails the operation with BaseBusyError before
// anything of it is done.
class Dialogue {
public:
    Dialogue(std::filesystem::path workDir, Random& random);

    // The reply pipeline for the input line's text (SpeedButton1Click's work). An empty text
    // does nothing. Throws FileError, leaving the exchange unshown. A text holding a control
    // character (below 0x20, 0x7F, or the unmapped 0x98) is refused with FileError before
    // anything is read, written or changed: a phrase file holds one phrase per line.
    ExchangeOutcome exchange(const std::string& inputText);

    // One tick of the idle timer (Timer2Timer's work). Returns true when a remark was added.
    // A failed load of the idle remarks is reported once: the count restarts before the error
    // leaves, so the next try comes after a whole new silence.
    bool idleTick();

    // "Новый диалог": empties the view and the transcript; nothing else changes.
    void newDialog();

    // Loads the knowledge base at `path` into RichEdit2 and returns its record count (lines - 1).
    int loadKnowledgeBase(const std::string& path);

    // Appends one block to the dialogue log, the exit's work up to closing the window.
    void appendLogBlock(const std::string& dateText, const std::string& timeText);

    const std::filesystem::path& workDir() const { return workDir_; }
    // How long an operation waits for a Base that another program holds.
    std::chrono::milliseconds lockWait = store::defaultLockWait;
    Random& random() { return random_; }

    // Loads or saves the phrase file "Base" + separator + `name` under workDir into or from
    // `list`. The error message names the file as `name` is spelled here.
    void loadBaseFile(store::LineList& list, std::string_view name);
    void saveBaseFile(const store::LineList& list, std::string_view name) const;
    // Draws LastReply at random from the lines of the phrase file `name` as loaded into `list`,
    // line 0 included (the empty text for an empty list), and records the stage and the line it
    // came from in LastReplyOrigin.
    void drawReplyFrom(const store::LineList& list, ReplyStage stage, std::string_view name);

    ConversationState state;
    ConversationView RichEdit1;  // the conversation view
    store::LineList RichEdit2;   // working list
    store::LineList RichEdit3;   // working list of the phrase lists and of the count on exit
    store::LineList RichEdit4;   // the transcript
    const store::LineList Memo1; // the insult list
    const store::LineList Memo2; // the farewell list

    // The lock on the Base for one operation, waited for up to lockWait.
    store::BaseLock lockBase(store::LockMode mode) const;

private:
    std::filesystem::path workDir_;
    Random& random_;
};

} // namespace quelta::engine
