// Everything a dialog program of the layer uses: windows, the list box, menus, painting,
// dialogs and data exchange. Each has a header of its own; this one gathers them.
#pragma once

#include "DC.h"
#include "DataExchange.h"
#include "Dialog.h"
#include "ListBox.h"
#include "Menu.h"
#include "Window.h"
