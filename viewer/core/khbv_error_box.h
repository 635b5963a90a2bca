// The error message box of the viewer core (stop icon, topmost): how the core tells the user about a
// failure that no caller reports, such as a comment file that cannot be locked or saved. A program without
// a window system, and the tests, put their own handler in place of the toolkit's box.
#pragma once

using KhbvErrorBoxHandler = void (*)(const char* text);

// Shows the text (nothing for null).
void KhbvShowErrorBox(const char* text);
// Makes `handler` show the boxes from now on (null: the toolkit's message box again); the old handler.
KhbvErrorBoxHandler KhbvSetErrorBoxHandler(KhbvErrorBoxHandler handler);
