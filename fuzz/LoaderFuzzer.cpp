// SPDX-License-Identifier: MIT
// Feeds arbitrary bytes to the phrase-file loader, and checks that whatever lines come out
// survive a save and a load unchanged, and that a document of another program gives no control
// character but tab.
#include "store/PhraseFile.h"
#include "store/RtfReader.h"
#include "store/RtfWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const auto lines = quelta::store::parsePhraseFileContent(content);
    const bool foreignRtf = quelta::store::isRtfDocument(content) &&
                            !content.starts_with(quelta::store::rtfDocumentHeader);
    for (const auto& line : lines) {
        if (line.find_first_of("\r\n") != std::string::npos)
            std::abort(); // a line never holds a line break
        if (foreignRtf)
            for (const char c : line)
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                    std::abort();
    }
    if (quelta::store::readRtfLines(quelta::store::writeRtfDocument(lines)) != lines)
        std::abort();
    return 0;
}
