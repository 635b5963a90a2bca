// The act-on-press switches: process-wide flags that make buttons (and the grid control) act when a mouse
// button or the space key goes down instead of when it is released. Both start at 0; button_action.rsc
// (read by the style database) can set both, and the UI layer has a setter for both.
#pragma once

void KtkSetButtonActionOnPress(int flag);
int KtkGetButtonActionOnPress();
// The grid control's own flag, set together with the toolkit's.
void KtkGridSetButtonActionOnPress(int flag);
int KtkGridGetButtonActionOnPress();
