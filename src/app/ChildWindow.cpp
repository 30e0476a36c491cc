#include "app/ChildWindow.h"

std::unique_ptr<DesignWindow> CreateChildWindow(MasterFrame &)
{
    // The design window arrives with TChild.
    return nullptr;
}
