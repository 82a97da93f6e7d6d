// Watches the screen while a modal dialog runs: answers message boxes with OK (recording them),
// records the load dialog, and can try every way of closing it.
#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

namespace qv7 {
class SApplication;
}

namespace qv7::test {

// The toolkit over the program's own resources (":/qv7"), with its UI definition and message box
// template, as the program sets it up. After the QApplication.
std::unique_ptr<SApplication> MakeToolkit();

struct SeenBox {
    QString caption;
    QString text;
    bool sendWindowVisible = false;  // at the moment the box was up
};

struct SeenDialog {
    bool shown = false;
    QSize size;
    bool toolWindow = false;
    bool modal = false;
    bool captionText = false;
    int max = 0;
    std::vector<int> values;  // every progress value seen, in order
};

class DialogWatcher : public QObject {
public:
    // `tryToDismiss`: each look also sends the load dialog every close there is.
    explicit DialogWatcher(bool tryToDismiss = true);

    // Saves a picture of the load dialog to `path` once its bar is half way (a test artefact for
    // the documentation; nothing is checked on it). `saved` tells whether it was written.
    void SaveScreenshotHalfWay(const QString& path) { screenshotPath_ = path; }
    bool saved = false;

    std::vector<SeenBox> boxes;
    SeenDialog dialog;

private:
    void Look();

    bool tryToDismiss_;
    QString screenshotPath_;
    QTimer timer_;
};

}  // namespace qv7::test
