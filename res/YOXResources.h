// The program's resources as data. The application object hands them to the layer
// (CWinApp's constructor); tools that read the tables without running the program take them
// from here.
#pragma once

#include "Resources.h"

const ResourceSet& YOXResources();
