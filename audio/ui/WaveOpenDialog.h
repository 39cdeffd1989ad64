#pragma once

#include "audio/FileChooser.h"

#include <QString>

class QWidget;

namespace audio::ui {

// The "Open Wave File" dialog: one filter, for .wav files. The dialog is Qt's own rather than
// the desktop's so it looks and behaves the same everywhere; it has no read-only box and no
// network button.
class WaveOpenDialog final : public FileChooser {
public:
    static inline const QString kTitle = QStringLiteral("Open Wave File");
    static inline const QString kFilter = QStringLiteral("Wave-Files(*.wav)");

    explicit WaveOpenDialog(QWidget* parent) : parent_(parent) {}

    void setInitialFolder(const std::string& folder) override;
    bool run() override;
    std::string fileName() const override { return fileName_; }

private:
    QWidget* parent_;
    QString initialFolder_;
    std::string fileName_;
};

} // namespace audio::ui
