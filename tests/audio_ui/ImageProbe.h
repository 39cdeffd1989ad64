#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

#include <ostream>

// Lets GoogleTest show sizes and colours readably in failure messages.
inline void PrintTo(const QSize& size, std::ostream* out) {
    *out << size.width() << "x" << size.height();
}
inline void PrintTo(const QColor& colour, std::ostream* out) {
    *out << colour.name(QColor::HexArgb).toStdString();
}

namespace audio::ui::test {

// Pixels brighter than this count as drawn signal; graticules and unlit slots stay below it.
constexpr int kLitGrey = 96;

bool isLit(QRgb pixel);
// Rows holding at least one lit pixel.
int litRowCount(const QImage& image);
int litPixelCount(const QImage& image);
// Pixels exactly of this colour.
int pixelsOfColour(const QImage& image, const QColor& colour);
// Tallest run of lit pixels counted up from the bottom, over all columns.
int tallestLitColumn(const QImage& image);
// Row of the brightest pixel in one column.
int brightestRow(const QImage& image, int column);

} // namespace audio::ui::test
