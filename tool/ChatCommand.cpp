#include "Commands.h"

#include <ostream>

namespace quelta::tool {

int runChat(const std::vector<std::string>&, std::istream&, std::ostream&, std::ostream& err) {
    err << "quelta-base: chat is not available yet\n";
    return 1;
}

} // namespace quelta::tool
