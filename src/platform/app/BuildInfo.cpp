/*
 * Returns the version and commit strings compiled in through the STUNT_VERSION and STUNT_COMMIT
 * macros.
 */
#include "platform/app/BuildInfo.h"

namespace st {

const char* BuildInfo::Version() { return STUNT_VERSION; }
const char* BuildInfo::Commit() { return STUNT_COMMIT; }
std::string BuildInfo::Describe() { return std::string(Version()) + " (commit " + Commit() + ")"; }

}  // namespace st
