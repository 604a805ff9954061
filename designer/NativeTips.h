// The toolkit's own tool tips (those of the palette pictures and the tool
// bar): closing them when the program loses the keyboard to another one.
#pragma once

// Hides every tool tip of the program that is shown now. On GTK a tip stays
// drawn above the other programs until the mouse next moves over the
// program's windows, which may be long after another program took over.
void CloseNativeTips();
