/*
 * Supplies the build's release version string, taken from the TARVIK_RELEASE_VERSION macro.
 */
#include "access/Version.h"

const char* ReleaseVersion() { return TARVIK_RELEASE_VERSION; }
