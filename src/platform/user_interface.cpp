/*
 * Writes an error's text to standard error, with a prefix.
 */
#include "platform/user_interface.h"

#include <cstdio>

namespace platform {

void ReportHandlerError(const char* what) { std::fprintf(stderr, "qmt_eval: %s\n", what); }

}  // namespace platform
