// The program's own pictures, drawn at 16 x 16 (32 x 32 for the frame's icon 128): the frame icon, the
// contents tree's twelve images (icons 131 to 146), the Execute button (150) and the group dialog's
// Create (148) and Delete (149) buttons. They always come from the program, whatever the language.
#pragma once

#include <QIcon>

#include <cstdint>

QIcon ViewerIcon(std::uint32_t id);

// The contents tree's image list in index order: 131, 132, 133, 136, 134, 135, 137, 138, 139, 144, 145, 146.
QIcon ViewerTreeImage(int index);
