// What the suites, the fault driver and the fuzz targets share: the drive library that the
// installed tool links as well (Drive.h, Files.h), and what only tests need beside it, which
// may use the test framework's toolkit side.
#pragma once

#include "Drive.h"
#include "Files.h"
