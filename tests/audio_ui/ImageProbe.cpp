/*
 * Provides the pixel probes the rendering tests read images with: a pixel is lit when its qGray
 * value exceeds kLitGrey. The helpers count lit rows, lit pixels and exact colour matches, measure
 * the tallest lit run rising from the bottom, and find one column's brightest row, each by
 * scanning pixel by pixel.
 */
#include "ImageProbe.h"

#include <algorithm>

namespace audio::ui::test {

bool isLit(QRgb pixel) {
    return qGray(pixel) > kLitGrey;
}

int litRowCount(const QImage& image) {
    int rows = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isLit(image.pixel(x, y))) {
                ++rows;
                // One lit pixel is enough to count the row, so the scan moves on to the next row.
                break;
            }
        }
    }
    return rows;
}

int litPixelCount(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += isLit(image.pixel(x, y)) ? 1 : 0;
        }
    }
    return count;
}

int pixelsOfColour(const QImage& image, const QColor& colour) {
    const QRgb wanted = colour.rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Alpha is forced to opaque on both sides, since QColor::rgb() is opaque, so
            // translucent pixels still match.
            count += (image.pixel(x, y) | 0xff000000) == wanted ? 1 : 0;
        }
    }
    return count;
}

int tallestLitColumn(const QImage& image) {
    int tallest = 0;
    for (int x = 0; x < image.width(); ++x) {
        int run = 0;
        // The run stops at the first unlit pixel going up, so only runs that touch the bottom row
        // count.
        for (int y = image.height() - 1; y >= 0 && isLit(image.pixel(x, y)); --y) {
            ++run;
        }
        tallest = std::max(tallest, run);
    }
    return tallest;
}

int brightestRow(const QImage& image, int column) {
    int best = 0;
    for (int y = 1; y < image.height(); ++y) {
        // The comparison is strict, so ties keep the topmost row; a one-row image returns 0.
        if (qGray(image.pixel(column, y)) > qGray(image.pixel(column, best))) {
            best = y;
        }
    }
    return best;
}

} // namespace audio::ui::test
