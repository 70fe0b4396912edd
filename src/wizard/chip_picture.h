#pragma once

#include <QPixmap>

namespace qmt {

// The fixed picture of the wizard and of the About tab: a drawn chip package.
QPixmap ChipPicture(int side);

}  // namespace qmt
