// For the resource script generator, which runs on the build machine: it reads the resource
// tables only, and the build machine has no Windows headers, so the portable values serve.
#pragma once

#include "AfxValues.h"
