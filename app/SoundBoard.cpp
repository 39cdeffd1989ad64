#include "app/SoundBoard.h"

#include "app/SwitchCaption.h"
#include "library/CategoryLabels.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QWindow>

namespace app {
namespace {

const QString kDefaultLibraryRoot = QStringLiteral("C:\\Brinetones\\");
constexpr int kAnswerWaitMax = 10;
constexpr int kAnswerWaitStart = 5;

QString indexedName(const char* array, int index) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index);
}

} // namespace

SoundBoard::SoundBoard(const BoardLayout& layout, Services services, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                  Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      layout_(layout), services_(services) {
    setObjectName(QStringLiteral("SoundBoard"));
    setWindowTitle(QStringLiteral("Pelorin Saltmere"));
    if (const QScreen* screen = this->screen()) {
        dpi_ = screen->logicalDotsPerInch();
    }
    setFixedSize(px(layout_.clientArea.width), px(layout_.clientArea.height));

    buildControls();
    buildSwitchGrid();
    setFocusOrder();

    // Load: size the window, then caption the switches from the library.
    applyLoadSize();
    labelSwitchButtons();
    connect(brinetonesFolder_, &QLineEdit::textChanged, this, &SoundBoard::labelSwitchButtons);
}

SoundBoard::~SoundBoard() = default;

int SoundBoard::px(int twips) const { return twipsToPixels(twips, dpi_); }

QRect SoundBoard::pixels(const TwipRect& rect) const { return toPixels(rect, dpi_); }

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
    auto panel = [&](const char* name, const TwipRect& at) {
        auto* frame = new QFrame(wavFilePanel_);
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame->setLineWidth(2);
        return place(frame, name, at);
    };
    auto label = [&](const char* name, const QString& text, const TwipRect& at) {
        return static_cast<QLabel*>(place(new QLabel(text, wavFilePanel_), name, at));
    };
    auto button = [&](const char* name, const QString& text, const TwipRect& at) {
        return static_cast<QPushButton*>(place(new QPushButton(text, wavFilePanel_), name, at));
    };

    spectrogramWav_ = panel("SpectrogramWav", layout_.spectrogram);
    oscopeWav_ = panel("OscopeWav", layout_.oscilloscope);
    spectrumWav_ = panel("SpectrumWav", layout_.spectrum);
    ctrlVolume_ = panel("ctrlVolume", layout_.volume);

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
    label7_ = label("Label7", tr("Answer Wait Time"), layout_.answerWaitLabel);
    ansWait_ = static_cast<QSpinBox*>(
        place(new QSpinBox(wavFilePanel_), "ansWait", layout_.answerWait));
    ansWait_->setRange(0, kAnswerWaitMax);
    ansWait_->setValue(kAnswerWaitStart);
    ansWait_->setAccessibleName(tr("Answer wait time in seconds"));
    label8_ = label("Label8", tr("sec"), layout_.secondsLabel);
    cmdMystery_ = button("cmdMystery", tr("Mystery"), layout_.mystery);
    label10_ = label("Label10", tr("Brinetones Folder"), layout_.folderLabel);
    brinetonesFolder_ = static_cast<QLineEdit*>(
        place(new QLineEdit(kDefaultLibraryRoot, wavFilePanel_), "brinetonesFolder",
              layout_.folder));
    brinetonesFolder_->setAccessibleName(tr("Brinetones folder"));

    image1_ = label("Image1", QString(), layout_.picture);
    image1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image1_->setPixmap(QPixmap(QStringLiteral(":/image1.gif")));
}

void SoundBoard::buildSwitchGrid() {
    for (int k = 0; k < kSwitches; ++k) {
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
        clear->setAccessibleName(
            tr("Clear the ticks of switches %1 to %2").arg(first).arg(first + BoardLayout::kRows - 1));
        clearChk_[col] = clear;
    }
}

void SoundBoard::setFocusOrder() {
    QList<QWidget*> order{cmdSelectFile_, wavFileName_, cmdPlayFile_, cmdStopFile_,
                          chkLoop_,       ansWait_,     cmdMystery_,  ctrlVolume_,
                          brinetonesFolder_};
    for (int k = 0; k < kSwitches; ++k) {
        order << cmdS_[k] << chkS_[k];
    }
    for (QPushButton* clear : clearChk_) {
        order << clear;
    }
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

std::string SoundBoard::libraryRoot() const { return brinetonesFolder_->text().toStdString(); }

void SoundBoard::labelSwitchButtons() {
    const auto labels = library::readSwitchLabels(services_.fileSystem, libraryRoot());
    for (int k = 0; k < kSwitches; ++k) {
        setSwitchCaption(k, labels[k]);
    }
}

void SoundBoard::setSwitchCaption(int k, const std::string& label) {
    QPushButton* button = cmdS_[k];
    // Leave a little room for the button's own margins.
    const int textWidth = button->width() - button->fontMetrics().averageCharWidth();
    button->setText(switchCaption(label, button->fontMetrics(), textWidth));
    const QString plain = QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
    button->setAccessibleName(plain.isEmpty() ? tr("Switch %1").arg(k + 1)
                                              : tr("Switch %1: %2").arg(k + 1).arg(plain));
}

void SoundBoard::adoptAnswerWindow(QWidget* answerWindow) { answerWindow_ = answerWindow; }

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
    QWidget::showEvent(event);
    if (!loadSizeSettled_) {
        applyLoadSize();
    }
}

void SoundBoard::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    // A window manager frames the window after it is shown, and says so with a move.
    if (!loadSizeSettled_) {
        applyLoadSize();
    }
}

void SoundBoard::closeEvent(QCloseEvent* event) {
    if (answerWindow_) {
        answerWindow_->close();
        delete answerWindow_;
    }
    event->accept();
    emit unloaded();
}

} // namespace app
