// Installs the drawing modes of drawmodes/ as the graphics device's mode maker (KgrSetDrawingModeMaker),
// so that a device's mode selection creates real modes and its figure operations draw their records. The
// figures library does not depend on graphics; this glue depends on both and is called once at start (the
// viewer's graphics context) and by the tests of the device.
#pragma once

void KgrInstallDrawingModes();
