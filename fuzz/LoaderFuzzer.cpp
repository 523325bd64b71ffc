// Feeds arbitrary bytes to the phrase-file loader, and checks that whatever lines come out
// survive a save and a load unchanged.
#include "store/PhraseFile.h"
#include "store/RtfReader.h"
#include "store/RtfWriter.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    const auto lines = quelta::parsePhraseFileContent(content);
    for (const auto& line : lines)
        if (line.find_first_of("\r\n") != std::string::npos)
            std::abort(); // a line never holds a line break
    if (quelta::readRtfLines(quelta::writeRtfDocument(lines)) != lines)
        std::abort();
    return 0;
}
