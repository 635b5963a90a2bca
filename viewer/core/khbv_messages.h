// The message texts of the viewer core: the modules that join the core's messages with those of the layout
// data model, in English and Japanese. A program that runs the core without the control (the picture
// program, the tests) makes one of them the current resource module; the control switches its own.
#pragma once

class ResModule;

ResModule& KhbvMessageModule(bool japanese);
// Makes the module of the user's language (KLANG, else LANG) current when no module is; 1 when it did.
int KhbvUseMessageModule();
