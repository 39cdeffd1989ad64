/*
 * Keeps a sliding window of the latest samples and, every hop samples, has a TieredAnalyser turn
 * it into one column of levels that is appended to a SpectrogramImage, drawn beside an optional
 * SpectrogramScale. addSamples moves samples into history_ and calls analyseColumn each time a hop
 * is complete. setSettings builds a new analyser and clears the history only when the analysis or
 * the column timing changes; colours, range and axis keep the picture. The scale's margins are
 * cached per content size, and every change that could move them empties that cache before
 * fitPicture sizes the picture to the plot.
 */
#include "audio/ui/SpectrogramView.h"

#include "audio/ui/ChoiceMenu.h"
#include "audio/ui/ReadoutFormat.h"

#include <QEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace audio::ui {

namespace {

// Used by the constructor and by setSettings, so the analyser always matches the rate and frame
// lengths held in settings_ at the time it is built.
std::unique_ptr<TieredAnalyser> analyserFor(const SpectrogramSettings& settings) {
    return std::make_unique<TieredAnalyser>(settings.analysisRate, settings.fftLength,
                                            settings.longestFftLength);
}

} // namespace

// settings_ is declared before analyser_ and spectrogram_, so both are built from the default
// settings. resetHistory needs analyser_ to exist, since the history length and the level buffer
// size both come from it.
SpectrogramView::SpectrogramView(QWidget* parent)
    : LiveDisplay(parent), analyser_(analyserFor(settings_)), spectrogram_(QSize(), settings_) {
    setAccessibleName(tr("Spectrogram"));
    resetHistory();
}

SpectrogramView::~SpectrogramView() = default;

// Example: with fftLength 512 and a longest length of 4096, 4096 samples are kept, and the display
// frame reads only the newest 512 of them.
int SpectrogramView::historyLength() const {
    // Long enough for either axis, so switching axis mid-sound keeps what has been heard.
    return std::max(settings_.fftLength, analyser_->longestLength());
}

void SpectrogramView::addSamples(std::span<const float> samples) {
    if (isFrozen()) {
        return;
    }
    // Geometry may have changed before the resize event arrives (e.g. for a hidden widget).
    spectrogram_.resize(plotPixelSize());

    // The clamp keeps hop positive, so each pass of the loop takes at least one sample. A hop
    // change counts as a new analysis and clears the history, so sinceLastColumn_ stays below hop
    // and the take below is never negative.
    const int hop = std::clamp(settings_.hop, 1, settings_.fftLength);
    bool added = false;
    while (!samples.empty()) {
        // Takes only what completes the current hop. Example: with hop 256, 200 samples already
        // waiting and 100 arriving, the first pass takes 56 and analyses a column; the second
        // takes the remaining 44.
        const auto take =
            std::min(samples.size(), static_cast<std::size_t>(hop - sinceLastColumn_));
        // history_ keeps its size: the oldest `take` samples drop off the front and the new ones
        // fill the tail. take is at most hop, which is at most fftLength, which is at most the
        // history length, so both steps stay in range.
        std::shift_left(history_.begin(), history_.end(), static_cast<std::ptrdiff_t>(take));
        std::copy(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(take),
                  history_.end() - static_cast<std::ptrdiff_t>(take));
        samples = samples.subspan(take);
        sinceLastColumn_ += static_cast<int>(take);
        if (sinceLastColumn_ == hop) {
            analyseColumn();
            sinceLastColumn_ = 0;
            added = true;
        }
    }
    // One repaint per call, however many columns the chunk produced.
    if (added) {
        update(contentRect());
    }
}

// The first displayBins entries of levelsDb_ are the display frame's bins. On the logarithmic axis
// every tier is analysed, and the entries after the display bins go to the picture as a second
// span.
void SpectrogramView::analyseColumn() {
    const std::span<float> levels(levelsDb_);
    const auto displayBins = static_cast<std::size_t>(analyser_->layout().displayBins());
    if (settings_.frequencyScale != FrequencyScale::Logarithmic) {
        analyser_->analyseDisplay(history_, levels);
        spectrogram_.addColumn(levels.first(displayBins));
        return;
    }
    analyser_->analyseAll(history_, levels, true);
    spectrogram_.addColumn(levels.first(displayBins), levels.subspan(displayBins));
}

void SpectrogramView::clear() {
    spectrogram_.clear();
    resetHistory();
    update(contentRect());
}

// scroll and accelerate do not reach the analyser, but changing either still counts as a new
// analysis, so it also rebuilds the analyser and clears picture and history. settings_ is assigned
// before analyserFor, which reads it.
void SpectrogramView::setSettings(const SpectrogramSettings& settings) {
    const bool newAnalysis = settings.analysisRate != settings_.analysisRate ||
                             settings.fftLength != settings_.fftLength ||
                             settings.longestFftLength != settings_.longestFftLength ||
                             settings.hop != settings_.hop || settings.scroll != settings_.scroll ||
                             settings.accelerate != settings_.accelerate;
    settings_ = settings;
    if (newAnalysis) {
        analyser_ = analyserFor(settings_);
    }
    // Runs on every call while the axis is logarithmic, also when the analyser was kept.
    if (settings_.frequencyScale == FrequencyScale::Logarithmic) {
        analyser_->prepareLongerTiers();
    }
    spectrogram_.setSettings(settings);
    // Dropping the cached size makes the next plotRect work the margins out again for the new
    // settings.
    marginsFor_ = QSize();
    fitPicture();
    // clear comes after the new analyser is in place, because resetHistory sizes history_ and
    // levelsDb_ from it.
    if (newAnalysis) {
        clear();
    }
}

void SpectrogramView::setScaleShown(bool shown) {
    if (scaleShown_ == shown) {
        return;
    }
    scaleShown_ = shown;
    marginsFor_ = QSize();
    fitPicture();
}

// Each frame takes the device pixel ratio rounded to whole pixels: 1.0 gives 1 and 2.0 gives 2.
void SpectrogramView::fitPicture() {
    spectrogram_.setPixelsPerFrame(static_cast<int>(std::lround(devicePixelRatioF())));
    spectrogram_.resize(plotPixelSize());
    update();
}

// Margins are recomputed only when the content size differs from the one they were last computed
// for. If they leave no valid width, an empty rectangle is returned and paintPicture draws
// nothing.
QRect SpectrogramView::plotRect() const {
    const QRect content = contentRect();
    if (!scaleShown_ || content.isEmpty()) {
        return content;
    }
    if (marginsFor_ != content.size()) {
        margins_ = SpectrogramScale::margins(content.size(), font(), settings_);
        marginsFor_ = content.size();
    }
    const QRect plot = content.adjusted(margins_.left, 0, -margins_.right, 0);
    return plot.isValid() ? plot : QRect();
}

void SpectrogramView::contentResized(QSize) {
    fitPicture();
}

// Label widths depend on the font, so a font change invalidates the cached margins.
void SpectrogramView::changeEvent(QEvent* event) {
    LiveDisplay::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        marginsFor_ = QSize();
        fitPicture();
    }
}

// The image goes into the mutable shown_, so a reference can be returned from a const method.
const QImage& SpectrogramView::contentImage() const {
    shown_ = spectrogram_.image();
    return shown_;
}

// Returns false while the picture's size does not match the plot in device pixels, for instance
// after geometry changed and before fitPicture has run. The scale is painted before the picture.
bool SpectrogramView::paintPicture(QPainter& painter, const QRect& content) const {
    const QRect plot = plotRect();
    if (plot.isEmpty() || spectrogram_.size() != plotPixelSize()) {
        return false;
    }
    if (scaleShown_) {
        scale_.paint(painter, content, plot, settings_, font(), devicePixelRatioF());
    }
    spectrogram_.draw(painter, QRectF(plot));
    return true;
}

// The frequency is always shown; level and age are added only when the reading has them. The parts
// are joined with a middle dot.
QString SpectrogramView::readoutAt(QPoint inPicture) const {
    const auto reading = spectrogram_.readingAt(inPicture);
    if (!reading) {
        return {};
    }
    QStringList parts{formatFrequency(reading->band.middleHz)};
    if (reading->levelDb) {
        parts << formatDb(*reading->levelDb);
    }
    if (reading->secondsAgo) {
        parts << formatSecondsAgo(*reading->secondsAgo);
    }
    return parts.join(QStringLiteral("  \u00b7  "));
}

// Each menu action copies settings_, changes one field and passes the copy through setSettings, so
// the same rebuild rules apply as for any other settings change.
void SpectrogramView::addMenuEntries(QMenu& menu) {
    addAxisAndScaleEntries(
        menu, settings_.frequencyScale,
        [this](FrequencyScale axis) {
            SpectrogramSettings changed = settings_;
            changed.frequencyScale = axis;
            setSettings(changed);
        },
        scaleShown_, [this](bool shown) { setScaleShown(shown); });

    addChoiceMenu(menu, tr("&Colours"),
                  {{tr("&Default"), static_cast<int>(ColourMap::Default)},
                   {tr("&Greyscale"), static_cast<int>(ColourMap::Greyscale)},
                   {tr("&Cividis (colour-blind safe)"), static_cast<int>(ColourMap::Cividis)}},
                  static_cast<int>(settings_.colourMap), [this](int map) {
                      SpectrogramSettings changed = settings_;
                      changed.colourMap = static_cast<ColourMap>(map);
                      setSettings(changed);
                  });

    QList<std::pair<QString, int>> ranges;
    for (int db : kRangesDb) {
        ranges.append({tr("&%1 dB").arg(db), db});
    }
    // The current choice is rangeDb rounded. A choice divided by 3 gives amplitudeScale: 120 dB
    // becomes 40, which rangeDb turns back into 120.
    addChoiceMenu(menu, tr("&Range"), ranges, static_cast<int>(std::lround(settings_.rangeDb())),
                  [this](int db) {
                      SpectrogramSettings changed = settings_;
                      changed.amplitudeScale = static_cast<float>(db) / 3.0f;
                      setSettings(changed);
                  });
}

void SpectrogramView::resumed() {
    // What arrived before the freeze is long gone by now.
    resetHistory();
}

// The history starts as zeros, so the first columns after a reset analyse silence mixed with the
// first samples. The levels start at the analyser's floor, and the hop count starts over.
void SpectrogramView::resetHistory() {
    history_.assign(static_cast<std::size_t>(historyLength()), 0.0f);
    levelsDb_.assign(static_cast<std::size_t>(analyser_->layout().size()), FftAnalyser::kFloorDb);
    sinceLastColumn_ = 0;
}

} // namespace audio::ui
