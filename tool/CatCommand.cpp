// SPDX-License-Identifier: MIT
#include "CommandSupport.h"
#include "Commands.h"
#include "store/BaseLock.h"
#include "store/Cp1251.h"
#include "store/FileError.h"
#include "store/PhraseFile.h"

#include <cstddef>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quelta::tool {

using namespace quelta::store;

namespace {

// Printed whole for a request for help, and after the message of a misuse; the exit statuses it
// lists are the ones runCat returns.
const char* const catUsage = R"(Usage: quelta-base cat FILE

Prints the lines of the phrase file FILE (RTF or plain text in Windows-1251) as UTF-8, one per
line, exactly as Quelta loads them. FILE is matched without regard to letter case. A FILE in
a folder named Base is read under that Base's lock, shared with other readers. The lines are
printed as they are, so that "quelta-base import" takes them back unchanged.

Exit status:
  0   the lines were printed
  1   FILE could not be read, its Base stayed in use by another program for too long, or the
      output could not be written
  2   the arguments were misused
)";

} // namespace

// Prints FILE's lines as UTF-8 by converting each straight into one large byte block and writing
// the block only when it is full or the file is done. No line is kept after it is converted.
int runCat(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (asksForHelp(args)) {
        out << catUsage;
        return 0;
    }
    if (args.size() != 1) {
        err << "quelta-base cat: expected one FILE\n\n" << catUsage;
        return 2;
    }
    try {
        // The lock is taken only when FILE lies in a folder named Base. It lives until the try
        // block ends, so it covers both the reading and the final flush.
        std::optional<BaseLock> lock;
        if (const auto workDir = workDirOfPhraseFile(args[0]))
            lock.emplace(*workDir, LockMode::Shared);
        // The lines are converted as they are read into one buffer, which goes out when full.
        std::vector<char> block(std::size_t{1} << 18);
        // The number of bytes of `block` already filled with converted lines.
        std::size_t used = 0;
        const auto flush = [&] {
            out.write(block.data(), static_cast<std::streamsize>(used));
            used = 0;
        };
        forEachPhraseFileLine(args[0], [&](std::string_view line) {
            // utf8RoomFor bounds the UTF-8 bytes that a line of this many Windows-1251 bytes can
            // take, so the conversion below can never run past `room`.
            const std::size_t room = utf8RoomFor(line.size()) + 1; // and the line break
            // The filled part goes out first. Only a line too long for even an empty block of 256
            // KiB makes the block grow, and it then stays at that size for the lines after it.
            if (block.size() - used < room) {
                flush();
                if (block.size() < room)
                    block.resize(room);
            }
            // writeCp1251AsUtf8 returns the position just past the last byte it wrote, so the line
            // break goes right after the converted line.
            char* end = writeCp1251AsUtf8(line, block.data() + used);
            *end++ = '\n';
            used = static_cast<std::size_t>(end - block.data());
        });
        // Writes the lines still in the block, which are all of them for a file smaller than one
        // block.
        flush();
    } catch (const FileError& e) {
        reportFileError("cat", e, err);
        return 1;
    } catch (const std::bad_alloc&) {
        err << "quelta-base cat: " << FileError::failedToLoad().what() << '\n';
        return 1;
    }
    // Status 0 goes to finishOutput with the output stream, so a failed write can still change how
    // the command ends.
    return finishOutput("cat", 0, out, err);
}

} // namespace quelta::tool
