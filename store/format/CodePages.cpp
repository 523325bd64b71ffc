// SPDX-License-Identifier: MIT
#include "store/format/CodePages.h"

#include "store/format/ByteRules.h"
#include "store/format/Cp1251.h"

#include <cerrno>
#include <iconv.h>
#include <optional>
#include <string>

namespace quelta::store {

namespace {

uint16_t entryOf(char32_t c) {
    if (c < 0x20 && isControlCharacter(static_cast<unsigned char>(c)))
        return CodePageDecoder::dropped;
    const std::optional<unsigned char> byte = unicodeToCp1251(c);
    return byte ? *byte : '?';
}

// The converter's name for a Windows code page.
std::string iconvName(int codePage) {
    switch (codePage) {
    case 10000:
        return "MACINTOSH";
    case 10007:
        return "MAC-CYRILLIC";
    case 20866:
        return "KOI8-R";
    case 21866:
        return "KOI8-U";
    case 65001:
        return "UTF-8";
    default:
        if (codePage >= 28591 && codePage <= 28606)
            return "ISO-8859-" + std::to_string(codePage - 28590);
        return "CP" + std::to_string(codePage);
    }
}

// How many code pages one document may ask the system for; the others count as Windows-1251, so
// that a document naming thousands costs no more than one naming a few.
constexpr size_t maxCodePages = 32;

} // namespace

int codePageOfCharset(int64_t charset) {
    switch (charset) {
    case 0:
        return 1252; // ANSI
    case 2:
        return symbolCodePage;
    case 77:
        return 10000; // Mac Roman
    case 128:
        return 932; // Shift JIS
    case 129:
        return 949; // Hangul
    case 130:
        return 1361; // Johab
    case 134:
        return 936; // GB2312
    case 136:
        return 950; // Big5
    case 161:
        return 1253; // Greek
    case 162:
        return 1254; // Turkish
    case 163:
        return 1258; // Vietnamese
    case 177:
        return 1255; // Hebrew
    case 178:
        return 1256; // Arabic
    case 186:
        return 1257; // Baltic
    case 204:
        return 1251; // Cyrillic
    case 222:
        return 874; // Thai
    case 238:
        return 1250; // Eastern European
    case 254:
        return 437; // PC 437
    case 255:
        return 850; // OEM
    default:
        return 0;
    }
}

// One open converter from a code page to wide characters, and its table.
struct CodePageDecoder::Converter {
    iconv_t cd;
    Table table;

    explicit Converter(iconv_t handle) : cd(handle) {}
    ~Converter() { iconv_close(cd); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `size` bytes from the initial state; the characters go to `out`, their number is
    // returned, or -1 with errno set (EINVAL: the bytes are the start of a longer sequence).
    int convert(const unsigned char* bytes, size_t size, wchar_t (&out)[maxSequence]) {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
        size_t inLeft = size;
        char* o = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof(out);
        if (iconv(cd, &in, &inLeft, &o, &outLeft) == static_cast<size_t>(-1))
            return -1;
        if (iconv(cd, nullptr, nullptr, &o, &outLeft) == static_cast<size_t>(-1)) // held back
            return -1;
        return static_cast<int>((sizeof(out) - outLeft) / sizeof(wchar_t));
    }
};

CodePageDecoder::CodePageDecoder(bool keepControlCharacters) {
    cp1251_.codePage = 1251;
    cp1251_.identity = true;
    for (unsigned b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const bool drop = keepControlCharacters ? b == '\r' || b == '\n' : isControlCharacter(byte);
        cp1251_.entries[b] = drop ? dropped : static_cast<uint16_t>(b);
    }
    // A symbol font's characters are pictures, not letters; a space stays a space.
    symbol_.codePage = symbolCodePage;
    for (unsigned b = 0; b < 256; ++b)
        symbol_.entries[b] = isControlCharacter(static_cast<unsigned char>(b)) ? dropped
                             : b == ' '                                        ? ' '
                                                                               : '?';
}

CodePageDecoder::~CodePageDecoder() = default;

CodePageDecoder::Converter* CodePageDecoder::converter(int codePage) {
    const auto found = converters_.find(codePage);
    if (found != converters_.end())
        return found->second.get();
    if (converters_.size() >= maxCodePages) // a real document names a few
        return nullptr;
    std::unique_ptr<Converter>& slot = converters_[codePage];
    const iconv_t cd = iconv_open("WCHAR_T", iconvName(codePage).c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    slot = std::make_unique<Converter>(cd);
    Table& t = slot->table;
    t.codePage = codePage;
    for (unsigned b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        wchar_t wide[maxSequence];
        const int n = slot->convert(&byte, 1, wide);
        if (n < 0)
            t.entries[b] = errno == EINVAL ? leadByte : '?';
        else if (n == 1)
            t.entries[b] = entryOf(static_cast<char32_t>(wide[0]));
        else
            t.entries[b] = '?'; // a byte that stands for several characters, or for none
    }
    return slot.get();
}

const CodePageDecoder::Table& CodePageDecoder::table(int codePage) {
    if (codePage == 1251)
        return cp1251_;
    if (codePage == symbolCodePage)
        return symbol_;
    const Converter* c = converter(codePage);
    return c ? c->table : cp1251_;
}

CodePageDecoder::Sequence CodePageDecoder::decodeSequence(int codePage, const unsigned char* bytes,
                                                          size_t size, char& out) {
    Converter* c = converter(codePage);
    if (!c || size == 0 || size > maxSequence)
        return Sequence::Invalid;
    wchar_t wide[maxSequence];
    const int n = c->convert(bytes, size, wide);
    if (n < 0)
        return errno == EINVAL && size < maxSequence ? Sequence::Incomplete : Sequence::Invalid;
    if (n != 1) {
        out = '?';
        return Sequence::Complete;
    }
    const uint16_t entry = entryOf(static_cast<char32_t>(wide[0]));
    out = entry == dropped ? '?' : static_cast<char>(entry);
    return Sequence::Complete;
}

} // namespace quelta::store
