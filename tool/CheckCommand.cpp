#include "Commands.h"

#include <ostream>

namespace quelta::tool {

int runCheck(const std::vector<std::string>&, std::ostream&, std::ostream& err) {
    err << "quelta-base: check is not available yet\n";
    return 1;
}

} // namespace quelta::tool
