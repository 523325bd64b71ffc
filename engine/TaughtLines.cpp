// SPDX-License-Identifier: MIT
#include "TaughtLines.h"

#include "KnowledgeBaseRecord.h"
#include "PhraseScan.h"

#include <algorithm>

namespace quelta::engine {

TaughtLines::TaughtLines(const std::vector<std::string>& loaded) {
    lines_.reserve(loaded.size() + 1);
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        lines_.push_back(std::make_unique<Line>(Line{loaded[i], static_cast<std::ptrdiff_t>(i)}));
        if (i > 0) // the header line is no record
            index(*lines_.back());
    }
}

void TaughtLines::index(Line& line) {
    const auto keyLength = recordKeyLength(line.text);
    if (!keyLength)
        return;
    line.keyLength = *keyLength;
    line.answered = !recordHasNoAnswers(line.text, *keyLength);
    byKey_[line.text.substr(0, *keyLength)].push_back(&line);
    ++beginnings_[beginningOf(line.text.substr(0, *keyLength))];
}

void TaughtLines::unindex(Line& line) {
    if (line.keyLength == 0)
        return;
    const auto bucket = byKey_.find(std::string_view(line.text).substr(0, line.keyLength));
    std::erase(bucket->second, &line);
    if (bucket->second.empty())
        byKey_.erase(bucket);
    --beginnings_[beginningOf(std::string_view(line.text).substr(0, line.keyLength))];
}

void TaughtLines::erase(std::size_t at) {
    unindex(*lines_[at]);
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(at));
}

void TaughtLines::insert(std::size_t at, std::string text) {
    auto line = std::make_unique<Line>(Line{std::move(text)});
    if (at > 0)
        index(*line);
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

std::size_t TaughtLines::beginningOf(std::string_view key) {
    const auto first = static_cast<unsigned char>(key[0]);
    if (key.size() == 1)
        return first;
    return 256 + first * 256u + static_cast<unsigned char>(key[1]);
}

bool TaughtLines::keyMayBeginAt(std::string_view text) const {
    return beginnings_[beginningOf(text.substr(0, 1))] > 0 ||
           (text.size() > 1 && beginnings_[beginningOf(text.substr(0, 2))] > 0);
}

void TaughtLines::mark(std::vector<Line*>& keyed, const std::string& form,
                       std::vector<Line*>& marked) {
    for (Line* line : keyed) {
        if (line->marked || !line->answered ||
            !PhraseScan(form, std::string_view(line->text).substr(0, line->keyLength)))
            continue;
        line->marked = true;
        marked.push_back(line);
    }
}

// A key PhraseScan finds in a form is a part of it: from each place of the form, the keys that
// begin the rest of it are tried. The longest is the greatest key not above the rest; each
// shorter one is a beginning of it too, or of what the last key tried shares with the rest.
void TaughtLines::markRecordsFoundIn(const std::string& form, std::vector<Line*>& marked) {
    const std::string_view text(form);
    for (std::size_t start = 0; start < text.size(); ++start) {
        std::string_view rest = text.substr(start);
        if (!keyMayBeginAt(rest))
            continue;
        while (!rest.empty()) {
            auto greatest = byKey_.upper_bound(rest);
            if (greatest == byKey_.begin())
                break;
            --greatest;
            const std::string_view key = greatest->first;
            const auto shared = static_cast<std::size_t>(
                std::mismatch(key.begin(), key.end(), rest.begin(), rest.end()).first -
                key.begin());
            if (shared == key.size()) {
                mark(greatest->second, form, marked);
                rest = rest.substr(0, key.size() - 1);
            } else {
                rest = rest.substr(0, shared);
            }
        }
    }
}

// The keys found in `form` but not in its first `tail` characters end after them, at one of its
// last characters: those are tried whole.
void TaughtLines::markRecordsEndingIn(const std::string& form, std::size_t tail,
                                      std::vector<Line*>& marked) {
    const std::string_view text(form);
    for (std::size_t end = tail + 1; end <= text.size(); ++end)
        for (std::size_t start = 0; start < end; ++start)
            if (keyMayBeginAt(text.substr(start, end - start)))
                if (const auto keyed = byKey_.find(text.substr(start, end - start));
                    keyed != byKey_.end())
                    mark(keyed->second, form, marked);
}

TaughtLines::Found TaughtLines::find(const std::vector<std::string>& forms,
                                     const std::string& key) {
    std::vector<Line*> marked;
    // PhraseScan reads a form's beginning `key` as it reads `key` alone: a key it finds in a
    // form is found in `key` alone, or where it ends lies after `key`.
    markRecordsFoundIn(key, marked);
    for (const std::string& form : forms)
        if (form.size() > key.size())
            markRecordsEndingIn(form, key.size(), marked);
    std::vector<Line*> keyed;
    if (const auto bucket = byKey_.find(key); bucket != byKey_.end())
        keyed = bucket->second;
    Found found;
    // Their places, from one pass that stops once they are all known.
    std::size_t keyedLeft = keyed.size();
    for (std::size_t i = 1;
         i < lines_.size() && (keyedLeft > 0 || (found.answering == 0 && !marked.empty())); ++i) {
        const Line* line = lines_[i].get();
        if (line->marked && found.answering == 0)
            found.answering = i;
        if (std::find(keyed.begin(), keyed.end(), line) != keyed.end()) {
            found.keyed.push_back(i);
            --keyedLeft;
        }
    }
    for (Line* line : marked)
        line->marked = false;
    return found;
}

FileChange TaughtLines::changeFrom(std::string name, const std::vector<std::string>& loaded) const {
    FileChange change{std::move(name), {}, {}};
    change.lines.reserve(lines_.size());
    std::size_t nextLoaded = 0;
    std::vector<std::string> taught;
    const auto closeStretch = [&](std::size_t upTo) {
        const auto begin = loaded.begin() + static_cast<std::ptrdiff_t>(nextLoaded);
        const auto end = loaded.begin() + static_cast<std::ptrdiff_t>(upTo);
        if (upTo > nextLoaded || !taught.empty())
            change.hunks.push_back(LineHunk{nextLoaded, {begin, end}, std::move(taught)});
        taught.clear();
        nextLoaded = upTo + 1;
    };
    for (const auto& line : lines_) {
        if (line->loaded < 0)
            taught.push_back(line->text);
        else
            closeStretch(static_cast<std::size_t>(line->loaded));
        change.lines.push_back(line->text);
    }
    closeStretch(loaded.size());
    return change;
}

} // namespace quelta::engine
