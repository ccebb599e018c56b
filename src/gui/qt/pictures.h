#pragma once
// QORVA's own pictures (PictureId), drawn in code: the program icon, the top panel's
// gradient and logo, the Info dialog's product picture and the order dialogs' example row.
#include <QIcon>
#include <QPixmap>

class QPainter;
class QRect;

#include "platform/controls.h"

namespace qorva::gui {

QIcon ProgramIcon();
// The picture of an id; none for the banner, which is painted to its panel's size.
QPixmap Picture(PictureId id);
// The top panel's background and the logo at its right edge (left = width - logo - 1).
void PaintGradientPanel(QPainter& painter, const QRect& area);

} // namespace qorva::gui
