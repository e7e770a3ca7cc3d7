// Writes a resource set as a resource script for the platform's resource compiler.
#pragma once

#include "Resources.h"

#include <string>

// Writes DIR/resources.rc, which names each icon group's file (written beside it), the version
// block, and MANIFEST as the application manifest. False where a file could not be written.
bool WriteResourceScript(const ResourceSet& resources, const std::string& dir,
                         const std::string& manifest);

// The generator's command line, OUTPUT_DIR MANIFEST, for a program's own entry.
int ResourceScriptMain(const ResourceSet& resources, int argc, char** argv);
