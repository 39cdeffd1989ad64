#pragma once

#include "audio/ui/SpectrogramSettings.h"

#include <QImage>
#include <QRectF>
#include <QSize>

#include <span>
#include <utility>

class QPainter;
#include <vector>

namespace audio::ui {

// The spectrogram picture, one pixel column per analysed frame.
//
// The columns live in a circular image: a new column overwrites the oldest one at the write
// column, and nothing else moves, so adding a column costs one column whatever the width.
// Drawing unrolls the circle with at most two blits. Row 0 is the top: the highest frequency
// (analysisRate / 2); the bottom row is 0 Hz. When the picture is shorter than the number of
// bins, a row shows the loudest of the bins it covers, so a narrow tone never falls between rows.
class SpectrogramImage {
public:
    explicit SpectrogramImage(QSize size = {}, const SpectrogramSettings& settings = {});

    void setSettings(const SpectrogramSettings& settings);
    const SpectrogramSettings& settings() const { return settings_; }

    // Keeps the most recent part of the picture: right-aligned when scrolling, and stretched to
    // the new height since the rows then stand for other frequencies.
    void resize(QSize size);

    // Levels in dB for bins 0 .. n-1 spread evenly from 0 Hz to analysisRate / 2 (as FftAnalyser
    // writes them). NaN reads as silence. Allocates only when the size or bin count changes.
    void addColumn(std::span<const float> levelsDb);

    // Back to black.
    void clear();

    QSize size() const { return ring_.size(); }
    // The picture as it appears on screen, oldest column first when scrolling.
    QImage image() const;
    // Draws image() into `target`, straight from the circular store.
    void draw(QPainter& painter, const QRectF& target) const;

private:
    void mapRowsToBins(std::size_t binCount);
    QRgb colourFor(std::span<const float> levelsDb, std::pair<int, int> bins) const;

    SpectrogramSettings settings_;
    // Column x of the screen picture is column (x + next_) % width of the store when scrolling,
    // column x itself when not.
    QImage ring_;
    // For each row, the half-open range of bins it shows.
    std::vector<std::pair<int, int>> rowBins_;
    std::size_t mappedBinCount_ = 0;
    // The column the next analysed frame goes into.
    int next_ = 0;
};

} // namespace audio::ui
