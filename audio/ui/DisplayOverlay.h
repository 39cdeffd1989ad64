#pragma once

#include <QRect>
#include <QStringList>

class QPainter;
class QPalette;

namespace audio::ui {

// Small labelled boxes over a display: the readout under the pointer and the "Frozen" tag. Drawn
// with the widget's own font straight onto the widget, so they stay sharp at any scale factor.
//
// The boxes sit side by side in one top corner of `area`, the first in the corner itself; white
// type on a dark, slightly see-through ground reads over every colour the displays use.
void paintCornerBoxes(QPainter& painter, const QRect& area, Qt::Corner corner,
                      const QStringList& texts);

// The corner the readout goes in: the top corner away from the pointer, so it never hides what
// is being pointed at.
Qt::Corner readoutCorner(const QRect& area, QPoint pointer);

// Marks keyboard focus in the spare pixel between the frame and the picture, so the picture
// itself stays untouched.
void paintFocusRing(QPainter& painter, const QRect& content, const QPalette& palette);

} // namespace audio::ui
