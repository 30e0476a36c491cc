#pragma once

#include "app/DesignWindow.h"

// The program's design windows: a new document's window inside |frame|.
std::unique_ptr<DesignWindow> CreateChildWindow(MasterFrame &frame);
