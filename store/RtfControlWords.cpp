/*
 * Maps RTF control word names to what the line reader does with them. A name can be a destination
 * whose text is hidden, a paragraph end, a single Windows-1251 character, or one of the Unicode,
 * Unicode skip-count and binary words. Any name not in the table is ignored. The table is kept
 * sorted by name so lookupControlWord can binary-search it, and a compile-time check rejects the
 * build if the order is broken.
 */
#include "RtfControlWords.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quelta::store {

namespace {

using Entry = std::pair<std::string_view, ControlWord>;

// Shorthands for the table entries below; character(c) builds a Character entry that stands for
// the single byte c.
constexpr ControlWord destination{ControlWordKind::Destination};
constexpr ControlWord paragraphEnd{ControlWordKind::ParagraphEnd};
constexpr ControlWord character(char c) {
    return {ControlWordKind::Character, c};
}

// Sorted by name. Destinations are those whose text a reader of plain paragraphs must not
// show; every {\*\...} destination is dropped without being listed here.
constexpr auto table = std::to_array<Entry>({
    {"aftncn", destination},
    {"aftnsep", destination},
    {"aftnsepc", destination},
    {"annotation", destination},
    {"atnauthor", destination},
    {"atnid", destination},
    {"author", destination},
    {"bin", {ControlWordKind::Binary}},
    {"bullet", character('\x95')}, // •
    {"buptim", destination},
    {"colortbl", destination},
    {"comment", destination},
    {"creatim", destination},
    {"datastore", destination},
    {"doccomm", destination},
    {"docvar", destination},
    {"emdash", character('\x97')}, // —
    {"emspace", character(' ')},
    {"endash", character('\x96')}, // –
    {"enspace", character(' ')},
    {"falt", destination},
    {"fldinst", destination},
    {"fonttbl", destination},
    {"footer", destination},
    {"footerf", destination},
    {"footerl", destination},
    {"footerr", destination},
    {"footnote", destination},
    {"ftncn", destination},
    {"ftnsep", destination},
    {"ftnsepc", destination},
    {"header", destination},
    {"headerf", destination},
    {"headerl", destination},
    {"headerr", destination},
    {"info", destination},
    {"keywords", destination},
    {"latentstyles", destination},
    {"ldblquote", character('\x93')}, // “
    {"line", paragraphEnd},
    {"listoverridetable", destination},
    {"listtable", destination},
    {"listtext", destination},
    {"lquote", character('\x91')}, // ‘
    {"nonshppict", destination},
    {"objdata", destination},
    {"object", destination},
    {"operator", destination},
    {"par", paragraphEnd},
    {"pict", destination},
    {"pn", destination},
    {"pntext", destination},
    {"pntxta", destination},
    {"pntxtb", destination},
    {"printim", destination},
    {"qmspace", character(' ')},
    {"rdblquote", character('\x94')}, // ”
    {"revtbl", destination},
    {"revtim", destination},
    {"rquote", character('\x92')}, // ’
    {"rsidtbl", destination},
    {"sect", paragraphEnd},
    {"shpinst", destination},
    {"stylesheet", destination},
    {"subject", destination},
    {"tab", character('\t')},
    {"tc", destination},
    {"template", destination},
    {"title", destination},
    {"txe", destination},
    {"u", {ControlWordKind::Unicode}},
    {"uc", {ControlWordKind::UnicodeSkip}},
    {"userprops", destination},
    {"xe", destination},
    {"xmlnstbl", destination},
});

// Requires names to be strictly increasing, so a duplicated name fails the check just as an
// out-of-order pair does. It runs at compile time through the static_assert.
constexpr bool isSorted() {
    for (size_t i = 1; i < table.size(); ++i)
        if (!(table[i - 1].first < table[i].first))
            return false;
    return true;
}
static_assert(isSorted(), "control words must be sorted for the binary search");

} // namespace

// lower_bound finds the first entry whose name is not less than the word, and only an exact match
// counts. So "par" matches, but "pard" lands on "pict" and "pa" lands on "par", and neither is
// taken.
ControlWord lookupControlWord(std::string_view word) {
    const auto it =
        std::lower_bound(table.begin(), table.end(), word,
                         [](const Entry& e, std::string_view w) { return e.first < w; });
    if (it != table.end() && it->first == word)
        return it->second;
    // An unknown word, or an empty one, gets the default ControlWord: kind Ignore, character 0.
    return {};
}

} // namespace quelta::store
