// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

namespace quelta::store {

// The phrase files of the folder Base, by what they hold. Names are matched without regard to
// letter case on disk, but an error message names a file as it is spelled here.
// packaging/CMakeLists.txt reads the names from the lines that define a "...File" constant.
inline constexpr std::string_view knowledgeBaseFile = "Words.Dat"; // keys and answers
// Replies to a question and the phrases that answered one; W2.Dat the same for the rest.
inline constexpr std::string_view questionListFile = "W1.Dat";
inline constexpr std::string_view otherListFile = "W2.Dat";
inline constexpr std::string_view repeatAnswersFile = "Povtor.Dat";        // for a repeated phrase
inline constexpr std::string_view insultAnswersFile = "X.Dat";             // for an insult
inline constexpr std::string_view idleRemarksFile = "Pause.Dat";           // for a long silence
inline constexpr std::string_view longPhraseAnswersFile = "BigString.Dat"; // for a long phrase
inline constexpr std::string_view dialogueLogFile = "Log.Quelta";          // the dated transcripts

// The window's creation and its Exit item open the knowledge base under this spelling, while
// the start-up load and the dialogue use knowledgeBaseFile: the same file, since names match
// without regard to case, but a failure there names "Words.dat" in its message.
inline constexpr std::string_view knowledgeBaseLowerCaseSpelling = "Words.dat";

// All eight, the knowledge base first.
inline constexpr std::array<std::string_view, 8> baseFileNames = {
    knowledgeBaseFile, questionListFile, otherListFile,         repeatAnswersFile,
    insultAnswersFile, idleRemarksFile,  longPhraseAnswersFile, dialogueLogFile};

} // namespace quelta::store
