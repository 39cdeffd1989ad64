#include "audio/ui/WaveOpenDialog.h"

#include "text/Utf8.h"

#include <QFile>
#include <QFileDialog>

namespace audio::ui {

void WaveOpenDialog::setInitialFolder(const std::string& folder) {
    // Library paths may use "\" as the separator; the dialog wants this platform's.
    QString native = text::toQString(folder);
    native.replace(u'\\', u'/');
    initialFolder_ = native;
}

bool WaveOpenDialog::run() {
    QFileDialog dialog(parent_, kTitle, initialFolder_, kFilter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    // The bytes of the name as the file system has them, even when they are not valid UTF-8.
    fileName_ = QFile::encodeName(dialog.selectedFiles().constFirst()).toStdString();
    return true;
}

} // namespace audio::ui
