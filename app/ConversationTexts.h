// SPDX-License-Identifier: MIT
#pragma once

#include "engine/ChangeHistory.h"
#include "engine/DropReply.h"
#include "engine/FileChanges.h"
#include "engine/Forget.h"
#include "engine/ReplyOrigin.h"
#include "engine/Teach.h"

#include <QString>

#include <string>

// The Russian texts of the conversation's context menu, from what the engine reports. Text from
// the engine is Windows-1251.
namespace quelta::conversation {

// Windows-1251 text between «».
QString inQuotes(const std::string& cp1251);

// Why `reply` was given: the stage and the line of the file it came from, as recorded when it
// was given; `phrase` is the user's phrase it answered (nothing for an idle remark).
QString originText(const engine::ReplyOrigin& origin, const std::string& reply,
                   const std::string* phrase);

// One thing forgetting removes: "Words.Dat, строка 3: запись с ключом «…»".
QString forgottenItemText(const engine::ForgottenItem& item);
// The things of `items` in the files `saved` (all of them when `saved` is null), one a line.
QString forgottenItemsText(const engine::ForgetPlan& plan, const engine::SavedChange* saved);

// What teaching one pair did.
QString taughtText(const engine::TeachOutcome& outcome, const std::string& phrase);

// Why a phrase cannot be taught.
QString teachRefusedText(engine::TeachProblem problem);

// What «Не отвечай так» did with `reply`.
QString droppedReplyText(const engine::DroppedReply& dropped, const std::string& reply);

// A change as the undo item names it: "забыть «…»", "научить «…»", "не отвечать «…»".
QString changeName(const engine::LearnedChange& change);
// The undo menu item for the latest change, or plain «Отменить» without one.
QString undoCaption(const engine::ChangeHistory& history);
// What an undo of the change `name` did, or why it changed nothing.
QString undoneText(const QString& name, const engine::UndoOutcome& outcome);

// A save that failed after others: the files saved, the error, and that another try does the
// rest.
QString partlySavedText(const engine::SavedChange& saved);

} // namespace quelta::conversation
