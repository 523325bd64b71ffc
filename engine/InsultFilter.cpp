#include "PhraseScan.h"
#include "Stages.h"
#include "store/BaseFiles.h"

namespace quelta::engine {

using store::LineList;

bool InsultFilter(Dialogue& dialogue) {
    const LineList& words = dialogue.Memo1;
    for (int i = 1; i < words.count(); ++i) {
        if (!PhraseScan(dialogue.state.InputUpper, words.line(i)))
            continue;
        dialogue.loadBaseFile(dialogue.RichEdit2, store::insultAnswersFile);
        dialogue.state.LastReply = dialogue.randomLine(dialogue.RichEdit2);
        return true;
    }
    return false;
}

} // namespace quelta::engine
