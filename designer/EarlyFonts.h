// The toolkit's font set-up, started before the toolkit itself.
#pragma once

// Starts reading the system's font configuration in the background. The
// main window's first text measure (its tool bar asks for the font family)
// otherwise waits for that reading, which takes as long as a good part of
// the whole start; begun first, it runs while the toolkit starts.
void StartFontSetUp();
