#include "app/SoundBoard.h"

#include "app/EnterKey.h"
#include "app/SwitchCaption.h"
#include "audio/PlaybackChain.h"
#include "audio/ui/DisplaySplitter.h"
#include "audio/ui/NumberBox.h"
#include "audio/ui/OscilloscopeView.h"
#include "audio/ui/SpectrogramView.h"
#include "audio/ui/SpectrumView.h"
#include "audio/ui/VolumeWheel.h"
#include "audio/ui/WaveOpenDialog.h"
#include "desktop/WindowHints.h"
#include "library/CategoryLabels.h"
#include "quiz/MysteryQuiz.h"
#include "text/Utf8.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace app {
namespace {

const QString kDefaultLibraryRoot = QStringLiteral("C:\\Brinetones\\");
constexpr int kAnswerWaitMax = 10;
constexpr int kAnswerWaitStart = 5;
constexpr double kSmallestCaptionPoints = 6.0;

QString indexedName(const char* array, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

// The table was drawn for a narrower default font than most desktops use today; a caption that
// would be cut off widens its control to the right instead.
void fitWidthToText(QWidget* control) {
    const int needed = control->sizeHint().width();
    if (needed > control->width()) {
        control->resize(needed, control->height());
    }
}

} // namespace

SoundBoard::SoundBoard(const BoardLayout& layout, Services services, QWidget* parent)
    // An ordinary window of fixed size, with a title bar and a close button but no minimise or
    // maximise button. Not a tool window: window managers keep those above the program's other
    // windows, hide them while another program is active and leave them out of task switchers.
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      layout_(layout), fileSystem_(services.fileSystem), random_(services.random),
      picker_(services.fileSystem, services.random),
      chain_(std::move(services.device), std::move(services.prepareDevice), state_.stopRequested) {
    setObjectName(QStringLiteral("SoundBoard"));
    setWindowTitle(QStringLiteral("Pelorin Saltmere"));
    if (const QScreen* screen = this->screen()) {
        dpi_ = screen->logicalDotsPerInch();
    }
    setFixedSize(px(layout_.clientArea.width), px(layout_.clientArea.height));

    OpenDialog_ = services.openDialog;
    if (OpenDialog_ == nullptr) {
        realOpenDialog_ = std::make_unique<audio::ui::WaveOpenDialog>(this);
        OpenDialog_ = realOpenDialog_.get();
    }

    quiz_ = std::make_unique<quiz::MysteryQuiz>();

    buildControls();
    buildSwitchGrid();
    QvConnectorX1_ = std::make_unique<audio::ui::DisplaySplitter>(chain_.wavOut(), *OscopeWav_,
                                                                  *SpectrumWav_, *SpectrogramWav_);
    connectHandlers();
    setFocusOrder();
    letEnterPressButtons(*this);

    // Load: size the window, then caption the switches from the library.
    applyLoadSize();
    labelSwitchButtons();
    connect(brinetonesFolder_, &QLineEdit::textChanged, this, &SoundBoard::labelSwitchButtons);
}

SoundBoard::~SoundBoard() {
    // The displays go with the widgets; stop feeding them first.
    QvConnectorX1_.reset();
}

int SoundBoard::px(int twips) const {
    return twipsToPixels(twips, dpi_);
}

QRect SoundBoard::pixels(const TwipRect& rect) const {
    return toPixels(rect, dpi_);
}

void SoundBoard::buildControls() {
    wavFilePanel_ = new QFrame(this);
    wavFilePanel_->setObjectName(QStringLiteral("wavFilePanel"));
    wavFilePanel_->setFrameStyle(QFrame::Box | QFrame::Sunken);
    wavFilePanel_->setGeometry(pixels(layout_.frame));

    auto place = [this](QWidget* control, const char* name, const TwipRect& at) {
        control->setObjectName(QLatin1String(name));
        control->setGeometry(pixels(at));
        return control;
    };
    auto label = [&](const char* name, const QString& text, const TwipRect& at) {
        auto* control = static_cast<QLabel*>(place(new QLabel(text, wavFilePanel_), name, at));
        fitWidthToText(control);
        return control;
    };
    auto button = [&](const char* name, const QString& text, const TwipRect& at) {
        return static_cast<QPushButton*>(place(new QPushButton(text, wavFilePanel_), name, at));
    };

    SpectrogramWav_ = new audio::ui::SpectrogramView(wavFilePanel_);
    place(SpectrogramWav_, "SpectrogramWav", layout_.spectrogram);
    OscopeWav_ = new audio::ui::OscilloscopeView(wavFilePanel_);
    place(OscopeWav_, "OscopeWav", layout_.oscilloscope);
    SpectrumWav_ = new audio::ui::SpectrumView(wavFilePanel_);
    place(SpectrumWav_, "SpectrumWav", layout_.spectrum);
    ctrlVolume_ = new audio::ui::VolumeWheel(wavFilePanel_);
    place(ctrlVolume_, "ctrlVolume", layout_.volume);

    cmdSelectFile_ = button("cmdSelectFile", tr("Select File"), layout_.selectFile);
    label9_ = label("Label9", tr("FileName"), layout_.fileNameLabel);
    wavFileName_ = static_cast<QLineEdit*>(
        place(new QLineEdit(wavFilePanel_), "WAVfileName", layout_.fileName));
    wavFileName_->setAccessibleName(tr("File name"));
    cmdPlayFile_ = button("cmdPlayFile", tr("Play"), layout_.play);
    cmdPlayFile_->setEnabled(false);
    cmdStopFile_ = button("cmdStopFile", tr("Stop"), layout_.stop);
    cmdStopFile_->setEnabled(false);
    chkLoop_ = static_cast<QCheckBox*>(
        place(new QCheckBox(tr("Loop File"), wavFilePanel_), "chkLoop", layout_.loop));
    fitWidthToText(chkLoop_);
    label7_ = label("Label7", tr("Answer Wait Time"), layout_.answerWaitLabel);
    ansWait_ = new audio::ui::NumberBox(0, kAnswerWaitMax, kAnswerWaitStart, wavFilePanel_);
    place(ansWait_, "ansWait", layout_.answerWait);
    ansWait_->setAccessibleName(tr("Answer wait time in seconds"));
    label8_ = label("Label8", tr("sec"), layout_.secondsLabel);
    cmdMystery_ = button("cmdMystery", tr("Mystery"), layout_.mystery);
    label10_ = label("Label10", tr("Brinetones Folder"), layout_.folderLabel);
    brinetonesFolder_ = static_cast<QLineEdit*>(place(
        new QLineEdit(kDefaultLibraryRoot, wavFilePanel_), "brinetonesFolder", layout_.folder));
    brinetonesFolder_->setAccessibleName(tr("Brinetones folder"));

    image1_ = label("Image1", QString(), layout_.picture);
    image1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Drawn at the screen's own pixels where it is scaled: the picture also comes at twice the
    // size.
    QIcon picture;
    picture.addFile(QStringLiteral(":/image1.gif"));
    picture.addFile(QStringLiteral(":/image1@2x.gif"));
    const QSize designed = QImageReader(QStringLiteral(":/image1.gif")).size();
    image1_->setPixmap(picture.pixmap(designed, devicePixelRatioF()));
}

void SoundBoard::buildSwitchGrid() {
    for (int k = 0; k < library::kSwitchCount; ++k) {
        auto* button = new QPushButton(wavFilePanel_);
        button->setObjectName(indexedName("cmdS", k));
        button->setGeometry(pixels(layout_.switchButton(k)));
        cmdS_[k] = button;

        // Only the box shows: the switch button beside it carries the caption.
        auto* box = new QCheckBox(wavFilePanel_);
        box->setObjectName(indexedName("chkS", k));
        box->setGeometry(pixels(layout_.switchBox(k)));
        box->setChecked(true);
        box->setAccessibleName(tr("Use switch %1 in Mystery").arg(k + 1));
        chkS_[k] = box;
    }
    for (int col = 0; col < BoardLayout::kClearButtons; ++col) {
        auto* clear = new QPushButton(tr("CLR"), wavFilePanel_);
        clear->setObjectName(indexedName("clearChk", col));
        clear->setGeometry(pixels(layout_.clearButton(col)));
        const int first = col * BoardLayout::kRows + 1;
        clear->setAccessibleName(tr("Clear the ticks of switches %1 to %2")
                                     .arg(first)
                                     .arg(first + BoardLayout::kRows - 1));
        clearChk_[col] = clear;
    }
}

void SoundBoard::connectHandlers() {
    connect(cmdPlayFile_, &QPushButton::clicked, &chain_, &audio::PlaybackChain::startPlayback);
    connect(cmdStopFile_, &QPushButton::clicked, &chain_, &audio::PlaybackChain::stopPlayback);
    connect(&chain_, &audio::PlaybackChain::buttonsChanged, this,
            [this](bool playEnabled, bool stopEnabled) {
                cmdPlayFile_->setEnabled(playEnabled);
                cmdStopFile_->setEnabled(stopEnabled);
                // A start the user asked for (a switch, Mystery, Play) thaws frozen displays; a
                // loop restarting by itself does not pass through here.
                if (stopEnabled) {
                    QvConnectorX1_->resumeDisplays();
                }
            });
    connect(chkLoop_, &QCheckBox::toggled, &chain_, &audio::PlaybackChain::setLoop);
    connect(cmdSelectFile_, &QPushButton::clicked, this, &SoundBoard::selectFile);
    connect(ctrlVolume_, &audio::ui::VolumeWheel::changed, this, &SoundBoard::changeVolume);
    connect(cmdMystery_, &QPushButton::clicked, this, &SoundBoard::pressMystery);
    connect(ansWait_, &audio::ui::NumberBox::changed, this, &SoundBoard::changeWaitTime);
    for (int k = 0; k < library::kSwitchCount; ++k) {
        connect(cmdS_[k], &QPushButton::clicked, this, [this, k] { pressSwitch(k); });
    }
    for (int col = 0; col < BoardLayout::kClearButtons; ++col) {
        connect(clearChk_[col], &QPushButton::clicked, this, [this, col] { clearColumn(col); });
    }
}

void SoundBoard::setFocusOrder() {
    QList<QWidget*> order{cmdSelectFile_, wavFileName_, cmdPlayFile_, cmdStopFile_,     chkLoop_,
                          ansWait_,       cmdMystery_,  ctrlVolume_,  brinetonesFolder_};
    for (int k = 0; k < library::kSwitchCount; ++k) {
        order << cmdS_[k] << chkS_[k];
    }
    for (QPushButton* clear : clearChk_) {
        order << clear;
    }
    // The displays come last: they are reached only by Tab, for their menus.
    order << SpectrogramWav_ << OscopeWav_ << SpectrumWav_;
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    // The keyboard starts where Tab starts, not on whichever control happened to be made first.
    order.front()->setFocus();
}

std::string SoundBoard::libraryRoot() const {
    return text::toStdString(brinetonesFolder_->text());
}

void SoundBoard::labelSwitchButtons() {
    const auto labels = library::readSwitchLabels(fileSystem_, libraryRoot());
    for (int k = 0; k < library::kSwitchCount; ++k) {
        setSwitchCaption(k, labels[k]);
    }
}

void SoundBoard::setSwitchCaption(int k, const std::string& label) {
    QPushButton* button = cmdS_[k];
    // A caption too long for its button is set a little smaller rather than cut off.
    button->setFont(QFont());
    QFont font = button->font();
    QString caption;
    for (;;) {
        const QFontMetrics metrics(font);
        // Leave a little room for the button's own margins.
        const int textWidth = button->width() - metrics.averageCharWidth();
        caption = switchCaption(label, metrics, textWidth);
        const QSize needed = metrics.size(0, caption);
        const bool fits = needed.width() <= textWidth && needed.height() <= button->height() - 4;
        if (fits || font.pointSizeF() <= kSmallestCaptionPoints) {
            break;
        }
        font.setPointSizeF(font.pointSizeF() - 0.5);
    }
    if (font != button->font()) {
        button->setFont(font);
    }
    button->setText(caption);
    const QString plain = text::toQString(label);
    button->setAccessibleName(plain.isEmpty() ? tr("Switch %1").arg(k + 1)
                                              : tr("Switch %1: %2").arg(k + 1).arg(plain));
}

void SoundBoard::applyLoadSize() {
    if (!layout_.outerHeightAtLoad) {
        return;
    }
    // The outer height includes the title bar and borders, which are known only once the window
    // system has framed the window; until then the margins read as zero.
    QMargins frame;
    if (const QWindow* handle = windowHandle()) {
        frame = handle->frameMargins();
    }
    const int clientHeight = px(*layout_.outerHeightAtLoad) - frame.top() - frame.bottom();
    setFixedSize(width(), clientHeight);
    loadSizeSettled_ = !frame.isNull();
}

void SoundBoard::showEvent(QShowEvent* event) {
    // The board has no taskbar button; the window manager reads that as the window is mapped,
    // which comes after this event.
    if (!event->spontaneous()) {
        desktop::askForNoTaskbarEntry(*this);
    }
    QWidget::showEvent(event);
    if (!loadSizeSettled_) {
        applyLoadSize();
    }
    // The device is prepared once the window is up, so the window need not wait for it.
    chain_.startPreparingDevice();
}

void SoundBoard::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A window manager frames the window after it is shown, and says so with a move.
    if (!loadSizeSettled_) {
        applyLoadSize();
    }
}

void SoundBoard::closeEvent(QCloseEvent* event) {
    quiz_->closeAnswerWindow();
    event->accept();
    emit unloaded();
}

} // namespace app
