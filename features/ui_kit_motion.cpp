// Kit: the motion of dressed sheets.
#include "features/ui_kit.h"

#include "features/kit_panel.h"

void Kit::_sheet_motion(KitPanel* panel, bool shown) { _open_motion(panel, shown); }
