#pragma once

#include "audio/ui/BinMapping.h"
#include "audio/ui/FrequencyAxis.h"
#include "audio/ui/SpectrogramSettings.h"

#include <QImage>
#include <QRectF>
#include <QSize>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class QPainter;

namespace audio::ui {

// The spectrogram picture, one pixel column per analysed frame.
//
// The columns live in a circular image: a new column overwrites the oldest one at the write
// column, and nothing else moves, so adding a column costs one column whatever the width.
// Drawing unrolls the circle with at most two blits. Row 0 is the top, the highest frequency
// (analysisRate / 2); the bottom row is 0 Hz on the linear axis, kLowestLogHz on the logarithmic
// one. A row shows the loudest of the bins whose centres fall in its band, or the bin nearest its
// middle when it is narrower than a bin, so a narrow tone never falls between rows.
//
// Beside each pixel column the levels that coloured it are kept, in the same circle. They let the
// readout report exactly what was drawn, and a change of colours, range or axis redraw the whole
// picture, frozen or not.
class SpectrogramImage {
public:
    explicit SpectrogramImage(QSize size = {}, const SpectrogramSettings& settings = {});

    // Colours, range and frequency axis apply to the columns already drawn as well.
    void setSettings(const SpectrogramSettings& settings);
    const SpectrogramSettings& settings() const { return settings_; }

    // Keeps the most recent columns: right-aligned when scrolling, and drawn again for the new
    // height.
    void resize(QSize size);
    // Pixel columns an analysed frame takes (twice that with accelerate): on a scaled screen the
    // scale, rounded, so the picture spans the same time at every scale.
    void setPixelsPerFrame(int pixels) { pixelsPerFrame_ = std::max(pixels, 1); }

    // One analysed moment: `levelsDb` for the display FFT's bins, evenly spread from 0 Hz to
    // analysisRate / 2 (as FftAnalyser writes them); `fineDb` optionally the bins of the longer
    // frames the logarithmic axis draws its low octaves from, laid out as the part of a BinLayout
    // (up to settings().longestFftLength) after the display bins. NaN reads as silence.
    // Allocates only when the size or bin count changes.
    void addColumn(std::span<const float> levelsDb, std::span<const float> fineDb = {});

    // Back to black, nothing heard.
    void clear();

    QSize size() const { return ring_.size(); }
    // The picture as it appears on screen, oldest column first when scrolling.
    QImage image() const;
    // Draws image() into `target`, straight from the circular store.
    void draw(QPainter& painter, const QRectF& target) const;

    // The frequency axis the rows follow.
    FrequencyAxis axis() const;

    // What the picture shows at one of its pixels (screen coordinates, as in image()).
    struct Reading {
        FrequencyBand band;               // of the pixel's row
        std::optional<float> levelDb;     // the level that coloured it, if anything was heard
        std::optional<double> secondsAgo; // how long before the newest column it was heard
    };
    // Nothing outside the picture.
    std::optional<Reading> readingAt(QPoint pixel) const;

private:
    enum class Column : std::uint8_t { Empty, Display, WithFine };

    void setBinCount(int bins);
    void mapRows();
    void paintColumn(int x);
    void repaintAll();
    int storeColumn(int screenX) const;
    std::span<float> levelsAt(int x);
    std::span<const float> levelsAt(int x) const;
    BinRange rowRange(int x, int row) const;
    int columnWidth() const;

    SpectrogramSettings settings_;
    BinLayout layout_;
    // Column x of the screen picture is column (x + next_) % width of the store when scrolling,
    // column x itself when not.
    QImage ring_;
    // layout_.size() levels per store column, and what each column holds.
    std::vector<float> levels_;
    std::vector<Column> kinds_;
    // For each row, the range of a column's levels it shows: [0] from the display FFT alone,
    // [1] with the longer frames' bins for the low rows.
    std::array<std::vector<BinRange>, 2> rowRanges_;
    // The column the next analysed frame goes into.
    int next_ = 0;
    int pixelsPerFrame_ = 1;
};

} // namespace audio::ui
