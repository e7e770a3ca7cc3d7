// The pictures of icon group 128.
#pragma once

#include "Resources.h"

extern const IconImage g_iconMain32;
extern const IconImage g_iconMain16;
