#pragma once

#include "audio/ui/SpectrogramSettings.h"

#include <QImage>
#include <QSize>

#include <span>
#include <utility>
#include <vector>

namespace audio::ui {

// The spectrogram picture, one pixel column per analysed frame.
//
// Adding a column shifts the existing picture with one memmove per row and writes only the new
// column, so the cost per column is independent of how much history is on screen. Row 0 is the
// top: the highest frequency (analysisRate / 2); the bottom row is 0 Hz. When the picture is
// shorter than the number of bins, a row shows the loudest of the bins it covers, so a narrow
// tone never falls between rows.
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

    const QImage& image() const { return image_; }

private:
    void mapRowsToBins(std::size_t binCount);
    QRgb colourFor(std::span<const float> levelsDb, std::pair<int, int> bins) const;

    SpectrogramSettings settings_;
    QImage image_;
    // For each row, the half-open range of bins it shows.
    std::vector<std::pair<int, int>> rowBins_;
    std::size_t mappedBinCount_ = 0;
    // Next column to write when not scrolling.
    int cursor_ = 0;
};

} // namespace audio::ui
